/*
 * Runs the Pindle reporter as a child process against a live MySQL database and a local HTTP
 * server. It checks the install or removal row Pindle writes and the file associations it takes
 * over or gives back. Each test truncates the four brand tables, copies Pindle and a version
 * sample into a fresh temporary folder and writes Pindle.ini beside them. It also points the
 * registry and XDG environment variables into that folder. run() forks and execs the copy,
 * collecting stdout, stderr and the exit code. TestDb reads the rows back over TCP, and
 * registrySnapshot compares the association files before and after runs that must change nothing.
 */
#include "Associations.h"
#include "DataBase.h"
#include "LocalHttpServer.h"
#include "RegistryStore.h"
#include "TempFolder.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <mysql.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The root password of the fixture database. It is written into Pindle.ini and also checked never
// to appear in Pindle's error output.
const std::string DbPassword = "tuvoknemi%&!";
const TempHome Home;   // HOME, XDG folders and registry of this test program

// The folder is empty unless the tests run through ctest; SetUp asserts on that.
std::string fixtureDir()
{
    const char* d = std::getenv("TOVAN_TEST_DB_DIR");
    return d ? d : "";
}

int dbPort()
{
    // The fixture writes the database's TCP port as text into a file named port.
    return std::atoi(ReadTextFile(fixtureDir() + "/port").c_str());
}

// One reported row as text. NULL columns read as the word NULL, except Reason, where nullopt keeps
// NULL apart from an empty string.
struct TRow {
    std::string Address, Type, Date, Time;
    std::string Version;   // "a.b.c.d"
    std::optional<std::string> Reason;
};

// The tests' own view of the reporting database, over TCP as Pindle connects.
class TestDb {
public:
    // Connects as root to PLAYERS on the loopback address, as Pindle does. Failure throws with
    // MySQL's message, so a test with no database fails while its fixture is being built.
    TestDb()
    {
        db_ = mysql_init(nullptr);
        if (!mysql_real_connect(db_, "127.0.0.1", "root", DbPassword.c_str(), "PLAYERS", dbPort(), nullptr, 0))
            throw std::runtime_error(std::string("test database: ") + mysql_error(db_));
    }
    ~TestDb() { mysql_close(db_); }

    void exec(const std::string& sql)
    {
        if (mysql_query(db_, sql.c_str()) != 0)
            throw std::runtime_error(sql + ": " + mysql_error(db_));
    }
    // Each field is copied with mysql_fetch_lengths, so embedded zero bytes survive, and a NULL
    // field becomes nullopt. A statement with no result set, such as TRUNCATE, yields an empty
    // vector.
    std::vector<std::vector<std::optional<std::string>>> query(const std::string& sql)
    {
        exec(sql);
        std::vector<std::vector<std::optional<std::string>>> out;
        MYSQL_RES* res = mysql_store_result(db_);
        if (!res)
            return out;
        const unsigned n = mysql_num_fields(res);
        while (MYSQL_ROW r = mysql_fetch_row(res)) {
            unsigned long* len = mysql_fetch_lengths(res);
            std::vector<std::optional<std::string>> row;
            for (unsigned i = 0; i < n; ++i)
                row.push_back(r[i] ? std::optional<std::string>(std::string(r[i], len[i])) : std::nullopt);
            out.push_back(std::move(row));
        }
        mysql_free_result(res);
        return out;
    }
    std::vector<TRow> rows(const std::string& table)
    {
        std::vector<TRow> out;
        for (auto& r : query("SELECT IPADDRESS, INSTALL_TYPE, INSTALL_DATE, INSTALL_TIME, "
                             "CONCAT_WS('.', VER_MAJOR, VER_MINOR, VER_RELEASE, VER_BUILD), UNINSTALL_REASON FROM `" +
                             table + "`"))
            out.push_back({r[0].value_or("NULL"), r[1].value_or("NULL"), r[2].value_or("NULL"),
                           r[3].value_or("NULL"), r[4].value_or("NULL"), r[5]});
        return out;
    }
    // Sums the rows of the four brand tables that SetUp truncates.
    size_t rowCountEverywhere()
    {
        size_t n = 0;
        for (const char* t : {"TOVANPLAYER", "TOVANPLAYERG", "LUMOPLAYER", "PELLOPLAYER"})
            n += rows(t).size();
        return n;
    }
    // Uses the database server's own date in YYYYMMDD form, so the check compares against the
    // clock that stamped the row.
    std::string serverDate() { return *query("SELECT date_format(now(), '%Y%m%d')")[0][0]; }

private:
    MYSQL* db_ = nullptr;
};

struct TRun {
    // Stays -1 when the pipes cannot be made or the child did not exit normally.
    int exitCode = -1;
    std::string out, err;
};

class PindleTest : public testing::Test {
protected:
    // A single server for the whole suite serves every lookup page the tests name by path.
    static void SetUpTestSuite() { server_ = new LocalHttpServer(HTTP_FIXTURE_SCRIPT); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override
    {
        // Without the fixture folder, no port or database is known, so the test stops here.
        ASSERT_FALSE(fixtureDir().empty()) << "run through ctest, which starts the database";
        for (const char* t : {"TOVANPLAYER", "TOVANPLAYERG", "LUMOPLAYER", "PELLOPLAYER"})
            db_.exec(std::string("TRUNCATE TABLE ") + t);
        // A fresh TempFolder per test means copy_file never meets an existing target. Pindle finds
        // Pindle.ini and the player file beside itself there.
        std::filesystem::copy_file(PINDLE_PROGRAM, dir_.file("Pindle"));
        // The version sample stands beside Pindle under the player's name; a brand whose player
        // has no such file reports 0.0.0.0.
        installPlayer("TovanPlayer");
        writeIni(dbPort(), DbPassword, server_->url("/RAVITOP10/getIP.php"));
        ::setenv("TOVAN_REGISTRY_DIR", registryDir().c_str(), 1);
        // The desktop's defaults of this case only.
        ::setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", dir_.file("etc-xdg").c_str(), 1);
        ::setenv("TOVAN_SYSTEM_CONFIG_DIR", dir_.file("etc-xdg").c_str(), 1);
    }

    std::string registryDir() const { return dir_.file("registry"); }
    void installPlayer(const std::string& name) { std::filesystem::copy_file(VERSION_SAMPLE, dir_.file(name)); }

    // Rewrites the whole file, so each call replaces port, password and lookup address together.
    void writeIni(int port, const std::string& password, const std::string& lookup)
    {
        WriteTextFile(dir_.file("Pindle.ini"), "[DATABASE]\nSERVER=127.0.0.1\nPORT=" + std::to_string(port) +
                                                   "\nDATABASE=PLAYERS\nUSER=root\nPASSWORD=" + password +
                                                   "\n\n[LOOKUP]\nADDRESS=" + lookup + "\n");
    }

    // Every call starts a fresh process from the copied program with the current Pindle.ini and
    // environment.
    TRun run(const std::vector<std::string>& args)
    {
        TRun r;
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0)
            return r;
        const std::string program = dir_.file("Pindle");
        const pid_t pid = ::fork();
        // In the child, the pipes replace stdout and stderr. argv[0] is the program path, and
        // _exit(127) ends a child whose execv failed before it can run test code.
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            ::close(out[0]);
            ::close(err[0]);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        // The parent closed its write ends first, so each drain ends when the child closes its
        // side or exits.
        r.out = drain(out[0]);
        r.err = drain(err[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child killed by a signal reports -1, not a code.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    static std::string drain(int fd)
    {
        std::string s;
        char buf[4096];
        ssize_t n;
        // Reads until end of file or a read error, then closes the descriptor.
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            s.append(buf, n);
        ::close(fd);
        return s;
    }

    // The file Pindle writes: the system's when run as root (the package's
    // scripts), the user's otherwise; both are private to this test program.
    static std::string scopeFile() { return mimeAppsPath(::geteuid() == 0 ? MimeAppsScope::System : MimeAppsScope::User); }

    // Another program is the default for every type.
    static void seedOtherOwners()
    {
        // Makes OtherApp.desktop the default for every known extension, so a test can see Pindle
        // take each one over and later hand it back.
        MimeAppsList list(scopeFile());
        for (const TFileExtension& e : FileExtensions())
            list.setEntries(DefaultApplicationsGroup, MimeTypeOf(e.Extension), {"OtherApp.desktop"});
        ASSERT_TRUE(list.save());
    }
    // Joins the three registry roots and both mimeapps files with separators, so a single string
    // comparison catches a write to any of them.
    std::string registrySnapshot() const
    {
        std::string s;
        for (RegRoot root : {RegRoot::CurrentUser, RegRoot::ClassesRoot, RegRoot::LocalMachine})
            s += ReadTextFile(Registry(root).fileName()) + "\n--\n";
        for (MimeAppsScope scope : {MimeAppsScope::User, MimeAppsScope::System})
            s += ReadTextFile(mimeAppsPath(scope)) + "\n--\n";
        return s;
    }
    // Counts the known extensions whose association names programName.
    static int associatedCount(const std::string& programName)
    {
        int n = 0;
        for (const TFileExtension& e : FileExtensions())
            n += IsAssociated(e.Extension, programName);
        return n;
    }

    static LocalHttpServer* server_;
    TestDb db_;
    TempFolder dir_;
};
// Out-of-line definition of the suite's shared server pointer, set and cleared by the suite hooks.
LocalHttpServer* PindleTest::server_ = nullptr;

TEST_F(PindleTest, InstallReportsARowAndTakesOverAllExtensionsThenRemovalGivesThemBack)
{
    seedOtherOwners();

    TRun install = run({"TOVANPLAYER", "I"});
    EXPECT_EQ(install.exitCode, 0);
    EXPECT_EQ(install.out + install.err, "") << "no output in normal operation";
    std::vector<TRow> rows = db_.rows("TOVANPLAYER");
    ASSERT_EQ(rows.size(), 1u);
    // This is the body of the lookup page the fixture's script serves.
    EXPECT_EQ(rows[0].Address, "203.0.113.7");
    EXPECT_EQ(rows[0].Type, "I");
    EXPECT_EQ(rows[0].Date, db_.serverDate());
    EXPECT_EQ(rows[0].Time.size(), 6u);
    EXPECT_EQ(rows[0].Time.find_first_not_of("0123456789"), std::string::npos) << rows[0].Time;
    EXPECT_EQ(rows[0].Version, PROJECT_VERSION_TEXT);
    // An install stores an empty reason, not NULL.
    EXPECT_EQ(rows[0].Reason, "");
    EXPECT_EQ(associatedCount("TovanPlayer"), 20);
    // Pindle records each extension's former owner under its brand's FileExts key; removal
    // restores the default from it.
    for (const TFileExtension& e : FileExtensions())
        EXPECT_EQ(Registry(RegRoot::CurrentUser).readString("Software/TovanPlayer/FileExts", e.Extension),
                  "OtherApp.desktop");

    TRun removal = run({"TOVANPLAYER", "U"});
    EXPECT_EQ(removal.exitCode, 0);
    rows = db_.rows("TOVANPLAYER");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Type, "U");
    EXPECT_EQ(associatedCount("TovanPlayer"), 0);
    for (const TFileExtension& e : FileExtensions())
        EXPECT_EQ(MimeAppsList(scopeFile()).entries(DefaultApplicationsGroup, MimeTypeOf(e.Extension)),
                  std::vector<std::string>{"OtherApp.desktop"})
            << e.Extension;
}

TEST_F(PindleTest, WrongArgumentsOrNoDatabaseChangeNothing)
{
    seedOtherOwners();
    const std::string registryBefore = registrySnapshot();
    // Every wrong call still exits with 0 and prints nothing. Brand names that are not plain
    // identifiers, including ones carrying SQL text or a backtick, are refused before any query.
    const struct {
        const char* why;
        std::vector<std::string> args;
    } cases[] = {
        {"no arguments", {}},
        {"no type", {"TOVANPLAYER"}},
        {"lower-case type", {"TOVANPLAYER", "i"}},
        {"unknown type", {"TOVANPLAYER", "X"}},
        {"type with a blank", {"TOVANPLAYER", "I "}},
        {"empty brand", {"", "I"}},
        {"brand with SQL", {"x; DROP TABLE TOVANPLAYER", "I"}},
        {"brand with a backtick", {"TOVANPLAYER` (IPADDRESS) VALUES ('x'); --", "I"}},
        {"brand of 65 letters", {std::string(65, 'A'), "I"}},
    };
    for (const auto& c : cases) {
        TRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.why;
        EXPECT_EQ(r.out + r.err, "") << c.why;
    }
    // The database cannot be reached: a closed port, then a wrong password.
    writeIni(ClosedLoopbackPort(), DbPassword, server_->url("/RAVITOP10/getIP.php"));
    EXPECT_EQ(run({"TOVANPLAYER", "I"}).exitCode, 0);
    writeIni(dbPort(), "wrong", server_->url("/RAVITOP10/getIP.php"));
    TRun denied = run({"TOVANPLAYER", "I"});
    EXPECT_EQ(denied.out + denied.err, "");

    EXPECT_EQ(db_.rowCountEverywhere(), 0u);
    // All four brand tables still exist after the brand names that carried SQL text.
    EXPECT_EQ(db_.query("SHOW TABLES").size(), 4u) << "no table was dropped";
    EXPECT_EQ(registrySnapshot(), registryBefore);
}

TEST_F(PindleTest, PublicAddressIsTheLookupPageBodyOrZeros)
{
    const struct {
        std::string lookup;
        std::string expected;
    } cases[] = {
        {server_->url("/found"), "203.0.113.7"},
        {server_->url("/missing"), "0.0.0.0"},
        {"http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/RAVITOP10/getIP.php", "0.0.0.0"},
        {server_->url("/empty"), "0.0.0.0"},
        {server_->url("/large"), "0.0.0.0"},
        {server_->url("/quote"), "10.0.0.1' OR '1'='1 \n"},
    };
    for (const auto& c : cases) {
        db_.exec("TRUNCATE TABLE TOVANPLAYER");
        writeIni(dbPort(), DbPassword, c.lookup);
        TRun r = run({"TOVANPLAYER", "I"});
        EXPECT_EQ(r.err, "") << c.lookup;
        const std::vector<TRow> rows = db_.rows("TOVANPLAYER");
        ASSERT_EQ(rows.size(), 1u) << c.lookup;
        EXPECT_EQ(rows[0].Address, c.expected) << c.lookup;
    }
}

TEST_F(PindleTest, LookupFailingAfterAGoodStatusEndsTheRunWithOneLine)
{
    // The /truncated page gives a good status and then a broken body.
    writeIni(dbPort(), DbPassword, server_->url("/truncated"));
    const std::string registryBefore = registrySnapshot();
    TRun r = run({"TOVANPLAYER", "I"});
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_FALSE(r.err.empty());
    // The only newline is the last character, so the message is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(r.err.find(DbPassword), std::string::npos);
    EXPECT_EQ(db_.rowCountEverywhere(), 0u);
    EXPECT_EQ(registrySnapshot(), registryBefore);
}

// A lookup page that never finishes holds the installer for the lookup's
// time only: stalled in its headers, the page counts as unreachable; stalled
// in its body, the GET fails after a good status.
TEST_F(PindleTest, ASlowLookupPageHoldsTheInstallerOnlyForTheLookupsTime)
{
    const struct {
        const char* path;
        bool reported;
    } cases[] = {
        {"/slow-status", true},
        {"/trickle", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        db_.exec("TRUNCATE TABLE TOVANPLAYER");
        writeIni(dbPort(), DbPassword, server_->url(c.path));
        const auto start = std::chrono::steady_clock::now();
        TRun r = run({"TOVANPLAYER", "I"});
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(r.exitCode, 0);
        // The lower bound shows the installer really waited on the page; the upper one shows it
        // gave up.
        EXPECT_GE(took, std::chrono::seconds(9)) << "the page was still being sent";
        EXPECT_LT(took, std::chrono::seconds(25)) << "the lookup's time is 10 s";
        const std::vector<TRow> rows = db_.rows("TOVANPLAYER");
        if (c.reported) {
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].Address, "0.0.0.0");
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_TRUE(rows.empty());
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

// A database server that takes the connection and never says a word holds
// the installer only for the connection's time, and nothing is reported.
TEST_F(PindleTest, ASilentDatabaseHoldsTheInstallerOnlyForTheConnectionsTime)
{
    // The kernel accepts connections into the backlog; nobody ever answers them.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 in a zeroed address lets the kernel choose a free loopback port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    // Reads back the port the kernel chose, which goes into Pindle.ini.
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&a), &len), 0);
    seedOtherOwners();
    const std::string registryBefore = registrySnapshot();
    writeIni(ntohs(a.sin_port), DbPassword, server_->url("/RAVITOP10/getIP.php"));

    const auto start = std::chrono::steady_clock::now();
    TRun r = run({"TOVANPLAYER", "I"});
    const auto took = std::chrono::steady_clock::now() - start;
    ::close(silent);
    EXPECT_EQ(r.exitCode, 0);
    // Pindle must give up on its own, without a row or any association change.
    EXPECT_LT(took, std::chrono::seconds(30)) << "about half a minute in all";
    EXPECT_EQ(db_.rowCountEverywhere(), 0u);
    EXPECT_EQ(registrySnapshot(), registryBefore);
}

TEST_F(PindleTest, BrandSelectsTableProgramAndVersionFile)
{
    // LumoPlayer is installed beside Pindle, TovanPlayerG is not.
    installPlayer("LumoPlayer");
    // The first run takes the extensions over for LumoPlayer; the second takes them from
    // LumoPlayer for TovanPlayerG.
    run({"LUMOPLAYER", "I"});
    EXPECT_EQ(associatedCount("LumoPlayer"), 20);
    run({"TOVANPLAYERG", "I"});
    ASSERT_EQ(db_.rows("LUMOPLAYER").size(), 1u);
    EXPECT_EQ(db_.rows("LUMOPLAYER")[0].Version, PROJECT_VERSION_TEXT);
    ASSERT_EQ(db_.rows("TOVANPLAYERG").size(), 1u);
    // No TovanPlayerG file stands beside Pindle, so its version reads 0.0.0.0.
    EXPECT_EQ(db_.rows("TOVANPLAYERG")[0].Version, "0.0.0.0");
    EXPECT_EQ(db_.rows("TOVANPLAYER").size(), 0u);
    // The second brand took the extensions over from the first and remembers it.
    EXPECT_EQ(associatedCount("TovanPlayerG"), 20);
    EXPECT_EQ(associatedCount("LumoPlayer"), 0);
    EXPECT_EQ(Registry(RegRoot::CurrentUser).readString("Software/TovanPlayerG/FileExts", ".avi"),
              DesktopFileId("LumoPlayer"));
    EXPECT_EQ(associatedCount("TovanPlayer"), 0);
}

TEST_F(PindleTest, UnknownBrandReportsIntoItsTableWithoutAssociations)
{
    // LIKE copies TOVANPLAYER's columns, so rows() can read the new table.
    db_.exec("CREATE TABLE IF NOT EXISTS NEWPLAYER LIKE TOVANPLAYER");
    db_.exec("TRUNCATE TABLE NEWPLAYER");
    run({"NEWPLAYER", "I"});
    const std::vector<TRow> rows = db_.rows("NEWPLAYER");
    // Dropped before the assertions, so a failing check still leaves the database as the other
    // tests expect.
    db_.exec("DROP TABLE NEWPLAYER");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Version, "0.0.0.0");
    // A brand outside the known set gets a row but no association work at all.
    EXPECT_FALSE(std::filesystem::exists(registryDir())) << "nothing was written to the registry";
    EXPECT_FALSE(std::filesystem::exists(scopeFile())) << "nor to the desktop's defaults";
}

TEST_F(PindleTest, FailingInsertIsRolledBackAndAssociationsStillHappen)
{
    // The brand's table is missing, then a row that breaks a constraint.
    db_.exec("RENAME TABLE TOVANPLAYERG TO TOVANPLAYERG_AWAY");
    run({"TOVANPLAYERG", "I"});
    db_.exec("RENAME TABLE TOVANPLAYERG_AWAY TO TOVANPLAYERG");
    EXPECT_EQ(associatedCount("TovanPlayerG"), 20);

    // The CHECK constraint makes every install row fail, a second way for the insert to fail.
    db_.exec("ALTER TABLE PELLOPLAYER ADD CONSTRAINT NoInstalls CHECK (INSTALL_TYPE <> 'I')");
    run({"PELLOPLAYER", "I"});
    db_.exec("ALTER TABLE PELLOPLAYER DROP CONSTRAINT NoInstalls");
    EXPECT_EQ(associatedCount("PelloPlayer"), 20);

    // Neither failed insert left a row behind.
    EXPECT_EQ(db_.rowCountEverywhere(), 0u);
}

TEST(PindleSettingsFile, BesideTheProgramElseInItsPrefixsConfigurationFolder)
{
    TempFolder prefix;
    std::filesystem::create_directories(prefix.file("bin"));
    std::filesystem::create_directories(prefix.file("tools"));
    // A folder named bin with no file beside it leads to the prefix's etc/tovanplayer/Pindle.ini.
    EXPECT_EQ(ReporterSettingsFile(prefix.file("bin/")), prefix.file("etc/tovanplayer/Pindle.ini"));
    EXPECT_EQ(ReporterSettingsFile(prefix.file("tools/")), prefix.file("tools/Pindle.ini"))
        << "outside a bin folder only the file beside counts";
    WriteTextFile(prefix.file("bin/Pindle.ini"), "[DATABASE]\n");
    // A file beside the program takes precedence over the configuration folder.
    EXPECT_EQ(ReporterSettingsFile(prefix.file("bin/")), prefix.file("bin/Pindle.ini"));
    // Guarded because a Pindle.ini on this machine's /usr/bin would take precedence.
    if (!std::filesystem::exists("/usr/bin/Pindle.ini"))
        EXPECT_EQ(ReporterSettingsFile("/usr/bin/"), "/etc/tovanplayer/Pindle.ini");
}

TEST(PindleTableName, OnlyPlainIdentifiersUpTo64Characters)
{
    const struct {
        std::string name;
        bool valid;
    } cases[] = {
        {"TOVANPLAYER", true}, {"new_player_2", true}, {std::string(64, 'a'), true},
        {std::string(65, 'a'), false}, {"", false}, {"A B", false}, {"A-B", false},
        {"A`B", false}, {"A;B", false}, {"PLAYERS.TOVANPLAYER", false}, {"플레이어", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidTableName(c.name), c.valid) << c.name;
}

} // namespace
