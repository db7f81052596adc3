/*
 * Pure window arithmetic over TBounds: edge snapping, start-up placement across work areas,
 * video-size presets, the picture's aspect and rectangle, and full screen timing tests, with no
 * widgets touched.
 */
#include "Geometry.h"
#include "TextUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>


TBounds SnapToWorkArea(const TBounds& window, const TBounds& workArea, int distance)
{
    TBounds b = window;
    // The left edge is tried first; the right edge snaps only when the left is farther than
    // distance. With distance 10 and a work area 0..1920, a 400 wide window at 1515 ends at 1915,
    // so Left becomes 1520.
    if (std::abs(b.Left - workArea.Left) <= distance)
        b.Left = workArea.Left;
    else if (std::abs(b.Right() - workArea.Right()) <= distance)
        b.Left = workArea.Right() - b.Width;
    if (std::abs(b.Top - workArea.Top) <= distance)
        b.Top = workArea.Top;
    else if (std::abs(b.Bottom() - workArea.Bottom()) <= distance)
        b.Top = workArea.Bottom() - b.Height;
    return b;
}

TBounds VideoFitBounds(const TVideoFitInput& in)
{
    int w = 0;
    int h = 0;
    switch (in.Mode) {
    case 0:
        w = RoundHalfEven(in.VideoWidth * 0.5);
        h = RoundHalfEven(in.VideoHeight * 0.5);
        break;
    case 1:
        w = in.VideoWidth;
        h = in.VideoHeight;
        break;
    case 2:
        w = in.VideoWidth * 2;
        h = in.VideoHeight * 2;
        break;
    case 3:
        w = in.WorkAreaWidth;
        h = in.WorkAreaHeight;
        break;
    default:
        break;
    }
    // The window's chrome, its size less the panel's, is added back: a 640 x 360 video in mode 0
    // gives 320 x 180, and a 700 x 450 window around a 640 x 360 panel makes it 380 x 270.
    w += in.Window.Width - in.PanelWidth;
    h += in.Window.Height - in.PanelHeight;
    w = std::min(w, in.ScreenWidth);
    h = std::min(h, in.ScreenHeight);
    TBounds b{in.Window.Left, in.Window.Top, w, h};
    if (b.Left + w > in.ScreenWidth)
        b.Left = in.ScreenWidth - w;
    if (b.Top + h > in.ScreenHeight)
        b.Top = in.ScreenHeight - h;
    return b;
}

double DisplayAspect(double forced, double reported, int videoWidth, int videoHeight)
{
    const bool sized = videoWidth > 0 && videoHeight > 0;
    // Without a picture (nothing yet, audio only) there is no shape to keep.
    if (!(reported > 0) && !sized)
        return 0;
    if (forced > 0)
        return forced;
    if (reported > 0)
        return reported;
    return sized ? static_cast<double>(videoWidth) / videoHeight : 0;
}

TBounds PictureRect(int panelWidth, int panelHeight, double aspect, int shape)
{
    if (!(aspect > 0) || shape == shStretch || panelWidth <= 0 || panelHeight <= 0)
        return {0, 0, std::max(panelWidth, 0), std::max(panelHeight, 0)};
    // Full height first; too wide (or, covering, too narrow) goes by the width.
    double w = panelHeight * aspect;
    double h = panelHeight;
    // An 800 x 600 panel at 16:9 wants about 1066.7 wide at full height: fitting finds that too
    // wide and gives 800 x 450 at (0, 75); covering keeps about 1067 x 600 at (-133, 0).
    if (shape == shCover ? w < panelWidth : w > panelWidth) {
        w = panelWidth;
        h = panelWidth / aspect;
    }
    const int pw = RoundHalfEven(w);
    const int ph = RoundHalfEven(h);
    return {(panelWidth - pw) / 2, (panelHeight - ph) / 2, pw, ph};
}

TPoint CaptionOrigin(int panelWidth, int panelHeight, double aspect, int shape)
{
    const TBounds r = PictureRect(panelWidth, panelHeight, aspect, shape);
    // When covering, the picture's corner can lie outside the panel; clamping at 0 keeps the
    // caption at (5, 5) in that case.
    return {std::max(r.Left, 0) + 5, std::max(r.Top, 0) + 5};
}

std::string RectangleCommand(int width, int height)
{
    return "change_rectangle 0:1:2:3 " + std::to_string(width) + ":" + std::to_string(height) + ":0:0";
}

bool InTitleRevealZone(int y)
{
    return y <= 26;
}

bool InControlsRevealZone(int y, int screenHeight)
{
    return y >= screenHeight - 62;
}

bool PointerIdleExpired(uint32_t now, uint32_t lastMoveTick)
{
    // Unsigned subtraction wraps, so now 100 after last 4294967000 gives 396 ms, not expired.
    return static_cast<uint32_t>(now - lastMoveTick) >= 3000u;
}

TBounds KeepOnScreen(const TBounds& window, const std::vector<TBounds>& workAreas, int minWidth, int minHeight)
{
    if (workAreas.empty())
        return window;
    auto overlap = [&](const TBounds& a) -> long long {
        const long long w = std::min(window.Right(), a.Right()) - std::max(window.Left, a.Left);
        const long long h = std::min(window.Bottom(), a.Bottom()) - std::max(window.Top, a.Top);
        return w > 0 && h > 0 ? w * h : 0;
    };
    const TBounds* best = &workAreas.front();
    for (const TBounds& a : workAreas) {
        if (window.Left >= a.Left && window.Top >= a.Top && window.Right() <= a.Right() && window.Bottom() <= a.Bottom())
            return window;
        // Strictly greater, so a tie keeps the earlier area, and an area with no overlap never
        // replaces the first.
        if (overlap(a) > overlap(*best))
            best = &a;
    }
    const TBounds& a = *best;
    TBounds b = window;
    // The minimum size wins over the area, and Left is capped before it is floored, so a window
    // wider than the area keeps its left edge on the area's left.
    b.Width = std::max(std::min(b.Width, a.Width), minWidth);
    b.Height = std::max(std::min(b.Height, a.Height), minHeight);
    b.Left = std::max(std::min(b.Left, a.Right() - b.Width), a.Left);
    b.Top = std::max(std::min(b.Top, a.Bottom() - b.Height), a.Top);
    return b;
}
