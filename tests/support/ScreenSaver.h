#pragma once

// The X11 screen-saver timeout in seconds (0: switched off); -1 when no
// display can be reached.
int ReadScreenSaverTimeout();
// Sets the timeout, keeping the other screen-saver parameters. Best effort.
void SetScreenSaverTimeout(int seconds);
