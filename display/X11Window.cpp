/*
 * Thin Xlib helpers over the display held by Qt's X11 platform. Each does nothing, or returns
 * false, when Qt is not on X11. The above state goes through the window manager's _NET_WM_STATE
 * protocol.
 */
#include "X11Window.h"

#include <QColor>
#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

Display* X11Display()
{
    // The native interface is null on other platforms, which makes every helper here a no-op.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

namespace {

constexpr long NetWmStateRemove = 0;
constexpr long NetWmStateAdd = 1;
} // namespace

bool X11Available()
{
    return X11Display() != nullptr;
}

void SetWindowAbove(QWidget* window, bool above)
{
    Display* dpy = X11Display();
    if (!dpy || !window)
        return;
    // winId of the top-level window creates its native window when it has none yet.
    const Window win = static_cast<Window>(window->window()->winId());
    const Atom state = XInternAtom(dpy, "_NET_WM_STATE", False);
    const Atom aboveAtom = XInternAtom(dpy, "_NET_WM_STATE_ABOVE", False);

    XWindowAttributes attrs{};
    const bool mapped = XGetWindowAttributes(dpy, win, &attrs) && attrs.map_state != IsUnmapped;
    if (mapped) {
        // A mapped window asks the window manager, which owns the property.
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = win;
        ev.xclient.message_type = state;
        ev.xclient.format = 32;
        // Action 1 adds and 0 removes; the second state atom is 0, none.
        ev.xclient.data.l[0] = above ? NetWmStateAdd : NetWmStateRemove;
        ev.xclient.data.l[1] = static_cast<long>(aboveAtom);
        ev.xclient.data.l[2] = 0;
        ev.xclient.data.l[3] = 1; // from a normal application
        // The request goes to the root window, where the window manager listens with substructure
        // redirect.
        XSendEvent(dpy, DefaultRootWindow(dpy), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    } else if (above) {
        // Before mapping the window manager reads the property itself.
        XChangeProperty(dpy, win, state, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char*>(&aboveAtom), 1);
    } else {
        XDeleteProperty(dpy, win, state);
    }
    XFlush(dpy);
}

bool WindowIsAbove(QWidget* window)
{
    Display* dpy = X11Display();
    if (!dpy || !window)
        return false;
    const Window win = static_cast<Window>(window->window()->winId());
    const Atom state = XInternAtom(dpy, "_NET_WM_STATE", False);
    const Atom aboveAtom = XInternAtom(dpy, "_NET_WM_STATE_ABOVE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // Reads at most 64 atoms, as the length counts 32-bit units.
    if (XGetWindowProperty(dpy, win, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success && data) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
            found = found || atoms[i] == aboveAtom;
    }
    if (data)
        XFree(data);
    return found;
}

void BringToFront(QWidget* window)
{
    // A minimized window is restored first; raising alone would leave it iconic.
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

void ResetScreenSaverIdle()
{
    if (Display* dpy = X11Display()) {
        XResetScreenSaver(dpy);
        XFlush(dpy);
    }
}

bool PointerButtonsHeld()
{
    Display* dpy = X11Display();
    if (!dpy)
        return false;
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rx, &ry, &wx, &wy, &mask);
    // Asks the server, so a button held over any window, grabbed or not, counts; only the left,
    // middle and right buttons are tested.
    return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
}

void SetNativeWindowBackground(QWidget* window, const std::optional<QColor>& colour)
{
    Display* dpy = X11Display();
    // Only a window already created natively is touched, so winId does not create one here.
    if (!dpy || !window || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const Window win = static_cast<Window>(window->winId());
    if (!colour) {
        // With a None background the server leaves exposed areas unpainted.
        XSetWindowBackgroundPixmap(dpy, win, None);
        XFlush(dpy);
        return;
    }
    XColor c{};
    // Qt's 8-bit channels become X's 16-bit ones: 255 x 257 = 65535.
    c.red = static_cast<unsigned short>(colour->red() * 257);
    c.green = static_cast<unsigned short>(colour->green() * 257);
    c.blue = static_cast<unsigned short>(colour->blue() * 257);
    if (!XAllocColor(dpy, DefaultColormap(dpy, DefaultScreen(dpy)), &c))
        c.pixel = BlackPixel(dpy, DefaultScreen(dpy));
    XSetWindowBackground(dpy, win, c.pixel);
    XClearWindow(dpy, win);
    XFlush(dpy);
}
