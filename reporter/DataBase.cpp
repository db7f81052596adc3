/*
 * Records one install or uninstall as a row in a per-brand database table, then registers or
 * removes the program's file associations. DataModuleCreate checks the brand and type arguments,
 * loads the connection settings, connects, reads the program's file version, looks up the public
 * address over HTTP, inserts the row through a prepared statement inside a transaction,
 * disconnects and updates the associations.
 */
#include "DataBase.h"

#include "Associations.h"
#include "Http.h"

#include <mysql.h>

#include <chrono>
#include <cstring>

namespace {

// A longer lookup body comes back as TooLarge and leaves the address at 0.0.0.0.
constexpr size_t MaxAddressBody = 4096;
// The installer waits for Pindle, so each of its waits is bounded: the
// database connection, the address lookup (status check and GET together)
// and the database exchanges, about half a minute in all.
constexpr auto LookupTime = std::chrono::seconds(10);
// Seconds for each of the connect, read and write timeouts set in Connect.
constexpr unsigned DatabaseSeconds = 10;
// Longest accepted brand word, which is also the server's limit for a table name.
constexpr size_t MaxIdentifier = 64;

// Pairs a brand word, given as the first argument, with the program file name used for its version
// and its associations.
struct TBrand {
    const char* Brand;
    const char* ProgramName;
};

const TBrand Brands[] = {
    {"TOVANPLAYER", "TovanPlayer"},
    {"TOVANPLAYERG", "TovanPlayerG"},
    {"LUMOPLAYER", "LumoPlayer"},
    {"PELLOPLAYER", "PelloPlayer"},
};

} // namespace

// Accepts 1 to MaxIdentifier ASCII letters, digits or underscores, so the name can stand between
// backticks in the INSERT text unescaped: "AB_1" passes, "a-b" stops at '-', and an empty name
// fails.
bool IsValidTableName(const std::string& name)
{
    if (name.empty() || name.size() > MaxIdentifier)
        return false;
    for (unsigned char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Exact, case-sensitive match against Brands: a brand word written in lowercase is unknown and
// gives the empty string.
std::string BrandProgramName(const std::string& brand)
{
    for (const TBrand& b : Brands)
        if (brand == b.Brand)
            return b.ProgramName;
    return {};
}

// Seven placeholders, in the order InsertInstallReport passes its values; the server formats the
// date as YYYYMMDD and the time as HHMMSS.
std::string InsertStatementText(const std::string& table)
{
    return "INSERT INTO `" + table + "` ( "
           "IPADDRESS, INSTALL_TYPE, INSTALL_DATE, INSTALL_TIME, "
           "VER_MAJOR, VER_MINOR, VER_RELEASE, VER_BUILD, "
           "UNINSTALL_REASON ) VALUES ( "
           "?, ?, date_format(now(), '%Y%m%d') , date_format(now(), '%H%i%s') , "
           "?, ?, ?, ?, ?)";
}

std::string LookupPublicAddress(const std::string& address)
{
    std::string result = "0.0.0.0";
    const THttpLimits limits = THttpLimits::Within(LookupTime, MaxAddressBody);
    if (!UrlReachable(address, limits))
        return result;
    const THttpBody page = HttpGetBody(address, limits);
    switch (page.Result) {
    case THttpBody::Failed:
        throw PindleError("Pindle: the address lookup page failed: " + page.Error);
    case THttpBody::TooLarge:
        return result; // no address is that long; treat the page as unreachable
    case THttpBody::Received:
        if (!page.Body.empty())
            result = page.Body;
        return result;
    }
    return result;
}

bool MySqlConnection::Connect(const TReporterSettings& settings)
{
    // Dropping the old handle first means a failed Connect leaves the object unconnected rather
    // than still on the old server.
    Disconnect();
    MYSQL* db = mysql_init(nullptr);
    if (!db)
        return false;
    const unsigned connectTimeout = DatabaseSeconds, ioTimeout = DatabaseSeconds;
    // Turns LOCAL_INFILE off, so the client does not send local files for LOAD DATA LOCAL
    // requests.
    const my_bool noLocalFiles = 0;
    mysql_options(db, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    mysql_options(db, MYSQL_OPT_READ_TIMEOUT, &ioTimeout);
    mysql_options(db, MYSQL_OPT_WRITE_TIMEOUT, &ioTimeout);
    mysql_options(db, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);
    mysql_options(db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(db, settings.Server.c_str(), settings.User.c_str(), settings.Password.c_str(),
                            settings.Database.c_str(), settings.Port, nullptr, 0)) {
        // The handle from mysql_init is closed here because db_ is never set on this path.
        mysql_close(db);
        return false;
    }
    db_ = db;
    return true;
}

void MySqlConnection::Disconnect()
{
    if (db_) {
        mysql_close(db_);
        db_ = nullptr;
    }
}

bool MySqlConnection::InTransaction() const
{
    unsigned int status = 0;
    // No connection, or a failed status query, counts as not being in a transaction.
    if (!db_ || mariadb_get_infov(db_, MARIADB_CONNECTION_SERVER_STATUS, &status) != 0)
        return false;
    return (status & SERVER_STATUS_IN_TRANS) != 0;
}

bool MySqlConnection::Execute(const char* sql)
{
    // Plain text query for fixed statements; returns false without a connection.
    return db_ && mysql_real_query(db_, sql, std::strlen(sql)) == 0;
}

// Without a connection stmt_ stays null, and Prepare and ExecuteWith then return false.
MySqlStatement::MySqlStatement(MySqlConnection& connection)
    : stmt_(connection.Connected() ? mysql_stmt_init(connection.Handle()) : nullptr)
{
}

MySqlStatement::~MySqlStatement()
{
    if (stmt_)
        mysql_stmt_close(stmt_);
}

bool MySqlStatement::Prepare(const std::string& sql)
{
    return stmt_ && mysql_stmt_prepare(stmt_, sql.data(), sql.size()) == 0;
}

bool MySqlStatement::ExecuteWith(const std::vector<Value>& values)
{
    // The value count must equal the prepared statement's placeholder count; otherwise nothing is
    // bound.
    if (!stmt_ || mysql_stmt_param_count(stmt_) != values.size())
        return false;
    std::vector<MYSQL_BIND> binds(values.size());
    // Lengths live in their own vector because each string bind keeps a pointer to its length
    // until execute.
    std::vector<unsigned long> lengths(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        MYSQL_BIND& b = binds[i];
        std::memset(&b, 0, sizeof b);
        if (const auto* text = std::get_if<std::string>(&values[i])) {
            lengths[i] = static_cast<unsigned long>(text->size());
            b.buffer_type = MYSQL_TYPE_STRING;
            // The bind points into the caller's string, which stays alive because binding and
            // execution both happen within this call.
            b.buffer = const_cast<char*>(text->data());
            b.buffer_length = lengths[i];
            b.length = &lengths[i];
        } else {
            b.buffer_type = MYSQL_TYPE_LONG;
            // Whole numbers go as 32-bit signed integers, read in place from the variant.
            b.buffer = const_cast<int32_t*>(&std::get<int32_t>(values[i]));
        }
    }
    return mysql_stmt_bind_param(stmt_, binds.data()) == 0 && mysql_stmt_execute(stmt_) == 0;
}

bool InsertInstallReport(MySqlConnection& connection, const TInstallReport& report)
{
    // Refuses to run inside a transaction already open, since the COMMIT or ROLLBACK below would
    // end it.
    if (!connection.Connected() || connection.InTransaction())
        return false;
    // The isolation level applies only to the next transaction, so it must come before START
    // TRANSACTION.
    if (!connection.Execute("SET TRANSACTION ISOLATION LEVEL READ COMMITTED") ||
        !connection.Execute("START TRANSACTION"))
        return false;
    bool done = false;
    {
        // The statement is closed at the end of this block, before COMMIT or ROLLBACK runs on the
        // connection.
        MySqlStatement SQLQuery(connection);
        // The last value, the uninstall reason, is always sent as an empty string.
        done = SQLQuery.Prepare(InsertStatementText(report.Table)) &&
               SQLQuery.ExecuteWith({report.Address, report.Type, report.Version.Major, report.Version.Minor,
                                     report.Version.Release, report.Version.Build, std::string()});
    }
    if (done && connection.Execute("COMMIT"))
        return true;
    // Any failure, a failed COMMIT included, ends in ROLLBACK, whose own result is ignored.
    connection.Execute("ROLLBACK");
    return false;
}

TfrmDataBase::TfrmDataBase(std::vector<std::string> arguments, std::string folder, MimeAppsScope scope)
    : arguments_(std::move(arguments)), folder_(std::move(folder)), scope_(scope)
{
}

void TfrmDataBase::DataModuleCreate()
{
    // Missing arguments read as empty, which the checks below reject.
    const std::string brand = argument(0);
    const std::string type = argument(1);
    // The brand becomes a table name, so anything but a plain identifier ends
    // the run like a missing one.
    if (!IsValidTableName(brand))
        return;
    if (type != "I" && type != "U")
        return;

    const TReporterSettings settings = LoadReporterSettings(folder_);
    // Without a connection the run ends before the lookup and before any association change.
    if (!SQLConnection.Connect(settings))
        return;

    const std::string programName = BrandProgramName(brand);
    TInstallReport report;
    report.Table = brand;
    report.Type = type;
    if (!programName.empty())
        report.Version = ReadFileVersion(folder_ + programName);
    // May throw PindleError, which leaves this function before the row is written and before any
    // association change.
    report.Address = LookupPublicAddress(settings.LookupAddress);

    // The result is not checked: a failed insert still disconnects and goes on to the
    // associations.
    InsertInstallReport(SQLConnection, report);
    SQLConnection.Disconnect();

    // An unknown brand has no identifiers to register.
    if (!programName.empty())
        for (const TFileExtension& e : FileExtensions())
            SetAssociation(e.Extension, type == "I", programName, scope_);
    // Runs for known and unknown brands alike, after any association changes.
    NotifyAssociationsChanged();
}
