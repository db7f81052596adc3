/*
 * Exercises a media player engine end to end: a process-spawning helper, how the player's command
 * line is built, and the engine's launch, pause, seek, restart, stop and close paths, all run
 * against a scripted fake player. Engine state lives in shared globals such as PlayerInfo,
 * RestartInfo, FileInfo and PlayerState. Cases set these before calling the engine, and
 * ResetAllRecords clears them between table rows. Each fake run leaves a record that Runs() reads
 * back (arguments, folder, niceness, leaked descriptors, commands received), and WaitFor and Pump
 * let the event loop hand over output and process ends. FAKE_PLAYER_* environment variables steer
 * the fake and are process-wide, so a case unsets what it sets.
 */
#include "CommandChannel.h"
#include "CommandLine.h"
#include "EngineTestSupport.h"
#include "FontFiles.h"
#include "PlayerProcess.h"

#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <csignal>
#include <cstring>

namespace {

using Lines = std::vector<std::string>;

// Counts a folder's entries, skipping every name that begins with a dot, so "." and ".." never
// count. A folder that cannot be opened counts as 0. On /proc/self/fd the descriptor held by
// opendir is itself listed, but it is there both before and after, so comparisons still hold.
int CountEntries(const char* folder)
{
    int n = 0;
    if (DIR* d = opendir(folder)) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                ++n;
        closedir(d);
    }
    return n;
}

// Children of this process that have ended but were never reaped.
int CountZombies()
{
    int zombies = 0;
    const std::string self = std::to_string(getpid());
    // Walks every numeric entry in /proc, one per process, and reads its stat line.
    if (DIR* d = opendir("/proc")) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] < '0' || e->d_name[0] > '9')
                continue;
            std::string stat = ReadText(std::string("/proc/") + e->d_name + "/stat");
            // The command name sits in parentheses and may itself hold spaces or ')', so the last
            // ')' is taken. The text two characters after it, past ") ", begins with the state
            // letter and then the parent pid. A line with no ')' is skipped.
            size_t close = stat.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream in(stat.substr(close + 2));
            std::string state, ppid;
            in >> state >> ppid;
            // Only ended ("Z") children whose parent is this process count; zombies belonging to
            // other processes are ignored.
            if (state == "Z" && ppid == self)
                ++zombies;
        }
        closedir(d);
    }
    return zombies;
}

// Counts exact whole-string matches, so "get_property brightness" does not match a longer command
// that merely starts with it.
size_t CountOf(const Lines& lines, const std::string& value)
{
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), value));
}

class Engine : public EngineFixture {
protected:
    // An absolute font path is passed as found, and a relative one is joined to FontsFolder. Both
    // the -font and -subfont elements are expected to carry this same string.
    std::string FontArgument() const
    {
        std::string f = FindFontFile(PlayerInfo.SUBFONTNAME);
        return !f.empty() && f[0] == '/' ? f : FontsFolder + f;
    }
};

// The child starts clean whatever the caller's signal state, in the folder
// asked for and with only its three standard descriptors; the caller's own
// state is as it was. Failed steps name their errno and leave no child.
TEST(Spawn, ChildStartsCleanAndTheCallerIsUntouched)
{
    // Sets up an unusual caller state on purpose: SIGPIPE ignored and SIGUSR2 blocked. A child
    // inherits both across exec unless the spawner resets them.
    struct sigaction ignore {}, previousPipe {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previousPipe), 0);
    sigset_t blockUsr2, callerBefore, callerAfter;
    sigemptyset(&blockUsr2);
    sigaddset(&blockUsr2, SIGUSR2);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blockUsr2, &callerBefore), 0);
    ::pthread_sigmask(SIG_BLOCK, nullptr, &callerBefore);

    PipePair out, in;
    ASSERT_EQ(makePipe(out), 0);
    ASSERT_EQ(makePipe(in), 0);
    SpawnRequest request;
    // The shell prints its own blocked and ignored signal masks, its working folder and its open
    // descriptors. $$ is the shell's pid, so the listing shows the shell's descriptors, not those
    // of ls.
    request.argv = {"/bin/sh", "-c", "grep -E '^Sig(Blk|Ign)' /proc/$$/status; pwd; ls /proc/$$/fd"};
    request.workingFolder = "/tmp";
    request.stdinFd = in.read.get();
    request.stdoutFd = out.write.get();
    // The masks are read and restored right after the spawn and before any assertion can return
    // early, so a failure cannot leave SIGPIPE ignored or SIGUSR2 blocked for later tests.
    const SpawnResult started = spawnProcess(request);
    ::pthread_sigmask(SIG_BLOCK, nullptr, &callerAfter);
    ::pthread_sigmask(SIG_UNBLOCK, &blockUsr2, nullptr);
    ::sigaction(SIGPIPE, &previousPipe, nullptr);
    ASSERT_EQ(started.error, 0);
    ASSERT_GT(started.pid, 0);
    EXPECT_EQ(sigismember(&callerAfter, SIGUSR2), 1) << "the caller's mask is given back";
    // SIGUSR1 was never touched, so whether it is blocked must be unchanged.
    EXPECT_EQ(sigismember(&callerAfter, SIGUSR1), sigismember(&callerBefore, SIGUSR1));

    // Closing the parent's copy of the write end lets read() see end of file once the child exits.
    // With it still open, the loop below would block forever.
    out.write.reset();
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(out.read.get(), buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    EXPECT_EQ(reapProcess(started.pid), 0) << text;
    // Sixteen zeros mean the child blocks no signal, even though the caller had SIGUSR2 blocked
    // when it spawned.
    EXPECT_NE(text.find("SigBlk:\t0000000000000000\n"), std::string::npos) << text;
    // SIGPIPE (13) is bit 12 of the ignored set; the caller ignored it.
    const size_t ignored = text.find("SigIgn:\t");
    ASSERT_NE(ignored, std::string::npos) << text;
    // The offset 8 is the length of "SigIgn:\t", and the 16 characters after it are the
    // hexadecimal mask. The tested bit must be clear, meaning the child did not inherit the
    // caller's ignore.
    EXPECT_EQ(std::stoull(text.substr(ignored + 8, 16), nullptr, 16) & (1ull << (SIGPIPE - 1)), 0u) << text;
    EXPECT_NE(text.find("\n/tmp\n"), std::string::npos) << text;
    // The 5 skips "/tmp\n" as printed by pwd. What follows is the descriptor listing, which must
    // be exactly 0, 1 and 2, one per line.
    const size_t listing = text.find("/tmp\n") + 5;
    EXPECT_EQ(text.substr(listing), "0\n1\n2\n") << text;

    // Each row names a spawn that must fail, together with the errno the caller must be given.
    struct Failure {
        const char* what;
        std::string program;
        std::string folder;
        int error;
    };
    // Executable, but neither a program nor a script.
    char junk[] = "/tmp/spawn-junk-XXXXXX";
    // mkstemp replaces the XXXXXX with a unique suffix and opens the file; the resulting name in
    // junk is what the second row runs.
    const int junkFd = ::mkstemp(junk);
    ASSERT_GE(junkFd, 0);
    ASSERT_EQ(::write(junkFd, "\x01\x02junk", 6), 6);
    ::fchmod(junkFd, 0755);
    ::close(junkFd);
    for (const Failure& f : {Failure{"no such program", "/nonexistent/program", "/tmp", ENOENT},
                             Failure{"not a program", junk, "/tmp", ENOEXEC},
                             Failure{"no such folder", "/bin/true", "/nonexistent/folder", ENOENT}}) {
        // Each row reuses the good request and changes only the program, the folder and stdout.
        SpawnRequest bad = request;
        bad.stdoutFd = in.read.get();
        bad.argv = {f.program};
        bad.workingFolder = f.folder;
        const SpawnResult failed = spawnProcess(bad);
        EXPECT_EQ(failed.error, f.error) << f.what;
        // A pid of -1 with the error set means the failure was reported and no child is left to
        // reap.
        EXPECT_EQ(failed.pid, -1) << f.what;
    }
    ::unlink(junk);
}

TEST_F(Engine, CommandLineHasEveryElementInOrder)
{
    // Values differ from the defaults so each one shows up as its own element: volume 80, line
    // spacing 3, and priority 4, which the text renders as belownormal.
    PlayerInfo.VOLUME = 80;
    PlayerInfo.SUBFONTLINESPACING = 3;
    PlayerInfo.PLAYPRIORITY = 4;
    const std::string file = MediaFile();
    const std::string font = FontArgument();
    // The text form quotes paths that contain spaces (QuoteIfSpaced) and always quotes the style
    // file and the source. It also includes the -priority pair, which the argv form leaves out.
    const std::string text = CommandLineText(ComposeCommandLine(file));
    EXPECT_EQ(text, QuoteIfSpaced(TextPath + "TovanPlayer.dll") +
                        " -slave -subcp cp949 -osdlevel 0 -identify -colorkey 0x000001 -framedrop -autosync 100"
                        " -vf scale,screenshot -softvol -softvol-max 550 -wid 4242"
                        " -zoom -nomouseinput -input nodefault-bindings:conf=/dev/null -nofontconfig -font " +
                        QuoteIfSpaced(font) + " -subfont " + QuoteIfSpaced(font) +
                        " -subfont-autoscale 0 -ass -ass-styles \"" + TextPath +
                        "SubFontStyle.ass\" -ass-font-scale 1 -ass-line-spacing 3 -volume 80"
                        " -priority belownormal \"" + file + "\"");

    // The vector below is what the fake player actually received: no quotes and no -priority pair.
    OpenAndWaitPlaying(file);
    auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    const Lines expected = {TextPath + "TovanPlayer.dll", "-slave", "-subcp", "cp949", "-osdlevel", "0",
                            "-identify", "-colorkey", "0x000001", "-framedrop", "-autosync", "100",
                            "-vf", "scale,screenshot", "-softvol", "-softvol-max", "550", "-wid", "4242",
                            "-zoom", "-nomouseinput", "-input", "nodefault-bindings:conf=/dev/null",
                            "-nofontconfig", "-font", font, "-subfont", font, "-subfont-autoscale", "0",
                            "-ass", "-ass-styles", TextPath + "SubFontStyle.ass", "-ass-font-scale", "1",
                            "-ass-line-spacing", "3", "-volume", "80", file};
    EXPECT_EQ(runs[0].args, expected);
    // The player runs in TextPath, so TextPath must end with a separator for this comparison to
    // hold.
    EXPECT_EQ(runs[0].cwd + "/", TextPath);
    // The player's home for its configuration is the "mplayer" folder under TextPath.
    EXPECT_EQ(runs[0].mplayerHome, TextPath + "mplayer");
    EXPECT_EQ(runs[0].nice, 5);          // belownormal, given by setpriority
    EXPECT_EQ(runs[0].leakedFds, 0);     // only stdin, stdout and stderr
}

TEST_F(Engine, ConditionalCommandLineElements)
{
    // A row sets engine state, then names one substring that must occur and one that must not; an
    // empty string skips that check. The surrounding spaces make each substring match a whole
    // element rather than part of a longer one.
    struct Case {
        std::function<void()> set;
        std::string present;   // must appear in the text
        std::string absent;    // must not
    };
    // Priority 0 gives realtime and 5 gives idle, while 6 and -1 produce no priority element.
    // ASPECT 1 and 2 add -nokeepaspect, but 0 and 3 do not. ASPECTINDEX 1 to 4 pick a ratio, and 5
    // picks none. A colour option appears only when its CHECK flag is set, and setting one leaves
    // the others out.
    const Case cases[] = {
        {[] { PlayerInfo.VOLUMEMUTE = true; PlayerInfo.VOLUME = 70; }, " -volume 0 ", "-volume 70"},
        {[] { RestartInfo.Active = true; }, " -idx ", ""},
        {[] {}, "", "-idx"},
        {[] { PlayerInfo.PLAYPRIORITY = 0; }, " -priority realtime ", ""},
        {[] { PlayerInfo.PLAYPRIORITY = 5; }, " -priority idle ", ""},
        {[] { PlayerInfo.PLAYPRIORITY = 6; }, "", "-priority"},
        {[] { PlayerInfo.PLAYPRIORITY = -1; }, "", "-priority"},
        {[] { PlayerInfo.CHECKBRIGHTNESS = true; PlayerInfo.BRIGHTNESS = -7; }, " -brightness -7 ", "-contrast"},
        {[] { PlayerInfo.CHECKCONTRAST = true; PlayerInfo.CONTRAST = 5; }, " -contrast 5 ", "-brightness"},
        {[] { PlayerInfo.CHECKSATURATION = true; PlayerInfo.SATURATION = 9; }, " -saturation 9 ", ""},
        {[] { PlayerInfo.CHECKHUE = true; PlayerInfo.HUE = 1; }, " -hue 1 ", ""},
        {[] { PlayerInfo.AUDIOEQUSE = true; }, " -af equalizer=0:0:0:0:0:0:0:0:0:0 ", ""},
        {[] { PlayerInfo.AUDIOEQUSE = true; PlayerInfo.AUDIOEQ31 = -12; PlayerInfo.AUDIOEQ16K = 12; },
         " -af equalizer=-12:0:0:0:0:0:0:0:0:12 ", ""},
        {[] { PlayerInfo.ASPECT = 0; }, "", "-nokeepaspect"},
        {[] { PlayerInfo.ASPECT = 1; }, " -nokeepaspect ", ""},
        {[] { PlayerInfo.ASPECT = 2; }, " -nokeepaspect ", ""},
        {[] { PlayerInfo.ASPECT = 3; }, "", "-nokeepaspect"},
        {[] { PlayerInfo.ASPECTINDEX = 1; }, " -aspect 4:3 ", ""},
        {[] { PlayerInfo.ASPECTINDEX = 2; }, " -aspect 16:9 ", ""},
        {[] { PlayerInfo.ASPECTINDEX = 3; }, " -aspect 1.85 ", ""},
        {[] { PlayerInfo.ASPECTINDEX = 4; }, " -aspect 2.35 ", ""},
        {[] { PlayerInfo.ASPECTINDEX = 5; }, "", "-aspect"},
        // Stored values the player would refuse to start with are kept within
        // the ranges it lists ("mplayer -list-options").
        {[] { PlayerInfo.SUBFONTLINESPACING = INT_MIN; }, " -ass-line-spacing -1000 ", ""},
        {[] { PlayerInfo.SUBFONTLINESPACING = 1001; }, " -ass-line-spacing 1000 ", ""},
        {[] { PlayerInfo.SUBFONTLINESPACING = -1000; }, " -ass-line-spacing -1000 ", ""},
        {[] { PlayerInfo.VOLUME = INT_MAX; }, " -volume 10000 ", ""},
        {[] { PlayerInfo.VOLUME = -2; }, " -volume -1 ", ""},
        {[] { PlayerInfo.CHECKBRIGHTNESS = true; PlayerInfo.BRIGHTNESS = INT_MIN; }, " -brightness -100 ", ""},
        {[] { PlayerInfo.CHECKCONTRAST = true; PlayerInfo.CONTRAST = 101; }, " -contrast 100 ", ""},
        {[] { PlayerInfo.CHECKSATURATION = true; PlayerInfo.SATURATION = INT_MAX; }, " -saturation 100 ", ""},
        {[] { PlayerInfo.CHECKHUE = true; PlayerInfo.HUE = -101; }, " -hue -100 ", ""},
    };
    // The later rows check clamping. Line spacing stays within -1000..1000 (INT_MIN gives -1000,
    // 1001 gives 1000), volume within -1..10000 (INT_MAX gives 10000, -2 gives -1), and each
    // colour value within -100..100.
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Resetting before each row keeps one row's settings from leaking into the next.
        ResetAllRecords();
        cases[i].set();
        const std::string text = CommandLineText(ComposeCommandLine("/media/plain.avi"));
        if (!cases[i].present.empty()) {
            // The row index goes into the failure message, since rows have no names.
            EXPECT_NE(text.find(cases[i].present), std::string::npos) << i << ": " << text;
        }
        if (!cases[i].absent.empty()) {
            EXPECT_EQ(text.find(cases[i].absent), std::string::npos) << i << ": " << text;
        }
        // The source is always the last element, whatever options come before it.
        EXPECT_TRUE(text.ends_with(" /media/plain.avi")) << text;
        // The argv never carries the priority and holds the same words otherwise.
        auto argv = CommandLineArgv(ComposeCommandLine("/media/plain.avi"));
        EXPECT_EQ(std::count(argv.begin(), argv.end(), "-priority"), 0);
    }
    // The order of the optional elements.
    ResetAllRecords();
    // Every optional element is switched on at once so their relative order can be checked in one
    // composed line.
    RestartInfo.Active = true;
    PlayerInfo.CHECKHUE = PlayerInfo.CHECKBRIGHTNESS = PlayerInfo.AUDIOEQUSE = true;
    PlayerInfo.ASPECT = 1;
    PlayerInfo.ASPECTINDEX = 2;
    PlayerInfo.PLAYPRIORITY = 3;
    const std::string text = CommandLineText(ComposeCommandLine("/x"));
    const char* order[] = {" -volume ", " -idx ", " -priority normal ", " -brightness ", " -hue ",
                           " -af ", " -nokeepaspect ", " -aspect 16:9 ", " /x"};
    // Each part must be found strictly after the previous one.
    size_t last = 0;
    for (const char* part : order) {
        size_t at = text.find(part);
        ASSERT_NE(at, std::string::npos) << part;
        EXPECT_GT(at, last) << part;
        last = at;
    }
}

TEST_F(Engine, OnlyTheDvdCommandsSourceIsPassedAsOptions)
{
    // The double spaces are kept in the text form but must not produce empty arguments.
    const std::string source = "-dvd-device  /dev/sr0  dvd://";
    OpenDvd(source);
    EXPECT_EQ(SourceKind, skDvd);
    // The text ends with the source exactly as given, spaces included, after the volume and
    // priority elements.
    EXPECT_TRUE(CommandLineText(ComposeCommandLine(source)).ends_with(" -volume 100 -priority abovenormal " + source));
    ASSERT_TRUE(WaitFor([] { return PlayerState == psPlaying; }));
    auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    // In the argv the source becomes three separate elements, the last three, with the extra
    // spaces dropped.
    EXPECT_EQ(Lines(runs[0].args.end() - 3, runs[0].args.end()), (Lines{"-dvd-device", "/dev/sr0", "dvd://"}));
}

// Any other source is one argument, whatever it holds, and never starts with
// "-": a file name cannot smuggle options in.
TEST_F(Engine, EveryOtherSourceIsOneArgumentThatIsNoOption)
{
    // The folder name holds spaces and option-like words, so any path through it would break into
    // options if the engine split it.
    const std::string folder = dir + "/cwd";
    const std::string hostile = "x -dvd-device a -dumpstream -dumpfile " + dir + "/victim b";
    // Single quotes keep the shell from splitting the hostile name, which holds no quote of its
    // own.
    ASSERT_EQ(0, std::system(("mkdir -p '" + folder + "/" + hostile + "'").c_str()));
    WriteText(folder + "/" + hostile + "/evil.avi", ReadText(MediaFile()));
    WriteText(folder + "/-dumpstream.avi", ReadText(MediaFile()));
    // getcwd with a null buffer and size 0 allocates the string, which is freed after the folder
    // is restored.
    char* saved = getcwd(nullptr, 0);
    ASSERT_EQ(0, chdir(folder.c_str()));
    struct Case {
        std::string source, argument;
    };
    // Relative sources are resolved against the current folder, which turns "-dumpstream.avi" into
    // an absolute path that no longer starts with "-". An address is passed unchanged, spaces
    // included, as a single element.
    const Case cases[] = {
        {hostile + "/evil.avi", folder + "/" + hostile + "/evil.avi"},
        {"-dumpstream.avi", folder + "/-dumpstream.avi"},
        {folder + "/-dumpstream.avi", folder + "/-dumpstream.avi"},
        {"http://example.invalid/a -dumpstream b.avi", "http://example.invalid/a -dumpstream b.avi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // The previous player is closed and the event loop pumped first, because an open while a
        // player is registered does nothing.
        ClosePlayer();
        Pump(50);
        OpenMedia(c.source);
        EXPECT_NE(SourceKind, skDvd);
        // Waits for the newest run whose last argument is the expected one, so an older run's
        // record cannot satisfy the check.
        ASSERT_TRUE(WaitFor([&] { auto r = Runs(); return !r.empty() && r.back().args.back() == c.argument; }));
        const Lines args = Runs().back().args;
        EXPECT_EQ(std::count(args.begin(), args.end(), "-dumpstream"), 0);
        // As many elements as for a plain path: the source is exactly one.
        EXPECT_EQ(args.size(), CommandLineArgv(ComposeCommandLine("/plain.avi")).size());
    }
    ASSERT_EQ(0, chdir(saved));
    free(saved);
}

// How a player's end is reported: a failed open before playback began (by a
// missing file, an exit or a crash), or a player that ended while playing;
// an end the program asked for, or the end of the file, reports nothing.
TEST_F(Engine, EndsOfThePlayerAreReportedOnce)
{
    const std::string file = MediaFile();
    struct Case {
        const char* name;
        std::string source;
        std::string script;   // empty: the default one
        std::string reported;  // the one event expected, "" for none
        std::function<void()> action = {};
    };
    // "failed" is followed by a code and the source: 0 for a missing file, 2 for a folder, and 1
    // for a player that ended or crashed before playback began. A crash after playback started
    // reports "ended", and a requested stop reports nothing.
    const Case cases[] = {
        {"missing file", dir + "/gone.avi", "", "failed 0 " + dir + "/gone.avi"},
        {"folder", dir, "", "failed 2 " + dir},
        {"ends before playback", file, "say ID_FILENAME=$FILE\nsay Exiting... (End of file)\nsay ID_EXIT=EOF\nexit 0\n", "failed 1 " + file},
        {"crashes before playback", file, "say ID_FILENAME=$FILE\ncrash\n", "failed 1 " + file},
        {"crashes while playing", file, "say Starting playback...\nsay VO: [x11] 64x48\nsleep 300\ncrash\n", "ended"},
        {"stopped", file, "", "", [] { StopPlayback(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing, pumping and clearing media information before each row ends the previous row's
        // player, so none of its late events are counted here.
        ClosePlayer();
        Pump(50);
        ResetMediaInfo();
        // An empty script unsets the variable so the fake falls back to its default output instead
        // of keeping the previous row's script.
        if (c.script.empty())
            unsetenv("FAKE_PLAYER_SCRIPT");
        else
            Script(c.script);
        ui.events.clear();
        const size_t runsBefore = Runs().size();
        OpenMedia(c.source);
        // A row with an action waits for playback first, so the action reaches a playing player.
        if (c.action) {
            ASSERT_TRUE(WaitFor([] { return PlayerState == psPlaying; }));
            c.action();
        }
        auto reports = [&] {
            return std::count_if(ui.events.begin(), ui.events.end(), [](const std::string& e) {
                // rfind with position 0 is a prefix test: any event starting with "failed ", or
                // exactly "ended", counts as an end report.
                return e.rfind("failed ", 0) == 0 || e == "ended";
            });
        };
        if (!c.reported.empty()) {
            EXPECT_TRUE(WaitFor([&] { return ui.has(c.reported); }, 5000)) << testing::PrintToString(ui.events);
        }
        // Waiting for the process to be gone and then pumping another 300 ms gives a duplicate
        // report time to arrive before the count.
        EXPECT_TRUE(WaitFor([] { return PlayerProcess() == 0; }, 5000));
        Pump(300);
        EXPECT_EQ(reports(), c.reported.empty() ? 0 : 1) << testing::PrintToString(ui.events);
        // A missing file or a folder is refused before launch, so no run is recorded.
        if (c.source != file)
            EXPECT_EQ(Runs().size(), runsBefore);   // nothing to start a player for
    }
}

TEST_F(Engine, SourceKinds)
{
    // An http address is classed as skAddress and a local file as skFile.
    OpenMedia("http://example.invalid/stream");
    EXPECT_EQ(SourceKind, skAddress);
    // Close and pump between opens, since an open while a player is registered does nothing.
    ClosePlayer();
    Pump(100);
    OpenMedia(MediaFile());
    EXPECT_EQ(SourceKind, skFile);
}

TEST_F(Engine, LaunchHighlightsThePlayingEntryOnly)
{
    // PlayIndex (2) is the entry asked for and PlayingIndex (1) the one marked before. After the
    // launch, PlayingIndex follows PlayIndex.
    PlayListPaths = {"a", "b", "c"};
    PlayIndex = 2;
    PlayingIndex = 1;
    PlayerInfo.GENERALPLAYINGTOP = true;
    OpenMedia(MediaFile());
    EXPECT_EQ(PlayerState, psOpening);
    EXPECT_TRUE(PlayerStarted);
    EXPECT_EQ(PlayingIndex, 2);
    // The exact sequence: the loading indicators switch off, topmost is set because
    // GENERALPLAYINGTOP is on, and then the two select events put entry 2 on.
    EXPECT_EQ(ui.events, (Lines{"loading caption off", "loading anim off", "audio anim off", "topmost",
                                "select -1 off", "select 2 on"}));
    // Launch leaves SubScale at 1.0.
    EXPECT_DOUBLE_EQ(PlayerInfo.SubScale, 1.0);
}

TEST_F(Engine, SecondOpenWhileAPlayerIsRegisteredDoesNothing)
{
    OpenAndWaitPlaying(MediaFile());
    ui.events.clear();
    OpenMedia(MediaFile("other.avi"));
    // The second open still switches the loading indicators off, but it launches nothing and
    // leaves the state playing.
    EXPECT_EQ(ui.events, (Lines{"loading caption off", "loading anim off", "audio anim off"}));
    EXPECT_EQ(PlayerState, psPlaying);
    // Pumping gives a second player, had one been started, time to record its run.
    Pump(100);
    EXPECT_EQ(Runs().size(), 1u);
}

TEST_F(Engine, PauseAndKeepPauseSequences)
{
    OpenAndWaitPlaying(MediaFile());
    // The length is set by hand to 100 so the seeks below fall within the file.
    FileInfo.Length = 100;
    TogglePause();
    EXPECT_EQ(PlayerState, psPaused);
    SeekRelative(60);
    // A relative seek sets the kind to 4 before the player answers.
    EXPECT_EQ(SeekMessageKind, 4);
    // The kind is read when the answer arrives: let it arrive first.
    ASSERT_TRUE(WaitFor([&] { return ui.captions.size() == 1; }));
    EXPECT_EQ(PlayerState, psPaused);
    // While paused, SendKeepingPause frames its commands between two "pause" commands, as the
    // expected list shows. While playing, as with the speed below, they are sent bare.
    SendKeepingPause({"set_property volume 50", "set_property mute 1"});
    TogglePause();
    EXPECT_EQ(PlayerState, psPlaying);
    SeekRelative(-10);
    SendKeepingPause({PropertyCommand("speed", 1.1)});
    SeekRelative(7);   // not a seek command of the menu
    ASSERT_TRUE(WaitForCommand("set_property speed 1.1"));
    Lines got;
    // The colour questions (brightness, contrast, saturation, hue) follow status lines, and their
    // number varies with timing. Every command with those prefixes is therefore dropped before
    // comparing.
    for (const auto& c : Commands())
        if (c.rfind("get_property b", 0) != 0 && c.rfind("get_property c", 0) != 0 &&
            c.rfind("get_property s", 0) != 0 && c.rfind("get_property h", 0) != 0)
            got.push_back(c);
    // Each relative seek is followed by a get_property time_pos question, and the answer to it
    // yields the caption. The seek of 7 sends nothing at all.
    EXPECT_EQ(got, (Lines{"pause", "seek 60", "get_property time_pos", "pause", "set_property volume 50",
                          "set_property mute 1", "pause", "pause", "seek -10", "get_property time_pos",
                          "set_property speed 1.1"}));
    ASSERT_TRUE(WaitFor([&] { return ui.captions.size() >= 2; }));
    // The first caption starts with the text for the 60-second seek, and the second with the text
    // for the -10 seek.
    EXPECT_TRUE(ui.captions[0].rfind("[ 60초 앞으로 / 키프레임 / ", 0) == 0) << ui.captions[0];
    EXPECT_TRUE(ui.captions[1].rfind("[ 10초 뒤로 / 키프레임 / ", 0) == 0) << ui.captions[1];
}

TEST_F(Engine, TogglePauseWithoutAPlayerOnlySwitchesTheState)
{
    // With no player, TogglePause only flips the state: playing and paused swap, and stopped goes
    // to playing.
    PlayerState = psPlaying;
    TogglePause();
    EXPECT_EQ(PlayerState, psPaused);
    TogglePause();
    EXPECT_EQ(PlayerState, psPlaying);
    PlayerState = psStopped;
    TogglePause();
    EXPECT_EQ(PlayerState, psPlaying);
    // No run is recorded, so toggling never launches a player.
    EXPECT_TRUE(Runs().empty());
}

TEST_F(Engine, ColourValuesAreAskedUntilLearned)
{
    // The fake answers brightness with 12; the other properties keep its default answers.
    setenv("FAKE_PLAYER_PROP_brightness", "12", 1);
    // Contrast is already checked, so it is never asked.
    PlayerInfo.CHECKCONTRAST = true;
    OpenAndWaitPlaying(MediaFile());
    // Each CHECK flag turns true once its value is learned; brightness is learned from the fake's
    // answer.
    ASSERT_TRUE(WaitFor([] { return PlayerInfo.CHECKBRIGHTNESS && PlayerInfo.CHECKSATURATION && PlayerInfo.CHECKHUE; }));
    unsetenv("FAKE_PLAYER_PROP_brightness");
    // The learned value becomes both the default and the current brightness.
    EXPECT_EQ(PlayerInfo.DEFAULTBRIGHTNESS, 12);
    EXPECT_EQ(PlayerInfo.BRIGHTNESS, 12);
    Pump(300);
    // The count after 300 ms is the baseline. Another 300 ms of status lines must not raise it, so
    // a learned value is not asked again.
    const size_t asked = CountOf(Commands(), "get_property brightness");
    Pump(300);   // more status lines, no more questions
    EXPECT_EQ(CountOf(Commands(), "get_property brightness"), asked);
    EXPECT_EQ(CountOf(Commands(), "get_property contrast"), 0u);
    // The position still advances, so status lines kept arriving during the pumps.
    EXPECT_GT(PosInfo.Position, 0);
}

TEST_F(Engine, RefusedColourValuesAreNotAskedOnEveryStatusLine)
{
    // Every colour property is refused by the fake.
    for (const char* name : {"brightness", "contrast", "saturation", "hue"})
        setenv((std::string("FAKE_PLAYER_PROP_") + name).c_str(), "UNAVAILABLE", 1);
    OpenAndWaitPlaying(MediaFile());
    Pump(300);
    const size_t asked = CountOf(Commands(), "get_property brightness");
    Pump(300);   // more status lines, no more questions
    for (const char* name : {"brightness", "contrast", "saturation", "hue"})
        unsetenv((std::string("FAKE_PLAYER_PROP_") + name).c_str());
    // At least one question was sent and later status lines added none, so a refusal stops further
    // questions for that value.
    EXPECT_GE(asked, 1u);
    EXPECT_EQ(CountOf(Commands(), "get_property brightness"), asked);
    // A refused value is not marked as checked.
    EXPECT_FALSE(PlayerInfo.CHECKBRIGHTNESS);
    EXPECT_GT(PosInfo.Position, 0);
}

TEST_F(Engine, HiddenSubtitlesAreSwitchedOffAtPlaybackStart)
{
    // With subtitles hidden in the settings, playback start sends a command that switches them
    // off.
    PlayerInfo.GENERALSUBSHOW = false;
    OpenAndWaitPlaying(MediaFile());
    EXPECT_TRUE(WaitForCommand("set_property sub_visibility 0"));
}

TEST_F(Engine, TrackSwitchesKeepAPauseAndComeBackAfterARelaunch)
{
    // These two answers make the current subtitle read as demuxed track 0, that is {false, 0}.
    setenv("FAKE_PLAYER_PROP_sub_source", "2", 1);
    setenv("FAKE_PLAYER_PROP_sub_demux", "0", 1);
    // The script announces two audio tracks, two demuxed subtitles and one file subtitle, then
    // starts playback and sends one status line.
    Script("say ID_FILENAME=$FILE\nsay ID_LENGTH=100\nsay ID_SEEKABLE=1\nsay ID_AUDIO_ID=0\nsay ID_AID_0_LANG=kor\n"
           "say ID_AUDIO_ID=1\nsay ID_AID_1_LANG=eng\nsay ID_SUBTITLE_ID=0\nsay ID_SUBTITLE_ID=1\n"
           "say ID_FILE_SUB_ID=0\nsay ID_FILE_SUB_FILENAME=/m/a.srt\n"
           "say Starting playback...\nsay VO: [x11] 640x480\nstatus 0 100 0.5 50\n");
    OpenAndWaitPlaying(MediaFile());
    // At the start the player is asked which tracks play, without leaving a pause.
    ASSERT_TRUE(WaitForCommand("pausing_keep_force get_property sub_demux"));
    ASSERT_TRUE(WaitFor([] { return TracksInfo.Subtitle == TSubtitleChoice{false, 0} && TracksInfo.AudioId == 0; }));
    // The audio track is asked exactly once at the start.
    EXPECT_EQ(CountOf(Commands(), "pausing_keep_force get_property switch_audio"), 1u);

    // Every switch below is made while paused.
    TogglePause();
    SwitchAudio(1);
    // {true, 0} picks file subtitle 0 through sub_file, and an empty choice turns subtitles off
    // with sub_select -1.
    SwitchSubtitle({true, 0});
    SwitchSubtitle({});
    SeekChapter(2);
    ASSERT_TRUE(WaitForCommand("seek_chapter 2 1"));
    // AudioId changes only after the player confirms the switch.
    ASSERT_TRUE(WaitFor([] { return TracksInfo.AudioId == 1; }));   // confirmed by the player
    Lines got;
    const Lines all = Commands();
    // Commands are compared from the first "pause" onward. Colour questions and sub_demux
    // questions are dropped, since how many of them arrive depends on timing.
    for (auto c = std::find(all.begin(), all.end(), "pause"); c != all.end(); ++c)
        if (c->rfind("get_property b", 0) != 0 && c->rfind("get_property c", 0) != 0
            && c->rfind("get_property s", 0) != 0 && c->rfind("get_property h", 0) != 0
            && c->rfind("pausing_keep_force get_property sub_demux", 0) != 0)
            got.push_back(*c);
    // Each switch, and the chapter seek, is followed by a "pause" that keeps playback paused.
    // Subtitle switches also ask sub_source with pausing_keep_force, which does not leave the
    // pause.
    EXPECT_EQ(got, (Lines{"pause", "switch_audio 1", "pause", "set_property sub_file 0",
                          "pausing_keep_force get_property sub_source", "pause", "sub_select -1",
                          "pausing_keep_force get_property sub_source", "pause", "seek_chapter 2 1", "pause"}));
    // After all of these commands the engine still holds the paused state.
    EXPECT_EQ(PlayerState, psPaused);

    // A relaunch (an aspect change) starts with the file's own tracks: the
    // choice goes to the new player once its playback starts.
    TogglePause();
    // Demuxed subtitle 1 is chosen before the relaunch, so the new player has to be switched to
    // it.
    SwitchSubtitle({false, 1});
    const size_t before = Runs().size();
    // RestartAtPosition launches a new player.
    RestartAtPosition();
    ASSERT_TRUE(WaitFor([&] { return Runs().size() == before + 1; }));
    ASSERT_TRUE(WaitForCommand("pausing_keep_force get_property sub_source"));
    const Lines sent = Commands();
    // In what the new player received, the audio switch must come before the subtitle switch.
    const auto audio = std::find(sent.begin(), sent.end(), "switch_audio 1");
    const auto subtitle = std::find(sent.begin(), sent.end(), "set_property sub_demux 1");
    EXPECT_NE(audio, sent.end());
    EXPECT_NE(subtitle, sent.end());
    EXPECT_LT(audio, subtitle);
    // The track lists are not filled twice: two audio tracks, and three subtitles (two demuxed
    // plus one file subtitle), as announced once.
    EXPECT_EQ(TracksInfo.Audio.size(), 2u);       // the second player's lines doubled nothing
    EXPECT_EQ(TracksInfo.Subtitles.size(), 3u);
    unsetenv("FAKE_PLAYER_PROP_sub_source");
    unsetenv("FAKE_PLAYER_PROP_sub_demux");

    // A file without tracks is not asked about them: the player would refuse,
    // and a refusal must not stop the colour questions.
    ClosePlayer();
    ResetAllRecords();   // the colour values are asked again
    // A file whose output announces no tracks.
    Script("say ID_FILENAME=$FILE\nsay Starting playback...\nsay VO: [x11] 64x48\nstatus 0 5 0.5 50\n");
    OpenAndWaitPlaying(MediaFile("plain.avi"));
    ASSERT_TRUE(WaitForCommand("get_property brightness"));
    // No pausing_keep_force command appears, so no track question was sent.
    for (const std::string& c : Commands())
        EXPECT_EQ(c.find("pausing_keep_force"), std::string::npos) << c;
}

TEST_F(Engine, RestartResumesAndPausesBeyondThePlayableLength)
{
    struct Case {
        int resume, playable;
        std::string seek;
        bool pauses;
    };
    // A resume point beyond the playable length is pulled back: 600 against 300 gives 298 and a
    // pause. A point of 100 within 300 seeks to 100 and keeps playing, and 0 seeks nowhere.
    const Case cases[] = {{600, 300, "set_property time_pos 298", true},
                          {100, 300, "set_property time_pos 100", false},
                          {0, 300, "", false}};
    for (const auto& c : cases) {
        ui.events.clear();
        // When the engine asks the UI to pause, this hook toggles the pause. ui.has("pause") below
        // tells whether that request came.
        ui.onPause = [] { TogglePause(); };
        OpenAndWaitPlaying(MediaFile());
        // The number of runs so far; the restart must add exactly one.
        const int before = static_cast<int>(Runs().size());
        RestartInfo.ResumePosition = c.resume;
        RestartInfo.PlayableLength = c.playable;
        RestartPlayer();
        ASSERT_TRUE(WaitFor([&] { return static_cast<int>(Runs().size()) == before + 1; }));
        auto runs = Runs();
        // The old player was told to quit as its last command.
        EXPECT_EQ(runs[before - 1].commands.back(), "quit");
        EXPECT_EQ(runs[before].args.back(), FileInfo.FileName);   // the name the player reported
        if (!c.seek.empty()) {
            EXPECT_TRUE(WaitForCommand(c.seek));
        }
        EXPECT_EQ(ui.has("pause"), c.pauses);
        if (c.pauses) {
            // The stored resume position becomes the pulled-back 298.
            EXPECT_EQ(RestartInfo.ResumePosition, 298);
            EXPECT_TRUE(WaitForCommand("pause"));
            const Lines sent = Runs().back().commands;
            // In the new player's commands, the pause must come after the seek.
            auto seek = std::find(sent.begin(), sent.end(), "set_property time_pos 298");
            ASSERT_NE(seek, sent.end());
            EXPECT_NE(std::find(seek, sent.end(), "pause"), sent.end());
        }
        // Closing and pumping leaves the engine ready for the next row.
        ClosePlayer();
        Pump(60);
    }
}

TEST_F(Engine, StopSendsQuitAndResetsTheDisplay)
{
    // Topmost is set so that stopping has something to clear.
    PlayerInfo.GENERALPLAYINGTOP = true;
    OpenAndWaitPlaying(MediaFile());
    // Waiting for a position ensures there is something for the stop to reset.
    ASSERT_TRUE(WaitFor([] { return PosInfo.Position > 0; }));
    ui.events.clear();
    StopPlayback();
    EXPECT_EQ(PlayerState, psStopped);
    EXPECT_FALSE(PlayerStarted);
    // Stop clears topmost, turns the timer off and sets both time labels to zero, in this order.
    EXPECT_EQ(ui.events, (Lines{"not topmost", "timer off", "time 00:00:00", "length 00:00:00"}));
    EXPECT_EQ(PosInfo.Position, 0);
    EXPECT_TRUE(FileInfo.FileName.empty());
    // The process ends after the quit command, while PlayerStarted was already false before that.
    EXPECT_TRUE(WaitFor([] { return PlayerProcess() == 0; }));
    EXPECT_EQ(Commands().back(), "quit");
    EXPECT_EQ(PlayerState, psStopped);   // the end of the process changes no state

    // Without a started player there is nothing to stop, and the labels still reset.
    ui.events.clear();
    StopPlayback();
    EXPECT_EQ(ui.events, (Lines{"not topmost", "timer off", "time 00:00:00", "length 00:00:00"}));
}

TEST_F(Engine, CloseKillsAPlayerThatIgnoresQuit)
{
    // The fake ignores quit, so only a kill can end it.
    setenv("FAKE_PLAYER_HANG_ON_QUIT", "1", 1);
    PlayListPaths = {"a"};
    PlayIndex = 0;
    OpenAndWaitPlaying(MediaFile());
    const int pid = PlayerProcess();
    const auto start = std::chrono::steady_clock::now();
    // ClosePlayer does not return at once: the measured wait lies between 950 ms and 3 s, and the
    // player is gone afterwards.
    ClosePlayer();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(950));
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
    EXPECT_EQ(PlayerState, psClosed);
    // Closing clears the highlight (PlayingIndex -1), unlike a failed launch, which keeps it.
    EXPECT_EQ(PlayingIndex, -1);
    EXPECT_TRUE(WaitFor([] { return PlayerProcess() == 0; }));
    Pump(50);
    // Signal 0 only checks whether the pid exists. Since even a zombie would pass this check,
    // failure here means the process is gone and reaped.
    EXPECT_NE(kill(pid, 0), 0);   // gone and reaped
    EXPECT_EQ(Commands().back(), "quit");
}

TEST_F(Engine, CrashingPlayerLeavesTheEngineReady)
{
    // Two scripts: one crashes before playback, the other after playback has started.
    for (const char* when : {"crash\n", "say ID_LENGTH=10\nsay Starting playback...\nsay VO: [x11] 320x200\nsleep 100\ncrash\n"}) {
        Script(std::string("say ID_FILENAME=$FILE\n") + when);
        OpenMedia(MediaFile());
        ASSERT_TRUE(WaitFor([] { return PlayerProcess() == 0; }));
        // The end is handed over from the event loop; the state it leaves
        // must not change again.
        Pump(200);
        // The state left by the crash is recorded; a command sent to the dead player must then be
        // dropped without changing it.
        const TPlayerState state = PlayerState;
        SendCommand("get_property time_pos");   // dropped, no crash
        Pump(50);
        EXPECT_EQ(PlayerState, state);
        // Clearing the crashing script lets the next player use the default output.
        unsetenv("FAKE_PLAYER_SCRIPT");
        ClosePlayer();
        Pump(60);
        // A new player starts and receives commands, so the engine is still usable after a crash.
        OpenAndWaitPlaying(MediaFile("next.avi"));
        SendCommand("get_property time_pos");
        EXPECT_TRUE(WaitForCommand("get_property time_pos"));
        ClosePlayer();
        Pump(60);
    }
}

TEST_F(Engine, NotSeekableFileIsReopenedOnceWithAnIndex)
{
    struct Case {
        std::string script;
        int playable;
    };
    // Lines prefixed noidx and idx differ between the run without -idx and the run with it. That
    // is why the first run reports 300 s and not seekable, while the indexed run reports its own
    // values.
    const Case cases[] = {
        // Seekable once indexed.
        {"say ID_FILENAME=$FILE\nsay ID_DEMUXER=avi\nnoidx say ID_LENGTH=300\nidx say ID_LENGTH=120\n"
         "say ID_AUDIO_BITRATE=128000\nsay ID_VIDEO_BITRATE=1000000\nnoidx say ID_SEEKABLE=0\nidx say ID_SEEKABLE=1\n"
         "say Starting playback...\nsay VO: [x11] 640x480\nstatus 0 10 1 50\n", 120},
        // Never seekable: reopened once, not again.
        {"say ID_FILENAME=$FILE\nsay ID_DEMUXER=avi\nnoidx say ID_LENGTH=300\nidx say ID_LENGTH=90\n"
         "say ID_AUDIO_BITRATE=128000\nsay ID_VIDEO_BITRATE=1000000\nsay ID_SEEKABLE=0\n"
         "say Starting playback...\nsay VO: [x11] 640x480\nstatus 0 10 1 50\n", 90},
    };
    for (const auto& c : cases) {
        ResetAllRecords();
        // Removing the run log makes Runs() see only this row's runs.
        std::remove((dir + "/runs.log").c_str());
        Script(c.script);
        ui.events.clear();
        OpenMedia(MediaFile());
        // PlayableLength is set once the indexed run reports its length.
        ASSERT_TRUE(WaitFor([] { return RestartInfo.PlayableLength > 0; }));
        // Extra pumping gives a third, unwanted run the chance to appear.
        Pump(400);
        auto runs = Runs();
        // There are exactly two runs: one without -idx that is told only to quit, and one with
        // -idx. This holds even when the indexed file still cannot seek.
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(CountOf(runs[0].args, "-idx"), 0u);
        EXPECT_EQ(CountOf(runs[1].args, "-idx"), 1u);
        EXPECT_EQ(runs[0].commands, Lines{"quit"});
        EXPECT_TRUE(RestartInfo.Active);
        // 42300 equals the bitrates, 128000 + 1000000 bits per second, divided by 8 bits per byte,
        // times the first length of 300 s, counted in thousands of bytes.
        EXPECT_EQ(RestartInfo.ExpectedSize, 42300);
        EXPECT_EQ(RestartInfo.PlayableLength, c.playable);
        // FileInfo keeps the first run's 300 s, which renders as 00:05:00.
        EXPECT_EQ(FileInfo.Length, 300);
        EXPECT_EQ(PosInfo.LengthText, "00:05:00");
        // The loading animation is switched on for the reopen and off again afterwards.
        EXPECT_TRUE(ui.has("loading anim on"));
        EXPECT_EQ(ui.events.back() == "loading anim off" || ui.has("loading anim off"), true);
        EXPECT_EQ(PlayerState, psPlaying);
        ClosePlayer();
        Pump(60);
    }
}

TEST_F(Engine, SlowAnswersArriveWithoutBlocking)
{
    // Every answer from the fake arrives 400 ms late.
    setenv("FAKE_PLAYER_ANSWER_DELAY_MS", "400", 1);
    OpenAndWaitPlaying(MediaFile());
    FileInfo.Length = 100;
    const auto start = std::chrono::steady_clock::now();
    SeekRelative(10);
    // SeekRelative returns in under 300 ms, below the 400 ms delay, so it does not wait for the
    // answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    // No caption yet; it appears only once the late answer is handed over.
    EXPECT_TRUE(ui.captions.empty());
    EXPECT_TRUE(WaitFor([&] { return !ui.captions.empty(); }));
    EXPECT_TRUE(ui.captions[0].rfind("[ 10초 앞으로 / 키프레임 / ", 0) == 0);
}

TEST_F(Engine, LateExitOfAnOldPlayerLeavesTheNewOneAlone)
{
    OpenAndWaitPlaying(MediaFile());
    const int oldPid = PlayerProcess();
    // The old player dies, but its exit is not handed over yet: no events run
    // before the next launch.
    KillPlayer();
    // LaunchPlayer is called directly without pumping, so the old player's end is still queued
    // when the new one registers.
    LaunchPlayer(MediaFile("second.avi"));
    const int newPid = PlayerProcess();
    ASSERT_NE(newPid, 0);
    ASSERT_NE(newPid, oldPid);
    Pump(200);   // now the old exit arrives
    // The late exit belongs to the old pid and does not unregister the new player.
    EXPECT_EQ(PlayerProcess(), newPid);
    EXPECT_TRUE(PlayerRunning());
    SendCommand("get_property time_pos");
    EXPECT_TRUE(WaitForCommand("get_property time_pos"));
    EXPECT_TRUE(WaitFor([] { return PosInfo.Position > 0; }));
}

TEST_F(Engine, FailedLaunchShowsTheSystemError)
{
    struct Case {
        std::function<void()> prepare;
        int error;
    };
    // A missing program gives ENOENT, and a file without execute permission gives EACCES.
    const Case cases[] = {
        {[this] { PlayerProgramFile = "missing.dll"; }, ENOENT},
        {[this] {
             PlayerProgramFile = "plain.dll";
             WriteText(TextPath + "plain.dll", "not a program");
             chmod((TextPath + "plain.dll").c_str(), 0644);
         }, EACCES},
    };
    for (const auto& c : cases) {
        // Each row changes PlayerProgramFile; it is set back below so later launches use the
        // working program.
        c.prepare();
        ui.messageBoxes.clear();
        ui.events.clear();
        PlayIndex = 1;
        PlayingIndex = 0;
        LaunchPlayer(MediaFile());
        EXPECT_EQ(PlayerState, psFailed);
        // The message box shows exactly the system's text for the expected errno.
        EXPECT_EQ(ui.messageBoxes, Lines{std::strerror(c.error)});
        EXPECT_EQ(PlayerProcess(), 0);
        EXPECT_EQ(PlayingIndex, 0);   // the highlight stays
        // A failed launch produces no UI events at all.
        EXPECT_TRUE(ui.events.empty());
        // The engine is ready for the next source.
        PlayerProgramFile = "TovanPlayer.dll";
        OpenAndWaitPlaying(MediaFile());
        ClosePlayer();
        Pump(60);
    }
}

TEST_F(Engine, OlderPlatformsAskBeforeTheFirstLaunch)
{
    // PlatformId 1 makes the engine ask before launching.
    OsVersion.PlatformId = 1;
    InitPlayerEngine();
    // Initialising does not ask, so consent is still 0.
    EXPECT_EQ(Win9xConsent, 0);
    ui.yesNoAnswer = 0;   // closed otherwise: asked again next time
    // A box closed without an answer leaves consent at 0 and the launch goes ahead; this open is
    // the one run counted at the end.
    OpenMedia(MediaFile());
    EXPECT_EQ(Win9xConsent, 0);
    EXPECT_EQ(CountOf(ui.events, "ask Win9x OS에서는 제대로 실행되지 않습니다. 계속하시겠습니까?"), 1u);
    ClosePlayer();
    Pump(60);
    // Answering 'N' stores consent 1 and refuses the launch with psFailed.
    ui.yesNoAnswer = 'N';
    OpenMedia(MediaFile());
    EXPECT_EQ(Win9xConsent, 1);
    EXPECT_EQ(PlayerState, psFailed);
    ui.events.clear();
    // Once refused, later opens fail at once without asking again, and only the loading indicators
    // switch off.
    OpenMedia(MediaFile());
    EXPECT_EQ(PlayerState, psFailed);
    EXPECT_EQ(ui.events, (Lines{"loading caption off", "loading anim off", "audio anim off"}));
    Pump(100);
    EXPECT_EQ(Runs().size(), 1u);
    // PlatformId is set back to 2 so later tests do not see the older platform.
    OsVersion.PlatformId = 2;
}

TEST_F(Engine, EndOfFileArrivesAfterThePlayerHasEnded)
{
    // The last lines and the process end race; the lines must still count.
    PlayListPaths = {"only"};
    // Ten rounds, because the race between the last lines and the process end may go either way in
    // any one round.
    for (int i = 0; i < 10; ++i) {
        // The script ends with eof right after the status line.
        Script("say ID_LENGTH=1\nsay ID_SEEKABLE=1\nsay Starting playback...\nsay VO: [x11] 64x48\nstatus 0 1 0.5 0\neof\n");
        PlayIndex = 0;
        int stops = 0;
        // With a single-entry playlist, the end of file must lead to a stop in every round,
        // whichever side wins the race.
        ui.onStop = [&] { ++stops; };
        OpenMedia(MediaFile());
        ASSERT_TRUE(WaitFor([&] { return stops == 1; })) << "round " << i;
        ASSERT_TRUE(WaitFor([] { return PlayerProcess() == 0; }));
        ClosePlayer();
        Pump(20);
    }
}

TEST_F(Engine, EndOfFilePlaysTheNextEntryThroughTheControlPanel)
{
    const std::string a = MediaFile("a.avi"), b = MediaFile("b.avi");
    PlayListPaths = {a, b};
    PlayIndex = 0;
    Script("say ID_FILENAME=$FILE\nsay ID_LENGTH=1\nsay ID_SEEKABLE=1\nsay Starting playback...\nsay VO: [x11] 64x48\nsleep 100\neof\n");
    // The play button: close, settle, open the current entry.
    ui.onPlay = [] {
        ClosePlayer();
        // The sleep and processEvents give the closed player's end time to be handed over before
        // the next open, which would otherwise be ignored while a player is registered.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QCoreApplication::processEvents();
        OpenMedia(PlayListPaths[static_cast<size_t>(PlayIndex)]);
    };
    int stops = 0;
    // A stop at the end of the list also stops playback.
    ui.onStop = [&] { ++stops; StopPlayback(); };
    OpenMedia(a);
    // The end of a plays b through onPlay, and the end of b, the last entry, calls onStop.
    ASSERT_TRUE(WaitFor([&] { return stops == 1; }, 8000)) << testing::PrintToString(ui.events);
    auto runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].args.back(), a);
    EXPECT_EQ(runs[1].args.back(), b);
    // PlayIndex has advanced to the second entry.
    EXPECT_EQ(PlayIndex, 1);
}

TEST_F(Engine, HostileOutputNeitherCrashesNorHangs)
{
    // Lines with missing values, an embedded NUL, bytes that are not valid text, an empty line and
    // a large flood come first. The well-formed lines at the end must still be parsed.
    Script("raw ID_LENGTH\\nANS_brightness\\nID_VIDEO_FPS=\\xff\\xfe\\nVO: [x11] no size\\n\n"
           "raw abc\\0lost after the zero byte\\n\nsleep 30\n"
           "flood 2500000\nsay \nsay A:   5.0 V: \\xc3\\x28 A-V: 0\n"
           "say ID_LENGTH=60\nsay VO: [x11] 320x240 => 320x240\nstatus 0 5 1 20\n");
    OpenMedia(MediaFile());
    // Up to 10 s is allowed, since reading the flood takes time.
    ASSERT_TRUE(WaitFor([] { return PlayerState == psPlaying && PosInfo.Position >= 3; }, 10000));
    // The width and length come from the last, well-formed lines.
    EXPECT_EQ(VideoInfo.Width, 320);
    EXPECT_EQ(FileInfo.Length, 60);
    SendCommand("get_property time_pos");
    // The command channel still works afterwards.
    EXPECT_TRUE(WaitForCommand("get_property time_pos"));
}

TEST_F(Engine, ManyOpenCloseCyclesLeakNothing)
{
    // Baselines of open descriptors and threads, taken before any cycle.
    const int fdsBefore = CountEntries("/proc/self/fd");
    const int threadsBefore = CountEntries("/proc/self/task");
    Script("say ID_LENGTH=100\nsay ID_SEEKABLE=1\nsay Starting playback...\nsay VO: [x11] 640x480\nstatus 0 100 1 100\n");
    const std::string file = MediaFile();
    for (int i = 0; i < 200; ++i) {
        OpenMedia(file);
        ASSERT_TRUE(WaitFor([] { return PlayerState == psPlaying; })) << "cycle " << i;
        ClosePlayer();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QCoreApplication::processEvents();
        ASSERT_TRUE(WaitFor([] { return PlayerProcess() == 0; })) << "cycle " << i;
        // At most three launch records are alive at any time, so ended launches are released as
        // the cycles go on.
        EXPECT_LE(LiveLaunchCount(), 3) << "cycle " << i;
    }
    // Shutdown must release every launch, reap every child, close every descriptor and let the
    // engine's threads end.
    ShutdownPlayerEngine();
    EXPECT_EQ(LiveLaunchCount(), 0);
    EXPECT_EQ(CountZombies(), 0);
    EXPECT_EQ(CountEntries("/proc/self/fd"), fdsBefore);
    // Threads may take a moment to exit, so the count is polled for up to 2 s.
    EXPECT_TRUE(WaitFor([&] { return CountEntries("/proc/self/task") == threadsBefore; }, 2000))
        << CountEntries("/proc/self/task") << " threads, " << threadsBefore << " before";
    auto runs = Runs();
    ASSERT_EQ(runs.size(), 200u);
    // No player inherited a descriptor beyond the three standard ones.
    for (const auto& r : runs)
        ASSERT_EQ(r.leakedFds, 0);
}

TEST_F(Engine, PlayerConfigurationIsRemovedAtExit)
{
    const std::string folder = TextPath + "mplayer";
    // A config folder holding only the config file is removed along with it.
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    WriteText(folder + "/config", "ao=null\n");
    RemovePlayerConfig();
    EXPECT_NE(access(folder.c_str(), F_OK), 0);
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    WriteText(folder + "/config", "x");
    WriteText(folder + "/other", "x");
    // Only the config file is removed; the folder stays because it still holds another file.
    RemovePlayerConfig();
    EXPECT_NE(access((folder + "/config").c_str(), F_OK), 0);
    EXPECT_EQ(access((folder + "/other").c_str(), F_OK), 0);   // a folder with more stays
}

TEST_F(Engine, PlayerProgramIsLinkedToTheSystemPlayerWhenMissing)
{
    // Deleting the program file makes initialisation replace it with a symbolic link.
    ASSERT_EQ(0, unlink((TextPath + PlayerProgramFile).c_str()));
    InitPlayerEngine();
    char target[4096] = {};
    // One byte is left spare because readlink writes no terminator; the zeroed buffer supplies it.
    ASSERT_GT(readlink((TextPath + PlayerProgramFile).c_str(), target, sizeof target - 1), 0);
    // The link points at a path ending in "/mplayer".
    EXPECT_TRUE(std::string(target).ends_with("/mplayer")) << target;
    // An existing file is left as it is.
    ASSERT_EQ(0, unlink((TextPath + PlayerProgramFile).c_str()));
    WriteText(TextPath + PlayerProgramFile, "packaged");
    InitPlayerEngine();
    EXPECT_EQ(ReadText(TextPath + PlayerProgramFile), "packaged");
}

TEST_F(Engine, FileSizeInKilobytes)
{
    // A missing path gives 0.
    EXPECT_EQ(FileSizeKB(dir + "/none"), 0);
    WriteText(dir + "/five", std::string(5000, 'x'));
    // 5000 bytes give 4, so the size is divided by 1024 and rounded down (5000 / 1024 is about
    // 4.88).
    EXPECT_EQ(FileSizeKB(dir + "/five"), 4);
    // A folder also gives 0.
    EXPECT_EQ(FileSizeKB(dir), 0);
}

} // namespace
