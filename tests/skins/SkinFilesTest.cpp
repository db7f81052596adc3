// The Default skin and the two animations as the windows will load them:
// every file of the skin format present and decodable, at the size the
// layout is built around, and the strips joining without a visible seam.

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const QString kSkin = QStringLiteral(TOVAN_SKIN_DIR);
const QString kData = QStringLiteral(TOVAN_DATA_DIR);

// 0 where the control stretches the picture, so the size is free.
struct Picture {
    const char* name;
    // A zero here skips that dimension's check, so bg_center_left.jpg is held only to its width of
    // 6 and main_bg.jpg to neither.
    int width;
    int height;
};

// Each entry must exist under BG/ and decode as JPEG; the non-zero sizes are compared exactly
// against the decoded image.
const Picture kBackgrounds[] = {
    {"bg_top_left.jpg", 122, 26},
    {"bg_top_center.jpg", 0, 26},
    {"bg_top_right.jpg", 82, 26},
    {"bg_center_left.jpg", 6, 0},
    {"bg_center_right.jpg", 6, 0},
    {"main_bg.jpg", 0, 0},
    {"main_img.jpg", 0, 0},
    {"bg_bottom1_01.jpg", 121, 23},
    {"bg_bottom1_02.jpg", 0, 23},
    {"bg_timescroll.jpg", 0, 5},
    {"bg_timescroll_active.jpg", 0, 5},
    {"bg_bottom1_03.jpg", 28, 23},
    {"bg_bottom1_04.jpg", 60, 23},
    {"bg_bottom1_05.jpg", 12, 23},
    {"bg_soundscroll.jpg", 60, 5},
    {"bg_soundscroll_active.jpg", 0, 5},
    {"bg_bottom2_left.jpg", 161, 39},
    {"bg_bottom2_center.jpg", 0, 39},
    {"bg_bottom2_right.jpg", 100, 39},
    {"bg_playlist_top_left.jpg", 82, 26},
    {"bg_playlist_top_center.jpg", 0, 26},
    {"bg_playlist_top_right.jpg", 38, 26},
    {"bg_playlist_center_left.jpg", 6, 0},
    {"bg_playlist_center_right.jpg", 6, 0},
    {"bg_playlist_bottom_left.jpg", 60, 28},
    {"bg_playlist_bottom_center.jpg", 0, 28},
    {"bg_playlist_bottom_right.jpg", 146, 28},
    {"update_bg.jpg", 400, 345},
    {"update2_bg.jpg", 250, 150},
    {"info.jpg", 347, 100},
    {"playinfo_top_bg.jpg", 430, 25},
};

// Which files a button row is made of.
const QStringList kThreeStates = {"_default", "_over", "_click"};
// kNoClick rows have no pressed file and kSwitch rows no hover file; a list's length also sets how
// many pairs ButtonStatesLookDifferent compares: three suffixes give three pairs, two give one.
const QStringList kNoClick = {"_default", "_over"};
const QStringList kSwitch = {"_default", "_click"};
// The empty suffix makes the path the bare stem, so bt_logo is read from BT/bt_logo.bmp and takes
// part in no state comparison.
const QStringList kOneFile = {""};

// Unlike Picture, width and height have no zero escape: every file of the row is held to both.
struct ButtonRow {
    const char* stem;
    const QStringList* files;
    int width;
    int height;
};

const ButtonRow kButtons[] = {
    {"bt_fullscreen", &kThreeStates, 16, 16},
    {"bt_minimize", &kThreeStates, 16, 16},
    {"bt_maximize", &kThreeStates, 16, 16},
    {"bt_maximize2", &kThreeStates, 16, 16},
    {"bt_close", &kThreeStates, 16, 16},
    {"bt_logo", &kOneFile, 107, 18},
    {"bt_scrollbar10", &kOneFile, 10, 7},
    {"bt_sound", &kNoClick, 13, 13},
    {"bt_soundsilent", &kNoClick, 13, 13},
    {"bt_prev", &kThreeStates, 27, 27},
    {"bt_play", &kThreeStates, 27, 27},
    {"bt_pause", &kThreeStates, 27, 27},
    {"bt_stop", &kThreeStates, 27, 27},
    {"bt_next", &kThreeStates, 27, 27},
    {"bt_open", &kThreeStates, 25, 27},
    {"bt_list", &kThreeStates, 25, 27},
    {"bt_playlist_01", &kThreeStates, 37, 20},
    {"bt_playlist_02", &kThreeStates, 37, 20},
    {"bt_playlist_03", &kThreeStates, 37, 20},
    {"bt_playlist_04", &kThreeStates, 19, 20},
    {"bt_playlist_05", &kThreeStates, 19, 20},
    {"bt_playlist_06", &kSwitch, 68, 20},
    {"bt_playlist_07", &kSwitch, 68, 20},
    {"update_bt01", &kNoClick, 96, 22},
    {"update_bt02", &kNoClick, 96, 22},
    {"update_bt03", &kNoClick, 43, 16},
    {"update2_bt01", &kNoClick, 68, 23},
    {"playinfo_bt02", &kNoClick, 114, 19},
};

// The name carries its own extension, as in the kBackgrounds entries.
QString bg(const char* name)
{
    return kSkin + "/BG/" + name;
}

// For example, bt("bt_play", "_over") gives <skin>/BT/bt_play_over.bmp.
QString bt(const char* stem, const QString& suffix)
{
    return kSkin + "/BT/" + stem + suffix + ".bmp";
}

// Reads by content, so a PNG renamed to .jpg is caught.
QImage load(const QString& path, const QByteArray& format)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // The format is sniffed from the bytes, so a wrong type only records a failure and the image
    // is still read.
    EXPECT_EQ(reader.format(), format) << path.toStdString();
    QImage img = reader.read();
    // A failed read is not fatal here; the null result shows up as size or pixel failures in the
    // caller.
    EXPECT_FALSE(img.isNull()) << path.toStdString() << ": " << reader.errorString().toStdString();
    // Converting to RGB32 lets JPEG, BMP and GIF pixels be compared with one routine, but hides
    // the file's own bit depth, which bmpBitsPerPixel reads separately.
    return img.convertToFormat(QImage::Format_RGB32);
}

// Reads the BMP header directly: the bit count is the little-endian 16-bit field at offset 28, so
// bytes 0x18 0x00 give 24; an unopenable or short file gives -1, which fails the check against 24.
int bmpBitsPerPixel(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = f.read(30);
    if (head.size() < 30)
        return -1;
    return static_cast<unsigned char>(head[28]) | static_cast<unsigned char>(head[29]) << 8;
}

// The largest of the three channel differences, 0 to 255, with alpha ignored: (10,20,30) against
// (14,12,30) gives 8.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Largest difference between column ax of a and column bx of b.
int columnDistance(const QImage& a, int ax, const QImage& b, int bx)
{
    int worst = 0;
    // Only rows both images share are compared, which is why StripsJoinWithoutSeams asserts equal
    // heights first.
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        worst = std::max(worst, channelDistance(a.pixel(ax, y), b.pixel(bx, y)));
    return worst;
}

// The row counterpart of columnDistance, over the shared width only.
int rowDistance(const QImage& a, int ay, const QImage& b, int by)
{
    int worst = 0;
    for (int x = 0; x < std::min(a.width(), b.width()); ++x)
        worst = std::max(worst, channelDistance(a.pixel(x, ay), b.pixel(x, by)));
    return worst;
}

// JPEG noise stays well under this; a visible seam does not.
constexpr int kSeamTolerance = 8;

TEST(SkinFiles, EveryBackgroundIsAJpegOfItsSize)
{
    for (const Picture& p : kBackgrounds) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(QFile::exists(bg(p.name)));
        const QImage img = load(bg(p.name), "jpeg");
        if (p.width) {
            EXPECT_EQ(img.width(), p.width);
        }
        if (p.height) {
            EXPECT_EQ(img.height(), p.height);
        }
    }
}

// Checks both the decoded size and the bit depth on disk.
TEST(SkinFiles, EveryButtonFileIsA24BitBitmapOfItsSize)
{
    for (const ButtonRow& row : kButtons) {
        for (const QString& suffix : *row.files) {
            const QString path = bt(row.stem, suffix);
            SCOPED_TRACE(path.toStdString());
            ASSERT_TRUE(QFile::exists(path));
            const QImage img = load(path, "bmp");
            EXPECT_EQ(img.width(), row.width);
            EXPECT_EQ(img.height(), row.height);
            EXPECT_EQ(bmpBitsPerPixel(path), 24);
        }
    }
}

// A pixel counts as changed when some channel differs by more than 24, and each pair of states
// needs at least four such pixels.
TEST(SkinFiles, ButtonStatesLookDifferent)
{
    for (const ButtonRow& row : kButtons) {
        const QStringList& files = *row.files;
        for (int i = 0; i < files.size(); ++i) {
            for (int j = i + 1; j < files.size(); ++j) {
                SCOPED_TRACE(std::string(row.stem) + files[i].toStdString() + " vs " + files[j].toStdString());
                const QImage a = load(bt(row.stem, files[i]), "bmp");
                const QImage b = load(bt(row.stem, files[j]), "bmp");
                // A fatal failure here returns from the whole test, so later rows go unchecked.
                ASSERT_EQ(a.size(), b.size());
                int changed = 0;
                for (int y = 0; y < a.height(); ++y)
                    for (int x = 0; x < a.width(); ++x)
                        changed += channelDistance(a.pixel(x, y), b.pixel(x, y)) > 24;
                EXPECT_GE(changed, 4);
            }
        }
    }
}

// Neighbouring strips: the last column of the first meets the first column
// of the second, at every window width.
TEST(SkinFiles, StripsJoinWithoutSeams)
{
    // Each pair is left strip then right strip, so the test compares the two columns that touch on
    // screen.
    const std::pair<const char*, const char*> joins[] = {
        {"bg_top_left.jpg", "bg_top_center.jpg"},
        {"bg_top_center.jpg", "bg_top_right.jpg"},
        {"bg_bottom1_01.jpg", "bg_bottom1_02.jpg"},
        {"bg_bottom1_02.jpg", "bg_bottom1_03.jpg"},
        {"bg_bottom1_03.jpg", "bg_bottom1_04.jpg"},
        {"bg_bottom1_04.jpg", "bg_bottom1_05.jpg"},
        {"bg_bottom2_left.jpg", "bg_bottom2_center.jpg"},
        {"bg_bottom2_center.jpg", "bg_bottom2_right.jpg"},
        {"bg_playlist_top_left.jpg", "bg_playlist_top_center.jpg"},
        {"bg_playlist_top_center.jpg", "bg_playlist_top_right.jpg"},
        {"bg_playlist_bottom_left.jpg", "bg_playlist_bottom_center.jpg"},
        {"bg_playlist_bottom_center.jpg", "bg_playlist_bottom_right.jpg"},
    };
    for (const auto& [first, second] : joins) {
        SCOPED_TRACE(std::string(first) + " | " + second);
        const QImage a = load(bg(first), "jpeg");
        const QImage b = load(bg(second), "jpeg");
        ASSERT_EQ(a.height(), b.height());
        // Only the touching columns are compared, so a seam inside a strip would pass here.
        EXPECT_LE(columnDistance(a, a.width() - 1, b, 0), kSeamTolerance);
    }
}

// A stretched middle strip must look the same at any width, and the side
// borders at any height.
TEST(SkinFiles, StretchedStripsAreUniformAlongTheStretch)
{
    const char* alongX[] = {"bg_top_center.jpg", "bg_bottom1_02.jpg", "bg_timescroll.jpg",
                            "bg_timescroll_active.jpg", "bg_soundscroll_active.jpg", "bg_bottom2_center.jpg",
                            "bg_playlist_top_center.jpg", "bg_playlist_bottom_center.jpg"};
    for (const char* name : alongX) {
        SCOPED_TRACE(name);
        const QImage img = load(bg(name), "jpeg");
        // Every column is compared with column 0, so a strip passes only if it is uniform across
        // its whole width; ASSERT_LE ends the test at the first bad column.
        for (int x = 1; x < img.width(); ++x)
            ASSERT_LE(columnDistance(img, 0, img, x), kSeamTolerance) << "column " << x;
    }
    const char* alongY[] = {"bg_center_left.jpg", "bg_center_right.jpg", "bg_playlist_center_left.jpg",
                            "bg_playlist_center_right.jpg"};
    for (const char* name : alongY) {
        SCOPED_TRACE(name);
        const QImage img = load(bg(name), "jpeg");
        // The same check down the height for the side borders, each row against row 0.
        for (int y = 1; y < img.height(); ++y)
            ASSERT_LE(rowDistance(img, 0, img, y), kSeamTolerance) << "row " << y;
    }
}

// The animations play on the video panel, whose colour is red 1, green 0,
// blue 0; their background must be that colour exactly to blend in.
TEST(Animations, LoopOnThePanelColour)
{
    struct Case {
        const char* name;
        int width;
        int height;
    } cases[] = {{"loading.gif", 80, 80}, {"glimmet_radio.gif", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = kData + "/" + c.name;
        ASSERT_TRUE(QFile::exists(path));
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), "gif");
        EXPECT_TRUE(reader.supportsAnimation());
        EXPECT_EQ(reader.loopCount(), -1);  // forever
        int frames = 0;
        QImage frame;
        // read returns false after the last frame or on a decode error, so frames counts only
        // frames that decoded.
        while (reader.read(&frame)) {
            ++frames;
            if (c.width) {
                EXPECT_EQ(frame.width(), c.width);
                EXPECT_EQ(frame.height(), c.height);
            }
            const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
            // Only the top-left and bottom-right corners are sampled as the background; a wrong
            // colour elsewhere passes.
            EXPECT_EQ(rgb.pixel(0, 0), qRgb(1, 0, 0));
            EXPECT_EQ(rgb.pixel(rgb.width() - 1, rgb.height() - 1), qRgb(1, 0, 0));
        }
        // Fewer than eight decoded frames fails, which also catches a GIF that stops decoding
        // early.
        EXPECT_GE(frames, 8);
    }
}

}  // namespace
