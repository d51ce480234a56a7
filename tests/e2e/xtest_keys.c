/* Key presses through XTEST, the way automation tools and remote-desktop
 * clients send them: a press and its release back to back, or as many as
 * the server takes.  A test tool of the end-to-end tests, host-neutral: it
 * looks only at what the window manager lists.
 *
 *   xtest-keys burst KEY SECONDS
 *       press and release KEY as fast as the server takes them, for
 *       SECONDS; prints how many pairs were sent.
 *   xtest-keys open-windows WINDOW KEY COUNT [GAP_MS]
 *       COUNT times: makes WINDOW the active window, presses and releases
 *       KEY (GAP_MS apart, 0 by default: back to back), and waits up to
 *       three seconds for one more window in the window manager's list,
 *       and for it to become the active one; prints "opened N of COUNT".
 *   xtest-keys latency KEY COUNT FILE
 *       COUNT times, 50 ms apart: presses and releases KEY and waits up to
 *       three seconds for FILE (a program's log of what it got) to grow by a
 *       line; prints "latency max N ms median N ms".
 * Each ends with 0 only when every key had its effect.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void Sleep(double seconds) {
    struct timespec t = {(time_t)seconds, (long)((seconds - (double)(time_t)seconds) * 1e9)};
    nanosleep(&t, NULL);
}

static KeyCode CodeOf(Display* d, const char* name) {
    const KeySym sym = XStringToKeysym(name);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    if (code == 0) {
        fprintf(stderr, "xtest-keys: no key \"%s\"\n", name);
        exit(2);
    }
    return code;
}

static unsigned long WindowProperty(Display* d, Window w, const char* name, Atom type, unsigned long* count) {
    Atom actual = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = NULL;
    unsigned long first = 0;
    *count = 0;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 65536, False, type, &actual, &format, &n, &after,
                           &data) == Success &&
        data != NULL) {
        if (format == 32 && n > 0) first = ((unsigned long*)data)[0];
        *count = format == 32 ? n : 0;
    }
    if (data) XFree(data);
    return first;
}

static unsigned long ClientCount(Display* d) {
    unsigned long count = 0;
    WindowProperty(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW, &count);
    return count;
}

static Window ActiveWindow(Display* d) {
    unsigned long count = 0;
    return (Window)WindowProperty(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW, &count);
}

/* Asks the window manager to activate the window, as a pager does (again
 * now and then: a window manager may be busy with another window's mapping),
 * and waits until it is active and has the keyboard. */
static int Activate(Display* d, Window w) {
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; /* from a pager: obeyed at once */
    e.xclient.data.l[1] = CurrentTime;
    double asked = 0;
    for (const double end = Now() + 3; Now() < end; Sleep(0.002)) {
        if (Now() - asked > 0.3) {
            XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
            XFlush(d);
            asked = Now();
        }
        Window focus = None;
        int revert = 0;
        XGetInputFocus(d, &focus, &revert);
        if (ActiveWindow(d) == w && focus == w) return 1;
    }
    return 0;
}

static void Pair(Display* d, KeyCode code, double gap) {
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    if (gap > 0) {
        XFlush(d);
        Sleep(gap);
    }
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
}

static int Burst(Display* d, KeyCode code, double seconds) {
    unsigned long pairs = 0;
    for (const double end = Now() + seconds; Now() < end;) {
        for (int i = 0; i < 100; ++i) {
            XTestFakeKeyEvent(d, code, True, CurrentTime);
            XTestFakeKeyEvent(d, code, False, CurrentTime);
        }
        pairs += 100;
        /* A round trip now and then keeps the server's queue, not ours, the one that waits. */
        if (pairs % 2000 == 0) XSync(d, False);
    }
    XSync(d, False);
    printf("pairs %lu\n", pairs);
    return 0;
}

static int OpenWindows(Display* d, Window w, KeyCode code, int count, double gap) {
    int opened = 0;
    for (int i = 0; i < count; ++i) {
        if (!Activate(d, w)) {
            Window focus = None;
            int revert = 0;
            XGetInputFocus(d, &focus, &revert);
            fprintf(stderr, "xtest-keys: press %d: window 0x%lx does not become active (0x%lx is, 0x%lx has the keyboard)\n",
                    i + 1, w, ActiveWindow(d), focus);
            continue;
        }
        const unsigned long before = ClientCount(d);
        Pair(d, code, gap);
        int seen = 0;
        for (const double end = Now() + 3; Now() < end && !seen; Sleep(0.002)) {
            /* A new window, and (as showing it makes it) the active one. */
            seen = ClientCount(d) > before && ActiveWindow(d) != w;
        }
        if (seen)
            ++opened;
        else
            fprintf(stderr, "xtest-keys: press %d: no new active window (%lu windows, 0x%lx active)\n", i + 1,
                    ClientCount(d), ActiveWindow(d));
    }
    printf("opened %d of %d\n", opened, count);
    return opened == count ? 0 : 1;
}

static long LinesOf(const char* path) {
    FILE* f = fopen(path, "r");
    if (!f) return 0;
    long lines = 0;
    for (int c; (c = getc(f)) != EOF;) lines += c == '\n';
    fclose(f);
    return lines;
}

static int CompareDoubles(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static int Latency(Display* d, KeyCode code, int count, const char* log) {
    double* took = calloc((size_t)(count > 0 ? count : 1), sizeof *took);
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        const long before = LinesOf(log);
        const double sent = Now();
        Pair(d, code, 0);
        while (LinesOf(log) == before && Now() - sent < 3) Sleep(0.001);
        took[i] = Now() - sent;
        if (took[i] < 3) ++answered;
        Sleep(0.05);
    }
    qsort(took, (size_t)count, sizeof *took, CompareDoubles);
    printf("latency max %.0f ms median %.0f ms answered %d of %d\n", count ? took[count - 1] * 1000 : 0.0,
           count ? took[count / 2] * 1000 : 0.0, answered, count);
    free(took);
    return answered == count ? 0 : 1;
}

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xtest-keys: cannot open the display\n");
        return 2;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
        fprintf(stderr, "xtest-keys: the server has no XTEST\n");
        return 2;
    }
    if (argc == 4 && strcmp(argv[1], "burst") == 0) return Burst(d, CodeOf(d, argv[2]), atof(argv[3]));
    if ((argc == 5 || argc == 6) && strcmp(argv[1], "open-windows") == 0)
        return OpenWindows(d, (Window)strtoul(argv[2], NULL, 0), CodeOf(d, argv[3]), atoi(argv[4]),
                           argc == 6 ? atof(argv[5]) / 1000 : 0);
    if (argc == 5 && strcmp(argv[1], "latency") == 0) return Latency(d, CodeOf(d, argv[2]), atoi(argv[3]), argv[4]);
    fprintf(stderr, "usage: xtest-keys burst KEY SECONDS | open-windows WINDOW KEY COUNT [GAP_MS] | latency KEY COUNT FILE\n");
    return 2;
}
