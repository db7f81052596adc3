// What the player keeps from one run to the next, tried as a person would:
// start it, act, close it with Alt+F4, start it again in the same home.
#include "Desktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace {

// A home shared by the runs of one test, removed at its end.
struct SharedHome {
    std::string path = desktop::makeHome();
    ~SharedHome() { desktop::removeHome(path); }
    std::string dataFile(const std::string& name) const { return path + "/data/TovanPlayer/" + name; }
};

void closeWithAltF4(desktop::Program& program, unsigned long window)
{
    desktop::xdotool({"windowactivate", "--sync", std::to_string(window)});
    desktop::key("alt+F4");
    ASSERT_TRUE(program.waitExit(20000)) << program.stderrText();
}

void pressOn(unsigned long window, const std::string& keysym)
{
    desktop::xdotool({"windowactivate", "--sync", std::to_string(window)});
    desktop::key(keysym);
}

// The player sizes its window to the video once the first frame is out.
bool waitForPicture(unsigned long window)
{
    return desktop::waitUntil([&] {
        const desktop::Rect g = desktop::geometry(window);
        return g.w != 600 || g.h != 450;
    }, 20000);
}

// Playing time passes: the player reports positions of its own meanwhile
// (ten status lines a second), which is what the kept position is made of.
void letItPlay(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The position kept for the file, -1 when none.
int keptPosition(const SharedHome& home, const std::string& file)
{
    const std::string text = desktop::readText(home.dataFile("Positions.txt"));
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("path=" + file + "\t", 0) != 0)
            continue;
        std::smatch m;
        if (std::regex_search(line, m, std::regex("\tpos=([0-9]+)")))
            return std::stoi(m[1]);
    }
    return -1;
}

desktop::Rect screenSize()
{
    desktop::Rect r;
    if (FILE* f = ::popen("xdotool getdisplaygeometry", "r")) {
        if (std::fscanf(f, "%d %d", &r.w, &r.h) != 2)
            r = {};
        ::pclose(f);
    }
    return r;
}

std::string lastArgument(pid_t pid)
{
    const auto argv = desktop::commandLine(pid);
    return argv.empty() ? std::string() : argv.back();
}

TEST(BetweenRuns, AFileLeftMidwayResumesWhereItWasLeft)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    const std::string clip = desktop::clip(
        "counter-200s.avi", {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=10", "-t", "200", "-c:v", "mpeg4",
                             "-q:v", "8"});
    ASSERT_FALSE(clip.empty());
    SharedHome home;

    int left = -1;
    {
        desktop::Program player({.args = {clip}, .home = home.path});
        const unsigned long window = player.mainWindow();
        ASSERT_NE(window, 0u) << player.stderrText();
        ASSERT_TRUE(waitForPicture(window)) << player.stderrText();
        pressOn(window, "ctrl+Right"); // 60 seconds on
        // The seek shows as the kept position once the window is closed.
        letItPlay(3000);
        closeWithAltF4(player, window);
        left = keptPosition(home, clip);
        ASSERT_GE(left, 55) << desktop::readText(home.dataFile("Positions.txt"));
        ASSERT_LE(left, 120);
    }
    {
        desktop::Program player({.args = {clip}, .home = home.path});
        const unsigned long window = player.mainWindow();
        ASSERT_NE(window, 0u) << player.stderrText();
        ASSERT_TRUE(waitForPicture(window)) << player.stderrText();
        // Let the player report a few positions of its own: started from the
        // beginning, it would report a second or two, inside the first 5 %,
        // and the file's position would go.
        letItPlay(3000);
        desktop::saveShot(desktop::grab(desktop::geometry(window)), "resume-second-run");
        closeWithAltF4(player, window);
        EXPECT_GE(keptPosition(home, clip), left) << desktop::readText(home.dataFile("Positions.txt"));
    }
}

TEST(BetweenRuns, TheLastListComesBackAndPlaysOnlyWhenAsked)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    std::vector<std::string> clips;
    for (const char* name : {"list-first.avi", "list-second.avi"})
        clips.push_back(desktop::clip(name, {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=5", "-t", "60", "-c:v",
                                             "mpeg4", "-q:v", "10"}));
    ASSERT_FALSE(clips[0].empty());
    ASSERT_FALSE(clips[1].empty());
    SharedHome home;
    // A list on the command line: a missing entry is skipped, the first plays.
    const std::string list = home.path + "/films.m3u";
    std::ofstream(list) << "#EXTM3U\n" << clips[0] << "\nnot-there.avi\n" << clips[1] << "\n";

    {
        desktop::Program player({.args = {list}, .home = home.path});
        const unsigned long window = player.mainWindow();
        ASSERT_NE(window, 0u) << player.stderrText();
        ASSERT_TRUE(desktop::waitUntil([&] {
            auto c = player.children();
            return !c.empty() && lastArgument(c.front()) == clips[0];
        }, 20000)) << player.stderrText();
        pressOn(window, "Next"); // Page Down: the next entry
        ASSERT_TRUE(desktop::waitUntil([&] {
            auto c = player.children();
            return !c.empty() && lastArgument(c.front()) == clips[1];
        }, 20000)) << player.stderrText();
        closeWithAltF4(player, window);
    }
    {
        desktop::Program player({.args = {}, .home = home.path});
        const unsigned long window = player.mainWindow();
        ASSERT_NE(window, 0u) << player.stderrText();
        // Nothing starts by itself.
        EXPECT_FALSE(desktop::waitUntil([&] { return !player.children().empty(); }, 3000));
        pressOn(window, "space");
        ASSERT_TRUE(desktop::waitUntil([&] { return !player.children().empty(); }, 20000)) << player.stderrText();
        EXPECT_EQ(lastArgument(player.children().front()), clips[1]);
        closeWithAltF4(player, window);
    }
}

TEST(BetweenRuns, WindowsComeBackWithTheirSizeAndOnTheScreen)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    SharedHome home;
    auto playListOf = [](desktop::Program& player, unsigned long main) -> unsigned long {
        unsigned long found = 0;
        desktop::waitUntil([&] {
            for (unsigned long w : player.windows())
                if (w != main)
                    found = w;
            return found != 0;
        }, 10000);
        return found;
    };
    // With both windows shown, either may be mapped first: the main window
    // is the larger of the two.
    auto bothWindows = [](desktop::Program& player, unsigned long& main, unsigned long& list) {
        main = list = 0;
        if (!desktop::waitUntil([&] { return player.windows().size() >= 2; }, 15000))
            return;
        const auto w = player.windows();
        auto area = [](unsigned long id) {
            const desktop::Rect r = desktop::geometry(id);
            return static_cast<long>(r.w) * r.h;
        };
        main = area(w[0]) >= area(w[1]) ? w[0] : w[1];
        list = main == w[0] ? w[1] : w[0];
    };

    {
        desktop::Program player({.home = home.path});
        const unsigned long window = player.mainWindow();
        ASSERT_NE(window, 0u) << player.stderrText();
        pressOn(window, "ctrl+l"); // shows the playlist window
        const unsigned long list = playListOf(player, window);
        ASSERT_NE(list, 0u);
        // The windows settle where they start a moment after they appear; the
        // moves are repeated until they hold.
        ASSERT_TRUE(desktop::waitUntil([&] {
            const desktop::Rect m = desktop::geometry(window), l = desktop::geometry(list);
            if (m.x == 100 && m.y == 120 && m.w == 800 && m.h == 600 && l.x == 950 && l.y == 500 && l.w == 500
                && l.h == 300)
                return true;
            desktop::xdotool({"windowsize", std::to_string(window), "800", "600"});
            desktop::xdotool({"windowmove", std::to_string(window), "100", "120"});
            desktop::xdotool({"windowsize", std::to_string(list), "500", "300"});
            desktop::xdotool({"windowmove", std::to_string(list), "950", "500"});
            return false;
        }, 10000));
        closeWithAltF4(player, window);
    }
    {
        desktop::Program player({.home = home.path});
        unsigned long window = 0, list = 0;
        bothWindows(player, window, list);
        ASSERT_NE(list, 0u) << player.stderrText();
        EXPECT_TRUE(desktop::waitUntil([&] {
            const desktop::Rect m = desktop::geometry(window), l = desktop::geometry(list);
            return m.x == 100 && m.y == 120 && m.w == 800 && m.h == 600 && l.x == 950 && l.y == 500 && l.w == 500
                && l.h == 300;
        }, 10000));
        closeWithAltF4(player, window);
    }

    // Positions saved on a screen that is no longer there.
    const std::string ini = home.dataFile("TovanPlayer.ini");
    std::string text = desktop::readText(ini);
    text = std::regex_replace(text, std::regex("\\[POSITION\\]\r?\nLEFT=-?[0-9]+\r?\nTOP=-?[0-9]+"),
                              "[POSITION]\nLEFT=5000\nTOP=-3000");
    text = std::regex_replace(text, std::regex("\\[PLAYLIST\\]\r?\nLEFT=-?[0-9]+\r?\nTOP=-?[0-9]+"),
                              "[PLAYLIST]\nLEFT=-4000\nTOP=4000");
    ASSERT_NE(text.find("LEFT=5000"), std::string::npos) << text;
    ASSERT_NE(text.find("LEFT=-4000"), std::string::npos) << text;
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << text;
    {
        desktop::Program player({.home = home.path});
        unsigned long window = 0, list = 0;
        bothWindows(player, window, list);
        ASSERT_NE(list, 0u) << player.stderrText();
        const desktop::Rect screen = screenSize();
        desktop::Rect m, l;
        EXPECT_TRUE(desktop::waitUntil([&] {
            m = desktop::geometry(window);
            l = desktop::geometry(list);
            auto inside = [&](const desktop::Rect& r) {
                return r.x >= 0 && r.y >= 0 && r.x + r.w <= screen.w && r.y + r.h <= screen.h;
            };
            return inside(m) && inside(l) && m.w == 800 && m.h == 600;
        }, 10000)) << m.x << "," << m.y << " " << l.x << "," << l.y;
        // For people to look at: once the windows have been painted.
        QImage shot;
        desktop::waitUntil([&] {
            shot = desktop::grab(screen);
            return !shot.isNull() && shot.pixel(m.x + m.w / 2, m.y + 10) != qRgb(0, 0, 0);
        }, 5000);
        desktop::saveShot(shot, "windows-back-on-screen");
        closeWithAltF4(player, window);
    }
}

} // namespace
