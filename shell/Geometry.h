#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Window arithmetic of the shell, kept free of widgets so it can be checked
// without a display.
struct TBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool operator==(const TBounds&) const = default;
};

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

// Moves the window so that an edge lying within `distance` pixels of a
// work-area edge sits on it.
TBounds SnapToWorkArea(const TBounds& window, const TBounds& workArea, int distance);

// Where a saved window goes at start: unchanged when it lies wholly inside
// one of the work areas; otherwise into the area it overlaps most (the first
// one when it overlaps none), shrunk to fit down to its minimum size, so that
// its title strip can always be reached.
TBounds KeepOnScreen(const TBounds& window, const std::vector<TBounds>& workAreas, int minWidth, int minHeight);

// What the video size presets need to know about the screen and the window.
struct TVideoFitInput {
    int Mode = 1;                    // 0 half, 1 own size, 2 double, 3 work area
    int VideoWidth = 0;
    int VideoHeight = 0;
    TBounds Window;                  // the main window now
    int PanelWidth = 0;              // the video panel now
    int PanelHeight = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    int WorkAreaWidth = 0;
    int WorkAreaHeight = 0;
};

// Bounds of the main window for a video-size preset (modes 0..3; any other
// mode asks for a video area of 0 x 0). The minimum window size is applied by
// the window itself.
TBounds VideoFitBounds(const TVideoFitInput& in);

// Where the on-screen message goes inside a W x H panel showing a picture of
// the given aspect: 5 pixels inside the picture's top-left corner.
TPoint CaptionOrigin(int panelWidth, int panelHeight, double aspect);

// The rectangle command telling the player about a new panel size.
std::string RectangleCommand(int width, int height);

// Full screen reveal zones: the title bar within the top 27 pixels, the
// controls (bar 23 + panel 39) within the bottom 62.
bool InTitleRevealZone(int y);
bool InControlsRevealZone(int y, int screenHeight);

// True when a still pointer has been idle for 3 s. The tick count is an
// unsigned 32-bit millisecond counter; the difference survives its wrap.
bool PointerIdleExpired(uint32_t now, uint32_t lastMoveTick);
