/*
 * Defines the playlist window's own left title and control strips from zone tables; each row gives
 * the edge distances tested, the cursor shown and the edge meant.
 */
#include "PlayListStrips.h"

namespace {
// Fills the distances a zone leaves unset.
constexpr int No = -1;

// fromLeft, fromRight, fromTop, fromBottom, cursor, edge
constexpr TEdgeZone TitleLeft[] = {
    {2, No, 2, No, ckSizeNWSE, ecTopLeft},
    {2, No, No, No, ckSizeWE, ecLeft},
    {No, No, 2, No, ckSizeNS, ecTop},
};
// The control bar's corner is at the bottom, so its zones test the bottom edge.
constexpr TEdgeZone ControlLeft[] = {
    {2, No, No, 2, ckSizeNESW, ecBottomLeft},
    {2, No, No, No, ckSizeWE, ecLeft},
    {No, No, No, 2, ckSizeNS, ecBottom},
};
} // namespace

const TEdgeStrip PlayListTitleLeftStrip = MakeEdgeStrip(TitleLeft);
const TEdgeStrip PlayListControlLeftStrip = MakeEdgeStrip(ControlLeft);
