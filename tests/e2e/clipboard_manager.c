/* A clipboard manager as the freedesktop.org convention describes one, a
 * test tool of the end-to-end tests: it owns CLIPBOARD_MANAGER, and when an
 * owner asks it to SAVE_TARGETS, fetches the text in one MULTIPLE request
 * (UTF8_STRING, STRING, and image/png, which a text owner refuses), takes
 * the clipboard over and serves the text itself.
 *
 *   clipboard-manager           as above
 *   clipboard-manager silent    owns CLIPBOARD_MANAGER and never answers
 * Prints "manager" once it owns the selection, and "saved TEXT" (with
 * "image/png refused" before it when the owner refused that target).
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

static Atom A(Display* d, const char* name) { return XInternAtom(d, name, False); }

static void Notify(Display* d, const XSelectionRequestEvent* r, Atom property) {
    XEvent n;
    memset(&n, 0, sizeof n);
    n.xselection.type = SelectionNotify;
    n.xselection.requestor = r->requestor;
    n.xselection.selection = r->selection;
    n.xselection.target = r->target;
    n.xselection.property = property;
    n.xselection.time = r->time;
    XSendEvent(d, r->requestor, False, 0, &n);
    XFlush(d);
}

/* The text of the clipboard's owner, by MULTIPLE; NULL when not given. */
static char* Fetch(Display* d, Window w, Time time) {
    const Atom pair = A(d, "ATOM_PAIR"), png = A(d, "image/png");
    Atom pairs[] = {A(d, "UTF8_STRING"), A(d, "SAVED_UTF8"), XA_STRING, A(d, "SAVED_STRING"), png, A(d, "SAVED_PNG")};
    XChangeProperty(d, w, A(d, "SAVED_PAIRS"), pair, 32, PropModeReplace, (unsigned char*)pairs, 6);
    XConvertSelection(d, A(d, "CLIPBOARD"), A(d, "MULTIPLE"), A(d, "SAVED_PAIRS"), w, time);
    XEvent e;
    do XNextEvent(d, &e);
    while (e.type != SelectionNotify || e.xselection.requestor != w);
    if (e.xselection.property == None) return NULL;
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = NULL;
    XGetWindowProperty(d, w, A(d, "SAVED_PAIRS"), 0, 64, False, pair, &type, &format, &n, &after, &data);
    if (data && n == 6 && ((Atom*)data)[5] == None) printf("image/png refused\n");
    if (data) XFree(data);
    data = NULL;
    XGetWindowProperty(d, w, A(d, "SAVED_UTF8"), 0, 65536, False, AnyPropertyType, &type, &format, &n, &after, &data);
    char* text = NULL;
    if (data && format == 8) {
        text = malloc(n + 1);
        memcpy(text, data, n);
        text[n] = 0;
    }
    if (data) XFree(data);
    return text;
}

int main(int argc, char** argv) {
    const int silent = argc == 2 && strcmp(argv[1], "silent") == 0;
    if (argc > 2 || (argc == 2 && !silent)) {
        fprintf(stderr, "usage: clipboard-manager [silent]\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "clipboard-manager: cannot open the display\n");
        return 2;
    }
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom manager = A(d, "CLIPBOARD_MANAGER"), clipboard = A(d, "CLIPBOARD");
    XSetSelectionOwner(d, manager, w, CurrentTime);
    if (XGetSelectionOwner(d, manager) != w) {
        fprintf(stderr, "clipboard-manager: cannot own CLIPBOARD_MANAGER\n");
        return 1;
    }
    printf("manager\n");
    fflush(stdout);
    char* saved = NULL;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent* r = &e.xselectionrequest;
        if (r->selection == manager && r->target == A(d, "SAVE_TARGETS")) {
            if (silent) continue;
            free(saved);
            saved = Fetch(d, w, r->time);
            if (saved) {
                XSetSelectionOwner(d, clipboard, w, CurrentTime);
                printf("saved %s\n", saved);
                fflush(stdout);
            }
            Notify(d, r, saved ? r->property : None);
        } else if (r->selection == clipboard && saved) {
            const Atom property = r->property != None ? r->property : r->target;
            if (r->target == A(d, "TARGETS")) {
                Atom targets[] = {A(d, "TARGETS"), A(d, "UTF8_STRING"), XA_STRING};
                XChangeProperty(d, r->requestor, property, XA_ATOM, 32, PropModeReplace, (unsigned char*)targets, 3);
            } else if (r->target == A(d, "UTF8_STRING") || r->target == XA_STRING) {
                XChangeProperty(d, r->requestor, property, r->target, 8, PropModeReplace, (unsigned char*)saved,
                                (int)strlen(saved));
            } else {
                Notify(d, r, None);
                continue;
            }
            Notify(d, r, property);
        } else {
            Notify(d, r, None);
        }
    }
}
