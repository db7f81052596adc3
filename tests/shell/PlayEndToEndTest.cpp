// The built player started as a person starts it, with a clip on its command
// line: the real MPlayer runs and the clip's picture shows in the window.
#include "Desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

TEST(PlayEndToEnd, ClipOnTheCommandLinePlaysInTheWindow)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    const std::string clip = desktop::solidClip("0x00c000");
    ASSERT_FALSE(clip.empty());

    desktop::Program player({.args = {clip}});
    const unsigned long window = player.mainWindow();
    ASSERT_NE(window, 0u) << player.stderrText();
    ASSERT_TRUE(desktop::waitUntil([&] { return !player.children().empty(); }, 15000)) << player.stderrText();

    // The picture reaches the screen: a good part of the window is the clip's green.
    QImage shot;
    EXPECT_TRUE(desktop::waitUntil([&] {
        shot = desktop::grab(desktop::geometry(window));
        return desktop::colourShare(shot, qRgb(0, 192, 0)) > 0.2;
    }, 15000)) << "see " << desktop::saveShot(shot, "play-from-command-line");
    desktop::saveShot(shot, "play-from-command-line");
}

// A sound file shows the animated bars on the black panel. The window takes
// its size for sound only after the animation has started at the size before;
// nothing of that first placement may stay on the panel beside the bars.
TEST(PlayEndToEnd, ASoundFileShowsItsAnimationOnAClearPanel)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    const std::string tone = desktop::clip("clear-panel-tone.mp3", {"-f", "lavfi", "-i", "sine=d=20", "-c:a", "libmp3lame"});
    ASSERT_FALSE(tone.empty());

    // No sound card here: MPlayer plays to nothing.
    const std::string home = desktop::makeHome();
    ASSERT_FALSE(home.empty());
    std::filesystem::create_directories(home + "/data/TovanPlayer/mplayer");
    std::ofstream(home + "/data/TovanPlayer/mplayer/config") << "ao=null\n";

    auto player_ = std::make_unique<desktop::Program>(desktop::Program::Options{.args = {tone}, .home = home});
    desktop::Program& player = *player_;
    const unsigned long window = player.mainWindow();
    ASSERT_NE(window, 0u) << player.stderrText();
    ASSERT_TRUE(desktop::waitUntil([&] { return !player.children().empty(); }, 15000)) << player.stderrText();

    // The panel lies inside the 6-pixel side borders, under the 26-pixel
    // title and over the 62 pixels of bars; the animation keeps 10 pixels
    // off each of its edges.
    const auto lit = [](const QImage& image, const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qRed(image.pixel(x, y)) > 100)
                    ++count;
        return count;
    };
    QImage shot, before;
    QRect panel, bars, margins;
    // The bars move (the idle picture does not).
    ASSERT_TRUE(desktop::waitUntil([&] {
        before = shot;
        shot = desktop::grab(desktop::geometry(window));
        panel = QRect(6, 26, shot.width() - 12, shot.height() - 26 - 62);
        bars = panel.adjusted(10, 10, -10, -10);
        margins = QRect(bars.right() + 1, panel.top(), panel.right() - bars.right(), panel.height());
        return before.size() == shot.size() && lit(shot, bars) > 500 && before.copy(bars) != shot.copy(bars);
    }, 15000)) << "no animation; see " << desktop::saveShot(shot, "sound-panel");
    // Until the window has its size for sound.
    desktop::waitUntil([] { return false; }, 1000);
    desktop::saveShot(shot, "sound-panel");
    // Sampled for a while: the bars move, the margin stays dark.
    for (int i = 0; i < 10; ++i) {
        shot = desktop::grab(desktop::geometry(window));
        ASSERT_EQ(lit(shot, margins), 0) << "see " << desktop::saveShot(shot, "sound-panel-margin");
        desktop::waitUntil([] { return false; }, 100);
    }
    // The start's message lay over the panel's top corner; once it has gone
    // (after its three seconds) nothing of it stays above the bars.
    desktop::waitUntil([] { return false; }, 3500);
    shot = desktop::grab(desktop::geometry(window));
    const QRect above(panel.left(), panel.top(), panel.width(), bars.top() - panel.top());
    EXPECT_EQ(lit(shot, above), 0) << "see " << desktop::saveShot(shot, "sound-panel-after-message");
    // Nor does the context menu, opened near the top and reaching past the
    // panel's bottom, once it is closed.
    const desktop::Rect frame = desktop::geometry(window);
    desktop::xdotool({"mousemove", std::to_string(frame.x + panel.left() + 30), std::to_string(frame.y + panel.top() + 20)});
    desktop::xdotool({"click", "3"});
    ASSERT_TRUE(desktop::waitUntil([&] { return !player.popups().empty(); }, 5000));
    desktop::xdotool({"key", "Escape"});
    ASSERT_TRUE(desktop::waitUntil([&] { return player.popups().empty(); }, 5000));
    desktop::xdotool({"mousemove", std::to_string(frame.x + frame.w + 100), std::to_string(frame.y)});
    desktop::waitUntil([] { return false; }, 500);
    shot = desktop::grab(desktop::geometry(window));
    const QRect below(panel.left(), bars.bottom() + 1, panel.width(), panel.bottom() - bars.bottom());
    EXPECT_EQ(lit(shot, above) + lit(shot, below), 0) << "see " << desktop::saveShot(shot, "sound-panel-after-menu");
    player_.reset();
    desktop::removeHome(home);
}

} // namespace
