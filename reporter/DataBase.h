#pragma once
#include "ExeVersion.h"
#include "MimeApps.h"
#include "ReporterSettings.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

typedef struct st_mysql MYSQL;
typedef struct st_mysql_stmt MYSQL_STMT;

// Raised when the lookup page answered its status check but its GET failed;
// the run ends there with this one-line text.
class PindleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The brand word names the table; only a plain identifier can be one.
bool IsValidTableName(const std::string& name);

// The installed player's program name for a brand word; "" for an unknown one.
std::string BrandProgramName(const std::string& brand);

// The report statement for a brand table: every value is a placeholder, only
// the server's own date and time are part of the text.
std::string InsertStatementText(const std::string& table);

// "0.0.0.0" unless the page answers 200 or 302 and then a body of at most
// 4 KiB, which is taken exactly as it arrives. Throws PindleError when the
// GET fails after a good status, also when it runs past the lookup's time
// (10 s for the status check and the GET together).
std::string LookupPublicAddress(const std::string& address);

// One open connection to the reporting database, closed with the object.
class MySqlConnection {
public:
    MySqlConnection() = default;
    ~MySqlConnection() { Disconnect(); }
    MySqlConnection(const MySqlConnection&) = delete;
    MySqlConnection& operator=(const MySqlConnection&) = delete;

    // Any earlier connection is closed first; false when the server cannot be reached.
    bool Connect(const TReporterSettings& settings);
    void Disconnect();
    bool Connected() const { return db_ != nullptr; }
    bool InTransaction() const;
    bool Execute(const char* sql);
    MYSQL* Handle() const { return db_; }

private:
    MYSQL* db_ = nullptr;
};

// A prepared statement, closed with the object.
class MySqlStatement {
public:
    explicit MySqlStatement(MySqlConnection& connection);
    ~MySqlStatement();
    MySqlStatement(const MySqlStatement&) = delete;
    MySqlStatement& operator=(const MySqlStatement&) = delete;

    bool Prepare(const std::string& sql);
    // One value per placeholder, in order: a text or a whole number.
    using Value = std::variant<std::string, int32_t>;
    bool ExecuteWith(const std::vector<Value>& values);

private:
    MYSQL_STMT* stmt_ = nullptr;
};

struct TInstallReport {
    std::string Table;
    std::string Address;
    std::string Type;
    TFileVersion Version;
};

// The INSERT inside one read-committed transaction: committed when it
// succeeds, rolled back when it fails. Nothing runs when a transaction is
// already open. Returns whether the row was committed.
bool InsertInstallReport(MySqlConnection& connection, const TInstallReport& report);

// Pindle's whole run. Everything happens in DataModuleCreate; the arguments are
// the brand word and the type, the folder is Pindle's own (ending in "/").
class TfrmDataBase {
public:
    TfrmDataBase(std::vector<std::string> arguments, std::string folder, MimeAppsScope scope);
    void DataModuleCreate();

private:
    std::string argument(size_t i) const { return i < arguments_.size() ? arguments_[i] : std::string(); }

    std::vector<std::string> arguments_;
    std::string folder_;
    MimeAppsScope scope_;
    MySqlConnection SQLConnection;
};
