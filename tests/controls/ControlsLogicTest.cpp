/*
 * Checks the plain arithmetic behind the player's controls with fixed numbers. It covers seek bar
 * pixels against seconds, the volume thumb against percent, the animation rectangles, window
 * bounds after an edge drag, the cursor and edge code each strip zone yields, and the skin folder
 * and file names of a button row. No widget is created: each test passes literal geometry and
 * compares exact integers, so the rounding of halves is pinned down here.
 */
#include <gtest/gtest.h>

#include "ControlsLogic.h"
#include "EdgeHitTest.h"
#include "ProgramPaths.h"
#include "Records.h"
#include "SeekBar.h"
#include "SkinPaths.h"

TEST(SeekMappings, PixelToSeconds)
{
    // L, W, T as in the seek bar's example: 262-pixel line, 10-pixel thumb.
    const struct { int thumb, length, seconds; } cases[] = {
        {120 + 126, 3600, 1800},  // the middle of the usable run
        {120, 3600, 0},
        {120 + 252, 3600, 3600},  // the right end
        {120 + 1, 504, 2},        // 2.0 exactly
        {120 + 1, 126, 0},        // 0.5 -> 0
        {120 + 3, 126, 2},        // 1.5 -> 2
        {120 + 5, 126, 2},        // 2.5 -> 2
        {120 + 7, 126, 4},        // 3.5 -> 4
        {200, 0, 0},              // length unknown
    };
    // The usable run is W - T = 252 pixels from L = 120, so a thumb at 120 + 126 is halfway: 126 /
    // 252 × 3600 = 1800. With length 126 one pixel is half a second, so the halves show that ties
    // go to the even whole number: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4.
    for (const auto& c : cases)
        EXPECT_EQ(PixelToSeconds(c.thumb, 120, 262, 10, c.length), c.seconds) << c.thumb << " " << c.length;
    // With L 40 and a width of 10 equal to the thumb, the usable run is zero, and the expected
    // result is 0 seconds.
    EXPECT_EQ(PixelToSeconds(50, 40, 10, 10, 3600), 0) << "a line no wider than the thumb";
}

TEST(SeekMappings, SecondsToPixelAndAvailabilityClamp)
{
    // 120 + 1800 / 3600 × 252 = 246. Zero seconds and an unknown length both expect 0 here, not
    // the line's left end.
    EXPECT_EQ(SecondsToPixel(1800, 3600, 120, 262, 10), 246);
    EXPECT_EQ(SecondsToPixel(0, 3600, 120, 262, 10), 0);
    EXPECT_EQ(SecondsToPixel(100, 0, 120, 262, 10), 0);
    // 0.5 pixel rounds to even
    EXPECT_EQ(SecondsToPixel(1, 504, 120, 262, 10), 120);
    // 3 / 504 × 252 = 1.5 pixels, which rounds to 2, giving 122.
    EXPECT_EQ(SecondsToPixel(3, 504, 120, 262, 10), 122);

    // The thumb's left edge is kept between L and L + available - T. 500 becomes 120 + 262 - 10 =
    // 372, and with 105 pixels available 300 becomes 120 + 105 - 10 = 215.
    EXPECT_EQ(ClampToAvailable(0, 120, 262, 10), 120);
    EXPECT_EQ(ClampToAvailable(500, 120, 262, 10), 372);
    EXPECT_EQ(ClampToAvailable(300, 120, 105, 10), 215);  // a growing file at 40 %
    // No available part yet: the thumb stays at the line's left end.
    EXPECT_EQ(ClampToAvailable(300, 120, 0, 10), 120);
}

TEST(SeekMappings, PercentToWidth)
{
    // Percent × 262 / 100, rounded and clamped to 0..262. 40 gives 104.8 -> 105 and 99 gives
    // 259.38 -> 259; negatives give 0 and anything past 100 gives the full width.
    const struct { int percent, width; } cases[] = {
        {-5, 0}, {0, 0}, {40, 105}, {50, 131}, {99, 259}, {100, 262}, {150, 262},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentToWidth(c.percent, 262), c.width) << c.percent;
    EXPECT_EQ(PercentToWidth(25, 10), 2);  // 2.5 -> 2
}

TEST(SeekMappings, AvailablePercentOfAGrowingFile)
{
    // Size over expected size as a whole percent, with the half 12.5 rounded to even 12, capped at
    // 100. When the expected size is 0 the result is 100.
    EXPECT_EQ(AvailablePercent(40, 100), 40);
    EXPECT_EQ(AvailablePercent(0, 100), 0);
    EXPECT_EQ(AvailablePercent(125, 1000), 12);   // 12.5 -> 12
    EXPECT_EQ(AvailablePercent(150, 100), 100);
    EXPECT_EQ(AvailablePercent(50, 0), 100) << "an unknown expected size must not hold the bar back";
}

TEST(SeekBar, HoverTimeUsesTheWholeLine)
{
    // The seek bar's example line; a hover looks past the available part.
    const struct {
        int pointer, available, seconds;
    } cases[] = {
        {251, 262, 1800},  // thumb centred at L + 126
        {251, 0, 1800},    // nothing available yet
        {0, 262, 0},       // left of the line
        {1000, 105, 3600}, // right of the line
    };
    // The thumb is centred on the pointer before mapping. Pointer 251 puts its left edge at 246 =
    // L + 126, which gives 1800 whether or not any of the line is available, and pointers past
    // either end clamp to 0 and 3600.
    for (const auto& c : cases)
        EXPECT_EQ(PreviewSeconds({120, 262, c.available, 10}, c.pointer, 3600), c.seconds) << c.pointer;
    EXPECT_EQ(PreviewSeconds({40, 10, 10, 10}, 60, 3600), 0) << "a line no wider than the thumb";
}

TEST(SeekBar, ChapterMarksSitUnderTheThumbsMiddle)
{
    // The third field takes the available width, as in the hover cases above, so all 262 pixels
    // are available here.
    const TSeekBarShape bar{120, 262, 262, 10};
    // The starts 900000 and 1800000, taken as milliseconds, are a quarter and a half of 3600
    // seconds. That is 63 and 126 pixels of the 252-pixel run; adding half the thumb, 5, gives the
    // offsets 68 and 131.
    const std::vector<TChapterInfo> chapters = {{1, 0, 900000, ""}, {2, 900000, 1800000, ""},
                                                {3, 1800000, 3600000, ""}};
    // The first starts at the line's left end and needs none.
    EXPECT_EQ(ChapterMarkOffsets(bar, chapters, 3600), (std::vector<int>{63 + 5, 126 + 5}));
    EXPECT_TRUE(ChapterMarkOffsets(bar, chapters, 0).empty()) << "no length, no marks";
}

TEST(VolumeMappings, ThumbAndVolume)
{
    // W 60, T 10, L 28 as designed.
    EXPECT_EQ(ClampVolumeThumb(53, 28, 60, 10), 53);
    // The volume thumb clamps to L = 28 .. L + W - T = 78.
    EXPECT_EQ(ClampVolumeThumb(0, 28, 60, 10), 28);
    EXPECT_EQ(ClampVolumeThumb(200, 28, 60, 10), 78);
    // The volume is the filled width over W - T = 50 as a percent: 25 gives 50, 50 gives 100 and 1
    // gives 2.
    EXPECT_EQ(VolumeFromFilledWidth(25, 60, 10), 50);
    EXPECT_EQ(VolumeFromFilledWidth(50, 60, 10), 100);
    EXPECT_EQ(VolumeFromFilledWidth(0, 60, 10), 0);
    EXPECT_EQ(VolumeFromFilledWidth(1, 60, 10), 2);
    // VolumeToPixel goes the other way, L + volume × 50 / 100 clamped to 28..78. 5 gives 2.5,
    // which rounds to even 2, so 30.
    EXPECT_EQ(VolumeToPixel(50, 28, 60, 10), 53);
    EXPECT_EQ(VolumeToPixel(100, 28, 60, 10), 78);
    EXPECT_EQ(VolumeToPixel(0, 28, 60, 10), 28);
    EXPECT_EQ(VolumeToPixel(150, 28, 60, 10), 78);
    EXPECT_EQ(VolumeToPixel(-10, 28, 60, 10), 28);
    EXPECT_EQ(VolumeToPixel(5, 28, 60, 10), 30);  // 2.5 -> 2
}

TEST(AnimationPlacement, AudioInsetAndLoadingCentred)
{
    // The audio area is the panel less 10 on each side. The loading picture is 80 × 80 and
    // centred: (588 - 80) / 2 = 254 and (362 - 80) / 2 = 141. In a panel lower than 80 the top
    // goes negative: (51 - 80) / 2 = -14.5 is expected as -15, while (101 - 80) / 2 = 10.5 gives
    // 10.
    EXPECT_EQ(AudioAnimationRect(588, 362), (TRectI{10, 10, 568, 342}));
    EXPECT_EQ(LoadingAnimationRect(588, 362), (TRectI{254, 141, 80, 80}));
    EXPECT_EQ(LoadingAnimationRect(101, 51), (TRectI{10, -15, 80, 80}));
}

TEST(EdgeResize, BoundsPerEdgeCode)
{
    // Each case moves only the sides its edge names. A left edge at x 80 keeps the right at 700,
    // so the width becomes 620; a top edge at y 90 keeps the bottom at 550, for a height of 460.
    // Right and bottom edges follow the pointer to 750 and 600, for 650 and 500.
    const TRectI old{100, 100, 600, 450};  // right 700, bottom 550
    const struct { int edge; TRectI expected; } cases[] = {
        {ecTopLeft, {80, 90, 620, 460}},
        {ecTop, {100, 90, 600, 460}},
        {ecTopRight, {100, 90, 650, 460}},
        {ecLeft, {80, 100, 620, 450}},
        {ecRight, {100, 100, 650, 450}},
        {ecBottomLeft, {80, 100, 620, 500}},
        {ecBottom, {100, 100, 600, 500}},
        {ecBottomRight, {100, 100, 650, 500}},
    };
    for (const auto& c : cases) {
        // The pointer at (80, 90) for edges on the left/top, (750, 600) on the right/bottom.
        const bool leftSide = c.edge == ecTopLeft || c.edge == ecLeft || c.edge == ecBottomLeft;
        // This relies on the three top edge codes coming first in the enumeration, up to
        // ecTopRight.
        const bool topSide = c.edge <= ecTopRight;
        const int x = leftSide ? 80 : 750, y = topSide ? 90 : 600;
        EXPECT_EQ(EdgeResizedBounds(old, x, y, c.edge), c.expected) << "edge " << c.edge;
    }
}

// A pointer position on one strip of a given size, with the cursor EdgeHitTest must report and the
// edge code EdgeCodeFor must derive from it; -1 means no resize.
struct HitCase {
    const char* name;
    const TEdgeStrip* strip;
    int x, y, w, h;
    TCursorKind cursor;
    int edge;
};

TEST(EdgeHitTest, OneCasePerZone)
{
    // Neighbouring cases pin the zone sizes. On the title strips y 0 to 2 is the top edge and y 3
    // already drags. The corners reach a few pixels in, and the control panel's lower right corner
    // reaches 9 pixels from both edges but not 10.
    const HitCase cases[] = {
        {"title left corner", &TitleLeftStrip, 4, 4, 122, 26, ckSizeNWSE, ecTopLeft},
        {"title left edge", &TitleLeftStrip, 2, 15, 122, 26, ckSizeWE, ecLeft},
        {"title left top", &TitleLeftStrip, 60, 2, 122, 26, ckSizeNS, ecTop},
        {"title left 3 px from the top drags", &TitleLeftStrip, 60, 3, 122, 26, ckNone, -1},
        {"title left inside", &TitleLeftStrip, 5, 5, 122, 26, ckNone, -1},
        {"title centre top", &TitleCenterStrip, 50, 0, 128, 26, ckSizeNS, ecTop},
        {"title centre 3 px from the top drags", &TitleCenterStrip, 50, 3, 128, 26, ckNone, -1},
        {"title right corner", &TitleRightStrip, 78, 4, 82, 26, ckSizeNESW, ecTopRight},
        {"title right edge", &TitleRightStrip, 80, 20, 82, 26, ckSizeWE, ecRight},
        {"title right top", &TitleRightStrip, 10, 1, 82, 26, ckSizeNS, ecTop},
        {"title right inside", &TitleRightStrip, 77, 5, 82, 26, ckNone, -1},
        {"control left corner", &ControlLeftStrip, 4, 35, 161, 39, ckSizeNESW, ecBottomLeft},
        {"control left edge", &ControlLeftStrip, 1, 10, 161, 39, ckSizeWE, ecLeft},
        {"control left bottom", &ControlLeftStrip, 80, 37, 161, 39, ckSizeNS, ecBottom},
        {"control left inside", &ControlLeftStrip, 80, 36, 161, 39, ckNone, -1},
        {"control centre bottom", &ControlCenterStrip, 50, 38, 135, 39, ckSizeNS, ecBottom},
        {"control centre inside", &ControlCenterStrip, 50, 2, 135, 39, ckNone, -1},
        {"control right corner 9 px", &ControlRightStrip, 91, 30, 100, 39, ckSizeNWSE, ecBottomRight},
        {"control right bottom", &ControlRightStrip, 50, 37, 100, 39, ckSizeNS, ecBottom},
        {"control right edge", &ControlRightStrip, 98, 10, 100, 39, ckSizeWE, ecRight},
        {"control right 10 px out", &ControlRightStrip, 90, 29, 100, 39, ckNone, -1},
        {"seek bar left edge", &SeekLeftStrip, 2, 10, 121, 23, ckSizeWE, ecLeft},
        {"seek bar left inside", &SeekLeftStrip, 3, 10, 121, 23, ckNone, -1},
        {"volume right edge", &VolumeRightStrip, 10, 10, 12, 23, ckSizeWE, ecRight},
        {"volume right inside", &VolumeRightStrip, 9, 10, 12, 23, ckNone, -1},
    };
    for (const HitCase& c : cases) {
        // The cursor from the hit test is passed straight to EdgeCodeFor, so each case checks both
        // steps of the chain.
        TCursorKind cursor = EdgeHitTest(*c.strip, c.x, c.y, c.w, c.h);
        EXPECT_EQ(cursor, c.cursor) << c.name;
        EXPECT_EQ(EdgeCodeFor(*c.strip, cursor), c.edge) << c.name;
    }
}

TEST(EdgeHitTest, ACursorOfAnotherStripResizesNothing)
{
    // A drag that started on the title's left corner and ran onto the centre strip.
    EXPECT_EQ(EdgeCodeFor(TitleCenterStrip, ckSizeNWSE), -1);
    // The same cursor is honoured on a strip that owns that corner, here the control panel's right
    // strip and the title's left strip.
    EXPECT_EQ(EdgeCodeFor(ControlRightStrip, ckSizeNWSE), ecBottomRight);
    EXPECT_EQ(EdgeCodeFor(TitleLeftStrip, ckSizeNWSE), ecTopLeft);
}

TEST(SkinPaths, DefaultSkinFolders)
{
    // The skin root is AppPath + Skins/ + name + /. In these cases the bg_ picture lands under BG
    // and the bt_ pictures under BT.
    AppPath = "/opt/App/";
    SetSkinFolders("Default");
    EXPECT_EQ(SkinPath, "/opt/App/Skins/Default/");
    EXPECT_EQ(SkinFile("bg_top_left.jpg"), "/opt/App/Skins/Default/BG/bg_top_left.jpg");
    // The normal row's hover name gets the _over suffix and a .bmp extension before SkinFile
    // places it in the folder.
    EXPECT_EQ(SkinFile(ButtonRowFiles("bt_play", RowKind::Normal).hover),
              "/opt/App/Skins/Default/BT/bt_play_over.bmp");
    EXPECT_EQ(SkinFile("bt_scrollbar10.bmp"), "/opt/App/Skins/Default/BT/bt_scrollbar10.bmp");

    // A name that already ends in a separator gets no second one.
    SetSkinFolders("Blue/");
    EXPECT_EQ(SkinBGPath, "/opt/App/Skins/Blue/BG/");
    EXPECT_EQ(SkinBTPath, "/opt/App/Skins/Blue/BT/");
}

TEST(SkinPaths, ButtonRowKinds)
{
    // A normal row uses _default for picture, normal and disabled, _over for hover and _click for
    // pressed. A no-click row reuses _over for pressed. A one-file row uses the given name,
    // extension included, for all five.
    const TButtonFiles normal = ButtonRowFiles("bt_stop", RowKind::Normal);
    EXPECT_EQ(normal.picture, "bt_stop_default.bmp");
    EXPECT_EQ(normal.normal, "bt_stop_default.bmp");
    EXPECT_EQ(normal.disabled, "bt_stop_default.bmp");
    EXPECT_EQ(normal.hover, "bt_stop_over.bmp");
    EXPECT_EQ(normal.pressed, "bt_stop_click.bmp");

    const TButtonFiles noClick = ButtonRowFiles("bt_sound", RowKind::NoClick);
    EXPECT_EQ(noClick.pressed, "bt_sound_over.bmp");
    EXPECT_EQ(noClick.hover, "bt_sound_over.bmp");
    EXPECT_EQ(noClick.normal, "bt_sound_default.bmp");

    const TButtonFiles one = ButtonRowFiles("bt_logo.bmp", RowKind::OneFile);
    for (const std::string& f : {one.picture, one.normal, one.hover, one.pressed, one.disabled})
        EXPECT_EQ(f, "bt_logo.bmp");
}
