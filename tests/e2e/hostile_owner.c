/* A clipboard owner that does not play fair, a test tool of the end-to-end
 * tests:
 *
 *   hostile-owner flood SECONDS
 *       takes the clipboard; to the first request it never answers, and
 *       sends the requestor's window junk events (client messages and fake
 *       property notices) as fast as the server takes them, for SECONDS.
 *   hostile-owner type TYPE TEXT
 *       takes the clipboard; answers every request with TEXT, written as
 *       a property of the type TYPE (image/png, say) whatever was asked.
 * Prints "owner" once it owns the clipboard, and runs until killed (or, for
 * flood, SECONDS after the first request).
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void Flood(Display* d, Window requestor, double seconds) {
    XEvent junk;
    memset(&junk, 0, sizeof junk);
    unsigned long sent = 0;
    for (const double end = Now() + seconds; Now() < end;) {
        for (int i = 0; i < 100; ++i, ++sent) {
            if (sent % 2) {
                junk.xclient.type = ClientMessage;
                junk.xclient.window = requestor;
                junk.xclient.message_type = XA_STRING;
                junk.xclient.format = 32;
                junk.xclient.data.l[0] = (long)sent;
            } else {
                junk.xproperty.type = PropertyNotify;
                junk.xproperty.window = requestor;
                junk.xproperty.atom = XA_STRING;
                junk.xproperty.state = PropertyNewValue;
            }
            XSendEvent(d, requestor, False, 0, &junk);
        }
        /* Its own round trip now and then: as fast as the server takes them. */
        if (sent % 2000 == 0) XSync(d, False);
    }
    XSync(d, False);
    fprintf(stderr, "hostile-owner: sent %lu junk events\n", sent);
}

/* The requestor may go away in the middle of the flood. */
static int IgnoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

int main(int argc, char** argv) {
    const int flood = argc == 3 && strcmp(argv[1], "flood") == 0;
    const int typed = argc == 4 && strcmp(argv[1], "type") == 0;
    if (!flood && !typed) {
        fprintf(stderr, "usage: hostile-owner flood SECONDS | type TYPE TEXT\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "hostile-owner: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    if (XGetSelectionOwner(d, clipboard) != w) {
        fprintf(stderr, "hostile-owner: cannot take the clipboard\n");
        return 1;
    }
    printf("owner\n");
    fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent* r = &e.xselectionrequest;
        if (flood) {
            Flood(d, r->requestor, atof(argv[2]));
            return 0;
        }
        const Atom type = XInternAtom(d, argv[2], False);
        const Atom property = r->property != None ? r->property : r->target;
        XChangeProperty(d, r->requestor, property, type, 8, PropModeReplace, (const unsigned char*)argv[3],
                        (int)strlen(argv[3]));
        XEvent answer;
        memset(&answer, 0, sizeof answer);
        answer.xselection.type = SelectionNotify;
        answer.xselection.requestor = r->requestor;
        answer.xselection.selection = r->selection;
        answer.xselection.target = r->target;
        answer.xselection.property = property;
        answer.xselection.time = r->time;
        XSendEvent(d, r->requestor, False, 0, &answer);
        XFlush(d);
    }
}
