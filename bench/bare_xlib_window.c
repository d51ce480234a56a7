/* The floor for start-up on X11: one Xlib window, where and as large as the
 * bare SDL window, that puts one filled image into itself on its first
 * Expose (the way a program that paints in memory draws), then waits for
 * the close box or the end of the session (bench/compare.sh watches it from
 * outside).  It is the floor of a key press too: each key press puts a
 * strip the size of a calculator's display, with nothing worked out first,
 * so that what the server and the watcher take shows apart from what a
 * program does with a key. */

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kWidth = 260, kHeight = 160, kStripHeight = 30 };

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "bare_xlib_window: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 120, 100, kWidth, kHeight, 0, 0, 0);
    XClassHint classHint = {"bare-xlib-window", "bare-xlib-window"};
    XSetClassHint(display, window, &classHint);
    XStoreName(display, window, "bare");
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XSelectInput(display, window, ExposureMask | StructureNotifyMask | KeyPressMask);
    XMapWindow(display, window);

    /* 32 bits a pixel in the server's own order, grey. */
    char* pixels = malloc((size_t)kWidth * kHeight * 4);
    if (!pixels) return 1;
    for (int i = 0; i < kWidth * kHeight; ++i) ((unsigned int*)pixels)[i] = 0xC0C0C0u;
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), (unsigned)DefaultDepth(display, screen),
                                 ZPixmap, 0, pixels, kWidth, kHeight, 32, kWidth * 4);
    GC gc = XCreateGC(display, window, 0, NULL);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            XPutImage(display, window, gc, image, 0, 0, 0, 0, kWidth, kHeight);
            XFlush(display);
        } else if (event.type == KeyPress) {
            XPutImage(display, window, gc, image, 0, 0, 0, 0, kWidth, kStripHeight);
            XFlush(display);
        } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == deleteWindow) {
            break;
        }
    }
    XDestroyImage(image);
    XFreeGC(display, gc);
    XCloseDisplay(display);
    return 0;
}
