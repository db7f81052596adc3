/*
 * Tests for program paths, the settings object and the shared records, each run in a temporary
 * home. Most tests call InitProgramPaths first, because it sets ProgramName, AppPath and TextPath,
 * and the settings file path is built from them. TConfigIni is then constructed, which creates or
 * loads the file, and reset, which saves it. The tests reach global state through ConfigIni,
 * PlayerInfo and the registry store, and SetUp clears the records so that no test sees another's
 * values. Failure paths are forced with a folder in the file's place, with permission bits, and
 * with forked writers killed partway through a save.
 */
#include "AtomicFile.h"
#include "ConfigIni.h"
#include "IniFile.h"
#include "ProgramPaths.h"
#include "Records.h"
#include "RegistryStore.h"
#include "SystemInfo.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads the whole file into a string. The result of readWholeFile is ignored, so callers compare
// content only and must check existence separately.
std::string readFile(const std::string& path)
{
    std::string s;
    readWholeFile(path, s);
    return s;
}

// Each test gets a fresh temporary home, and an executable path inside it that names the program.
class ConfigIniTest : public ::testing::Test {
protected:
    TempHome home;
    // exe lies in home/bin, and SetUp makes a Skins folder there. That folder therefore counts as
    // holding skins and stays AppPath, as the installed-program test relies on.
    std::string exe = home.path() + "/bin/TovanPlayer";

    void SetUp() override
    {
        // Without Skins beside the executable, InitProgramPaths looks elsewhere for the program
        // data.
        makeFolders(home.path() + "/bin/Skins");
        // The records are globals, so they are cleared here to keep values from leaking between
        // tests.
        ResetAllRecords();
    }
    // ConfigIni is global. Resetting it here saves into this test's home while that home still
    // exists, and keeps the object from reaching the next test.
    void TearDown() override { ConfigIni.reset(); }

    // TextPath ends with a slash, so this gives <TextPath><ProgramName>.ini, for example
    // <home>/data/TovanPlayer/TovanPlayer.ini for exe.
    std::string iniPath() const { return TextPath + ProgramName + ".ini"; }
};

TEST_F(ConfigIniTest, FirstStartCreatesKeyFolderFileAndWritesEveryKey)
{
    // Besides setting the globals, InitProgramPaths stores AppPath and TextPath under the current
    // user's key, named after the program.
    InitProgramPaths(exe);
    EXPECT_EQ(ProgramName, "TovanPlayer");
    EXPECT_EQ(AppPath, home.path() + "/bin/");
    EXPECT_EQ(TextPath, home.path() + "/data/TovanPlayer/");
    Registry hkcu(RegRoot::CurrentUser);
    EXPECT_EQ(hkcu.readString("Software/TovanPlayer", "AppPath").value_or(""), AppPath);
    EXPECT_EQ(hkcu.readString("Software/TovanPlayer", "TextPath").value_or(""), TextPath);

    // The fields are taken in declaration order. The window and playlist positions expected below
    // are what the constructor derives for these numbers.
    ScreenMetrics screen{1024, 768, 1024, 740};
    ConfigIni = std::make_unique<TConfigIni>(screen);
    // Constructing the settings object makes the data folder and an empty file. No key is written
    // until the save.
    EXPECT_TRUE(folderExists(TextPath));
    EXPECT_EQ(readFile(iniPath()), "") << "the file is created empty";
    EXPECT_EQ(ConfigIni->POSITION_LEFT, 212);
    EXPECT_EQ(ConfigIni->POSITION_TOP, 159);
    EXPECT_EQ(ConfigIni->PLAYLIST_LEFT, 624);
    EXPECT_EQ(ConfigIni->PLAYLIST_TOP, 540);
    EXPECT_EQ(ConfigIni->VOLUME, 100);
    EXPECT_EQ(ConfigIni->SUBFONTNAME, "굴림");
    EXPECT_EQ(ConfigIni->SUBMSGCOLOR, 0x009CD3FF);
    EXPECT_EQ(ConfigIni->UPDATE_PATH, std::string("http://") + UpdateHost + "/program/tovanplayer/");
    EXPECT_EQ(ConfigIni->CAPTURE_PATH, home.path() + "/Documents/TovanPlayer/Capture/");
    ConfigIni.reset(); // destruction saves

    IniFile ini(iniPath());
    // Every key from SettingKeys must exist after the first save, even though the file started
    // empty.
    for (const SettingKey& k : SettingKeys())
        EXPECT_TRUE(ini.keyExists(k.Section, k.Key)) << k.Section << "/" << k.Key;
    // A colour that has a name is written as its cl name. Any other colour is written as $ plus
    // eight hex digits, as SUBMSGCOLOR shows.
    EXPECT_EQ(ini.readString("CONFIGSUB", "SUBFONTCOLOR", ""), "clWhite");
    EXPECT_EQ(ini.readString("CONFIGSUB", "SUBFONTBORDERCOLOR", ""), "clBlack");
    EXPECT_EQ(ini.readString("CONFIGSUB", "SUBFONTSHADOWCOLOR", ""), "clBlack");
    EXPECT_EQ(ini.readString("CONFIGSUB", "SUBMSGCOLOR", ""), "$009CD3FF");
    EXPECT_EQ(ini.readString("CAPTURE", "PATH", ""), home.path() + "/Documents/TovanPlayer/Capture/");
    EXPECT_EQ(ini.readString("POSITION", "LEFT", ""), "212");
}

TEST_F(ConfigIniTest, InstalledProgramFindsItsDataInTheSharedFolderOfItsPrefix)
{
    // <prefix>/bin/TovanPlayer without skins beside it, the data in
    // <prefix>/share/tovanplayer/; a folder stored earlier that no longer
    // holds the skins is replaced.
    const std::string prefix = home.path() + "/prefix";
    makeFolders(prefix + "/bin");
    makeFolders(prefix + "/share/tovanplayer/Skins");
    Registry hkcu(RegRoot::CurrentUser);
    // An empty stored AppPath and a stored folder that no longer exists are both replaced by
    // <prefix>/share/tovanplayer/. The new value is also written back to the registry.
    for (const std::string& stored : {std::string(), home.path() + "/gone/"}) {
        hkcu.writeString("Software/TovanPlayer", "AppPath", stored);
        InitProgramPaths(prefix + "/bin/TovanPlayer");
        EXPECT_EQ(AppPath, prefix + "/share/tovanplayer/") << stored;
        EXPECT_EQ(hkcu.readString("Software/TovanPlayer", "AppPath").value_or(""), AppPath);
    }
    // A stored folder that holds skins stays in use.
    hkcu.writeString("Software/TovanPlayer", "AppPath", home.path() + "/bin/");
    // home/bin holds Skins from SetUp, so the stored value is kept even though the prefix has its
    // own share folder.
    InitProgramPaths(prefix + "/bin/TovanPlayer");
    EXPECT_EQ(AppPath, home.path() + "/bin/");
}

TEST_F(ConfigIniTest, ValueEncodingsOnReading)
{
    InitProgramPaths(exe);
    makeFolders(TextPath);
    ASSERT_TRUE(writeFileAtomically(iniPath(),
                                    "[CONFIGGENERAL]\r\n"
                                    "GENERALALWAYSTOP=2\r\n"       // any non-zero is true
                                    "GENERALSUBSHOW=yes\r\n"       // does not parse: default (1)
                                    "GENERALMSGSHOW=0\r\n"
                                    "[VOLUME]\r\nVOLUME=0x1F\r\n"
                                    "[CONFIGVIDEO]\r\nBRIGHTNESS=-150\r\nCONTRAST=12abc\r\nHUE=$10\r\n"
                                    "[CONFIGSUB]\r\nSUBFONTCOLOR=clRed\r\nSUBFONTBORDERCOLOR=$00FF0000\r\n"
                                    "SUBFONTSHADOWCOLOR=255\r\nSUBMSGCOLOR=no such colour\r\n"
                                    "SUBFONTNAME=" + std::string(3000, 'f') + "\r\n"
                                    "[CAPTURE]\r\nPATH=/explicit/not/there/\r\n"));
    ConfigIni = std::make_unique<TConfigIni>();
    EXPECT_TRUE(ConfigIni->GENERALALWAYSTOP);
    EXPECT_TRUE(ConfigIni->GENERALSUBSHOW);
    EXPECT_FALSE(ConfigIni->GENERALMSGSHOW);
    // The 0x prefix is read as hex, so 0x1F gives 31.
    EXPECT_EQ(ConfigIni->VOLUME, 31);
    EXPECT_EQ(ConfigIni->BRIGHTNESS, -150) << "no clamping on reading";
    // 12abc does not parse as a whole number, so CONTRAST keeps its default of 50.
    EXPECT_EQ(ConfigIni->CONTRAST, 50);
    // A leading $ also marks hex, so $10 gives 16.
    EXPECT_EQ(ConfigIni->HUE, 16);
    // clRed is 0x0000FF, meaning red sits in the low byte of a TColor.
    EXPECT_EQ(ConfigIni->SUBFONTCOLOR, 0x0000FF);
    EXPECT_EQ(ConfigIni->SUBFONTBORDERCOLOR, 0xFF0000);
    EXPECT_EQ(ConfigIni->SUBFONTSHADOWCOLOR, 255);
    EXPECT_EQ(ConfigIni->SUBMSGCOLOR, 0x009CD3FF) << "unknown colour text keeps the default";
    // A string longer than the limit is cut: the 3000 characters come back as 2047.
    EXPECT_EQ(ConfigIni->SUBFONTNAME.size(), 2047u);
    // The capture path is kept exactly as written, even though the folder does not exist.
    EXPECT_EQ(ConfigIni->CAPTURE_PATH, "/explicit/not/there/");
}

TEST_F(ConfigIniTest, ColourTextForms)
{
    struct Case {
        TColor value;
        const char* text;
    } cases[] = {{0xFFFFFF, "clWhite"}, {0x000000, "clBlack"}, {0x0000FF, "clRed"},
                 {0xF0CAA6, "clSkyBlue"}, {0x009CD3FF, "$009CD3FF"}, {0x123456, "$00123456"}};
    // Each value must turn into its text, and that text must turn back into the same value.
    for (const Case& c : cases) {
        EXPECT_EQ(ColourToText(c.value), c.text);
        EXPECT_EQ(TextToColour(c.text, -1), c.value) << c.text;
    }
    // Names match without regard to case. Plain decimal is also accepted, as 16777215 is 0xFFFFFF.
    // Text that is neither gives back the fallback the caller passes, 7 here.
    EXPECT_EQ(TextToColour("CLWHITE", -1), 0xFFFFFF);
    EXPECT_EQ(TextToColour("16777215", -1), 0xFFFFFF);
    EXPECT_EQ(TextToColour("purple-ish", 7), 7);
    EXPECT_EQ(NamedColours().size(), 20u);
}

TEST_F(ConfigIniTest, PresetTextPathIsUsedAndDefaultFolderUntouched)
{
    std::string preset = home.path() + "/elsewhere/";
    Registry hkcu(RegRoot::CurrentUser);
    // A TextPath already stored in the registry takes precedence over the default data folder.
    ASSERT_TRUE(hkcu.writeString("Software/TovanPlayer", "TextPath", preset));
    InitProgramPaths(exe);
    EXPECT_EQ(TextPath, preset);
    ConfigIni = std::make_unique<TConfigIni>();
    ConfigIni.reset();
    EXPECT_TRUE(fileExists(preset + "TovanPlayer.ini"));
    // Using the preset folder means the default folder is never created.
    EXPECT_FALSE(folderExists(home.path() + "/data/TovanPlayer"));
}

TEST_F(ConfigIniTest, FoldersLeftForLaterReachTheRegistryWhenWritten)
{
    Registry hkcu(RegRoot::CurrentUser);
    // PathsWrite::Later works out the folders at once but holds back the registry write until
    // WritePendingProgramPaths is called.
    InitProgramPaths(exe, PathsWrite::Later);
    EXPECT_EQ(TextPath, home.path() + "/data/TovanPlayer/") << "the folders are known at once";
    EXPECT_FALSE(hkcu.keyExists("Software/TovanPlayer")) << "nothing written yet";
    EXPECT_TRUE(WritePendingProgramPaths());
    EXPECT_EQ(hkcu.readString("Software/TovanPlayer", "TextPath").value_or(""), TextPath);
    EXPECT_EQ(hkcu.readString("Software/TovanPlayer", "AppPath").value_or(""), AppPath);
}

TEST_F(ConfigIniTest, RenamedExecutableGetsItsOwnKeyFolderAndFile)
{
    // The program name comes from the executable's file name. The registry key, the data folder
    // and the ini name all follow it.
    InitProgramPaths(home.path() + "/bin/OtherName");
    EXPECT_EQ(ProgramName, "OtherName");
    EXPECT_EQ(TextPath, home.path() + "/data/OtherName/");
    Registry hkcu(RegRoot::CurrentUser);
    EXPECT_TRUE(hkcu.keyExists("Software/OtherName"));
    EXPECT_FALSE(hkcu.keyExists("Software/TovanPlayer"));
}

TEST_F(ConfigIniTest, UnknownContentSurvivesASave)
{
    InitProgramPaths(exe);
    makeFolders(TextPath);
    // The file holds a comment, a section the program does not know, and an extra key inside a
    // known section.
    ASSERT_TRUE(writeFileAtomically(iniPath(), "; kept comment\n[MINE]\nX=1\n[VOLUME]\nVOLUME=40\nExtra=keep\n"));
    ConfigIni = std::make_unique<TConfigIni>();
    ConfigIni->VOLUME = 70;
    ConfigIni->Save();
    std::string text = readFile(iniPath());
    // rfind with position 0 tests for a prefix. The comment, the unknown section and the extra key
    // keep their places and line ends, only VOLUME changes, and anything the save adds comes after
    // them.
    EXPECT_EQ(text.rfind("; kept comment\n[MINE]\nX=1\n[VOLUME]\nVOLUME=70\nExtra=keep\n", 0), 0u) << text;
}

TEST_F(ConfigIniTest, PlayerInfoCopiesBothWays)
{
    InitProgramPaths(exe);
    ConfigIni = std::make_unique<TConfigIni>();
    ConfigIni->VOLUME = 33;
    ConfigIni->SUBFONTNAME = "Nanum";
    // ConfigToPlayerInfo copies the settings into the PlayerInfo record.
    ConfigToPlayerInfo();
    EXPECT_EQ(PlayerInfo.VOLUME, 33);
    EXPECT_EQ(PlayerInfo.SUBFONTNAME, "Nanum");
    PlayerInfo.HUE = -20;
    PlayerInfo.Speed = 3.0; // runtime values are not settings
    // SaveConfig copies PlayerInfo back into the settings and writes the file. HUE therefore
    // reaches both the object and the ini, while Speed is not saved.
    SaveConfig();
    EXPECT_EQ(ConfigIni->HUE, -20);
    EXPECT_EQ(IniFile(iniPath()).readString("CONFIGVIDEO", "HUE", ""), "-20");
}

TEST_F(ConfigIniTest, SaveErrorNamesTheFileAndLeavesItIntact)
{
    InitProgramPaths(exe);
    makeFolders(TextPath);
    // A folder where the file should be: nothing can be written there.
    makeFolders(iniPath());
    ConfigIni = std::make_unique<TConfigIni>();
    EXPECT_EQ(ConfigIni->VOLUME, 100);
    try {
        // Expected to throw IniWriteError, with a message naming the ini path.
        SaveConfig();
        FAIL() << "no error raised";
    } catch (const IniWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + iniPath());
    }
    // The folder standing in the file's place is left as it was.
    EXPECT_TRUE(folderExists(iniPath()));
}

TEST_F(ConfigIniTest, KilledWriterLeavesOldOrNewFileByteForByte)
{
    InitProgramPaths(exe);
    ConfigIni = std::make_unique<TConfigIni>();
    // Two saves produce the two snapshots. first has volume 1 and the default font name; second
    // has volume 2 and a 2000-character name.
    ConfigIni->VOLUME = 1;
    ConfigIni->Save();
    const std::string first = readFile(iniPath());
    ConfigIni->VOLUME = 2;
    ConfigIni->SUBFONTNAME = std::string(2000, 'n');
    ConfigIni->Save();
    const std::string second = readFile(iniPath());
    ASSERT_NE(first, second);

    for (int round = 0; round < 20; ++round) {
        // The child inherits the settings object and saves in an endless loop. Even i writes
        // exactly the second snapshot. Odd i writes the first, since the first snapshot's font
        // name is the default.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                ConfigIni->VOLUME = i % 2 ? 1 : 2;
                ConfigIni->SUBFONTNAME = i % 2 ? "굴림" : std::string(2000, 'n');
                ConfigIni->Save();
            }
        }
        // The kill lands 2 ms into the child in round 0 and 1.5 ms later each round, up to 30.5 ms
        // in round 19, so it falls at different points of a save.
        usleep(2000 + round * 1500);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::string now = readFile(iniPath());
        // Anything other than one of the two whole files means a reader saw a save half done.
        EXPECT_TRUE(now == first || now == second) << "torn file in round " << round;
    }
}

// The number of times the file was opened since the watch began. Opens and
// closes alternate, so the kernel does not fold repeated opens into one event.
class OpenCounter {
public:
    // The descriptor is nonblocking, so Opens can drain the event queue without waiting once it is
    // empty.
    explicit OpenCounter(const std::string& file)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        inotify_add_watch(fd_, file.c_str(), IN_OPEN | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE);
    }
    ~OpenCounter() { ::close(fd_); }
    // Reads batches until read returns 0 or -1, which happens once the queue is empty, and adds
    // one for each IN_OPEN event. The count accumulates across calls.
    int Opens()
    {
        alignas(inotify_event) char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0)
                return opens_;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                if (e->mask & IN_OPEN)
                    ++opens_;
                // Each event is the fixed header followed by len bytes of name, so this steps to
                // the next one.
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int fd_;
    int opens_ = 0;
};

TEST_F(ConfigIniTest, LoadReadsTheFileOnceWithTheProfileRules)
{
    InitProgramPaths(exe);
    makeFolders(TextPath);
    // A large file of lines the program does not know, with the rules' traps
    // around the values it reads.
    std::string content = "; kept\n[CONFIGSUB]\n";
    // The known keys come only after 60000 unknown lines, all within the same section.
    for (int i = 0; i < 60000; ++i)
        content += "UNKNOWN" + std::to_string(i) + "=some value of a key nobody reads\n";
    // "subfontsize = 33" comes before SUBFONTSIZE=34 and has spaces around the equals sign.
    // [volume] comes before [VOLUME], so VOLUME is 7, and VOLUMEMUTE=1, which sits only in the
    // second section, is never seen.
    content += "subfontsize = 33\nSUBFONTSIZE=34\nSUBFONTNAME=\n"
               "[volume]\nVolume=7\n[VOLUME]\nVOLUME=8\nVOLUMEMUTE=1\n";
    ASSERT_TRUE(writeFileAtomically(iniPath(), content));
    ConfigIni = std::make_unique<TConfigIni>();

    // The watch starts after construction, so only the opens made by Load are counted.
    OpenCounter counter(iniPath());
    ConfigIni->Load();
    EXPECT_EQ(counter.Opens(), 1);
    EXPECT_EQ(ConfigIni->SUBFONTSIZE, 33) << "keys compare without case, the first wins";
    EXPECT_EQ(ConfigIni->SUBFONTNAME, "") << "a present empty string is kept";
    EXPECT_EQ(ConfigIni->SUBMSGFONTNAME, "굴림") << "a missing string gives its default";
    EXPECT_EQ(ConfigIni->VOLUME, 7);
    EXPECT_FALSE(ConfigIni->VOLUMEMUTE) << "a second section of the same name is not read";
}

TEST_F(ConfigIniTest, ReadOnlyFileOrFolderIsReportedAndNotReplaced)
{
    struct Case {
        const char* Name;
        bool FolderReadOnly;
        bool FileReadOnly;
    } cases[] = {
        {"writable", false, false},
        {"read-only file", false, true},
        {"read-only folder", true, false},
    };
    InitProgramPaths(exe);
    makeFolders(TextPath);
    const std::string original = "[VOLUME]\nVOLUME=40\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ::chmod(TextPath.c_str(), 0755);
        ::unlink(iniPath().c_str());
        // The folder was made writable again just above, so the previous round's file could be
        // removed and this one written.
        ASSERT_TRUE(writeFileAtomically(iniPath(), original));
        ::chmod(iniPath().c_str(), c.FileReadOnly ? 0444 : 0644);
        ::chmod(TextPath.c_str(), c.FolderReadOnly ? 0555 : 0755);
        ConfigIni = std::make_unique<TConfigIni>();
        // Only the first case is writable. Either a read-only file or a read-only folder makes
        // Writable false.
        const bool writable = !c.FolderReadOnly && !c.FileReadOnly;
        EXPECT_EQ(ConfigIni->Writable(), writable);
        ConfigIni->VOLUME = 41;
        bool raised = false;
        try {
            ConfigIni->Save();
        } catch (const IniWriteError& e) {
            raised = true;
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + iniPath());
        }
        EXPECT_EQ(raised, !writable);
        // On failure, neither the content nor the permission bits may change. The file is not
        // replaced by a writable copy.
        if (!writable) {
            EXPECT_EQ(readFile(iniPath()), original);
            struct stat st {};
            ASSERT_EQ(::stat(iniPath().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, c.FileReadOnly ? 0444u : 0644u);
        } else {
            EXPECT_NE(readFile(iniPath()).find("VOLUME=41"), std::string::npos);
        }
        ConfigIni.reset();   // saves once more; an error goes to stderr only
    }
    ::chmod(TextPath.c_str(), 0755);
}

TEST_F(ConfigIniTest, StartRemovesOnlyTheTemporariesOfKilledSaves)
{
    // The number of a process that has ended, and of one that still runs.
    const pid_t ended = fork();
    // The child exits at once and is reaped, so its number belongs to a process that has ended.
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended);
    // The parent of the test process is still running while the test runs.
    const std::string alive = std::to_string(getppid());

    InitProgramPaths(exe);
    makeFolders(TextPath);
    const std::string registry = Registry(RegRoot::CurrentUser).fileName();
    // Only <target>.tmp.<number of an ended process> is expected to go, for the ini file and both
    // registry files. A running writer's temporary, an extra suffix, another target and a bare
    // .tmp all stay.
    struct Case {
        std::string File;
        bool Removed;
    } cases[] = {
        {iniPath() + ".tmp." + dead, true},
        {registry + ".tmp." + dead, true},
        {Registry(RegRoot::ClassesRoot).fileName() + ".tmp." + dead, true},
        {iniPath() + ".tmp." + alive, false},            // a save still running elsewhere
        {registry + ".tmp." + alive, false},
        {iniPath() + ".tmp." + dead + ".keep", false},   // not our name
        {iniPath() + ".tmp.x" + dead, false},
        {TextPath + "Other.ini.tmp." + dead, false},
        {iniPath() + ".tmp", false},
    };
    // Each leftover is written before the start that is expected to clean them up.
    for (const Case& c : cases)
        ASSERT_TRUE(writeFileAtomically(c.File, "left behind"));

    // The start: program paths, then the settings.
    InitProgramPaths(exe);
    ConfigIni = std::make_unique<TConfigIni>();
    for (const Case& c : cases)
        EXPECT_EQ(fileExists(c.File), !c.Removed) << c.File;
}

TEST(Records, ResetMediaInfoClearsMediaButKeepsDelays)
{
    ResetAllRecords();
    FileInfo.Length = 10;
    PosInfo.Position = 5;
    PosInfo.PositionText = "00:00:05";
    RestartInfo.Active = true;
    HasVideo = false;
    PlayingIndex = 3;
    PlayerInfo.Speed = 2.0;
    PlayerInfo.SubDelay = 1.5;
    PlayerInfo.AudioDelay = -0.5;
    // ResetMediaInfo clears the per-file records and sets HasVideo to true, PlayingIndex to -1 and
    // Speed to 1.0, but keeps both delays as they were.
    ResetMediaInfo();
    EXPECT_EQ(FileInfo.Length, 0);
    EXPECT_EQ(PosInfo.Position, 0);
    EXPECT_TRUE(PosInfo.PositionText.empty());
    EXPECT_TRUE(PosInfo.LengthText.empty());
    EXPECT_FALSE(RestartInfo.Active);
    EXPECT_TRUE(HasVideo);
    EXPECT_EQ(PlayingIndex, -1);
    EXPECT_EQ(PlayerInfo.Speed, 1.0);
    EXPECT_EQ(PlayerInfo.SubDelay, 1.5);
    EXPECT_EQ(PlayerInfo.AudioDelay, -0.5);
}

} // namespace
