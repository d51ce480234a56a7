/* The floor on X11: what the cheapest client does, so that what the server
 * and the watcher take shows apart from what a program does.
 *
 * Start-up: one Xlib window, where and as large as the bare SDL window, that
 * puts one filled image into itself on its first Expose.  Its window has the
 * server's black background, so its first Damage is the server's fill at the
 * map (bench/compare.sh says so next to every program's).
 *
 * A key press: the rectangle calcform's display puts at a key (its display
 * control, 132 x 30 at 96 pixels per inch, at the 1.6 scale of the session's
 * 15-pixel "0"), put through MIT-SHM as calcform's X11 host puts it, with
 * nothing worked out first.  Through the socket when the server offers no
 * shared memory (a remote display), which it says on standard error. */

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>

enum { kWidth = 260, kHeight = 160, kDisplayLeft = 6, kDisplayTop = 6, kDisplayWidth = 212, kDisplayHeight = 48 };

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

    /* 32 bits a pixel in the server's own order, grey: in shared memory
     * when the server has it, else in our own. */
    Visual* visual = DefaultVisual(display, screen);
    const unsigned depth = (unsigned)DefaultDepth(display, screen);
    XShmSegmentInfo shm = {0};
    shm.shmid = -1;
    XImage* image = NULL;
    if (XShmQueryExtension(display)) {
        image = XShmCreateImage(display, visual, depth, ZPixmap, NULL, &shm, kWidth, kHeight);
        if (image) shm.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * kHeight, IPC_CREAT | 0600);
        if (shm.shmid >= 0) {
            shm.shmaddr = image->data = shmat(shm.shmid, NULL, 0);
            shm.readOnly = False;
            /* Removed now, gone with the last detach (ours or the server's). */
            if (shm.shmaddr != (char*)-1 && XShmAttach(display, &shm)) {
                XSync(display, False);
                shmctl(shm.shmid, IPC_RMID, NULL);
            } else {
                shmctl(shm.shmid, IPC_RMID, NULL);
                shm.shmid = -1;
            }
        }
        if (shm.shmid < 0 && image) {
            image->data = NULL;
            XDestroyImage(image);
            image = NULL;
        }
    }
    if (!image) {
        fprintf(stderr, "bare_xlib_window: no shared memory with the server; the image goes through the socket\n");
        char* pixels = malloc((size_t)kWidth * kHeight * 4);
        if (!pixels) return 1;
        image = XCreateImage(display, visual, depth, ZPixmap, 0, pixels, kWidth, kHeight, 32, kWidth * 4);
    }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) XPutPixel(image, x, y, 0xC0C0C0u);
    GC gc = XCreateGC(display, window, 0, NULL);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        int x = 0, y = 0, width = 0, height = 0;
        if (event.type == Expose && event.xexpose.count == 0) {
            width = kWidth;
            height = kHeight;
        } else if (event.type == KeyPress) {
            x = kDisplayLeft;
            y = kDisplayTop;
            width = kDisplayWidth;
            height = kDisplayHeight;
        } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == deleteWindow) {
            break;
        }
        if (width == 0) continue;
        if (shm.shmid >= 0)
            XShmPutImage(display, window, gc, image, x, y, x, y, (unsigned)width, (unsigned)height, False);
        else
            XPutImage(display, window, gc, image, x, y, x, y, (unsigned)width, (unsigned)height);
        XFlush(display);
    }
    if (shm.shmid >= 0) {
        XShmDetach(display, &shm);
        XSync(display, False);
        shmdt(shm.shmaddr);
        image->data = NULL;
    }
    XDestroyImage(image);
    XFreeGC(display, gc);
    XCloseDisplay(display);
    return 0;
}
