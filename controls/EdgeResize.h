#pragma once
#include <Qt>

#include "EdgeHitTest.h"

class QWidget;
class QMouseEvent;

// Moves the given edge (codes 0..7) of the form to the pointer, unless the
// result would be smaller than the form's minimum size.
void ResizeFromEdge(QWidget* form, int edge);

// The Qt cursor for a ResizeCursorKind value (0 is the arrow).
Qt::CursorShape CursorForKind(short kind);

// The mouse-move handler of an edge strip: hit test while no button is held,
// show the cursor, resize the strip's window while the left button is held.
void EdgeStripMouseMove(QWidget* strip, const TEdgeStrip& zones, QMouseEvent* event);
