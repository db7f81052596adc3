#pragma once
#include "EdgeHitTest.h"

// The playlist window's edge strips, in the order their zones are tested.
// Corner zones: 2 px top-left and bottom-left, 4 top-right, 9 bottom-right.
extern const TEdgeStrip PlayListTitleLeftStrip, PlayListTitleCenterStrip, PlayListTitleRightStrip,
    PlayListSideLeftStrip, PlayListSideRightStrip,
    PlayListControlLeftStrip, PlayListControlCenterStrip, PlayListControlRightStrip;
