// Hovering over the seek bar of a playing video shows the frame of the
// hovered time above the pointer, from a second player; leaving hides it.
#include "Desktop.h"

#include <gtest/gtest.h>

#include <QColor>

#include <chrono>
#include <thread>

namespace {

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
    // The seek bar sits 52 px above the window's bottom, from 120 px in to
    // 100 px before the right edge (the volume strip).
    const Line line{frame.y + frame.h - 52, frame.x + 122, frame.x + frame.w - 102};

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

} // namespace
