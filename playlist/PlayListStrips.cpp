#include "PlayListStrips.h"

namespace {
constexpr int No = -1;

// fromLeft, fromRight, fromTop, fromBottom, cursor, edge
constexpr TEdgeZone TitleLeft[] = {
    {2, No, 2, No, ckSizeNWSE, ecTopLeft},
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
constexpr TEdgeZone SideLeft[] = {
    {2, No, No, No, ckSizeWE, ecLeft},
};
constexpr TEdgeZone SideRight[] = {
    {No, 2, No, No, ckSizeWE, ecRight},
};
constexpr TEdgeZone ControlLeft[] = {
    {2, No, No, 2, ckSizeNESW, ecBottomLeft},
    {2, No, No, No, ckSizeWE, ecLeft},
    {No, No, No, 2, ckSizeNS, ecBottom},
};
constexpr TEdgeZone ControlCenter[] = {
    {No, No, No, 2, ckSizeNS, ecBottom},
};
constexpr TEdgeZone ControlRight[] = {
    {No, 9, No, 9, ckSizeNWSE, ecBottomRight},
    {No, No, No, 2, ckSizeNS, ecBottom},
    {No, 2, No, No, ckSizeWE, ecRight},
};
} // namespace

const TEdgeStrip PlayListTitleLeftStrip = MakeEdgeStrip(TitleLeft);
const TEdgeStrip PlayListTitleCenterStrip = MakeEdgeStrip(TitleCenter);
const TEdgeStrip PlayListTitleRightStrip = MakeEdgeStrip(TitleRight);
const TEdgeStrip PlayListSideLeftStrip = MakeEdgeStrip(SideLeft);
const TEdgeStrip PlayListSideRightStrip = MakeEdgeStrip(SideRight);
const TEdgeStrip PlayListControlLeftStrip = MakeEdgeStrip(ControlLeft);
const TEdgeStrip PlayListControlCenterStrip = MakeEdgeStrip(ControlCenter);
const TEdgeStrip PlayListControlRightStrip = MakeEdgeStrip(ControlRight);
