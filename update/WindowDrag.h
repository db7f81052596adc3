#pragma once
class QWidget;
class TSkinImage;

// Pressing the mouse on the picture shows the move cursor and drags the window:
// by the window manager where it can, otherwise by following the mouse.
void DragWindowFrom(TSkinImage* image, QWidget* window);
