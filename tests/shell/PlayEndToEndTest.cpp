// The built player started as a person starts it, with a clip on its command
// line: the real MPlayer runs and the clip's picture shows in the window.
#include "Desktop.h"

#include <gtest/gtest.h>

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

} // namespace
