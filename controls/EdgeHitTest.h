#pragma once
#include <cstddef>

// The sizing cursor the pointer last showed over an edge picture; 0 = none.
extern short ResizeCursorKind;

enum TCursorKind : short {
    ckNone = 0,
    ckSizeWE = 1,    // west-east
    ckSizeNS = 2,    // north-south
    ckSizeNWSE = 3,  // north-west-south-east
    ckSizeNESW = 4,  // north-east-south-west
};

// Edge codes of ResizeFromEdge.
enum TEdgeCode : int {
    ecTopLeft = 0, ecTop = 1, ecTopRight = 2, ecLeft = 3,
    ecRight = 4, ecBottomLeft = 5, ecBottom = 6, ecBottomRight = 7,
};

// One zone of a strip: each distance limit tests how far the pointer is from
// that side (x, w - x, y, h - y); -1 leaves the side untested. All tested
// sides must hold.
struct TEdgeZone {
    int fromLeft, fromRight, fromTop, fromBottom;
    TCursorKind cursor;
    int edge;
};

struct TEdgeStrip {
    const TEdgeZone* zones;
    std::size_t count;
};

// A strip over a fixed table of zones.
template <std::size_t N>
constexpr TEdgeStrip MakeEdgeStrip(const TEdgeZone (&zones)[N])
{
    return {zones, N};
}

// The chrome's strips, in the order their zones are tested.
extern const TEdgeStrip TitleLeftStrip, TitleCenterStrip, TitleRightStrip,
    ControlLeftStrip, ControlCenterStrip, ControlRightStrip,
    SeekLeftStrip, VolumeRightStrip;

// The cursor of the first zone that holds, 0 when none does.
TCursorKind EdgeHitTest(const TEdgeStrip& strip, int x, int y, int w, int h);
// The edge code that goes with one of the strip's cursors, -1 if it has none.
int EdgeCodeFor(const TEdgeStrip& strip, short cursorKind);
