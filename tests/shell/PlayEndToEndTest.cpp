// The built player started as a person starts it, with a clip on its command
// line: the real MPlayer runs and the clip's picture shows in the window.
#include "Desktop.h"

#include <gtest/gtest.h>

namespace {

// Share of the rectangle's pixels that are close to the colour.
double shareOf(const QImage& image, QRgb colour)
{
    if (image.isNull())
        return 0;
    long hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) < 40 && std::abs(qGreen(p) - qGreen(colour)) < 40
                && std::abs(qBlue(p) - qBlue(colour)) < 40)
                ++hits;
        }
    return double(hits) / (double(image.width()) * image.height());
}

TEST(shell_PlayEndToEnd, ClipOnTheCommandLinePlaysInTheWindow)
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
        return shareOf(shot, qRgb(0, 192, 0)) > 0.2;
    }, 15000)) << "see " << desktop::saveShot(shot, "play-from-command-line");
    desktop::saveShot(shot, "play-from-command-line");
}

} // namespace
