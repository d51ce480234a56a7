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
 *   xtest-keys answers WINDOW SECONDS
 *       for SECONDS, at a typist's pace: makes WINDOW the active window
 *       and presses and releases 1 and c by turns (each changes a
 *       calculator's display), waiting for the window's pixels to change
 *       after each; prints "keys N slowest MS ms".
 *   xtest-keys lag WINDOW KEY...
 *       makes WINDOW the active window, presses and releases the KEYs back
 *       to back, and watches the window's pixels until they have not
 *       changed for a second; prints "settled MS ms after the last key".
 * Each ends with 0 only when every key had its effect.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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

/* The window's pixels as they are now. */
static XImage* Grab(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return NULL;
    return XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
}

static int Same(const XImage* a, const XImage* b) {
    return a && b && a->height == b->height && a->bytes_per_line == b->bytes_per_line &&
           memcmp(a->data, b->data, (size_t)a->bytes_per_line * (size_t)a->height) == 0;
}

/* Waits up to three seconds for the pixels to differ from `before`; the new
 * ones (or NULL) in *after, the seconds it took (or -1). */
static double Changed(Display* d, Window w, const XImage* before, double since, XImage** after) {
    for (*after = NULL; Now() - since < 3; Sleep(0.001)) {
        XImage* now = Grab(d, w);
        if (now && !Same(now, before)) {
            *after = now;
            return Now() - since;
        }
        if (now) XDestroyImage(now);
    }
    return -1;
}

static int Answers(Display* d, Window w, double seconds) {
    const KeyCode keys[2] = {CodeOf(d, "1"), CodeOf(d, "c")};
    if (!Activate(d, w)) {
        fprintf(stderr, "xtest-keys: window 0x%lx does not become active\n", w);
        return 1;
    }
    XImage* before = Grab(d, w);
    double slowest = 0;
    int count = 0, lost = 0;
    for (const double end = Now() + seconds; Now() < end; ++count) {
        const double sent = Now();
        Pair(d, keys[count % 2], 0);
        XImage* after = NULL;
        const double took = Changed(d, w, before, sent, &after);
        if (took < 0) {
            ++lost;
            fprintf(stderr, "xtest-keys: key %d had no effect within 3 s\n", count + 1);
            /* Whatever it shows now is what the next key changes. */
            after = Grab(d, w);
        } else if (took > slowest) {
            slowest = took;
        }
        if (before) XDestroyImage(before);
        before = after;
        Sleep(0.03);
    }
    if (before) XDestroyImage(before);
    printf("keys %d slowest %.0f ms\n", count, slowest * 1000);
    return lost == 0 ? 0 : 1;
}

static int Lag(Display* d, Window w, char** names, int count) {
    if (!Activate(d, w)) {
        fprintf(stderr, "xtest-keys: window 0x%lx does not become active\n", w);
        return 1;
    }
    XImage* shown = Grab(d, w);
    for (int i = 0; i < count; ++i) Pair(d, CodeOf(d, names[i]), 0);
    XSync(d, False);
    const double lastKey = Now();
    double lastChange = -1;
    for (double quietSince = Now(); Now() - quietSince < 1; Sleep(0.001)) {
        XImage* now = Grab(d, w);
        if (now && !Same(now, shown)) {
            lastChange = quietSince = Now();
            if (shown) XDestroyImage(shown);
            shown = now;
        } else if (now) {
            XDestroyImage(now);
        }
    }
    if (shown) XDestroyImage(shown);
    if (lastChange < 0) {
        fprintf(stderr, "xtest-keys: the keys had no effect\n");
        return 1;
    }
    printf("settled %.0f ms after the last key\n", (lastChange - lastKey) * 1000);
    return 0;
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
    if (argc == 4 && strcmp(argv[1], "answers") == 0)
        return Answers(d, (Window)strtoul(argv[2], NULL, 0), atof(argv[3]));
    if (argc >= 4 && strcmp(argv[1], "lag") == 0) return Lag(d, (Window)strtoul(argv[2], NULL, 0), argv + 3, argc - 3);
    fprintf(stderr,
            "usage: xtest-keys burst KEY SECONDS | open-windows WINDOW KEY COUNT [GAP_MS] | latency KEY COUNT FILE"
            " | answers WINDOW SECONDS | lag WINDOW KEY...\n");
    return 2;
}
