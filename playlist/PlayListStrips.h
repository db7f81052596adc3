#pragma once
#include "EdgeHitTest.h"

// The playlist window's edge strips, in the order their zones are tested.
// Its title bar and control bar have their own left corners (2 px); every
// other strip has the zones of the main window's strip of the same place.
extern const TEdgeStrip PlayListTitleLeftStrip, PlayListControlLeftStrip;
inline const TEdgeStrip& PlayListTitleCenterStrip = TitleCenterStrip;
inline const TEdgeStrip& PlayListTitleRightStrip = TitleRightStrip;
inline const TEdgeStrip& PlayListSideLeftStrip = SeekLeftStrip;
inline const TEdgeStrip& PlayListSideRightStrip = VolumeRightStrip;
inline const TEdgeStrip& PlayListControlCenterStrip = ControlCenterStrip;
inline const TEdgeStrip& PlayListControlRightStrip = ControlRightStrip;
