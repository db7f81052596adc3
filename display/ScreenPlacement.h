#pragma once
#include <QRect>

class QWidget;

// The saved bounds of a window brought onto the available screen area (see
// KeepOnScreen), with the window's minimum size.
QRect SavedBoundsOnScreen(const QRect& saved, const QWidget* window);
