#pragma once

#include <optional>

class QColor;
class QWidget;
struct _XDisplay;

// The application's own X connection (Xlib's Display), nullptr off X11.
_XDisplay* X11Display();

// Window-manager and screen-saver requests on the X server. They do nothing
// when the program does not run on X11 (the offscreen platform of tests).
bool X11Available();

// Adds or removes the window manager's "above" state on the existing
// top-level window; the window is never re-created, so native children (the
// video panel the player draws into) keep their window ids.
void SetWindowAbove(QWidget* window, bool above);

// Whether the window manager lists the "above" state on the window.
bool WindowIsAbove(QWidget* window);

// Shows the window (restored when minimised) in front of the others and
// gives it the focus, as the user asked for it.
void BringToFront(QWidget* window);

// Resets the X server's idle timer: the screen saver and blanking start
// counting again, as when the user touches a key.
void ResetScreenSaverIdle();

// Whether a mouse button is held down anywhere on the screen.
bool PointerButtonsHeld();

// Gives a native window that Qt never paints (the one the player draws into)
// a background the X server fills it with, now and wherever it is uncovered
// later (a message or menu over it going away); none leaves the player's own
// drawing alone.
void SetNativeWindowBackground(QWidget* window, const std::optional<QColor>& colour);
