/*
 * Holds the resize zones of each chrome strip and looks them up. A strip's zones are tested in
 * table order and the first that holds decides, so a corner listed before an edge wins where they
 * overlap. EdgeCodeFor turns the cursor found back into the edge to move; no strip here repeats a
 * cursor, so each cursor names one edge. ResizeCursorKind carries the last cursor between mouse
 * moves.
 */
#include "EdgeHitTest.h"

short ResizeCursorKind = 0;

namespace {
// A limit of No leaves that side untested.
constexpr int No = -1;

// fromLeft, fromRight, fromTop, fromBottom, cursor, edge
constexpr TEdgeZone TitleLeft[] = {
    {4, No, 4, No, ckSizeNWSE, ecTopLeft},
    {2, No, No, No, ckSizeWE, ecLeft},
    {No, No, 2, No, ckSizeNS, ecTop},
};
constexpr TEdgeZone TitleCenter[] = {
    {No, No, 2, No, ckSizeNS, ecTop},
};
constexpr TEdgeZone TitleRight[] = {
    {No, 4, 4, No, ckSizeNESW, ecTopRight},
    {No, 2, No, No, ckSizeWE, ecRight},
    {No, No, 2, No, ckSizeNS, ecTop},
};
constexpr TEdgeZone ControlLeft[] = {
    {4, No, No, 4, ckSizeNESW, ecBottomLeft},
    {2, No, No, No, ckSizeWE, ecLeft},
    {No, No, No, 2, ckSizeNS, ecBottom},
};
constexpr TEdgeZone ControlCenter[] = {
    {No, No, No, 2, ckSizeNS, ecBottom},
};
// The bottom-right corner reaches 9 pixels in from both sides, wider than the 2-pixel edges, and
// is tested first.
constexpr TEdgeZone ControlRight[] = {
    {No, 9, No, 9, ckSizeNWSE, ecBottomRight},
    {No, No, No, 2, ckSizeNS, ecBottom},
    {No, 2, No, No, ckSizeWE, ecRight},
};
constexpr TEdgeZone SeekLeft[] = {
    {2, No, No, No, ckSizeWE, ecLeft},
};
constexpr TEdgeZone VolumeRight[] = {
    {No, 2, No, No, ckSizeWE, ecRight},
};

// Inclusive: with limit 2, distances 0, 1 and 2 hold.
bool within(int limit, int distance)
{
    return limit == No || distance <= limit;
}
}  // namespace

const TEdgeStrip TitleLeftStrip = MakeEdgeStrip(TitleLeft);
const TEdgeStrip TitleCenterStrip = MakeEdgeStrip(TitleCenter);
const TEdgeStrip TitleRightStrip = MakeEdgeStrip(TitleRight);
const TEdgeStrip ControlLeftStrip = MakeEdgeStrip(ControlLeft);
const TEdgeStrip ControlCenterStrip = MakeEdgeStrip(ControlCenter);
const TEdgeStrip ControlRightStrip = MakeEdgeStrip(ControlRight);
const TEdgeStrip SeekLeftStrip = MakeEdgeStrip(SeekLeft);
const TEdgeStrip VolumeRightStrip = MakeEdgeStrip(VolumeRight);

TCursorKind EdgeHitTest(const TEdgeStrip& s, int x, int y, int w, int h)
{
    // On TitleLeftStrip, (3, 1) meets the corner zone (3 ≤ 4, 1 ≤ 4) and gives the diagonal
    // cursor; (3, 10) fails all three zones and gives ckNone.
    for (std::size_t i = 0; i < s.count; ++i) {
        const TEdgeZone& z = s.zones[i];
        if (within(z.fromLeft, x) && within(z.fromRight, w - x) && within(z.fromTop, y) &&
            within(z.fromBottom, h - y))
            return z.cursor;
    }
    return ckNone;
}

int EdgeCodeFor(const TEdgeStrip& s, short cursorKind)
{
    // No cursor means no edge, so a drag started off every zone resizes nothing.
    if (cursorKind == ckNone)
        return -1;
    for (std::size_t i = 0; i < s.count; ++i)
        if (s.zones[i].cursor == cursorKind)
            return s.zones[i].edge;
    return -1;
}
