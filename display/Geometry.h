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

// How the picture takes the video panel, by the "ASPECT" setting: fitted
// inside with black bars, covering the panel with the overflow cut off (both
// keep the picture's shape), or stretched to the panel.
enum TPictureShape { shFit = 0, shCover = 1, shStretch = 2 };

// The picture's display aspect: a ratio forced in the menu or settings, else
// the one the player reported, else the ratio of its pixel size; 0 while no
// picture is known.
double DisplayAspect(double forced, double reported, int videoWidth, int videoHeight);

// The rectangle of the picture in a W x H panel, centred: the aspect fitted
// into the panel (or covering it). An unknown aspect, or the stretched
// shape, gives the whole panel.
TBounds PictureRect(int panelWidth, int panelHeight, double aspect, int shape = shFit);

// Where the on-screen message goes inside a W x H panel showing a picture of
// the given aspect: 5 pixels inside the top-left corner of the picture's
// visible part.
TPoint CaptionOrigin(int panelWidth, int panelHeight, double aspect, int shape = shFit);

// The rectangle command telling the player about a new panel size.
std::string RectangleCommand(int width, int height);

// Full screen reveal zones: the title bar within the top 27 pixels, the
// controls (bar 23 + panel 39) within the bottom 62.
bool InTitleRevealZone(int y);
bool InControlsRevealZone(int y, int screenHeight);

// True when a still pointer has been idle for 3 s. The tick count is an
// unsigned 32-bit millisecond counter; the difference survives its wrap.
bool PointerIdleExpired(uint32_t now, uint32_t lastMoveTick);
