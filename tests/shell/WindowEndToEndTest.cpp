// Moving the windows, the double click on the picture and the picture's shape,
// tried as a person does: the built player under the test display's window
// manager, the real MPlayer on clips made by ffmpeg, the pointer and keys from
// xdotool, geometry from the X server and pixels from the screen.
#include "Desktop.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using desktop::Rect;

constexpr int ScreenW = 1920;
constexpr int ScreenH = 1080;
// The main window's frame around the video panel: side pictures 6 + 6,
// title 26, control bar 23, control panel 39.
constexpr int FrameLeft = 6;
constexpr int FrameTop = 26;
constexpr int FrameW = 12;
constexpr int FrameH = 88;

std::string clip43()
{
    // A coloured 4:3 picture: bars, a gradient band and a running counter.
    return desktop::clip("testsrc-320x240.mp4", {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=60",
                                                 "-c:v", "libx264", "-pix_fmt", "yuv420p"});
}

std::string arg(unsigned long window)
{
    return std::to_string(window);
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool sameRect(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

std::string text(const Rect& r)
{
    return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
}

// Waits until the window keeps one geometry for a while (the window manager
// and the program have settled) and returns it.
Rect settled(unsigned long window, int stableMs = 300)
{
    Rect last = desktop::geometry(window);
    int stable = 0;
    desktop::waitUntil([&] {
        const Rect now = desktop::geometry(window);
        stable = sameRect(now, last) ? stable + 1 : 0;
        last = now;
        return stable * 50 >= stableMs;
    }, 10000);
    return last;
}

bool dark(QRgb p)
{
    return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40;
}

// The bounding box of the pixels that are not dark, inside `area` of the image.
Rect litBox(const QImage& image, const Rect& area)
{
    int left = area.x + area.w, top = area.y + area.h, right = -1, bottom = -1;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            if (!dark(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

double darkShare(const QImage& image, const Rect& area)
{
    if (area.w <= 0 || area.h <= 0)
        return 1;
    long hits = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            hits += dark(image.pixel(x, y));
    return double(hits) / (double(area.w) * area.h);
}

// What the screen shows of a 4:3 picture in the panel of a window.
struct PictureSeen {
    QImage Shot;     // the window
    Rect Box;        // the picture's lit pixels, in the window
    bool Fitted;     // the picture has the size of the 4:3 fit of the panel
    std::string File;
};

// Waits until the picture in the panel has the size of the 4:3 picture
// fitted into it, and keeps the last screenshot under `name`.
PictureSeen waitForFittedPicture(const Rect& window, const Rect& panel, const std::string& name)
{
    const double fitW = std::min(double(panel.w), panel.h * 4.0 / 3.0);
    const double fitH = std::min(double(panel.h), panel.w * 3.0 / 4.0);
    PictureSeen seen;
    seen.Fitted = desktop::waitUntil([&] {
        seen.Shot = desktop::grab(window);
        seen.Box = litBox(seen.Shot, panel);
        return std::abs(seen.Box.w - fitW) <= 3 && std::abs(seen.Box.h - fitH) <= 3;
    }, 10000);
    seen.File = desktop::saveShot(seen.Shot, name);
    return seen;
}

// A player running a 4:3 clip in its main window, the picture showing.
class PlayingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!desktop::displayAvailable())
            GTEST_SKIP() << "needs an X display";
        const std::string clip = clip43();
        ASSERT_FALSE(clip.empty());
        player_ = std::make_unique<desktop::Program>(desktop::Program::Options{.args = {clip}});
        main_ = player_->mainWindow();
        ASSERT_NE(main_, 0u) << player_->stderrText();
        ASSERT_TRUE(desktop::waitUntil([&] { return !player_->children().empty(); }, 15000))
            << player_->stderrText();
        // The window takes the video's size (at least its minimum, 350 x 350)
        // once the player reports it, and the picture shows.
        ASSERT_TRUE(desktop::waitUntil([&] {
            const Rect g = desktop::geometry(main_);
            return g.w == 350 && g.h == 350
                && litBox(desktop::grab(g), {FrameLeft, FrameTop, g.w - FrameW, g.h - FrameH}).w > 0;
        }, 15000)) << text(desktop::geometry(main_)) << player_->stderrText();
        settled(main_, 1000);
        desktop::xdotool({"windowactivate", "--sync", arg(main_)});
    }

    // Places the main window with the window manager's own request.
    Rect placeMain(int x, int y, int w, int h)
    {
        desktop::xdotool({"windowsize", "--sync", arg(main_), std::to_string(w), std::to_string(h)});
        desktop::xdotool({"windowmove", "--sync", arg(main_), std::to_string(x), std::to_string(y)});
        desktop::waitUntil([&] {
            const Rect g = desktop::geometry(main_);
            return g.x == x && g.y == y && g.w == w && g.h == h;
        }, 5000);
        return settled(main_);
    }

    // A top-level window of the player other than the main window.
    unsigned long otherWindow(int w, int h)
    {
        unsigned long found = 0;
        desktop::waitUntil([&] {
            for (unsigned long win : player_->windows()) {
                const Rect g = desktop::geometry(win);
                if (win != main_ && g.w == w && g.h == h)
                    found = win;
            }
            return found != 0;
        }, 10000);
        return found;
    }

    std::unique_ptr<desktop::Program> player_;
    unsigned long main_ = 0;
};

using WindowEndToEnd = PlayingWindow;

// Dragging moves the window by exactly the pointer's travel, whichever
// window and wherever on it the drag starts; at the end it snaps to the work
// area's edges within the window's own distance (20 for the main window, 30
// for the playlist).
TEST_F(WindowEndToEnd, DraggingMovesTheWindowByThePointersTravel)
{
    enum Which { Main, PlayList, PlayInfo };
    struct Case {
        const char* Name;
        Which Window;
        int PressX, PressY;   // inside the window
        int ToX, ToY;         // where the drag would put the window's corner
        int ExpectX, ExpectY; // where it ends
    };
    const Case cases[] = {
        {"main window by the title", Main, 200, 12, 537, 211, 537, 211},
        {"main window by the picture", Main, 170, 160, 302, 388, 302, 388},
        {"main window ends 25 px from the left: no snap", Main, 200, 12, 25, 300, 25, 300},
        {"main window ends 12 px from the left and top: snaps", Main, 170, 160, 12, 14, 0, 0},
        {"playlist by its title", PlayList, 200, 12, 930, 470, 930, 470},
        {"playlist ends 25 px from the left: snaps", PlayList, 200, 12, 25, 600, 0, 600},
        // Modal: the other windows take no pointer while it is open, so last.
        {"play information by its title", PlayInfo, 200, 12, 250, 180, 250, 180},
    };

    placeMain(600, 300, 400, 400);
    desktop::key("ctrl+l");
    const unsigned long playList = otherWindow(400, 200);
    ASSERT_NE(playList, 0u) << "the playlist window did not show";
    settled(playList);
    unsigned long playInfo = 0;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Window == PlayInfo && !playInfo) {
            // It opens centred over the main window: wholly on the screen.
            placeMain(700, 300, 400, 400);
            desktop::xdotool({"windowactivate", "--sync", arg(main_)});
            // Ctrl+F1 acts when F1 goes up, with Ctrl still held.
            desktop::xdotool({"keydown", "ctrl", "key", "F1", "keyup", "ctrl"});
            playInfo = otherWindow(430, 474);   // with its two track rows
            ASSERT_NE(playInfo, 0u) << "the play information window did not show";
        }
        const unsigned long w = c.Window == Main ? main_ : c.Window == PlayList ? playList : playInfo;
        const Rect before = settled(w);
        const int x = before.x + c.PressX;
        const int y = before.y + c.PressY;
        desktop::drag(x, y, c.ToX - before.x, c.ToY - before.y);
        const Rect after = settled(w);
        EXPECT_NEAR(after.x, c.ExpectX, 1) << text(before) << " -> " << text(after);
        EXPECT_NEAR(after.y, c.ExpectY, 1) << text(before) << " -> " << text(after);
        EXPECT_EQ(after.w, before.w);
        EXPECT_EQ(after.h, before.h);
    }
}

// A press and release without travel never moves the window, and the window
// does not follow the pointer afterwards.
TEST_F(WindowEndToEnd, ClickWithoutTravelLeavesTheWindowInPlace)
{
    const Rect start = placeMain(500, 250, 480, 420);
    const struct {
        const char* Name;
        int X, Y;
    } presses[] = {{"title", 220, 12}, {"picture", 240, 200}};
    for (const auto& p : presses) {
        SCOPED_TRACE(p.Name);
        desktop::click(start.x + p.X, start.y + p.Y);
        sleepMs(300);
        desktop::xdotool({"mousemove", std::to_string(start.x + p.X + 150), std::to_string(start.y + p.Y + 120)});
        sleepMs(200);
        desktop::xdotool({"mousemove", std::to_string(start.x + p.X - 90), std::to_string(start.y + p.Y + 60)});
        const Rect after = settled(main_);
        EXPECT_TRUE(sameRect(after, start)) << text(start) << " -> " << text(after);
    }
}

// A double click on the picture enters full screen, the next one leaves it,
// every time.
TEST_F(WindowEndToEnd, DoubleClickOnThePictureTogglesFullScreen)
{
    const Rect windowed = placeMain(450, 200, 640, 480);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const Rect g = desktop::geometry(main_);
        desktop::doubleClick(g.x + g.w / 2, g.y + g.h / 2);
        EXPECT_TRUE(desktop::waitUntil([&] {
            const Rect now = desktop::geometry(main_);
            return now.x == 0 && now.y == 0 && now.w == ScreenW && now.h == ScreenH;
        }, 5000)) << text(desktop::geometry(main_));
        settled(main_);
        desktop::doubleClick(ScreenW / 2, ScreenH / 2);
        EXPECT_TRUE(desktop::waitUntil([&] { return sameRect(desktop::geometry(main_), windowed); }, 5000))
            << text(desktop::geometry(main_));
        settled(main_);
    }
}

// The mouse wheel over the picture steps the volume, one step a notch each
// way, from the wheel's own button presses; the level is the one kept when
// the player closes.
TEST_F(WindowEndToEnd, WheelNotchesOverThePictureStepTheVolume)
{
    const Rect g = placeMain(450, 200, 640, 480);
    // The volume strip, right end of the control bar above the control panel.
    const Rect strip{g.x + g.w - 100, g.y + g.h - 39 - 23, 100, 23};
    const QImage before = desktop::grab(strip);
    const int x = g.x + g.w / 2, y = g.y + FrameTop + (g.h - FrameH) / 2;
    for (const char* button : {"5", "5", "5", "4"}) {
        desktop::click(x, y, std::atoi(button));
        sleepMs(100);
    }
    QImage after;
    // Down three, up one: from 100 to 90; the strip shows it once it no
    // longer changes.
    ASSERT_TRUE(desktop::waitUntil([&] {
        const QImage first = desktop::grab(strip);
        sleepMs(300);
        after = desktop::grab(strip);
        return after != before && after == first;
    }, 10000)) << "see " << desktop::saveShot(after, "wheel-volume");
    desktop::saveShot(after, "wheel-volume");

    ASSERT_EQ(::kill(player_->pid(), SIGTERM), 0);
    int status = -1;
    ASSERT_TRUE(player_->waitExit(6000, &status)) << player_->stderrText();
    EXPECT_EQ(status, 0);
    const std::string ini = desktop::readText(player_->home() + "/data/TovanPlayer/TovanPlayer.ini");
    EXPECT_NE(ini.find("\nVOLUME=90"), std::string::npos) << ini;
}

// The picture keeps the video's 4:3 shape, fitted into the panel with black
// bars, whatever the window's shape and in full screen.
TEST_F(WindowEndToEnd, PictureKeepsItsShape)
{
    struct Case {
        const char* Name;
        bool Full;
        int W, H;   // the main window (full screen: the screen)
    };
    const Case cases[] = {
        {"wide window", false, 900, 450},
        {"tall window", false, 500, 700},
        {"full screen", true, ScreenW, ScreenH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Rect g;
        Rect panel;
        if (c.Full) {
            const Rect w = desktop::geometry(main_);
            desktop::doubleClick(w.x + w.w / 2, w.y + w.h / 2);
            desktop::waitUntil([&] { return desktop::geometry(main_).w == ScreenW; }, 5000);
            g = settled(main_);
            panel = {0, 0, g.w, g.h};
        } else {
            g = placeMain(300, 150, c.W, c.H);
            panel = {FrameLeft, FrameTop, g.w - FrameW, g.h - FrameH};
        }
        ASSERT_EQ(g.w, c.W);
        ASSERT_EQ(g.h, c.H);
        const std::string name =
            std::string("picture-shape-") + (c.Full ? "full" : std::to_string(c.W) + "x" + std::to_string(c.H));
        const PictureSeen seen = waitForFittedPicture(g, panel, name);
        const Rect& box = seen.Box;
        const std::string& file = seen.File;
        EXPECT_TRUE(seen.Fitted) << "picture " << text(box) << " in panel " << text(panel) << ", see " << file;
        ASSERT_GT(box.h, 0);
        EXPECT_NEAR(double(box.w) / box.h, 4.0 / 3.0, 4.0 / 3.0 * 0.02) << text(box) << ", see " << file;
        // Centred, with black bars on the two other sides.
        EXPECT_NEAR(box.x - panel.x, panel.x + panel.w - (box.x + box.w), 2) << text(box);
        EXPECT_NEAR(box.y - panel.y, panel.y + panel.h - (box.y + box.h), 2) << text(box);
        const Rect barA = box.w < panel.w - 4 ? Rect{panel.x, panel.y + 40, box.x - panel.x - 1, panel.h - 80}
                                              : Rect{panel.x + 40, panel.y, panel.w - 80, box.y - panel.y - 1};
        EXPECT_GT(darkShare(seen.Shot, barA), 0.98) << "bar " << text(barA) << ", see " << file;
    }
}

// A paused video that is resized shows its picture at the new size.
TEST_F(WindowEndToEnd, PausedVideoResizedShowsItsPicture)
{
    placeMain(400, 200, 500, 450);
    desktop::key("space");
    sleepMs(800);
    const Rect g = placeMain(400, 200, 1000, 700);
    const Rect panel{FrameLeft, FrameTop, g.w - FrameW, g.h - FrameH};
    const PictureSeen seen = waitForFittedPicture(g, panel, "paused-resized");
    const Rect& box = seen.Box;
    EXPECT_TRUE(seen.Fitted) << "picture " << text(box) << " in panel " << text(panel) << ", see " << seen.File;
    // The picture itself is drawn, not a black area.
    const Rect inner{box.x + box.w / 4, box.y + box.h / 4, box.w / 2, box.h / 2};
    EXPECT_LT(darkShare(seen.Shot, inner), 0.5) << "see " << seen.File;
    // Still paused: the picture does not change.
    sleepMs(1500);
    const QImage later = desktop::grab(g);
    EXPECT_EQ(later.copy(inner.x, inner.y, inner.w, inner.h), seen.Shot.copy(inner.x, inner.y, inner.w, inner.h))
        << "see " << seen.File;
}

} // namespace
