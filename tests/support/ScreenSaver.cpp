/*
 * Reads and changes the X server's screen-saver timeout, opening a new display connection for each
 * call; DisplayPtr closes it on return. Setting first reads the current interval, blanking and
 * exposure values and writes them back unchanged beside the new timeout, and XSync sends the
 * request before the connection closes.
 */
#include "ScreenSaver.h"

#include <X11/Xlib.h>

#include <memory>

namespace {
struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr openDisplay()
{
    return DisplayPtr(XOpenDisplay(nullptr));
}
} // namespace

int ReadScreenSaverTimeout()
{
    DisplayPtr d = openDisplay();
    if (!d)
        return -1;
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(d.get(), &timeout, &interval, &blanking, &exposures);
    return timeout;
}

void SetScreenSaverTimeout(int seconds)
{
    DisplayPtr d = openDisplay();
    if (!d)
        return;
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(d.get(), &timeout, &interval, &blanking, &exposures);
    XSetScreenSaver(d.get(), seconds, interval, blanking, exposures);
    XSync(d.get(), False);
}
