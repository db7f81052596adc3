/*
 * Checks the shell's window and picture geometry against tables of worked cases, one function per
 * test, each row named on failure. The covered functions are: the window size for each video-fit
 * mode, where the picture and its caption sit in the panel, which aspect ratio wins, snapping to
 * the work area, the rectangle command, the reveal zones, the pointer idle timer, and bringing
 * saved windows back onto a screen.
 */
#include "Geometry.h"

#include <gtest/gtest.h>

namespace {

// The default window: 600 x 450 with a frame of 12 x 88 around the panel.
TVideoFitInput DefaultWindow(int mode, int videoW, int videoH)
{
    TVideoFitInput in;
    in.Mode = mode;
    in.VideoWidth = videoW;
    in.VideoHeight = videoH;
    in.Window = {100, 80, 600, 450};
    // The panel is the window less its frame, 588 x 362; fit results add 12 and 88 back onto the
    // scaled video.
    in.PanelWidth = 600 - 12;
    in.PanelHeight = 450 - 88;
    // The screen, not the 1040-high work area, limits the window's size and position in the fit
    // cases.
    in.ScreenWidth = 1920;
    in.ScreenHeight = 1080;
    in.WorkAreaWidth = 1920;
    in.WorkAreaHeight = 1040;
    return in;
}

TEST(ShellGeometry, VideoFitModes)
{
    struct Case {
        const char* Name;
        TVideoFitInput In;
        TBounds Expected;
    };
    // With a zero panel the fit keeps the current 600 x 450 window instead of shrinking to the
    // frame.
    TVideoFitInput paused = DefaultWindow(1, 0, 0);
    paused.PanelWidth = 0;   // nothing plays: the panel is hidden
    paused.PanelHeight = 0;
    // At 1500,900 a 652 x 568 window would end at 2152,1468, so it is pushed back to 1268,512.
    TVideoFitInput nearRight = DefaultWindow(1, 640, 480);
    nearRight.Window.Left = 1500;
    nearRight.Window.Top = 900;
    // 641 x 361 halved is 320.5 x 180.5, and both halves round to the even 320 and 180.
    TVideoFitInput odd = DefaultWindow(0, 641, 361);
    // Modes 0, 1 and 2 scale the video by 0.5, 1 and 2, and mode 3 takes the work area. For x 2.0
    // of 640x480 the size is 1292 x 1048, and since 80 + 1048 passes 1080 the top moves to 32
    // while the left stays 100. Mode 9 leaves only the frame.
    const Case cases[] = {
        {"x 1.0 of 640x480", DefaultWindow(1, 640, 480), {100, 80, 652, 568}},
        {"x 0.5 of 640x480", DefaultWindow(0, 640, 480), {100, 80, 332, 328}},
        {"x 0.5 rounds halves to even", odd, {100, 80, 320 + 12, 180 + 88}},
        {"x 2.0 of 640x480 moves up to stay on screen", DefaultWindow(2, 640, 480), {100, 1080 - 1048, 1292, 1048}},
        {"x 2.0 of 1920x1080 fills the screen at 0,0", DefaultWindow(2, 1920, 1080), {0, 0, 1920, 1080}},
        {"work area plus frame, limited to the screen", DefaultWindow(3, 0, 0), {0, 0, 1920, 1080}},
        {"moved back onto the screen", nearRight, {1920 - 652, 1080 - 568, 652, 568}},
        {"hidden panel keeps the window size", paused, {100, 80, 600, 450}},
        {"unknown mode asks for the frame only", DefaultWindow(9, 640, 480), {100, 80, 12, 88}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideoFitBounds(c.In), c.Expected) << c.Name;
}

TEST(ShellGeometry, CaptionOrigin)
{
    struct Case {
        int W, H;
        double Aspect;
        TPoint Expected;
    };
    // The caption sits 5 pixels inside the picture's corner. 640 wide at 16:9 is 360 high, leaving
    // bars of 60, so the origin is 5,65. 360 high at 4:3 is 480 wide, leaving bars of 80, so it is
    // 85,5. A non-positive aspect or an empty panel gives 5,5.
    const Case cases[] = {
        {640, 480, 16.0 / 9.0, {5, 65}},    // letterbox: bars above and below
        {640, 480, 1.7778, {5, 65}},
        {640, 480, 4.0 / 3.0, {5, 5}},      // fills the panel
        {640, 360, 4.0 / 3.0, {85, 5}},     // pillarbox: bars left and right
        {640, 480, 0.0, {5, 5}},            // no video yet
        {640, 480, -1.0, {5, 5}},
        {0, 0, 1.5, {5, 5}},                // hidden panel
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptionOrigin(c.W, c.H, c.Aspect), c.Expected) << c.W << "x" << c.H << " " << c.Aspect;
}

TEST(ShellGeometry, CaptionFollowsTheShape)
{
    struct Case {
        int W, H;
        double Aspect;
        int Shape;
        TPoint Expected;
    };
    // Fit makes 1080 high at 4:3 into 1440 wide, so the picture's left is 240 and the caption is
    // at 245. Cover and stretch start at or beyond the panel edge, so the caption stays at 5,5.
    const Case cases[] = {
        {1920, 1080, 4.0 / 3.0, shFit, {245, 5}},      // 1440 wide, centred
        {1920, 1080, 4.0 / 3.0, shCover, {5, 5}},      // cut off above and below
        {1920, 1080, 4.0 / 3.0, shStretch, {5, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptionOrigin(c.W, c.H, c.Aspect, c.Shape), c.Expected) << c.W << "x" << c.H << " " << c.Shape;
}

TEST(ShellGeometry, PictureRect)
{
    struct Case {
        const char* Name;
        int W, H;
        double Aspect;
        int Shape;
        TBounds Expected;
    };
    // Spare space is split with the smaller half on the left or top: 590 x 362 at 4:3 is 483 wide,
    // so 53 goes left and 54 right. Cover lets the picture overhang: 1920 wide at 4:3 is 1440
    // high, so the top is -180.
    const Case cases[] = {
        {"4:3 in a 16:9 screen: bars left and right", 1920, 1080, 4.0 / 3.0, shFit, {240, 0, 1440, 1080}},
        {"16:9 in a 4:3 panel: bars above and below", 640, 480, 16.0 / 9.0, shFit, {0, 60, 640, 360}},
        {"same shape fills the panel", 640, 480, 4.0 / 3.0, shFit, {0, 0, 640, 480}},
        {"2.35 in the default window", 588, 362, 2.35, shFit, {0, 56, 588, 250}},
        {"odd remainder: the extra pixel goes right", 590, 362, 4.0 / 3.0, shFit, {53, 0, 483, 362}},
        {"tall video in a wide panel", 800, 300, 9.0 / 16.0, shFit, {315, 0, 169, 300}},
        {"cover: 4:3 cut to a 16:9 screen", 1920, 1080, 4.0 / 3.0, shCover, {0, -180, 1920, 1440}},
        {"cover: 16:9 cut to a 4:3 panel", 640, 480, 16.0 / 9.0, shCover, {-106, 0, 853, 480}},
        {"stretch fills whatever the aspect", 1920, 1080, 4.0 / 3.0, shStretch, {0, 0, 1920, 1080}},
        {"unknown aspect fills", 640, 480, 0.0, shFit, {0, 0, 640, 480}},
        {"negative aspect fills", 640, 480, -1.0, shFit, {0, 0, 640, 480}},
        {"hidden panel", 0, 0, 4.0 / 3.0, shFit, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureRect(c.W, c.H, c.Aspect, c.Shape), c.Expected) << c.Name;
}

TEST(ShellGeometry, DisplayAspect)
{
    struct Case {
        const char* Name;
        double Forced, Reported;
        int Width, Height;
        double Expected;
    };
    // The forced ratio wins, then the reported one, then width over height (320/240 = 4/3). With
    // no picture size the result is 0 even when a ratio is forced.
    const Case cases[] = {
        {"the player's aspect wins over the pixel size", 0, 16.0 / 9.0, 720, 576, 16.0 / 9.0},
        {"a forced ratio wins over the player's", 2.35, 16.0 / 9.0, 720, 576, 2.35},
        {"no aspect reported: square pixels", 0, 0, 320, 240, 4.0 / 3.0},
        {"nothing known yet", 0, 0, 0, 0, 0},
        {"a forced ratio needs a picture", 4.0 / 3.0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DisplayAspect(c.Forced, c.Reported, c.Width, c.Height), c.Expected) << c.Name;
}

TEST(ShellGeometry, SnapToWorkArea)
{
    struct Case {
        TBounds Work;
        int Distance;
        TBounds In;
        TBounds Expected;
    };
    const TBounds work{0, 0, 1920, 1040};
    // A work area that does not start at the screen's origin (a panel on the top left).
    const TBounds offset{40, 30, 1880, 1050};
    // An edge within the distance, inclusive, moves onto the work-area edge. For example, 1310 +
    // 600 ends 10 short of 1920, so the left becomes 1320. With the offset area the edges are at
    // 40 and 30.
    const Case cases[] = {
        {work, 20, {15, 300, 600, 450}, {0, 300, 600, 450}},        // near the left edge
        {work, 20, {20, 20, 600, 450}, {0, 0, 600, 450}},           // exactly 20 away: snaps
        {work, 20, {21, 21, 600, 450}, {21, 21, 600, 450}},         // 21 away: stays
        {work, 20, {-12, 300, 600, 450}, {0, 300, 600, 450}},       // slightly off screen
        {work, 20, {1310, 580, 600, 450}, {1320, 590, 600, 450}},   // right and bottom edges
        {work, 20, {500, 300, 600, 450}, {500, 300, 600, 450}},     // far from every edge
        {work, 30, {1490, 812, 400, 200}, {1520, 840, 400, 200}},   // the playlist: 30 away snaps
        {work, 30, {1489, 809, 400, 200}, {1489, 809, 400, 200}},   // 31 away: stays
        {offset, 20, {55, 45, 600, 450}, {40, 30, 600, 450}},       // to the work area, not the screen
        {offset, 20, {5, 5, 600, 450}, {5, 5, 600, 450}},           // 35 and 25 away from it
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapToWorkArea(c.In, c.Work, c.Distance), c.Expected) << c.In.Left << "," << c.In.Top;
}

TEST(ShellGeometry, RectangleCommandAndRevealZones)
{
    EXPECT_EQ(RectangleCommand(588, 362), "change_rectangle 0:1:2:3 588:362:0:0");
    // The title reveals for y 0 to 26 and the controls for the bottom 62 rows, so 1018 of 1080 is
    // in and 1017 is out.
    EXPECT_TRUE(InTitleRevealZone(0));
    EXPECT_TRUE(InTitleRevealZone(26));
    EXPECT_FALSE(InTitleRevealZone(27));
    EXPECT_TRUE(InControlsRevealZone(1079, 1080));
    EXPECT_TRUE(InControlsRevealZone(1018, 1080));
    EXPECT_FALSE(InControlsRevealZone(1017, 1080));
}

TEST(ShellGeometry, PointerIdle)
{
    EXPECT_FALSE(PointerIdleExpired(1000 + 2999, 1000));
    EXPECT_TRUE(PointerIdleExpired(1000 + 3000, 1000));
    // Across the wrap of the 32-bit tick count the pointer is not hidden early.
    EXPECT_FALSE(PointerIdleExpired(500, 0xFFFFFF00u));
    EXPECT_TRUE(PointerIdleExpired(3000, 0xFFFFFF00u));
}

} // namespace

namespace {

TEST(ShellGeometry, SavedWindowsComeBackOnScreen)
{
    const std::vector<TBounds> one = {{0, 0, 1920, 1040}};
    // A second screen to the right, shorter, with its own panel at the top.
    const std::vector<TBounds> two = {{0, 0, 1920, 1040}, {1920, 30, 1280, 994}};
    struct Case {
        const char* Name;
        TBounds Saved;
        std::vector<TBounds> Areas;
        TBounds Expected;
    };
    // Windows are clamped into an area: 5000 becomes 1920 - 800 = 1120. The second area ends at
    // 3200 and starts at 30, so 2500,0 becomes 2400,30. A window touching no area goes onto the
    // first one, and with no areas it stays as saved.
    const Case cases[] = {
        {"inside: unchanged", {100, 80, 800, 600}, one, {100, 80, 800, 600}},
        {"far right: pulled in", {5000, 80, 800, 600}, one, {1120, 80, 800, 600}},
        {"above the top: title bar reachable", {100, -400, 800, 600}, one, {100, 0, 800, 600}},
        {"far left and below", {-3000, 3000, 600, 450}, one, {0, 590, 600, 450}},
        {"larger than the screen: shrunk", {-10, -10, 3000, 2000}, one, {0, 0, 1920, 1040}},
        {"never below the minimum", {0, 0, 100, 400}, {{0, 0, 300, 300}}, {0, 0, 350, 350}},
        {"on the second screen: unchanged", {2000, 100, 800, 600}, two, {2000, 100, 800, 600}},
        {"mostly on the second screen, over its edges", {2500, 0, 800, 600}, two, {2400, 30, 800, 600}},
        {"a screen that is gone: onto the first", {4000, 100, 800, 600}, two, {1120, 100, 800, 600}},
        {"no screen known", {5000, 5000, 800, 600}, {}, {5000, 5000, 800, 600}},
    };
    // 350 x 350 is the minimum size; it wins even over a 300 x 300 area.
    for (const Case& c : cases)
        EXPECT_EQ(KeepOnScreen(c.Saved, c.Areas, 350, 350), c.Expected) << c.Name;
}

} // namespace
