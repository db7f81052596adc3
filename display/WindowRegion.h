#pragma once

class QWidget;

// The window region: rounded corners (an 11 x 11 ellipse) or the plain
// rectangle, over (0, 0)..(width + 1, height + 1).
void SetRoundedRegion(QWidget* form);
void SetSquareRegion(QWidget* form);

// Snapping to the work area, switched per window (a dynamic property, so any
// form can carry it).
void SetScreenSnap(QWidget* form, bool on);
bool ScreenSnap(const QWidget* form);
