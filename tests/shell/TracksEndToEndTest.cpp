// Tracks and chapters as a person meets them: a drama with two audio tracks,
// two subtitle tracks and three chapters plays in the built program with the
// real MPlayer; the context menu's submenus switch what MPlayer plays. The
// sound is checked in what MPlayer writes (a PCM file instead of a sound
// card), the subtitles in the picture.
#include "Desktop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// One cue a second: a track switched to shows at its next cue (a cue that
// has been read already is not read again).
std::string subtitleFile(const std::string& line)
{
    std::string text;
    char times[64];
    for (int s = 0; s < 300; ++s) {
        std::snprintf(times, sizeof times, "00:%02d:%02d,000 --> 00:%02d:%02d,000", s / 60, s % 60, (s + 1) / 60,
                      (s + 1) % 60);
        text += std::to_string(s + 1) + "\n" + times + "\n" + line + "\n\n";
    }
    return text;
}

// 300 s on a dark picture. Track 1 ("kor") sounds 300 Hz, track 2 ("eng")
// 1000 Hz; from the third chapter on (200 s) each is half as high again, so
// a jump to that chapter is heard.
std::string dramaClip(const fs::path& inputs)
{
    fs::create_directories(inputs);
    writeText(inputs / "kor.srt", subtitleFile("가"));
    writeText(inputs / "eng.srt", subtitleFile("ENGLISH SUBTITLE LINE HERE"));
    writeText(inputs / "chapters.txt",
              ";FFMETADATA1\n"
              "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=100000\ntitle=Opening\n"
              "[CHAPTER]\nTIMEBASE=1/1000\nSTART=100000\nEND=200000\ntitle=Middle\n"
              "[CHAPTER]\nTIMEBASE=1/1000\nSTART=200000\nEND=300000\ntitle=End\n");
    const auto tone = [](int low, int high) {
        return "aevalsrc=sin(2*PI*if(lt(t\\,200)\\," + std::to_string(low) + "\\," + std::to_string(high)
               + ")*t):s=44100:d=300";
    };
    return desktop::clip("drama-2a2s3c.mkv",
                         {"-f", "lavfi", "-i", "color=c=0x101010:s=320x240:r=10:d=300",
                          "-f", "lavfi", "-i", tone(300, 450), "-f", "lavfi", "-i", tone(1000, 1500),
                          "-i", (inputs / "kor.srt").string(), "-i", (inputs / "eng.srt").string(),
                          "-i", (inputs / "chapters.txt").string(),
                          "-map", "0:v", "-map", "1:a", "-map", "2:a", "-map", "3", "-map", "4",
                          "-map_chapters", "5", "-c:v", "mpeg4", "-g", "10", "-c:a", "mp2", "-b:a", "64k",
                          "-c:s", "srt", "-metadata:s:a:0", "language=kor", "-metadata:s:a:1", "language=eng",
                          "-metadata:s:s:0", "language=kor", "-metadata:s:s:1", "language=eng"});
}

// The tone MPlayer wrote last: zero crossings of the left channel over the
// last 0.1 s of the PCM file (16-bit stereo, 44100 Hz after a 44-byte header).
double lastTone(const std::string& wav)
{
    std::ifstream in(wav, std::ios::binary | std::ios::ate);
    const long long size = in ? static_cast<long long>(in.tellg()) : 0;
    const long long frames = 4410;
    const long long bytes = frames * 4;
    if (size < 44 + bytes)
        return 0;
    const long long start = size - bytes - (size - 44) % 4;
    std::vector<char> data(static_cast<size_t>(bytes));
    in.seekg(start);
    in.read(data.data(), bytes);
    int crossings = 0;
    int16_t previous = 0;
    for (long long i = 0; i < frames; ++i) {
        int16_t left;
        std::memcpy(&left, data.data() + i * 4, 2);
        if (i > 0 && ((previous < 0) != (left < 0)))
            ++crossings;
        previous = left;
    }
    return crossings / 2.0 / 0.1;
}

bool toneNear(const std::string& wav, double hz)
{
    return std::abs(lastTone(wav) - hz) < hz * 0.15;
}

// Seconds of sound in the PCM file. MPlayer starts the file again when it
// switches tracks, so this is at most where playback is.
double wavSeconds(const std::string& wav)
{
    std::error_code error;
    const auto size = fs::file_size(wav, error);
    return error || size < 44 ? 0 : double(size - 44) / (44100 * 4);
}

// Bright pixels where the subtitle goes: the lower part of the picture,
// above the control panel (about 70 pixels at the bottom of the window).
int subtitlePixels(unsigned long id)
{
    const desktop::Rect window = desktop::geometry(id);
    const QImage shot = desktop::grab({window.x, window.y + window.h / 2, window.w, window.h / 2 - 70});
    int bright = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) > 200)
                ++bright;
    return bright;
}

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class TracksEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!desktop::displayAvailable())
            GTEST_SKIP() << "needs an X display";
        home = desktop::makeHome();
        clip = dramaClip(fs::path(home) / "inputs");
        ASSERT_FALSE(clip.empty());
    }
    // MPlayer reads its configuration from the program's data folder: the
    // sound goes into a file there. That output runs faster than real time,
    // which puts the picture behind the sound; the subtitle test keeps the
    // ordinary output.
    void soundIntoFile()
    {
        wav = home + "/sound.wav";
        const fs::path config = fs::path(home) / "data/TovanPlayer/mplayer";
        fs::create_directories(config);
        writeText(config / "config", "ao=pcm:file=" + wav + "\n");
    }
    void TearDown() override
    {
        if (!home.empty())
            desktop::removeHome(home);
    }

    // Right click on the picture, then the keys that walk to the item.
    void menuPath(const desktop::Rect& window, const std::vector<std::string>& keys, const std::string& shot)
    {
        desktop::click(window.x + window.w / 2, window.y + window.h / 3, 3);
        pause(700);
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i + 1 == keys.size())
                desktop::saveShot(desktop::grab({0, 0, 1920, 1080}), shot);
            desktop::key(keys[i]);
            pause(150);
        }
        // The pointer leaves the window, so nothing it hovers over shows up
        // in the picture.
        desktop::xdotool({"mousemove", "0", "0"});
    }

    std::string home, clip, wav;
};

// Alt+F4: the window manager's close, as a user closes the window.
void closeAsAUserDoes(desktop::Program& player, unsigned long window)
{
    desktop::xdotool({"windowactivate", "--sync", std::to_string(window)});
    desktop::key("alt+F4");
    ASSERT_TRUE(player.waitExit(20000)) << player.stderrText();
}

// Down pressed n times, then the other keys.
std::vector<std::string> downs(int n, std::vector<std::string> then = {})
{
    std::vector<std::string> keys(static_cast<size_t>(n), "Down");
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Walks of the context menu by keys. Top level (separators are skipped):
// 파일 열기, 열기, 닫기, 재생, 자막, 영상, 소리. In "소리&" 음성 선택 is the
// seventh item, in "자막&" 자막 선택 the second, in "재생&" 챕터 the thirteenth.
const std::vector<std::string> SoundTracks = downs(7, {"Right"}) + downs(6, {"Right"});
const std::vector<std::string> SubtitleTracks = downs(5, {"Right"}) + downs(1, {"Right"});
const std::vector<std::string> Chapters = downs(4, {"Right"}) + downs(12, {"Right"});

TEST_F(TracksEndToEnd, SoundTrackAndChapterMenusChangeWhatMPlayerPlays)
{
    soundIntoFile();
    desktop::Program player({.args = {clip}, .home = home});
    const unsigned long window = player.mainWindow();
    ASSERT_NE(window, 0u) << player.stderrText();
    ASSERT_TRUE(desktop::waitUntil([&] { return toneNear(wav, 300); }, 20000))
        << "first track: " << lastTone(wav) << " Hz\n" << player.stderrText();
    const desktop::Rect area = desktop::geometry(window);

    // 소리 > 음성 선택 > "2 / eng": the other tone, playback going on.
    menuPath(area, SoundTracks + downs(1, {"Return"}), "tracks-menu-sound");
    EXPECT_TRUE(desktop::waitUntil([&] { return toneNear(wav, 1000); }, 10000))
        << "after the switch: " << lastTone(wav) << " Hz";
    EXPECT_EQ(player.children().size(), 1u);   // switched, not restarted

    // 재생 > 챕터 > "3 / End (00:03:20)": the third chapter's tone (playback
    // itself has not reached it yet).
    ASSERT_TRUE(toneNear(wav, 1000)) << lastTone(wav) << " Hz before the chapter";
    menuPath(area, Chapters + downs(2, {"Return"}), "tracks-menu-chapter");
    EXPECT_TRUE(desktop::waitUntil([&] { return toneNear(wav, 1500); }, 10000))
        << "after the chapter: " << lastTone(wav) << " Hz";
    desktop::saveShot(desktop::grab(desktop::geometry(window)), "tracks-after-chapter");
}

TEST_F(TracksEndToEnd, SubtitleMenuChangesWhatMPlayerShows)
{
    desktop::Program player({.args = {clip}, .home = home});
    const unsigned long window = player.mainWindow();
    ASSERT_NE(window, 0u) << player.stderrText();
    // The first subtitle track ("가") shows once the file plays.
    ASSERT_TRUE(desktop::waitUntil([&] { return subtitlePixels(window) >= 5; }, 20000))
        << subtitlePixels(window) << "\n" << player.stderrText();
    const desktop::Rect area = desktop::geometry(window);

    // 자막 > 자막 선택: "없음", then "2 / eng" (a long line), then "1 / kor" (one letter).
    menuPath(area, SubtitleTracks + std::vector<std::string>{"Return"}, "tracks-menu-subtitle");
    EXPECT_TRUE(desktop::waitUntil([&] { return subtitlePixels(window) <= 2; }, 10000))
        << "no subtitle: " << subtitlePixels(window);
    for (int i = 0; i < 8; ++i, pause(250))   // and it stays gone, cue after cue
        EXPECT_LE(subtitlePixels(window), 2) << i;
    menuPath(area, SubtitleTracks + downs(2, {"Return"}), "tracks-menu-subtitle-eng");
    int english = 0;
    EXPECT_TRUE(desktop::waitUntil([&] { return (english = subtitlePixels(window)) > 150; }, 10000))
        << "English subtitle: " << english;
    desktop::saveShot(desktop::grab(desktop::geometry(window)), "tracks-subtitle-eng");
    menuPath(area, SubtitleTracks + downs(1, {"Return"}), "tracks-menu-subtitle-kor");
    int korean = 0;
    EXPECT_TRUE(desktop::waitUntil([&] {
        korean = subtitlePixels(window);
        return korean >= 5 && korean * 3 < english;
    }, 10000)) << "Korean subtitle: " << korean << ", English: " << english;
    desktop::saveShot(desktop::grab(desktop::geometry(window)), "tracks-subtitle-kor");
}

// The tracks chosen for a file come back with its position: chosen in one
// run, the program closed as a user closes it, the next run on the same file
// plays them without being asked.
TEST_F(TracksEndToEnd, ChosenTracksComeBackWhenTheFileIsOpenedAgain)
{
    soundIntoFile();
    const std::string positions = home + "/data/TovanPlayer/Positions.txt";
    {
        desktop::Program player({.args = {clip}, .home = home});
        const unsigned long window = player.mainWindow();
        ASSERT_NE(window, 0u) << player.stderrText();
        ASSERT_TRUE(desktop::waitUntil([&] { return toneNear(wav, 300); }, 20000))
            << "first track: " << lastTone(wav) << " Hz\n" << player.stderrText();
        const desktop::Rect area = desktop::geometry(window);
        menuPath(area, SoundTracks + downs(1, {"Return"}), "tracks-resume-choose-sound");
        ASSERT_TRUE(desktop::waitUntil([&] { return toneNear(wav, 1000); }, 10000))
            << "after the switch: " << lastTone(wav) << " Hz";
        menuPath(area, SubtitleTracks + downs(2, {"Return"}), "tracks-resume-choose-subtitle");
        int english = 0;
        ASSERT_TRUE(desktop::waitUntil([&] { return (english = subtitlePixels(window)) > 150; }, 10000))
            << "English subtitle: " << english;
        // Past the first 5 % (15 s of 300): a file left nearer its start is
        // not kept. Well before 200 s, where the tones change.
        ASSERT_TRUE(desktop::waitUntil([&] { return wavSeconds(wav) >= 25; }, 30000)) << wavSeconds(wav) << " s";
        ASSERT_TRUE(toneNear(wav, 1000)) << lastTone(wav) << " Hz";
        closeAsAUserDoes(player, window);
    }
    ASSERT_NE(desktop::readText(positions).find("path=" + clip + "\t"), std::string::npos)
        << "nothing kept for the file:\n" << desktop::readText(positions);

    // The sound of this run only; the program ends by removing MPlayer's
    // configuration, so it is written again.
    fs::remove(wav);
    soundIntoFile();
    desktop::Program player({.args = {clip}, .home = home});
    const unsigned long window = player.mainWindow();
    ASSERT_NE(window, 0u) << player.stderrText();
    EXPECT_TRUE(desktop::waitUntil([&] { return toneNear(wav, 1000); }, 20000))
        << "reopened: " << lastTone(wav) << " Hz\n" << desktop::readText(positions);
    // And it stays: the first track sounding again would be 300 Hz.
    int steady = 0;
    for (int i = 0; i < 6; ++i, pause(250))
        steady += toneNear(wav, 1000) ? 1 : 0;
    EXPECT_EQ(steady, 6) << "now " << lastTone(wav) << " Hz";
    int english = 0;
    EXPECT_TRUE(desktop::waitUntil([&] { return (english = subtitlePixels(window)) > 150; }, 10000))
        << "subtitle after the reopen: " << english << " bright pixels (the Korean track shows a few)";
    desktop::saveShot(desktop::grab(desktop::geometry(window)), "tracks-resume-reopened");
}

} // namespace
