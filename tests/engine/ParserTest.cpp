/*
 * Tests of the engine's output parsing and command formatting, none of which starts a player.
 * ProcessLines and the number and text formatters are checked through tables of inputs. The Parser
 * fixture resets all records, attaches a RecordingUi and feeds player lines one at a time into
 * HandlePlayerLine, checking the records it fills and the ui events it sends. A few tests load
 * fake MediaInfo libraries whose names the build provides. Track tests replay a captured -identify
 * listing.
 */
#include "CommandChannel.h"
#include "EngineTestSupport.h"
#include "MediaInfoDll.h"
#include "OutputParser.h"
#include "TrackText.h"

#include <climits>
#include <clocale>

namespace {

// Appends the chunk to the pending data; ProcessLines hands over each finished line and leaves the
// unterminated rest in data. A later call with the next chunk therefore continues that same line.
std::vector<std::string> Split(std::string& data, const std::string& chunk)
{
    std::vector<std::string> lines;
    data += chunk;
    ProcessLines(data, [&](std::string_view l) { lines.emplace_back(l); });
    return lines;
}

using Lines = std::vector<std::string>;

// The rows show the line-end rules: CR LF ends one line; a lone CR also ends a line; "x\ry" leaves
// "y" pending. A CR at the end of one chunk followed by LF in the next gives an extra empty line.
// NUL bytes and invalid UTF-8 pass through unchanged.
TEST(ProcessLines, SplitsChunksAtLineEnds)
{
    struct Case {
        std::vector<std::string> chunks;
        Lines lines;
        std::string rest;
    };
    const Case cases[] = {
        {{"abc\r\n\r\ndef\n"}, {"abc", "", "def"}, ""},
        {{"abc"}, {}, "abc"},
        {{"abc", "def\n"}, {"abcdef"}, ""},
        {{"a\n\nb\n"}, {"a", "b"}, ""},          // LF LF ends one line
        {{"a\r\rb\r"}, {"a", "", "b"}, ""},      // CR CR ends two
        {{"a\r", "\nb\n"}, {"a", "", "b"}, ""},  // a CR at the end of a chunk
        {{"\r\n"}, {""}, ""},
        {{"\n\r\n"}, {"", ""}, ""},
        {{"x\ry"}, {"x"}, "y"},
        {{std::string("n\0ul\n", 5)}, {std::string("n\0ul", 4)}, ""},
        {{"\xff\xfe bad utf8\n"}, {"\xff\xfe bad utf8"}, ""},
    };
    for (const auto& c : cases) {
        std::string data;
        Lines got;
        for (const auto& chunk : c.chunks)
            for (auto& l : Split(data, chunk))
                got.push_back(l);
        EXPECT_EQ(got, c.lines) << testing::PrintToString(c.chunks);
        EXPECT_EQ(data, c.rest);
    }
}

// 1024 chunks of 1024 bytes fill the pending data to exactly MaxPendingOutput. One more byte drops
// all of it, and the next line then starts clean instead of joining the dropped rest.
TEST(ProcessLines, DropsAnUnterminatedRestBeyondOneMebibyte)
{
    std::string data;
    for (int i = 0; i < 1024; ++i)
        EXPECT_TRUE(Split(data, std::string(1024, 'x')).empty());
    EXPECT_EQ(data.size(), MaxPendingOutput);   // exactly the bound is kept
    EXPECT_TRUE(Split(data, "y").empty());
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(Split(data, "next\n"), Lines{"next"});
}

// Fractions are cut off (5400.70 → 5400). Digits end at the first non-digit ("7abc" → 7, "0x10" →
// 0). Empty or unreadable text gives 0, and a value past int range ("99999999999") gives INT_MAX.
TEST(NumberReading, IntegerOfText)
{
    const std::pair<const char*, int> cases[] = {
        {"5400.70", 5400}, {"125.90", 125}, {"12.7", 12}, {"", 0}, {"abc", 0}, {"-3", -3},
        {"-3.5", 3}, {"  42", 42}, {"  -12", -12}, {"-12 ", 12}, {"+7", 7}, {"-", 0},
        {"99999999999", INT_MAX}, {"0x10", 0}, {"7abc", 7},
    };
    for (auto [text, value] : cases)
        EXPECT_EQ(IntegerOfText(text), value) << text;
}

// The whole text, blanks aside, must be a finite decimal number: a comma, trailing letters, "nan"
// or "inf" give nullopt rather than a partial value.
TEST(NumberReading, NumberOfText)
{
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"25.000", 25.0}, {"1.3333", 1.3333}, {" 10.5 ", 10.5}, {"-0.5", -0.5}, {"+2", 2.0},
        {"abc", std::nullopt}, {"", std::nullopt}, {"1,5", std::nullopt}, {"nan", std::nullopt},
        {"12abc", std::nullopt}, {"inf", std::nullopt},
    };
    for (auto [text, value] : cases)
        EXPECT_EQ(NumberOfText(text), value) << text;
}

// One decimal with the half rounded up (12.35 → "12.4"; 99.96 → "100.0"); values above 100 or
// below 0 are printed as they are.
TEST(NumberReading, PercentPattern)
{
    const std::pair<double, const char*> cases[] = {
        {25, "25.0"}, {0, "0.0"}, {12.34, "12.3"}, {12.35, "12.4"}, {99.96, "100.0"},
        {0.04, "0.0"}, {250, "250.0"}, {-2.5, "-2.5"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(FormatPercent(value), text) << value;
}

TEST(CommandFormats, SeekMessage)
{
    // The seek bar shows the same text as the answer to a relative seek.
    const struct { unsigned kind; int position, length; const char* message; } cases[] = {
        {0, 0, 3600, "[ 탐색 / 키프레임 / 00:00:00 (0.0%) ]"},
        {0, 1800, 3600, "[ 탐색 / 키프레임 / 00:30:00 (50.0%) ]"},
        {0, 2710, 5400, "[ 탐색 / 키프레임 / 00:45:10 (50.2%) ]"},
        {0, 3600, 3600, "[ 탐색 / 키프레임 / 01:00:00 (100.0%) ]"},
        {0, 9, 3600, "[ 탐색 / 키프레임 / 00:00:09 (0.3%) ]"},   // 0.25: the half goes up
        {2, 1, 400, "[ 10초 앞으로 / 키프레임 / 00:00:01 (0.3%) ]"},
        {6, 25, 0, "[ 300초 앞으로 / 키프레임 / 00:00:25 (0.0%) ]"},
        {7, 25, 100, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeekMessage(c.kind, c.position, c.length), c.message) << c.kind << " " << c.position;
}

// Negative seconds show as 00:00:00, and hours are not limited to two digits (360000 →
// "100:00:00").
TEST(CommandFormats, FormatSeconds)
{
    const std::pair<int, const char*> cases[] = {
        {0, "00:00:00"}, {-5, "00:00:00"}, {59, "00:00:59"}, {61, "00:01:01"}, {3600, "01:00:00"},
        {359999, "99:59:59"}, {360000, "100:00:00"},
    };
    for (auto [s, text] : cases)
        EXPECT_EQ(FormatSeconds(s), text) << s;
}

TEST(CommandFormats, NumbersUsePointWhateverTheLocale)
{
    // The locale name is copied because a later setlocale call may overwrite the string it
    // returned.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    // If neither comma locale is installed, the cases still run in the current locale; `comma`
    // only labels failure output.
    bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    const std::pair<double, const char*> cases[] = {
        {1.1, "1.1"}, {0.9, "0.9"}, {-0.5, "-0.5"}, {1.0, "1"}, {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"},
    };
    for (auto [v, text] : cases)
        EXPECT_EQ(CommandNumber(v), text) << v << (comma ? " (comma locale)" : "");
    EXPECT_EQ(PropertyCommand("speed", 1.1), "set_property speed 1.1");
    EXPECT_EQ(PropertyCommand("time_pos", -5), "set_property time_pos -5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(CommandFormats, QuoteIfSpaced)
{
    // Quotes are added only when the path has a blank; a quote inside the text is left as it is.
    EXPECT_EQ(QuoteIfSpaced("/a b/c"), "\"/a b/c\"");
    EXPECT_EQ(QuoteIfSpaced("/ab/c"), "/ab/c");
    EXPECT_EQ(QuoteIfSpaced("it\"s"), "it\"s");
}

// The parser without a running player.
class Parser : public testing::Test {
protected:
    RecordingUi ui;
    // Each test starts from an address source, still opening, in a window; tests that need a file,
    // a playing state or full screen set that themselves.
    void SetUp() override
    {
        ResetAllRecords();
        SetEngineUi(&ui);
        PlayerState = psOpening;
        SourceKind = skAddress;
        FullScreen = false;
    }
    void TearDown() override { SetEngineUi(nullptr); }
    // Lines go to HandlePlayerLine in order, one at a time, as the player would print them.
    void Feed(std::initializer_list<std::string> lines)
    {
        for (const auto& l : lines)
            HandlePlayerLine(l);
    }
};

TEST_F(Parser, IdentificationLinesFillTheRecords)
{
    Feed({"ID_FILENAME=/m/a b.mkv", "ID_DEMUXER=mkv", "ID_LENGTH=5400.70", "ID_SEEKABLE=1",
          "ID_VIDEO_CODEC=ffh264", "ID_VIDEO_BITRATE=38448", "ID_VIDEO_WIDTH=320", "ID_VIDEO_HEIGHT=240",
          "ID_VIDEO_FPS=25.000", "ID_VIDEO_ASPECT=1.3333", "ID_AUDIO_CODEC=ffmp3float",
          "ID_AUDIO_BITRATE=64000", "ID_AUDIO_RATE=44100", "ID_AUDIO_NCH=2", "ID_CLIP_INFO_N=1"});
    EXPECT_EQ(FileInfo.FileName, "/m/a b.mkv");
    EXPECT_EQ(FileInfo.Demuxer, "mkv");
    // 5400.70 is cut to 5400, while Fps and Aspect keep their fractions as doubles.
    EXPECT_EQ(FileInfo.Length, 5400);
    EXPECT_EQ(FileInfo.Seekable, 1);
    EXPECT_EQ(VideoInfo.Codec, "ffh264");
    EXPECT_EQ(VideoInfo.Bitrate, 38448);
    EXPECT_EQ(VideoInfo.Width, 320);
    EXPECT_EQ(VideoInfo.Height, 240);
    EXPECT_DOUBLE_EQ(VideoInfo.Fps, 25.0);
    EXPECT_DOUBLE_EQ(VideoInfo.Aspect, 1.3333);
    EXPECT_EQ(AudioInfo.Codec, "ffmp3float");
    EXPECT_EQ(AudioInfo.Bitrate, 64000);
    EXPECT_EQ(AudioInfo.Rate, 44100);
    EXPECT_EQ(AudioInfo.Channels, 2);
}

TEST_F(Parser, MalformedIdentificationAndAnswerLinesAreIgnored)
{
    // Lines without "=", with an empty key, or with a value that is not a number leave the records
    // as they were. ID_EXIT=QUIT sends no ui event.
    Feed({"ID_LENGTH", "ID_LENGTH=abc", "ID_VIDEO_FPS=fast", "ANS_brightness", "ID_=", "ANS_=5",
          "ID_FILENAME=a=b", "ID_EXIT=QUIT"});
    EXPECT_EQ(FileInfo.Length, 0);
    EXPECT_EQ(VideoInfo.Fps, 0.0);
    EXPECT_FALSE(PlayerInfo.CHECKBRIGHTNESS);
    EXPECT_EQ(FileInfo.FileName, "a=b");   // split at the first "="
    EXPECT_TRUE(ui.events.empty());
}

TEST_F(Parser, RulesApplyInOrderFirstMatchWins)
{
    // An identification line that also looks like a video output line.
    Feed({"ID_NOTE=VO: [x11] 100x100", "ANS_note=Video: no video"});
    EXPECT_EQ(VideoInfo.Width, 0);
    // Neither the video output rule nor the "no video" rule looked inside these ID_ and ANS_
    // lines, so the size, HasVideo and the opening state are unchanged.
    EXPECT_TRUE(HasVideo);
    EXPECT_EQ(PlayerState, psOpening);
    // "Starting playback..." wins over the status text on the same line.
    Feed({"Starting playback... A:   5.0 V:   5.0 A-V:  0.000"});
    EXPECT_EQ(PosInfo.Position, 0);
    EXPECT_TRUE(ui.has("timer on"));
}

// While playing, an end of file starts the next entry ("play") or, on the last entry, stops while
// keeping the index. With an empty list, the two end lines, the second with a trailing blank, give
// a single stop.
TEST_F(Parser, EndOfFilePlaysTheNextEntryOrStops)
{
    PlayListPaths = {"a", "b", "c"};
    PlayIndex = 0;
    PlayerState = psPlaying;
    Feed({"ID_EXIT=EOF"});
    EXPECT_EQ(PlayIndex, 1);
    EXPECT_EQ(ui.events, (Lines{"play"}));
    PlayIndex = 2;
    ui.events.clear();
    Feed({"ID_EXIT=EOF"});
    EXPECT_EQ(PlayIndex, 2);
    EXPECT_EQ(ui.events, (Lines{"stop"}));
    PlayListPaths.clear();
    PlayIndex = -1;
    ui.events.clear();
    Feed({"ID_EXIT=EOF", "ID_EXIT=EOF "});
    EXPECT_EQ(ui.events, (Lines{"stop"}));
}

TEST_F(Parser, AnEndBeforePlaybackBeganIsAFailedOpen)
{
    // The player says "EOF" also when it gives up on a file it cannot play.
    PlayListPaths = {"a", "b"};
    PlayIndex = 0;
    // The state is still psOpening from SetUp, so this end counts as failure 1 for the named file.
    // It is reported possibly later, hence the wait, and the index stays at 0.
    Feed({"ID_FILENAME=/m/text.mp4", "ID_EXIT=EOF"});
    EXPECT_EQ(PlayerState, psFailed);
    EXPECT_TRUE(WaitFor([&] { return ui.has("failed 1 /m/text.mp4"); }));
    EXPECT_FALSE(ui.has("play"));
    EXPECT_FALSE(ui.has("stop"));
    EXPECT_EQ(PlayIndex, 0);
    // What the failing player still prints takes no step of its own.
    Feed({"ID_EXIT=EOF"});
    // Gives any delayed handling time to run before checking that no play or stop followed.
    Pump(20);
    EXPECT_FALSE(ui.has("play") || ui.has("stop"));
}

// With a subscriber set, an end of file goes only to it: the index stays and the ui sees no play
// or stop. A failed open reaches both the subscriber and the ui.
TEST_F(Parser, TheSubscriberTakesTheStepAfterEveryEndAndTheWindowsOnlySeeIt)
{
    struct RecordingEnds : PlaybackEnds {
        Lines ends;
        void EndOfFile() override { ends.push_back("eof"); }
        void OpenFailed(TOpenFailure r, const std::string& source) override
        {
            ends.push_back("failed " + std::to_string(r) + " " + source);
        }
        void PlayerEnded() override { ends.push_back("ended"); }
    } subscriber;
    SetEndsSubscriber(&subscriber);
    PlayListPaths = {"a", "b"};
    PlayIndex = 0;
    PlayerState = psPlaying;
    Feed({"ID_EXIT=EOF"});
    EXPECT_EQ(subscriber.ends, Lines{"eof"});
    EXPECT_EQ(PlayIndex, 0) << "the engine's own rule stays out";
    EXPECT_FALSE(ui.has("play") || ui.has("stop"));

    PlayerState = psOpening;
    Feed({"ID_FILENAME=/m/text.mp4", "ID_EXIT=EOF"});
    EXPECT_TRUE(WaitFor([&] { return subscriber.ends.size() == 2; }));
    EXPECT_EQ(subscriber.ends.back(), "failed 1 /m/text.mp4");
    EXPECT_TRUE(ui.has("failed 1 /m/text.mp4"));
    // The subscriber is a local object, so it is detached before it goes out of scope.
    SetEndsSubscriber(nullptr);
}

TEST_F(Parser, NoSoundDevice)
{
    const std::string noDevice = "Could not open/initialize audio device -> no sound.";
    // A video plays on without sound and says so.
    Feed({"ID_FILENAME=/m/clip.avi", noDevice, "Audio: no sound", "Starting playback...",
          "VO: [x11] 320x240 => 320x240 BGRA"});
    EXPECT_EQ(PlayerState, psPlaying);
    ASSERT_FALSE(ui.captions.empty());
    EXPECT_EQ(ui.captions.back(), "[ 소리 장치를 열 수 없습니다 ]");
    // Sound alone cannot play at all: a failed open naming the file.
    ResetMediaInfo();
    PlayerState = psOpening;
    ui.events.clear();
    // With no sound and no video there is nothing to play, so "Video: no video" ends in failure 3
    // instead of audio-only playback.
    Feed({"ID_FILENAME=/m/tone.mp3", noDevice, "Audio: no sound", "Video: no video"});
    EXPECT_EQ(PlayerState, psFailed);
    EXPECT_FALSE(ui.has("audio anim on"));
    EXPECT_TRUE(WaitFor([&] { return ui.has("failed 3 /m/tone.mp3"); }));
    EXPECT_EQ(OpenFailureCaption(ofNoSoundDevice, "tone.mp3"), "[ 소리 장치를 열 수 없습니다 : tone.mp3 ]");
}

TEST_F(Parser, ColourAnswersLearnTheDefaultsOnce)
{
    // The first answer for each colour sets its CHECK flag and its default; saturation 3.7 is cut
    // to 3.
    Feed({"ANS_brightness=10", "ANS_contrast=-20", "ANS_saturation=3.7", "ANS_hue=0"});
    EXPECT_TRUE(PlayerInfo.CHECKBRIGHTNESS && PlayerInfo.CHECKCONTRAST && PlayerInfo.CHECKSATURATION && PlayerInfo.CHECKHUE);
    EXPECT_EQ(PlayerInfo.DEFAULTBRIGHTNESS, 10);
    EXPECT_EQ(PlayerInfo.DEFAULTCONTRAST, -20);
    EXPECT_EQ(PlayerInfo.DEFAULTSATURATION, 3);
    EXPECT_EQ(PlayerInfo.HUE, 0);
    // A later answer changes only the current value, and the learned default stays at 10.
    Feed({"ANS_brightness=40"});
    EXPECT_EQ(PlayerInfo.BRIGHTNESS, 40);
    EXPECT_EQ(PlayerInfo.DEFAULTBRIGHTNESS, 10);
    Feed({"ANS_Brightness=77"});   // case-sensitive
    EXPECT_EQ(PlayerInfo.BRIGHTNESS, 40);
}

// An answer to time_pos shows the seek caption built from the whole seconds of the answer and
// FileInfo.Length, but leaves PosInfo.Position at 9.
TEST_F(Parser, SeekAnswersShowThePositionMessage)
{
    struct Case {
        int kind;
        int length;
        const char* answer;
        const char* message;   // nullptr: none
    };
    const Case cases[] = {
        {2, 200, "ANS_time_pos=50", "[ 10초 앞으로 / 키프레임 / 00:00:50 (25.0%) ]"},
        {0, 200, "ANS_time_pos=61.9", "[ 탐색 / 키프레임 / 00:01:01 (30.5%) ]"},
        {1, 200, "ANS_time_pos=0", "[ 10초 뒤로 / 키프레임 / 00:00:00 (0.0%) ]"},
        {3, 7, "ANS_time_pos=1", "[ 60초 뒤로 / 키프레임 / 00:00:01 (14.3%) ]"},
        {4, 0, "ANS_time_pos=30", "[ 60초 앞으로 / 키프레임 / 00:00:30 (0.0%) ]"},
        {5, 3600, "ANS_time_pos=3599", "[ 300초 뒤로 / 키프레임 / 00:59:59 (100.0%) ]"},
        {6, 100, "ANS_time_pos=25", "[ 300초 앞으로 / 키프레임 / 00:00:25 (25.0%) ]"},
        {7, 100, "ANS_time_pos=25", nullptr},
    };
    for (const auto& c : cases) {
        ui.captions.clear();
        SeekMessageKind = static_cast<uint8_t>(c.kind);
        FileInfo.Length = c.length;
        PosInfo.Position = 9;
        HandlePlayerLine(c.answer);
        if (c.message)
            EXPECT_EQ(ui.captions, Lines{c.message}) << c.kind;
        else
            EXPECT_TRUE(ui.captions.empty());
        EXPECT_EQ(PosInfo.Position, 9);   // answers do not move the position
    }
}

TEST_F(Parser, DecoderLines)
{
    Feed({"Opening video decoder: [ffmpeg] FFmpeg's libavcodec codec family",
          "Opening audio decoder: [mpg123] MPEG 1.0/2.0/2.5 layers I, II, III"});
    // The decoder text is everything after the colon, including its leading blank.
    EXPECT_EQ(VideoInfo.Decoder, " [ffmpeg] FFmpeg's libavcodec codec family");
    EXPECT_EQ(AudioInfo.Decoder, " [mpg123] MPEG 1.0/2.0/2.5 layers I, II, III");
}

// Without a sound device MPlayer never prints ID_AUDIO_CODEC; the codec is
// still known from the line that selected it.
TEST_F(Parser, AudioCodecFromTheSelectionLineOrTheIdLine)
{
    // The codec is the name inside the first brackets, and the later ID line replaces it.
    Feed({"Selected audio codec: [ffaac] afm: ffmpeg (FFmpeg AAC (MPEG-2/MPEG-4 Audio))"});
    EXPECT_EQ(AudioInfo.Codec, "ffaac");
    Feed({"ID_AUDIO_CODEC=mpg123"});
    EXPECT_EQ(AudioInfo.Codec, "mpg123");
}

// A VO line with a size sets the picture size and psPlaying, resizes the window to
// PLAYWINDOWSIZEINDEX and shows the length (125 → "00:02:05"). Without an "x" after the output
// name, nothing applies.
TEST_F(Parser, VideoOutputLineSetsSizeAndPlaying)
{
    struct Case {
        const char* line;
        int width, height;
        bool applies;
    };
    const Case cases[] = {
        {"VO: [x11] 720x480 => 853x480 Planar YV12", 720, 480, true},
        {"VO: [null] 320x240 => 320x240 Planar 444P ", 320, 240, true},
        {"VO: 640x360", 0, 360, true},   // no bracket: "VO: 640" reads as 0
        {"VO: [null] without size", 0, 0, false},
        {"VO: [x11] axb", 0, 0, true},
    };
    for (const auto& c : cases) {
        ResetAllRecords();
        PlayerState = psOpening;
        ui.events.clear();
        ui.lengthLabel.clear();
        PlayerInfo.PLAYWINDOWSIZE = true;
        PlayerInfo.PLAYWINDOWSIZEINDEX = 2;
        FileInfo.Length = 125;
        HandlePlayerLine(c.line);
        EXPECT_EQ(VideoInfo.Width, c.width) << c.line;
        EXPECT_EQ(VideoInfo.Height, c.height) << c.line;
        EXPECT_EQ(PlayerState, c.applies ? psPlaying : psOpening) << c.line;
        EXPECT_EQ(ui.has("resize 2"), c.applies) << c.line;
        EXPECT_EQ(ui.lengthLabel, c.applies ? "00:02:05" : "") << c.line;
    }
    // Full screen, or PLAYWINDOWSIZE off, keeps the window size even when the line applies.
    ui.events.clear();
    FullScreen = true;
    HandlePlayerLine("VO: [x11] 720x480 => 853x480");
    EXPECT_FALSE(ui.has("resize 2"));
    FullScreen = false;
    PlayerInfo.PLAYWINDOWSIZE = false;
    HandlePlayerLine("VO: [x11] 720x480 => 853x480");
    EXPECT_FALSE(ui.has("resize 2"));
}

// The position comes from the V: value, rounded with ties to the even second (10.5 → 10, 11.5 →
// 12, 13.5 → 14). An unreadable or overflowing V value leaves the position at 777.
TEST_F(Parser, VideoStatusLinesMoveThePosition)
{
    struct Case {
        const char* line;
        int position;   // -1: unchanged
    };
    const Case cases[] = {
        {"A:  10.5 V:  10.5 A-V:  0.000 ct:  0.000   1/  1 ??% ??% ??,?% 0 0 ", 10},
        {"A:  11.5 V:  11.5 A-V:  0.000 ct:  0.000", 12},
        {"A:3601.2 V:3601.2 A-V:  0.000", 3601},
        {"A:   1.0 V: abc A-V: 0.0", -1},
        {"A-V: 0.0", -1},
        {"V:  7.4 A-V:", 7},
        {"A:   1.0 V:1e999999999 A-V: 0.0", -1},
        // Without sound the player prints "V:" alone.
        {"V:  13.5 338/338 12%  3%  0.0% 0 0 ", 14},
        {"V:   0.1   3/  3 ??% ??% ??,?% 0 0 ", 0},
        {"V: abc   3/  3", -1},
        {"V:", -1},
    };
    for (const auto& c : cases) {
        PosInfo.Position = 777;
        ui.timeLabel.clear();
        HandlePlayerLine(c.line);
        // Rows with -1 expect the sentinel position to survive; the others expect the label and
        // PositionText to match as well.
        int want = c.position < 0 ? 777 : c.position;
        EXPECT_EQ(PosInfo.Position, want) << c.line;
        if (c.position >= 0) {
            EXPECT_EQ(ui.lastShownPosition, c.position);
            EXPECT_EQ(ui.timeLabel, FormatSeconds(c.position));
            EXPECT_EQ(PosInfo.PositionText, FormatSeconds(c.position));
        } else {
            EXPECT_EQ(ui.timeLabel, "");
        }
    }
}

// Before "Video: no video" the A/V status line moves the position. After it, only the audio form
// "A: t (mm:ss) of …" counts, and its time is cut, not rounded (65.9 → 65).
TEST_F(Parser, AudioOnlyPlaybackUsesTheAudioStatusRule)
{
    FileInfo.Length = 100;
    PlayerInfo.PLAYWINDOWSIZE = true;
    PlayerInfo.PLAYWINDOWSIZEINDEX = 1;
    FullScreen = true;   // the audio-only rule sizes the window anyway
    Feed({"A:  20.0 V:  20.0 A-V:  0.000"});
    EXPECT_EQ(PosInfo.Position, 20);
    Feed({"Video: no video"});
    EXPECT_FALSE(HasVideo);
    EXPECT_EQ(PlayerState, psPlaying);
    EXPECT_TRUE(ui.has("audio anim on"));
    EXPECT_TRUE(ui.has("resize 1"));
    EXPECT_EQ(ui.lengthLabel, "00:01:40");
    // With video gone, an A:/V: line is ignored, so the position stays at 20.
    Feed({"A:  30.0 V:  30.0 A-V:  0.000"});   // no longer a status line
    EXPECT_EQ(PosInfo.Position, 20);
    Feed({"A:  65.9 (01:05.9) of 100.0 (01:40.0)  0.2% "});
    EXPECT_EQ(PosInfo.Position, 65);
    EXPECT_EQ(ui.timeLabel, "00:01:05");
    Feed({"A:  70.0 without parenthesis", "A:(", "A:"});
    EXPECT_EQ(PosInfo.Position, 0);   // "A:(": an empty time reads as 0
}

TEST_F(Parser, PlaybackStartOfASeekableFile)
{
    // A seekable local file hides the loading caption and animation, starts the timer and does not
    // begin a reopening.
    SourceKind = skFile;
    FileInfo.Seekable = 1;
    PlayerInfo.GENERALSUBSHOW = false;   // no player: the command is dropped
    Feed({"Starting playback..."});
    EXPECT_EQ(ui.events, (Lines{"loading caption off", "loading anim off", "timer on"}));
    EXPECT_FALSE(RestartInfo.Active);
}

TEST_F(Parser, PlaybackStartOfAnAddressLeavesTheReopeningAlone)
{
    // For an address, only the timer starts, whatever FileInfo.Seekable says.
    SourceKind = skAddress;
    FileInfo.Seekable = 0;
    Feed({"Starting playback..."});
    EXPECT_EQ(ui.events, (Lines{"timer on"}));
    EXPECT_FALSE(RestartInfo.Active);
}

// While a reopening is active, the first run's length, length text and bitrates replace what the
// new run reports. Only the playable length is worked out again.
TEST_F(Parser, ReopenedFileGetsItsFirstLengthsBack)
{
    struct Case {
        const char* demuxer;
        int64_t expectedSize;
        int64_t fileBytes;
        int playable;
    };
    const Case cases[] = {
        {"avi", 1000, 0, 40},           // the length reported for the data present
        {"mkv", 1000, 500 * 1024, 150}, // 50 % of 300 s
        {"mkv", 1000, 333 * 1024, 99},  // 33 % of 300 s
        {"mkv", 0, 500 * 1024, 40},     // no expected size: the reported length
    };
    const std::string file = TestRoot() + "/growing.mkv";
    for (const auto& c : cases) {
        ResetAllRecords();
        SourceKind = skFile;
        RestartInfo.Active = true;
        RestartInfo.Length = 300;
        RestartInfo.LengthText = "00:05:00";
        RestartInfo.AudioBitrate = 128000;
        RestartInfo.VideoBitrate = 1000000;
        RestartInfo.ExpectedSize = c.expectedSize;
        WriteText(file, std::string(static_cast<size_t>(c.fileBytes), 'd'));
        Feed({"ID_FILENAME=" + file, std::string("ID_DEMUXER=") + c.demuxer, "ID_LENGTH=40",
              "ID_SEEKABLE=0", "ID_AUDIO_BITRATE=1", "ID_VIDEO_BITRATE=2", "Starting playback..."});
        EXPECT_EQ(RestartInfo.PlayableLength, c.playable) << c.demuxer << c.fileBytes;
        EXPECT_EQ(FileInfo.Length, 300);
        EXPECT_EQ(PosInfo.LengthText, "00:05:00");
        EXPECT_EQ(AudioInfo.Bitrate, 128000);
        EXPECT_EQ(VideoInfo.Bitrate, 1000000);
        EXPECT_TRUE(RestartInfo.Active);   // still not seekable: no second reopening
    }
}

// Loading fails unless every entry point resolves. With the partial fake, the first entry resolves
// but the last stays null.
TEST(MediaInfo, LoadsOnlyWithEveryEntryPoint)
{
    const char* saved = MediaInfoLibraryName;
    MediaInfoLibraryName = "libdoes-not-exist.so.0";
    EXPECT_FALSE(LoadMediaInfo());
    MediaInfoLibraryName = FAKE_MEDIAINFO_PARTIAL;
    EXPECT_FALSE(LoadMediaInfo());
    EXPECT_EQ(MediaInfoEntries[MediaInfoEntryCount - 1], nullptr);
    EXPECT_NE(MediaInfoEntries[0], nullptr);
    MediaInfoLibraryName = FAKE_MEDIAINFO_FULL;
    EXPECT_TRUE(LoadMediaInfo());
    MediaInfoLibraryName = saved;
    EXPECT_EQ(std::string(MediaInfoEntryNames[15]), "MediaInfo_Info_Version");
    // Debian's library has every name.
    EXPECT_TRUE(LoadMediaInfo());
}

// The MediaInfo nominal bitrate is used only for ffh264 with no reported bitrate and a fully
// loaded library. Empty or non-numeric text ("12kbit") gives 0.
TEST_F(Parser, H264NominalBitrateComesFromMediaInfo)
{
    struct Case {
        const char* library;
        const char* codec;
        int reported;
        const char* nominal;
        int bitrate;
    };
    const Case cases[] = {
        {FAKE_MEDIAINFO_FULL, "ffh264", 0, "1234567", 1234567},
        {FAKE_MEDIAINFO_FULL, "ffh264", 0, "", 0},
        {FAKE_MEDIAINFO_FULL, "ffh264", 0, "12kbit", 0},
        {FAKE_MEDIAINFO_FULL, "ffh264", 5000, "1234567", 5000},
        {FAKE_MEDIAINFO_FULL, "ffodivx", 0, "1234567", 0},
        {FAKE_MEDIAINFO_PARTIAL, "ffh264", 0, "1234567", 0},
    };
    const char* saved = MediaInfoLibraryName;
    for (const auto& c : cases) {
        ResetAllRecords();
        MediaInfoLibraryName = c.library;
        // Sets the text the fake library is expected to return as the nominal bitrate for this
        // case.
        setenv("FAKE_MI_BITRATE", c.nominal, 1);
        VideoInfo.Codec = c.codec;
        VideoInfo.Bitrate = c.reported;
        HandlePlayerLine("Starting playback...");
        EXPECT_EQ(VideoInfo.Bitrate, c.bitrate) << c.library << " " << c.codec << " " << c.nominal;
    }
    MediaInfoLibraryName = saved;
    unsetenv("FAKE_MI_BITRATE");
}

} // namespace

namespace {

// What MPlayer 1.5 prints with -identify for a Matroska file with two audio
// tracks, two subtitle tracks, a subtitle file beside it and three chapters.
const std::initializer_list<std::string> TrackIdentification = {
    "ID_CHAPTER_ID=0", "ID_CHAPTER_0_START=0", "ID_CHAPTER_0_END=4000", "ID_CHAPTER_0_NAME=Opening",
    "ID_CHAPTER_ID=1", "ID_CHAPTER_1_START=4000", "ID_CHAPTER_1_END=8000", "ID_CHAPTER_1_NAME=",
    "ID_CHAPTER_ID=2", "ID_CHAPTER_2_START=8000", "ID_CHAPTER_2_END=12000", "ID_CHAPTER_2_NAME=End = fin",
    "ID_VIDEO_ID=0", "ID_AUDIO_ID=0", "ID_AID_0_LANG=kor", "ID_AUDIO_ID=1", "ID_AID_1_LANG=eng",
    "ID_AID_1_NAME=English", "ID_SUBTITLE_ID=0", "ID_SID_0_LANG=kor",
    "[lavf] stream 3: subtitle (srt), -sid 0, -slang kor", "ID_SUBTITLE_ID=1", "ID_SID_1_LANG=eng",
    "ID_FILE_SUB_ID=0", "ID_FILE_SUB_FILENAME=./drama.srt", "SUB: Added subtitle file (1): ./drama.srt",
    "ID_FILENAME=drama.mkv", "ID_LENGTH=12.00", "ID_CHAPTERS=3",
};

// Numbers the tracks from 1, as a menu would show them.
std::vector<std::string> Captions(const std::vector<TTrackInfo>& tracks)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < tracks.size(); ++i)
        out.push_back(TrackCaption(tracks[i], static_cast<int>(i) + 1));
    return out;
}

} // namespace

// Captions read "number / language / name", and an external file shows only its file name while
// Name keeps the full path. A second identical listing adds no duplicates, a later sub_load is
// appended as the fourth subtitle, keys that only resemble track keys are ignored, and
// ResetMediaInfo empties the lists.
TEST_F(Parser, TrackAndChapterLinesFillTheTrackRecords)
{
    Feed(TrackIdentification);
    EXPECT_EQ(Captions(TracksInfo.Audio), (Lines{"1 / kor", "2 / eng / English"}));
    EXPECT_EQ(Captions(TracksInfo.Subtitles), (Lines{"1 / kor", "2 / eng", "3 / drama.srt"}));
    EXPECT_EQ(TracksInfo.Subtitles[2].Name, "./drama.srt");
    EXPECT_TRUE(TracksInfo.Subtitles[2].External);
    ASSERT_EQ(TracksInfo.Chapters.size(), 3u);
    EXPECT_EQ(TracksInfo.Chapters[1].Start, 4000);
    EXPECT_EQ(TracksInfo.Chapters[1].End, 8000);
    EXPECT_EQ(TracksInfo.Chapters[1].Name, "");
    EXPECT_EQ(TracksInfo.Chapters[2].Name, "End = fin");   // split at the first "=" only
    EXPECT_EQ(TracksInfo.AudioId, -1);                      // not said yet

    // A relaunched player names the same tracks again: nothing doubles.
    Feed(TrackIdentification);
    EXPECT_EQ(TracksInfo.Audio.size(), 2u);
    EXPECT_EQ(TracksInfo.Subtitles.size(), 3u);
    EXPECT_EQ(TracksInfo.Chapters.size(), 3u);

    // A file loaded later ("sub_load") joins the list, after the others.
    Feed({"ID_FILE_SUB_ID=1", "ID_FILE_SUB_FILENAME=/home/u/more subs.smi"});
    EXPECT_EQ(Captions(TracksInfo.Subtitles).back(), "4 / more subs.smi");

    // Keys that only look like track keys change nothing.
    Feed({"ID_AID_x_LANG=fra", "ID_AID__LANG=fra", "ID_AID_1_LANGUAGE=fra", "ID_SID_-1_LANG=fra",
          "ID_AID_1234567_LANG=fra", "ID_CHAPTER_1_STARTED=5"});
    EXPECT_EQ(Captions(TracksInfo.Audio), (Lines{"1 / kor", "2 / eng / English"}));
    EXPECT_EQ(TracksInfo.Chapters[1].Start, 4000);

    ResetMediaInfo();   // a new file starts with empty lists
    EXPECT_TRUE(TracksInfo.Audio.empty() && TracksInfo.Subtitles.empty() && TracksInfo.Chapters.empty());
}

// An audio answer sets AudioId. sub_demux and sub_file set the subtitle choice as {external, id},
// with -1 from either leaving the choice alone. sub_source -1 clears it, and switch_audio -1 means
// no sound.
TEST_F(Parser, PlayerAnswersTellWhichTracksPlay)
{
    Feed(TrackIdentification);
    struct Case {
        std::string line;
        int audioId;
        TSubtitleChoice subtitle;
    };
    // Each case continues from the one before.
    const Case cases[] = {
        {"ANS_switch_audio=0", 0, {}},
        {"ID_AUDIO_TRACK=1", 1, {}},              // the player confirms a switch
        {"ANS_sub_demux=1", 1, {false, 1}},
        {"ANS_sub_file=0", 1, {true, 0}},
        {"ANS_sub_demux=-1", 1, {true, 0}},       // "not this source" leaves the choice
        {"ANS_sub_file=-1", 1, {true, 0}},
        {"ANS_sub_source=-1", 1, {}},             // no subtitle at all
        {"ANS_sub_source=0", 1, {}},              // the number is asked next (no player here)
        {"ANS_switch_audio=-1", -1, {}},          // no sound
    };
    for (const Case& c : cases) {
        Feed({c.line});
        EXPECT_EQ(TracksInfo.AudioId, c.audioId) << c.line;
        EXPECT_EQ(TracksInfo.Subtitle, c.subtitle) << c.line;
    }
    // Track answers are not colour values.
    EXPECT_FALSE(PlayerInfo.CHECKBRIGHTNESS || PlayerInfo.CHECKCONTRAST || PlayerInfo.CHECKSATURATION
                 || PlayerInfo.CHECKHUE);
}
