/* An input-method server that is listed but does not answer, a test tool of
 * the end-to-end tests: it owns the selection "@server=NAME", puts it in the
 * root window's XIM_SERVERS as every XIM server does, and then
 *
 *   silent-xim NAME locales     ignores the client's LOCALES request
 *   silent-xim NAME connect     answers LOCALES and TRANSPORT, and never
 *                               answers the client's _XIM_XCONNECT
 * Prints "listed" once it is there, and runs until killed.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

int main(int argc, char** argv) {
    const int answerLocales = argc == 3 && strcmp(argv[2], "connect") == 0;
    if (argc != 3 || (!answerLocales && strcmp(argv[2], "locales") != 0)) {
        fprintf(stderr, "usage: silent-xim NAME locales|connect\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "silent-xim: cannot open the display\n");
        return 2;
    }
    char server[256];
    snprintf(server, sizeof server, "@server=%s", argv[1]);
    const Atom name = XInternAtom(d, server, False);
    const Atom servers = XInternAtom(d, "XIM_SERVERS", False);
    const Atom locales = XInternAtom(d, "LOCALES", False);
    const Atom transport = XInternAtom(d, "TRANSPORT", False);
    const Window root = DefaultRootWindow(d);
    const Window w = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, name, w, CurrentTime);
    XChangeProperty(d, root, servers, XA_ATOM, 32, PropModeAppend, (unsigned char*)&name, 1);
    XSync(d, False);
    printf("listed\n");
    fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != SelectionRequest || !answerLocales) continue;
        const XSelectionRequestEvent* r = &e.xselectionrequest;
        const char* text = NULL;
        if (r->target == locales)
            text = "@locale=C,POSIX,C.UTF-8,en_US,en_US.UTF-8";
        else if (r->target == transport)
            text = "@transport=X/";
        XEvent n;
        memset(&n, 0, sizeof n);
        n.xselection.type = SelectionNotify;
        n.xselection.requestor = r->requestor;
        n.xselection.selection = r->selection;
        n.xselection.target = r->target;
        n.xselection.time = r->time;
        n.xselection.property = None;
        if (text) {
            XChangeProperty(d, r->requestor, r->property, r->target, 8, PropModeReplace, (const unsigned char*)text,
                            (int)strlen(text));
            n.xselection.property = r->property;
        }
        XSendEvent(d, r->requestor, False, 0, &n);
        XFlush(d);
    }
}
