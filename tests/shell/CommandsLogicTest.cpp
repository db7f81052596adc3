// The command values without a player or windows: messages, limits, the
// address clean-up and the optical drive list.
#include "CommandsLogic.h"
#include "EngineUi.h"
#include "Records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Stands in for the window side: it records each caption shown and each topmost request in the
// order they come, so a test can check what a command asked of the screen.
struct CaptionUi : EngineUi {
    std::vector<std::string> captions;
    std::vector<std::string> order;
    void ShowCommandCaption(const std::string& c) override { captions.push_back(c); }
    void SetTopmost() override { order.push_back("topmost"); }
    void SetNotTopmost() override { order.push_back("not topmost"); }
};

// %S takes the value and %% becomes one percent sign; a text without %S ignores the value, and a
// lone % stays as it is.
TEST(CommandMessage, PatternsTakeTheValueAndOnePercentSign)
{
    EXPECT_EQ(FormatCommandMessage("[ 볼륨 %S%% ]", "55"), "[ 볼륨 55% ]");
    EXPECT_EQ(FormatCommandMessage("[ 크기 %S %% ]", "50"), "[ 크기 50 % ]");
    EXPECT_EQ(FormatCommandMessage("[ 맨 처음으로 ]", "x"), "[ 맨 처음으로 ]");
    EXPECT_EQ(FormatCommandMessage("100%", ""), "100%");
}

TEST(CommandValues, ColourStepsStayWithinTheScale)
{
    struct Case { int from, step, to; };
    // Each step is clamped to the ends of the scale, -100 to 100: 99 plus 2 gives 100, not 101,
    // and -99 minus 2 gives -100.
    for (const Case c : {Case{99, 2, 100}, Case{100, 2, 100}, Case{-100, -2, -100}, Case{-99, -2, -100},
                         Case{0, -2, -2}, Case{50, 2, 52}}) {
        int v = c.from;
        StepColour(v, c.step);
        EXPECT_EQ(v, c.to) << c.from << " " << c.step;
    }
    // Volume is clamped to 0 to 100 in the same way: 98 plus 5 gives 100 and 3 minus 5 gives 0.
    EXPECT_EQ(SteppedVolume(98, 5), 100);
    EXPECT_EQ(SteppedVolume(3, -5), 0);
    EXPECT_EQ(SteppedVolume(0, -5), 0);
    EXPECT_EQ(VolumeMessage(0), "[ 볼륨 0% ]");
}

TEST(CommandValues, WindowOrderSwitchesExcludeEachOther)
{
    CaptionUi ui;
    SetEngineUi(&ui);
    // The records are global, so they are reset here to keep values left over from earlier tests
    // out.
    ResetAllRecords();
    FullScreen = false;
    PlayerInfo.GENERALPLAYINGTOP = true;
    AlwaysTopToggle();
    EXPECT_TRUE(PlayerInfo.GENERALALWAYSTOP);
    EXPECT_FALSE(PlayerInfo.GENERALPLAYINGTOP);
    PlayingTopToggle();   // nothing plays: on, but not on top
    EXPECT_TRUE(PlayerInfo.GENERALPLAYINGTOP);
    EXPECT_FALSE(PlayerInfo.GENERALALWAYSTOP);
    PlayingTopToggle();
    EXPECT_FALSE(PlayerInfo.GENERALPLAYINGTOP);
    // Turning "always on top" on asks for topmost; both turns of "on top while playing" ask for
    // not topmost, because nothing is playing.
    EXPECT_EQ(ui.order, (std::vector<std::string>{"topmost", "not topmost", "not topmost"}));
    EXPECT_EQ(ui.captions, (std::vector<std::string>{"[ 항상 위에 - 켜짐 ]", "[ 재생시에만 위에 - 켜짐 ]",
                                                     "[ 재생시에만 위에 - 꺼짐 ]"}));

    // Full screen: "항상 위에" does nothing at all; the other still works.
    FullScreen = true;
    // Cleared so that only the captions from the full-screen calls are checked.
    ui.captions.clear();
    AlwaysTopToggle();
    EXPECT_FALSE(PlayerInfo.GENERALALWAYSTOP);
    EXPECT_TRUE(ui.captions.empty());
    PlayingTopToggle();
    EXPECT_TRUE(PlayerInfo.GENERALPLAYINGTOP);
    FullScreen = false;
    // The recording object is local to this test and ends with it, so the engine must not keep
    // pointing at it.
    SetEngineUi(nullptr);
}

TEST(CommandValues, AspectChoiceWhileStoppedIsOnlyStored)
{
    ResetAllRecords();
    PlayerInfo.ASPECT = 2;
    // From the last mode, 2, the next mode wraps around to 0.
    NextAspectMode();
    EXPECT_EQ(PlayerInfo.ASPECT, 0);
    PosInfo.Position = 40;
    // With a nonzero position, any resume that was recorded would show up; ResumePosition staying
    // 0 shows that none was.
    ApplyAspectChoice();   // no player: nothing restarts, nothing is recorded
    EXPECT_EQ(RestartInfo.ResumePosition, 0);
}

TEST(Address, BlanksAndControlCharactersAreTrimmed)
{
    // Only the ends are trimmed: the space inside the address stays.
    EXPECT_EQ(CleanAddress(" \t\r\nhttp://a/b c.avi \x01\x7f"), "http://a/b c.avi");
    EXPECT_EQ(CleanAddress("  \t "), "");
    EXPECT_EQ(CleanAddress("mms://x"), "mms://x");
}

TEST(Dvd, DrivesAreTheKernelsOpticalDevicesInOrder)
{
    char pattern[] = "/tmp/tovan-dev-XXXXXX";
    // The drive list is read from a folder of empty files: sda, a bare sr and srx are left out,
    // and the sr files with digits come in the order sr0, sr1, sr10.
    const std::string dev = mkdtemp(pattern);
    for (const char* name : {"sr10", "sr1", "sda", "sr", "srx", "sr0"})
        std::ofstream(dev + "/" + name) << "";
    EXPECT_EQ(OpticalDrives(dev), (std::vector<std::string>{dev + "/sr0", dev + "/sr1", dev + "/sr10"}));
    EXPECT_TRUE(OpticalDrives(dev + "/missing").empty());
    EXPECT_EQ(DvdSource("/dev/sr0"), "-dvd-device  /dev/sr0  dvd://");
    // Removes the folder of empty files made above.
    std::system(("rm -rf '" + dev + "'").c_str());
}

TEST(CommandValues, TrackAndChapterChoicesShowTheirMessage)
{
    CaptionUi ui;
    SetEngineUi(&ui);
    ResetAllRecords();
    TracksInfo.Audio = {{0, "kor", "", false}, {1, "eng", "English", false}};
    TracksInfo.Subtitles = {{2, "kor", "", false}, {0, "", "/m/a.srt", true}};
    TracksInfo.Chapters = {{0, 0, 65000, "Opening"}, {1, 65000, 130000, ""}};
    struct Case {
        void (*choose)(int);
        int index;
        std::string message;   // empty: nothing happens
    };
    // The number shown is the list position plus one, and chapter starts are in milliseconds, so
    // 65000 shows as 00:01:05. Indexes past the end, or below -1 for subtitles, show nothing.
    const Case cases[] = {
        {ChooseAudioTrack, 1, "[ 음성 : 2 / eng / English ]"},
        {ChooseAudioTrack, 2, ""},
        {ChooseAudioTrack, -1, ""},
        {ChooseSubtitle, -1, "[ 자막 : 없음 ]"},
        {ChooseSubtitle, 1, "[ 자막 : 2 / a.srt ]"},
        {ChooseSubtitle, -2, ""},
        {ChooseChapter, 0, "[ 챕터 : 1 / Opening (00:00:00) ]"},
        {ChooseChapter, 1, "[ 챕터 : 2 (00:01:05) ]"},
        {ChooseChapter, 5, ""},
    };
    for (const Case& c : cases) {
        ui.captions.clear();
        c.choose(c.index);
        EXPECT_EQ(ui.captions, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.index;
    }
    // The choice is kept for a relaunch and the next opening.
    EXPECT_EQ(TracksInfo.ChosenAudio, 1);
    // The last subtitle choice, index 1, is stored as that entry's flag and id (true, 0), not as
    // its place in the list.
    EXPECT_EQ(TracksInfo.ChosenSubtitle, (TSubtitleChoice{true, 0}));
    SetEngineUi(nullptr);
}

} // namespace
