// The engine with the real MPlayer, drawing into an X11 window, on media that
// ffmpeg makes for the test.
#include "CommandChannel.h"
#include "EngineTestSupport.h"

#include <X11/Xlib.h>

#include <sys/stat.h>

#include <climits>

namespace {

// Runs the shell's `command -v` with its output discarded and reports whether it exited with 0,
// meaning the name was found; `name` goes into the shell command exactly as given.
bool HaveProgram(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Every test in the suite shares this folder, and the clips in it are made once per suite.
std::string MediaDir()
{
    return TestRoot() + "/media";
}

// The suite setup opens the display and window and makes the media once; each test then gets its
// own TextPath, a player config and a freshly initialised engine. Missing parts skip the test
// instead of failing it.
class RealPlayer : public testing::Test {
protected:
    // Set to true only when both ffmpeg commands succeed. It is static so that each test's SetUp
    // can read the result of the one suite setup.
    static inline bool mediaReady = false;
    static inline Display* display = nullptr;
    static inline Window window = 0;
    RecordingUi ui;
    // Counts the ui's onStop calls; the tests wait for this to reach 1 to know that playback
    // ended.
    int stops = 0;

    static void SetUpTestSuite()
    {
        // Returning here leaves display null and mediaReady false, and SetUp turns that into a
        // skip.
        if (!std::getenv("DISPLAY") || !HaveProgram("mplayer") || !HaveProgram("ffmpeg"))
            return;
        display = XOpenDisplay(nullptr);
        if (!display)
            return;
        // The window is 320x240, the same size as the testsrc clip below.
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 320, 240, 0, 0, 0);
        XMapWindow(display, window);
        // Flushes the create and map requests so the window exists on the server before its id
        // goes to the player.
        XSync(display, False);
        const std::string media = MediaDir();
        // The result is ignored, so an existing folder from an earlier run is fine; ffmpeg's -y
        // overwrites the clips.
        mkdir(media.c_str(), 0755);
        // H.264 + MP3 when the encoders are there, MPEG-4 part 2 otherwise.
        const bool x264 = std::system("ffmpeg -hide_banner -encoders 2>/dev/null | grep -q libx264") == 0;
        const std::string video = x264 ? "libx264" : "mpeg4";
        // Both clips last 5 s (-t 5), which the tests check as length 5 and "00:00:05". The mp3 is
        // made only if the avi succeeded (&&).
        const std::string make =
            "ffmpeg -y -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine -t 5 -c:v " +
            video + " -c:a libmp3lame '" + media + "/clip.avi' && "
            "ffmpeg -y -loglevel error -f lavfi -i sine -t 5 -c:a libmp3lame '" + media + "/tone.mp3'";
        mediaReady = std::system(make.c_str()) == 0;
    }

    static void TearDownTestSuite()
    {
        if (display) {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
            display = nullptr;
        }
    }

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display";
        if (!mediaReady || !display)
            GTEST_SKIP() << "needs mplayer, ffmpeg and an X display";
        // The static counter lives across tests, so each test gets a fresh real1/, real2/, …
        // folder, and no config carries over from an earlier test.
        static int counter = 0;
        ResetAllRecords();
        ProgramName = "TovanPlayer";
        // TextPath ends in "/" because the paths below are appended to it directly.
        TextPath = TestRoot() + "/real" + std::to_string(++counter) + "/";
        ASSERT_EQ(0, std::system(("mkdir -p '" + TextPath + "mplayer'").c_str()));
        // The machine has no sound card; the player's own configuration (in
        // MPLAYER_HOME, which the engine points into TextPath) picks the null
        // audio output so the clock still runs.
        WriteText(TextPath + "mplayer/config", "ao=null\n");
        PlayerProgramFile = "TovanPlayer.dll";
        ui.windowId = window;
        // Like the real ui, the callback stops playback; it also counts the call.
        ui.onStop = [this] { ++stops; StopPlayback(); };
        SetEngineUi(&ui);
        QueryOsVersion();
        InitPlayerEngine();   // links the program file to the system's mplayer
        PlayerInfo.PLAYSCREENSAVER = false;
    }

    void TearDown() override
    {
        // The player is closed before the engine shuts down, and the ui is detached last.
        ClosePlayer();
        ShutdownPlayerEngine();
        RemovePlayerConfig();
        SetEngineUi(nullptr);
    }
};

TEST_F(RealPlayer, PlaysAVideoFileToTheEnd)
{
    const std::string clip = MediaDir() + "/clip.avi";
    PlayListPaths = {clip};
    PlayIndex = 0;
    OpenMedia(clip);
    ASSERT_TRUE(WaitFor([] { return PlayerState == psPlaying; }, 15000)) << testing::PrintToString(ui.events);
    EXPECT_EQ(VideoInfo.Width, 320);
    EXPECT_EQ(VideoInfo.Height, 240);
    EXPECT_EQ(FileInfo.Length, 5);
    EXPECT_EQ(FileInfo.Demuxer, "avi");
    EXPECT_TRUE(HasVideo);
    EXPECT_EQ(ui.lengthLabel, "00:00:05");
    // A position of at least 1 shows that status lines are arriving; the time label must match
    // that same position.
    ASSERT_TRUE(WaitFor([] { return PosInfo.Position >= 1; }, 10000));
    EXPECT_EQ(ui.timeLabel, FormatSeconds(PosInfo.Position));

    // Kind 0 selects the plain seek caption. The answer to get_property time_pos, taken after
    // seeking to 2 s, produces the caption checked below.
    SeekMessageKind = 0;
    SendCommand("seek 2");
    SendCommand("get_property time_pos");
    ASSERT_TRUE(WaitFor([&] { return !ui.captions.empty(); }, 5000));
    EXPECT_TRUE(ui.captions[0].rfind("[ 탐색 / 키프레임 / 00:00:0", 0) == 0) << ui.captions[0];
    EXPECT_NE(ui.captions[0].find("%) ]"), std::string::npos) << ui.captions[0];

    ASSERT_TRUE(WaitFor([&] { return stops == 1; }, 15000));   // "ID_EXIT=EOF" on the last entry
    EXPECT_EQ(PlayerState, psStopped);
    // After the stop, the player process is expected to have exited within 3 s.
    EXPECT_TRUE(WaitFor([] { return PlayerProcess() == 0; }, 3000));
}

TEST_F(RealPlayer, PlaysAnAudioFileOnTheAudioOnlyPath)
{
    const std::string tone = MediaDir() + "/tone.mp3";
    PlayListPaths = {tone};
    PlayIndex = 0;
    OpenMedia(tone);
    ASSERT_TRUE(WaitFor([] { return PlayerState == psPlaying; }, 15000)) << testing::PrintToString(ui.events);
    // The audio-only path shows the animation instead of a picture; a position of 2 or more proves
    // the clock runs through the null audio output.
    EXPECT_FALSE(HasVideo);
    EXPECT_TRUE(ui.has("audio anim on"));
    ASSERT_TRUE(WaitFor([] { return PosInfo.Position >= 2; }, 10000));
    ASSERT_TRUE(WaitFor([&] { return stops == 1; }, 15000));
}

// Stored values outside what the player takes never keep it from starting.
TEST_F(RealPlayer, StartsWhateverNumbersTheSettingsHold)
{
    // Only reaching psPlaying is checked; the values themselves are out of any range the player
    // takes.
    PlayerInfo.SUBFONTLINESPACING = INT_MIN;
    PlayerInfo.VOLUME = INT_MAX;
    PlayerInfo.CHECKBRIGHTNESS = PlayerInfo.CHECKCONTRAST = PlayerInfo.CHECKSATURATION = PlayerInfo.CHECKHUE = true;
    PlayerInfo.BRIGHTNESS = INT_MIN;
    PlayerInfo.CONTRAST = INT_MAX;
    PlayerInfo.SATURATION = 101;
    PlayerInfo.HUE = -101;
    const std::string clip = MediaDir() + "/clip.avi";
    PlayListPaths = {clip};
    PlayIndex = 0;
    OpenMedia(clip);
    EXPECT_TRUE(WaitFor([] { return PlayerState == psPlaying; }, 15000)) << testing::PrintToString(ui.events);
}

} // namespace
