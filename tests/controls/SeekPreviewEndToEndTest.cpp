// Hovering over the seek bar of a playing video shows the frame of the
// hovered time above the pointer, from a second player; leaving hides it.
// The playing MPlayer is left alone meanwhile.
#include "Desktop.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Average colour of the image's upper part (the picture, above the time).
QColor MeanColour(const QImage& image, double upperShare = 1.0)
{
    long r = 0, g = 0, b = 0, n = 0;
    const int rows = static_cast<int>(image.height() * upperShare);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

bool Near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 60 && std::abs(a.green() - b.green()) < 60
           && std::abs(a.blue() - b.blue()) < 60;
}

// The seek line's ends on the window's row: the lit part of the control bar
// between the time text and the volume.
struct Line {
    int y = 0, left = 0, right = 0;
};

// The seek bar sits 52 px above the window's bottom, from 120 px in to 100 px
// before the right edge (the volume strip).
Line SeekLine(const desktop::Rect& frame)
{
    return {frame.y + frame.h - 52, frame.x + 122, frame.x + frame.w - 102};
}

TEST(SeekPreviewEndToEnd, HoverShowsTheFrameOfThatTime)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    // Ten seconds each of red, green and blue.
    const std::string clip = desktop::clip(
        "rgb-thirds-640x480.mp4",
        {"-f", "lavfi", "-i", "color=c=0xdd0000:s=640x480:r=25:d=10", "-f", "lavfi", "-i",
         "color=c=0x00bb00:s=640x480:r=25:d=10", "-f", "lavfi", "-i", "color=c=0x0000dd:s=640x480:r=25:d=10",
         "-filter_complex", "[0][1][2]concat=n=3:v=1:a=0", "-c:v", "libx264", "-g", "25", "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(clip.empty());
    // The frames the hovers must show, as ffmpeg extracts them.
    struct Hover {
        double share;   // of the line's length
        int seconds;
    };
    const Hover hovers[] = {{25.0 / 30, 25}, {5.0 / 30, 5}, {15.0 / 30, 15}};

    desktop::Program player({.args = {clip}});
    const unsigned long window = player.mainWindow();
    ASSERT_NE(window, 0u) << player.stderrText();
    ASSERT_TRUE(desktop::waitUntil([&] { return !player.children().empty(); }, 15000));
    // The window has taken the video's size once the red picture fills its middle.
    desktop::Rect frame;
    ASSERT_TRUE(desktop::waitUntil([&] {
        frame = desktop::geometry(window);
        const QColor middle = MeanColour(desktop::grab({frame.x + frame.w / 2 - 5, frame.y + frame.h / 2 - 5, 10, 10}));
        return frame.w > 640 && Near(middle, QColor(0xdd, 0, 0));
    }, 15000));
    const Line line = SeekLine(frame);

    for (const Hover& h : hovers) {
        const std::string still = desktop::clip("rgb-thirds-at-" + std::to_string(h.seconds) + ".png",
                                                {"-ss", std::to_string(h.seconds) + ".5", "-i", clip, "-frames:v",
                                                 "1", "-vf", "scale=160:-2"});
        const QColor expected = MeanColour(QImage(QString::fromStdString(still)));
        const int x = line.left + static_cast<int>(h.share * (line.right - line.left));
        // Onto the line from below, then along it, as a hand moves.
        for (const auto& [dx, dy] : {std::pair{-12, 30}, {-8, 0}, {-4, 0}, {0, 0}}) {
            desktop::xdotool({"mousemove", std::to_string(x + dx), std::to_string(line.y + dy)});
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }

        QImage popup;
        const bool shown = desktop::waitUntil([&] {
            const auto popups = player.popups();

            if (popups.empty())
                return false;
            const desktop::Rect r = desktop::geometry(popups.front());
            popup = desktop::grab(r);
            return r.w >= 150 && r.w <= 200 && r.y + r.h <= line.y && Near(MeanColour(popup, 0.6), expected);
        }, 10000);
        desktop::saveShot(popup, "seek-preview-" + std::to_string(h.seconds));

        EXPECT_TRUE(shown) << "at " << h.seconds << " s, expected " << expected.name().toStdString() << ", got "
                           << MeanColour(popup, 0.6).name().toStdString();
    }
    // Playback goes on meanwhile, and the preview leaves with the pointer.
    EXPECT_FALSE(player.children().empty());
    desktop::xdotool({"mousemove", std::to_string(frame.x + frame.w / 2), std::to_string(frame.y + frame.h / 2)});
    EXPECT_TRUE(desktop::waitUntil([&] { return player.popups().empty(); }, 5000));
}

// ---- playback while the pointer sweeps the seek bar ----------------------

std::string OnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0)
            return dir + "/" + name;
    return {};
}

// A private home whose player program copies what the playing MPlayer is
// told and what it prints into two files; the preview's runs (no -slave) go
// straight to MPlayer. Sound goes nowhere, timed as a sound card would.
struct RecordingHome {
    std::string path = desktop::makeHome();
    std::string data = path + "/data/TovanPlayer";
    std::string commands = data + "/commands.log";
    std::string output = data + "/output.log";

    bool Prepare() const
    {
        const std::string mplayer = OnPath("mplayer");
        if (mplayer.empty() || path.empty())
            return false;
        fs::create_directories(data + "/mplayer");
        std::ofstream(data + "/mplayer/config") << "ao=null\n";
        const std::string script = data + "/TovanPlayer.dll";
        std::ofstream(script) << "#!/bin/bash\n"
                                 "case \" $* \" in *\" -slave \"*)\n"
                                 "    exec < <(exec tee -a '" << commands << "') > >(exec tee -a '" << output
                              << "') ;;\n"
                                 "esac\n"
                                 "exec '" << mplayer << "' \"$@\"\n";
        fs::permissions(script, fs::perms::owner_all);
        return true;
    }
    ~RecordingHome() { desktop::removeHome(path); }
};

// One status line of the playing MPlayer: its video time and the frames it
// has dropped since the start.
struct Status {
    double video = 0;
    long dropped = 0;
};

// The status lines in `text` (they end with a carriage return), in order.
std::vector<Status> StatusLines(const std::string& text)
{
    // "A:  12.3 V:  12.3 A-V:  0.001 ct:  0.000 300/300  5%  1%  0.4% 0 0": the
    // number after the three shares is the dropped frames.
    static const std::regex status(
        R"(V:\s*(-?[0-9]+\.[0-9]+)\s.*\s[0-9?]+%\s+[0-9?]+%\s+[0-9.?]+%\s+([0-9]+)\s+-?[0-9]+)");
    std::vector<Status> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            break;   // still being written
        std::smatch m;
        const std::string line = text.substr(start, end - start);
        if (std::regex_search(line, m, status))
            out.push_back({std::stod(m[1]), std::stol(m[2])});
        start = end + 1;
    }
    return out;
}

// The playing MPlayer at one instant: its latest status line and where its
// files end.
struct Mark {
    Clock::time_point at;
    Status status;
    size_t outputSize = 0, commandsSize = 0;
};

Mark MarkNow(const RecordingHome& home)
{
    const std::string output = desktop::readText(home.output);
    const std::vector<Status> lines = StatusLines(output);
    return {Clock::now(), lines.empty() ? Status{-1, -1} : lines.back(), output.size(),
            desktop::readText(home.commands).size()};
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Nothing once the process has gone.
std::optional<int> NiceOf(pid_t pid)
{
    const std::string stat = desktop::readText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // After the name: state is field 3, nice field 19.
    for (int i = 3; i <= 19; ++i)
        if (!(fields >> field))
            return std::nullopt;
    return std::atoi(field.c_str());
}

bool IsPreviewCommand(const std::vector<std::string>& argv)
{
    const std::vector<std::string> oneFrameOption = {"-frames", "1"};
    const bool oneFrame = std::search(argv.begin(), argv.end(), oneFrameOption.begin(), oneFrameOption.end())
                          != argv.end();
    const bool toPictures = std::any_of(argv.begin(), argv.end(),
                                        [](const std::string& a) { return a.rfind("png:", 0) == 0; });
    return oneFrame && toPictures;
}

// What the program's child processes do, sampled again and again.
struct ChildWatch {
    pid_t playing = 0;
    bool playingGone = false;
    bool playingMadePictures = false;
    size_t mostBesidePlaying = 0;       // children other than the playing MPlayer at one instant
    std::set<pid_t> previews;           // children running a preview command
    std::map<pid_t, int> previewNice;   // the lowest nice value seen of each
    bool popupSeen = false;

    void Sample(const desktop::Program& player)
    {
        const std::vector<pid_t> children = player.children("");
        size_t beside = 0;
        bool playingThere = false;
        for (pid_t child : children) {
            if (child == playing) {
                playingThere = true;
                playingMadePictures = playingMadePictures || IsPreviewCommand(desktop::commandLine(child));
                continue;
            }
            ++beside;
            if (IsPreviewCommand(desktop::commandLine(child))) {
                previews.insert(child);
                if (const std::optional<int> nice = NiceOf(child)) {
                    auto [it, added] = previewNice.emplace(child, *nice);
                    if (!added)
                        it->second = std::min(it->second, *nice);
                }
            }
        }
        playingGone = playingGone || !playingThere;
        mostBesidePlaying = std::max(mostBesidePlaying, beside);
        popupSeen = popupSeen || !player.popups().empty();
    }
    void SampleFor(const desktop::Program& player, int ms)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        do {
            Sample(player);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (Clock::now() < end);
    }
};

TEST(SeekPreviewEndToEnd, PlaybackGoesOnUntouchedWhileThePointerSweepsTheSeekBar)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    // A moving picture with sound, so the playing MPlayer has real decoding
    // to do and keeps time by its audio clock.
    constexpr int FramesPerSecond = 25;
    const std::string clip = desktop::clip(
        "testsrc-sine-640x480-60s.mp4",
        {"-f", "lavfi", "-i", "testsrc=s=640x480:r=" + std::to_string(FramesPerSecond) + ":d=60", "-f", "lavfi",
         "-i", "sine=f=440:d=60", "-c:v", "libx264", "-g", "25", "-pix_fmt", "yuv420p", "-c:a", "aac"});
    ASSERT_FALSE(clip.empty());
    RecordingHome home;
    ASSERT_TRUE(home.Prepare());

    desktop::Program player({.args = {clip}, .home = home.path});
    const unsigned long window = player.mainWindow();
    ASSERT_NE(window, 0u) << player.stderrText();
    desktop::Rect frame;
    ASSERT_TRUE(desktop::waitUntil([&] {
        frame = desktop::geometry(window);
        return frame.w > 640 && MarkNow(home).status.video >= 1;
    }, 20000)) << desktop::readText(home.output);
    const std::vector<pid_t> players = player.children("mplayer");
    ASSERT_EQ(players.size(), 1u);
    ChildWatch watch;
    watch.playing = players.front();
    const Line line = SeekLine(frame);
    const int middleX = frame.x + frame.w / 2, middleY = frame.y + frame.h / 2;

    // The pointer moves as often in both windows, only elsewhere: first to
    // and fro over the picture, then along the seek line in small steps (each
    // a newer request that ends the older one), resting now and then so a
    // picture is finished.
    constexpr int WindowMs = 6000;
    const auto movePointer = [&](bool onTheLine) {
        const int step = 14;
        int x = line.left, direction = 1;
        const auto start = Clock::now();
        for (int moves = 0; Clock::now() - start < std::chrono::milliseconds(WindowMs); ++moves) {
            if (onTheLine)
                desktop::xdotool({"mousemove", std::to_string(x), std::to_string(line.y)});
            else
                desktop::xdotool({"mousemove", std::to_string(middleX + (moves % 2 ? step : 0)),
                                  std::to_string(middleY)});
            watch.SampleFor(player, moves % 12 == 11 ? 600 : 40);
            if (x + direction * step > line.right || x + direction * step < line.left)
                direction = -direction;
            x += direction * step;
        }
    };
    const Mark quietStart = MarkNow(home);
    movePointer(false);
    const Mark quietEnd = MarkNow(home);
    const size_t previewsUnhovered = watch.previews.size();

    const Mark sweepStart = MarkNow(home);
    movePointer(true);
    const Mark sweepEnd = MarkNow(home);
    // A preview runs at the lowest priority, so on a busy machine its picture
    // can take longer than any rest of the sweep: resting on the line then
    // still brings one.
    if (!watch.popupSeen) {
        desktop::xdotool({"mousemove", std::to_string((line.left + line.right) / 2), std::to_string(line.y)});
        const auto until = Clock::now() + std::chrono::seconds(15);
        while (!watch.popupSeen && Clock::now() < until)
            watch.SampleFor(player, 100);
    }
    desktop::xdotool({"mousemove", std::to_string(middleX), std::to_string(middleY)});
    EXPECT_TRUE(desktop::waitUntil([&] { return player.popups().empty(); }, 5000));
    // Likewise the last preview may still be finishing its one frame.
    EXPECT_TRUE(desktop::waitUntil([&] { return player.children("mplayer").size() == 1; }, 10000));

    // The pictures came from second players, one at a time, at the lowest
    // priority; the playing one is the same process, still playing.
    EXPECT_EQ(previewsUnhovered, 0u);
    EXPECT_GE(watch.previews.size(), 3u) << "the sweep asked for pictures";
    EXPECT_TRUE(watch.popupSeen);
    EXPECT_LE(watch.mostBesidePlaying, 1u);
    std::string notLowest;
    for (const auto& [pid, nice] : watch.previewNice)
        if (nice != 19)
            notLowest += " " + std::to_string(pid) + " at nice " + std::to_string(nice);
    EXPECT_EQ(notLowest, "") << "of " << watch.previewNice.size() << " preview processes";
    EXPECT_FALSE(watch.playingGone);
    EXPECT_FALSE(watch.playingMadePictures);

    // Nothing was asked of the playing MPlayer to make them: no seek, step or
    // screenshot among the commands it got while the pointer swept.
    const std::string commands = desktop::readText(home.commands);
    const size_t from = std::min(sweepStart.commandsSize, sweepEnd.commandsSize);
    const std::string swept = commands.substr(std::min(from, commands.size()), sweepEnd.commandsSize - from);
    for (const char* word : {"seek", "time_pos", "frame_step", "screenshot", "loadfile"})
        EXPECT_EQ(swept.find(word), std::string::npos) << word << " in:\n" << swept;

    // Its status lines went on at about real time without a jump, and it
    // dropped no more frames than it did unhovered, give or take a
    // scheduling hiccup of a loaded machine (2 % of the frames: 3 in 6 s).
    const std::string output = desktop::readText(home.output);
    const std::vector<Status> during = StatusLines(output.substr(sweepStart.outputSize,
                                                                 sweepEnd.outputSize - sweepStart.outputSize));
    ASSERT_GE(during.size(), 20u);
    for (size_t i = 1; i < during.size(); ++i)
        ASSERT_TRUE(during[i].video >= during[i - 1].video && during[i].video - during[i - 1].video < 1.0)
            << "from " << during[i - 1].video << " s to " << during[i].video << " s";
    const double wall = Seconds(sweepEnd.at - sweepStart.at);
    const double played = sweepEnd.status.video - sweepStart.status.video;
    EXPECT_GT(played, wall * 0.75) << played << " s played in " << wall << " s";
    EXPECT_LT(played, wall * 1.25 + 0.5) << played << " s played in " << wall << " s";
    const long droppedQuiet = quietEnd.status.dropped - quietStart.status.dropped;
    const long droppedSwept = sweepEnd.status.dropped - sweepStart.status.dropped;
    const long hiccup = std::max(1L, std::lround(played * FramesPerSecond * 0.02));
    EXPECT_LE(droppedSwept, droppedQuiet + hiccup) << "unhovered " << droppedQuiet << " in "
                                                   << Seconds(quietEnd.at - quietStart.at) << " s";
    std::printf("unhovered: %.2f s played in %.2f s, %ld frames dropped; swept: %.2f s in %.2f s, %ld dropped; "
                "%zu preview processes\n",
                quietEnd.status.video - quietStart.status.video, Seconds(quietEnd.at - quietStart.at), droppedQuiet,
                played, wall, droppedSwept, watch.previews.size());
}

} // namespace
