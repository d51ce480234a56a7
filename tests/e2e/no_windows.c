/* A test tool of the end-to-end tests, loaded into the program with
 * LD_PRELOAD: an X library that makes no window.  XCreateWindow gives no
 * window (0), as the program meets it when its window system goes away
 * during start-up; everything else is the real library's. */
#include <X11/Xlib.h>

Window XCreateWindow(Display* display, Window parent, int x, int y, unsigned int width, unsigned int height,
                     unsigned int border, int depth, unsigned int kind, Visual* visual, unsigned long mask,
                     XSetWindowAttributes* attributes) {
    (void)display, (void)parent, (void)x, (void)y, (void)width, (void)height, (void)border, (void)depth;
    (void)kind, (void)visual, (void)mask, (void)attributes;
    return 0;
}
