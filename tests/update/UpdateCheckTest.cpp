// The update check against a local update folder; this program claims 1.2.0.5.
#include "AutoUpdateIni.h"
#include "Cp949.h"
#include "UpdateFixture.h"

#include <ctime>

namespace {

std::string today()
{
    char buf[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(buf, sizeof buf, "%Y-%m-%d", std::localtime(&now));
    return buf;
}

TEST(UpdateVersion, TheRunningProgramReportsItsStampedVersionWithoutDate)
{
    VersionInfo = {9, 9, 9, 9, "2000-01-01"};
    ReadExeVersion();
    EXPECT_EQ(VersionInfo.Major, 1);
    EXPECT_EQ(VersionInfo.Minor, 2);
    EXPECT_EQ(VersionInfo.Release, 0);
    EXPECT_EQ(VersionInfo.Build, 5);
    // The stamp carries no date, so Date is expected empty rather than left at its earlier value.
    EXPECT_EQ(VersionInfo.Date, "");
}

TEST(UpdateVersion, TitleFillsTheFourNumbersAndTheDate)
{
    // The expected text is "V ", the four numbers joined by dots, the date in parentheses, and a
    // fixed suffix ending in a space. The all-zero case shows that an empty date still yields
    // "()".
    EXPECT_EQ(UpdateTitleText({1, 12, 0, 305, "2024-03-01"}), "V 1.12.0.305 (2024-03-01) 변경사항 ");
    EXPECT_EQ(UpdateTitleText({0, 0, 0, 0, ""}), "V 0.0.0.0 () 변경사항 ");
}

TEST_F(UpdateTest, DescriptionFileDefaultsAndCreation)
{
    const std::string file = TextPath + "AutoUpdate.ini";
    // The fixture gives each test a fresh home, so no description exists yet and the first
    // construction takes the create-with-defaults path.
    ASSERT_FALSE(fileExists(file));
    {
        TAutoUpdateIni ini;
        EXPECT_TRUE(fileExists(file)) << "a missing description is created empty";
        EXPECT_EQ(ini.Major, 1);
        EXPECT_EQ(ini.Minor, 0);
        EXPECT_EQ(ini.Release, 0);
        EXPECT_EQ(ini.Build, 0);
        EXPECT_EQ(ini.Date, today());
    }
    // The section and keys use mixed letter case ("version", "minor", "RELEASE", "Build", "date")
    // and are still read. "x" is not a number, so Minor keeps 0. "0x10" is read as 16. MAJOR is
    // absent, so it keeps 1.
    ASSERT_TRUE(writeFileAtomically(file, "[version]\r\nminor=x\r\nRELEASE=7\r\nBuild=0x10\r\ndate=2023-12-24\r\n"));
    // The first object was destroyed at the closing brace, so this second one reads the
    // now-existing file instead of creating it.
    TAutoUpdateIni ini;
    EXPECT_EQ(ini.Major, 1);
    EXPECT_EQ(ini.Minor, 0) << "an unreadable number takes its default";
    EXPECT_EQ(ini.Release, 7);
    EXPECT_EQ(ini.Build, 16);
    EXPECT_EQ(ini.Date, "2023-12-24");
}

// One row of the server-version table holds the body served as AutoUpdate.ini, whether the check
// should offer an update, and the version it should then leave in VersionInfo.
struct VersionCase {
    const char* Name;
    const char* Page;   // the description as the server sends it
    bool Offered;
    TVersionInfo Announced;   // VersionInfo afterwards when offered
};

TEST_F(UpdateTest, OnlyALaterServerVersionIsOffered)
{
    const VersionCase cases[] = {
        {"same version", "[VERSION]\r\nMAJOR=1\r\nMINOR=2\r\nRELEASE=0\r\nBUILD=5\r\nDATE=2024-03-01\r\n", false, {}},
        {"older on the server", "[VERSION]\r\nMAJOR=1\r\nMINOR=1\r\nRELEASE=0\r\nBUILD=9\r\n", false, {}},
        {"older build", "[VERSION]\r\nMAJOR=1\r\nMINOR=2\r\nRELEASE=0\r\nBUILD=4\r\n", false, {}},
        {"older major, larger minor", "[VERSION]\r\nMAJOR=0\r\nMINOR=9\r\nRELEASE=9\r\nBUILD=9\r\n", false, {}},
        {"newer build", "[VERSION]\r\nMAJOR=1\r\nMINOR=2\r\nRELEASE=0\r\nBUILD=6\r\nDATE=2024-04-01\r\n", true,
         {1, 2, 0, 6, "2024-04-01"}},
        {"newer minor, smaller build", "[VERSION]\r\nMAJOR=1\r\nMINOR=3\r\nRELEASE=0\r\nBUILD=0\r\nDATE=2024-05-01\r\n",
         true, {1, 3, 0, 0, "2024-05-01"}},
        {"newer major", "[VERSION]\r\nMAJOR=2\r\nMINOR=0\r\nRELEASE=0\r\nBUILD=0\r\nDATE=2025-01-01\r\n", true,
         {2, 0, 0, 0, "2025-01-01"}},
        {"no MAJOR compares with 1", "[VERSION]\r\nMINOR=2\r\nRELEASE=0\r\nBUILD=5\r\n", false, {}},
        {"no MAJOR, later minor", "[VERSION]\r\nMINOR=3\r\nRELEASE=0\r\nBUILD=5\r\nDATE=2024-05-05\r\n", true,
         {1, 3, 0, 5, "2024-05-05"}},
        {"empty page", "", false, {}},
        {"section without numbers", "[VERSION]\r\nDATE=2030-01-01\r\n", false, {}},
        {"an HTML page", "<!DOCTYPE html>\n<html><body><h1>It works!</h1>\nMAJOR=9</body></html>\n", false, {}},
        {"a number that is none", "[VERSION]\r\nMAJOR=9x\r\nMINOR=0\r\n", false, {}},
        {"a negative number", "[VERSION]\r\nMAJOR=2\r\nMINOR=-1\r\n", false, {}},
        {"binary garbage", "\x7f""ELF\x01\x01\x01[VERSION\r\n", false, {}},
    };
    // The notes are published once for all rows, so every offered row must show this same text.
    publish("Update.txt", "- 자막 위치 수정\n- 재생 목록 정렬\n");
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        publish("AutoUpdate.ini", c.Page);
        // A fresh recorder per row counts notices from zero. ChooseUpdate defaults to false, so
        // each offered update is declined and the main window must stay open.
        RecordingUpdateUi ui;
        EXPECT_EQ(checkOnThisThread(ui), c.Offered);
        EXPECT_EQ(ui.NoticeShown, c.Offered ? 1 : 0);
        EXPECT_EQ(ui.MainWindowClosed, 0);
        const TVersionInfo expected = c.Offered ? c.Announced : TVersionInfo{1, 2, 0, 5, ""};
        EXPECT_EQ(VersionInfo.Major, expected.Major);
        EXPECT_EQ(VersionInfo.Minor, expected.Minor);
        EXPECT_EQ(VersionInfo.Release, expected.Release);
        EXPECT_EQ(VersionInfo.Build, expected.Build);
        EXPECT_EQ(VersionInfo.Date, expected.Date);
        if (c.Offered) {
            // The recorder builds TitleShown from VersionInfo while the notice is shown. Comparing
            // it with the announced version shows that the server's numbers and date were in place
            // before the notice appeared.
            EXPECT_EQ(ui.TitleShown, UpdateTitleText(c.Announced));
            EXPECT_EQ(ui.NotesShown, "- 자막 위치 수정\n- 재생 목록 정렬\n");
        }
    }
}

// A description that trickles without end or is far too large costs nothing
// but the notice: the check ends within the description's time and keeps
// nothing of it.
TEST_F(UpdateTest, ASlowOrOversizedDescriptionOffersNothingAndIsNotStored)
{
    // MAJOR=9 would be offered if the page were accepted. The 100 KiB of semicolon filler is what
    // /files/ serves whole and /trickle/ sends slowly.
    publish("AutoUpdate.ini", "[VERSION]\r\nMAJOR=9\r\n" + std::string(100 * 1024, ';') + "\r\n");
    const struct {
        const char* Name;
        std::string Folder;
    } cases[] = {
        {"too large", server->url("/files/")},
        {"trickling", server->url("/trickle/")},
    };
    // The updater is there already, so the check asks for the description only.
    ASSERT_TRUE(writeFileAtomically(UpdaterFileName(), recordingUpdater()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ::unlink(TAutoUpdateIni::FileName().c_str());
        const auto start = std::chrono::steady_clock::now();
        const TUpdateAnswer answer = AskUpdateServer({c.Folder, {1, 2, 0, 5, ""}});
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(answer.Newer);
        // The 45 s bound leaves room over the 20 s description time for connecting and closing.
        EXPECT_LT(took, std::chrono::seconds(45)) << "the description's time is 20 s";
        // The local description was unlinked before each case, so its absence shows that nothing
        // of the rejected page was written.
        EXPECT_FALSE(fileExists(TAutoUpdateIni::FileName()));
    }
}

struct ReachCase {
    const char* Name;
    std::string Folder;   // "UPDATE"/"PATH"
    bool Offered;
};

TEST_F(UpdateTest, OnlyA200Or302DescriptionCounts)
{
    publishVersion("MAJOR=1\r\nMINOR=3\r\nRELEASE=0\r\nBUILD=0\r\n");
    const ReachCase cases[] = {
        {"200", server->url("/files/"), true},
        {"302 to the file", server->url("/moved/"), true},
        {"404", server->url("/missing/"), false},
        {"closed port", "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/files/", false},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A description left from an earlier check must not count as an answer.
        ASSERT_TRUE(writeFileAtomically(TextPath + "AutoUpdate.ini", "[VERSION]\r\nMAJOR=9\r\n"));
        // The folder changes per case. The /moved/ case must follow the 302 to the file, while a
        // 404 or a refused connection must not fall back to the planted MAJOR=9 description.
        ConfigIni->UPDATE_PATH = c.Folder;
        RecordingUpdateUi ui;
        EXPECT_EQ(checkOnThisThread(ui), c.Offered);
        EXPECT_EQ(ui.NoticeShown, c.Offered ? 1 : 0);
        if (c.Offered) {
            EXPECT_EQ(ui.TitleShown.substr(0, 10), "V 1.3.0.0 ");
        }
    }
}

TEST_F(UpdateTest, ChangeNotesFolderIsCreatedAndMissingNotesLeaveTheNoticeEmpty)
{
    // MAJOR=3 alone is later than 1.2.0.5. No Update.txt is published, so the first check must
    // create the Text folder and show empty notes.
    publishVersion("MAJOR=3\r\n");
    ASSERT_FALSE(folderExists(TextPath + "Text"));
    RecordingUpdateUi ui;
    EXPECT_TRUE(checkOnThisThread(ui));
    EXPECT_TRUE(folderExists(TextPath + "Text"));
    EXPECT_EQ(ui.NotesShown, "");

    publish("Update.txt", "first\n");
    // The same recorder is reused, and each notice overwrites NotesShown, so the second result
    // reflects only the newly published notes.
    EXPECT_TRUE(checkOnThisThread(ui));
    EXPECT_EQ(ui.NotesShown, "first\n");
}

TEST_F(UpdateTest, NotesInCodePage949AreShownAsText)
{
    publishVersion("MAJOR=3\r\n");
    // The notes are published as code page 949 bytes, and the notice must turn them back into the
    // same UTF-8 text, CRLF included.
    publish("Update.txt", utf8ToCp949("1. 업데이트 기능 추가\r\n"));
    RecordingUpdateUi ui;
    EXPECT_TRUE(checkOnThisThread(ui));
    EXPECT_EQ(ui.NotesShown, "1. 업데이트 기능 추가\r\n");
}

TEST_F(UpdateTest, EnsureUpdaterFetchesOnlyWhenMissing)
{
    publishSignedUpdater();
    ensureUpdater();
    std::string local, published;
    ASSERT_TRUE(readWholeFile(UpdaterFileName(), local));
    // The published body is read before the server copy is replaced. The second ensureUpdater must
    // keep the local file equal to this first download, which shows that no fetch happens while an
    // updater is present.
    ASSERT_TRUE(readWholeFile(serverRoot + "/AutoUpdate", published));
    EXPECT_EQ(local, published);
    EXPECT_TRUE(fileExists(UpdaterSignatureFileName()));

    publish("AutoUpdate", "#!/bin/sh\nexit 0\n");
    ensureUpdater();
    ASSERT_TRUE(readWholeFile(UpdaterFileName(), local));
    EXPECT_EQ(local, published) << "a present updater is kept";
}

TEST_F(UpdateTest, EnsureUpdaterReportsAnUnavailableUpdaterOnStderrOnly)
{
    const std::string updaterOnly = recordingUpdater();
    struct Case {
        const char* Name;
        bool WithUpdater, WithSignature;
    } cases[] = {{"nothing published", false, false}, {"no signature published", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The server folder is emptied per case. The second case publishes only the body, so a
        // fetch without its signature must also leave neither file behind.
        std::string cmd = "find '" + serverRoot + "' -mindepth 1 -delete";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        if (c.WithUpdater)
            publish("AutoUpdate", updaterOnly);
        testing::internal::CaptureStderr();
        ensureUpdater();
        // The whole stderr output must be exactly this one line.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error = GetAutoUpdate\n");
        EXPECT_FALSE(fileExists(UpdaterFileName()));
        EXPECT_FALSE(fileExists(UpdaterSignatureFileName()));
    }
}

TEST_F(UpdateTest, UpdateChoiceStartsTheSignedUpdaterWithThreeArgumentsAndClosesTheMainWindow)
{
    publishVersion("MAJOR=1\r\nMINOR=3\r\n");
    publishSignedUpdater();
    ensureUpdater();
    RecordingUpdateUi ui;
    ui.ChooseUpdate = true;
    EXPECT_TRUE(checkOnThisThread(ui));
    // fileNameOf keeps what follows the last '/', so an executable at "/x/bin/prog" is passed as
    // "prog".
    const std::vector<std::string> expected = {"FULL", server->url("/files/"), fileNameOf(executablePath())};
    EXPECT_EQ(recordedArguments(), expected);
    EXPECT_EQ(ui.MainWindowClosed, 1);
    struct stat st {};
    ASSERT_EQ(::stat(UpdaterFileName().c_str(), &st), 0);
    // The owner-execute bit must be set on the fetched file before it is started.
    EXPECT_NE(st.st_mode & S_IXUSR, 0u) << "the verified updater is made executable";
}

TEST_F(UpdateTest, CancelStartsNothingAndKeepsTheMainWindow)
{
    publishVersion("MAJOR=1\r\nMINOR=3\r\n");
    publishSignedUpdater();
    ensureUpdater();
    RecordingUpdateUi ui;
    EXPECT_TRUE(checkOnThisThread(ui));
    EXPECT_EQ(ui.MainWindowClosed, 0);
    // ChooseUpdate stays false, so the notice is declined. No record file appears within 300 ms,
    // so the updater never ran.
    EXPECT_TRUE(recordedArguments(std::chrono::milliseconds(300)).empty());
}

TEST_F(UpdateTest, TheFolderAddressReachesTheUpdaterAsOneUninterpretedArgument)
{
    publishSignedUpdater();
    ensureUpdater();
    const std::string marker = home.path() + "/shell-ran";
    // The address holds a space, a semicolon command and a $(...) substitution that would each
    // create the marker file. The updater must get the address unchanged as its second argument,
    // and the marker must not exist.
    ConfigIni->UPDATE_PATH = "http://host/a b;touch " + marker + ";$(touch " + marker + ")/";
    ASSERT_EQ(StartUpdater(), TUpdaterStart::Started);
    const std::vector<std::string> args = recordedArguments();
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[1], ConfigIni->UPDATE_PATH);
    EXPECT_FALSE(fileExists(marker));
}

struct TamperCase {
    const char* Name;
    bool Tamper;          // one byte of the served updater changed after signing
    bool ForeignKey;      // signed with a key the program does not trust
    bool DefaultKeyOnly;  // no "UPDATE"/"PUBLICKEY" setting: the built-in key decides
    bool DropSignature;   // the local signature file is gone
};

TEST_F(UpdateTest, AnUnverifiedUpdaterIsRemovedAndNeverStarted)
{
    const TamperCase cases[] = {
        {"tampered body", true, false, false, false},
        {"signed by another key", false, true, false, false},
        {"test key not trusted by default", false, false, true, false},
        {"signature missing", false, false, false, true},
    };
    publishVersion("MAJOR=1\r\nMINOR=3\r\n");
    for (const TamperCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ::unlink(record.c_str());
        ::unlink(UpdaterFileName().c_str());
        ::unlink(UpdaterSignatureFileName().c_str());
        std::string body = recordingUpdater();
        // SigningKey() makes a fresh key pair that the settings do not name, so this signature
        // comes from an untrusted key.
        const std::string sig = c.ForeignKey ? SigningKey().sign(body) : key.sign(body);
        // The body is changed after signing, so its last byte, the script's final newline, becomes
        // a space and the signature no longer matches.
        if (c.Tamper)
            body.back() = ' ';
        publish("AutoUpdate", body);
        publish("AutoUpdate.sig", sig);
        // A blank setting leaves the built-in key in charge.
        IniFile(ConfigIni->FileName()).writeString("UPDATE", "PUBLICKEY", c.DefaultKeyOnly ? " " : key.publicHex());
        // A one-space setting must make UpdatePublicKey fall back to DefaultUpdatePublicKey, which
        // did not sign this body.
        ASSERT_EQ(UpdatePublicKey(), c.DefaultKeyOnly ? DefaultUpdatePublicKey : key.publicHex());
        ensureUpdater();
        // The fetch keeps the file in every case. Verification happens only when the update is
        // chosen, and a failure must delete both files.
        ASSERT_TRUE(fileExists(UpdaterFileName()));
        if (c.DropSignature)
            ::unlink(UpdaterSignatureFileName().c_str());

        RecordingUpdateUi ui;
        ui.ChooseUpdate = true;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(checkOnThisThread(ui));
        const std::string err = testing::internal::GetCapturedStderr();
        // Each failure writes exactly one stderr line and one NotVerified message to the user.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(fileExists(UpdaterFileName()));
        EXPECT_FALSE(fileExists(UpdaterSignatureFileName()));
        EXPECT_EQ(ui.MainWindowClosed, 0) << "nothing took over, so the program stays";
        EXPECT_EQ(ui.ProblemsShown, std::vector<std::string>{UpdaterProblemText(TUpdaterStart::NotVerified)});
        EXPECT_TRUE(recordedArguments(std::chrono::milliseconds(300)).empty());
    }
}

// Each way the chosen update can fail reaches the user as a message of its
// own, not only as the line on stderr.
TEST_F(UpdateTest, WhenTheUpdaterCannotTakeOverTheUserIsTold)
{
    // With nothing published the outcome is Missing. A body signed by a fresh key gives
    // NotVerified. A correctly signed body that cannot be executed gives NotStarted.
    const struct {
        const char* Name;
        const char* Published;   // the updater on the server; nullptr: none
        bool Signed;
        TUpdaterStart Outcome;
    } cases[] = {
        {"it could not be fetched", nullptr, false, TUpdaterStart::Missing},
        {"its signature does not verify", "#!/bin/sh\nexit 0\n", false, TUpdaterStart::NotVerified},
        {"it cannot be started", "\x7f""ELF but not a program\n", true, TUpdaterStart::NotStarted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The server folder and both local files are cleared so each row starts from nothing. The
        // description is republished because the deletion removed it.
        std::string cmd = "find '" + serverRoot + "' -mindepth 1 -delete";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        ::unlink(UpdaterFileName().c_str());
        ::unlink(UpdaterSignatureFileName().c_str());
        publishVersion("MAJOR=1\r\nMINOR=3\r\n");
        if (c.Published) {
            publish("AutoUpdate", c.Published);
            // When Signed is false, the signature comes from a fresh key, so it cannot match the
            // trusted test key.
            publish("AutoUpdate.sig", c.Signed ? key.sign(c.Published) : SigningKey().sign(c.Published));
        }
        RecordingUpdateUi ui;
        ui.ChooseUpdate = true;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(checkOnThisThread(ui));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(err.empty());
        EXPECT_EQ(ui.MainWindowClosed, 0);
        EXPECT_EQ(ui.ProblemsShown, std::vector<std::string>{UpdaterProblemText(c.Outcome)});
        // Every outcome must also have non-empty text of its own.
        EXPECT_NE(UpdaterProblemText(c.Outcome), "");
    }
}

TEST_F(UpdateTest, AMalformedKeySettingTrustsNothing)
{
    publishSignedUpdater();
    ensureUpdater();
    // Dropping the first two hex digits leaves 62 instead of 64, so the setting is malformed.
    // Start must then return NotVerified, with no fallback to the built-in key, and delete the
    // updater. Stderr is captured only to keep the output quiet.
    IniFile(ConfigIni->FileName()).writeString("UPDATE", "PUBLICKEY", key.publicHex().substr(2));
    testing::internal::CaptureStderr();
    EXPECT_EQ(StartUpdater(), TUpdaterStart::NotVerified);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fileExists(UpdaterFileName()));
}

TEST(UpdateKey, TheBuiltInKeyIsAWellFormedPublicKey)
{
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    size_t len = 0;
    const std::string hex = DefaultUpdatePublicKey;
    // sodium_hex2bin returns 0 on success and stores the decoded byte count in len. With no ignore
    // set, every character must be a hex digit. The key must decode to exactly
    // crypto_sign_PUBLICKEYBYTES bytes from twice that many digits.
    ASSERT_EQ(sodium_hex2bin(pk, sizeof pk, hex.data(), hex.size(), nullptr, &len, nullptr), 0);
    EXPECT_EQ(len, sizeof pk);
    EXPECT_EQ(hex.size(), 2 * sizeof pk);
}

} // namespace

namespace {

// The deployment tool and the program agree on the key and signature formats.
TEST_F(UpdateTest, AnUpdaterSignedWithTheDeploymentToolIsStarted)
{
    const std::string secret = home.path() + "/deploy.key";
    const std::string out = home.path() + "/public.txt";
    // The tool's keygen writes the secret key file and prints the public key in hex. That output
    // is redirected to a file.
    ASSERT_EQ(std::system((std::string("'") + SIGN_UPDATER + "' keygen '" + secret + "' > '" + out + "'").c_str()), 0);
    std::string publicHex;
    ASSERT_TRUE(readWholeFile(out, publicHex));
    // Only the first line of the printed output is the key.
    publicHex = publicHex.substr(0, publicHex.find('\n'));
    struct stat st {};
    ASSERT_EQ(::stat(secret.c_str(), &st), 0);
    // The 077 mask covers the group and other permission bits, which must all be clear.
    EXPECT_EQ(st.st_mode & 077, 0u) << "the secret key is readable by its owner only";

    const std::string updater = home.path() + "/AutoUpdate";
    ASSERT_TRUE(writeFileAtomically(updater, recordingUpdater()));
    ASSERT_EQ(std::system((std::string("'") + SIGN_UPDATER + "' sign '" + secret + "' '" + updater + "'").c_str()), 0);
    std::string sig;
    ASSERT_TRUE(readWholeFile(updater + ".sig", sig));
    // recordingUpdater() returns the same text each time, so the served body equals the file the
    // tool signed.
    publish("AutoUpdate", recordingUpdater());
    publish("AutoUpdate.sig", sig);

    IniFile(ConfigIni->FileName()).writeString("UPDATE", "PUBLICKEY", publicHex);
    ensureUpdater();
    // With the tool's public key trusted, the signature written as updater + ".sig" must verify,
    // and the updater must run with its three arguments.
    ASSERT_EQ(StartUpdater(), TUpdaterStart::Started);
    EXPECT_EQ(recordedArguments().size(), 3u);
}

} // namespace
