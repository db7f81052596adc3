/* Waits for the first mapped top-level window whose WM_CLASS names the given
 * class and that is at least the given size, then prints the wall-clock time
 * (seconds since the epoch, microseconds) at which the X server reported it.
 * Started before the program, it needs no polling. Usage:
 *   mapwait CLASS MINWIDTH MINHEIGHT TIMEOUT_SECONDS */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>

static int ignoreErrors(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;
    return 0;
}

static int isTarget(Display* d, Window w, const char* cls, int minW, int minH)
{
    XClassHint hint;
    XWindowAttributes a;
    int match = 0;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state == IsUnmapped || a.override_redirect)
        return 0;
    if (a.width < minW || a.height < minH)
        return 0;
    if (XGetClassHint(d, w, &hint)) {
        match = (hint.res_class && strcmp(hint.res_class, cls) == 0)
            || (hint.res_name && strcmp(hint.res_name, cls) == 0);
        if (hint.res_name)
            XFree(hint.res_name);
        if (hint.res_class)
            XFree(hint.res_class);
    }
    return match;
}

static void printNow(void)
{
    struct timeval tv;
    gettimeofday(&tv, NULL);
    printf("%ld.%06ld\n", (long)tv.tv_sec, (long)tv.tv_usec);
    fflush(stdout);
}

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: %s CLASS MINWIDTH MINHEIGHT TIMEOUT\n", argv[0]);
        return 2;
    }
    const char* cls = argv[1];
    int minW = atoi(argv[2]), minH = atoi(argv[3]);
    int timeoutMs = atoi(argv[4]) * 1000;
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "mapwait: no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    /* Tell the caller the watch is in place. */
    fprintf(stderr, "ready\n");
    struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
    for (;;) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type == CreateNotify) {
                /* The program's own windows: their map shows up here even
                 * when a window manager reparents them. */
                XSelectInput(d, ev.xcreatewindow.window, StructureNotifyMask);
                XSync(d, False);
                if (isTarget(d, ev.xcreatewindow.window, cls, minW, minH)) {
                    printNow();
                    return 0;
                }
            } else if (ev.type == MapNotify) {
                if (isTarget(d, ev.xmap.window, cls, minW, minH)) {
                    printNow();
                    return 0;
                }
            }
        }
        if (poll(&p, 1, timeoutMs) <= 0) {
            fprintf(stderr, "mapwait: no window of class %s mapped\n", cls);
            return 1;
        }
    }
}
