/* Times a program from outside, the same way whatever toolkit it uses: it is
 * started from here, and the X server tells us when its window appears and
 * when pixels land in it.
 *
 *   frame_watch --class CLASS [options] -- PROGRAM [ARG...]
 *
 * The main window is the first top-level window of WM_CLASS CLASS (instance
 * or class name) to be mapped.  Prints, in milliseconds from just before the
 * fork that starts the program:
 *   map MS           its MapNotify
 *   first-frame MS   the first Damage on it after the map: the first drawing
 *                    the program does in it or in a window inside it
 *   settled MS       the last Damage of the start-up burst (nothing more for
 *                    --settle milliseconds)
 * then, after that quiet time, its memory from /proc:
 *   rss-kb KB        VmRSS
 *   pss-kb KB        Pss (shared pages split between the processes using them)
 * and, with --press, one line per key press sent through XTEST:
 *   key KEYSYM MS    from the press to the complete redraw: the last Damage
 *                    on the key window before --quiet milliseconds without
 *                    one (the release is sent after that gap)
 *   key-first KEYSYM MS  from the press to the first of those Damage events
 * and after them
 *   cpu-per-key-us US  the CPU time the program (all its threads) spent
 *                    from the first press to the end of the last key's
 *                    quiet time, divided by the number of presses
 * and, with --more, after that:
 *   rss-before-more-kb KB  VmRSS before the first of them
 *   more-windows N   how many further windows of CLASS were opened
 *   rss-more-kb KB   VmRSS once they are all drawn and quiet
 * and, with --crowd, after that:
 *   crowd-windows N  shown windows of CLASS once the crowd is open
 *   open-first-ms MS from the keys to the first Damage of a new window, the
 *                    main window focused: the median of the first (up to
 *                    eight) --more windows
 *   open-last-ms MS  the same for the last (up to eight) of the crowd
 *   crowd-key ..., crowd-key-first ..., crowd-cpu-per-key-us ...
 *                    the presses again, as above, with the crowd open
 *
 * Options:
 *   --settle MS        quiet time that ends the start-up burst (default 300)
 *   --quiet MS         quiet time that ends a key's redraw (default 30)
 *   --open KEYS        keys typed at the main window once it settled, e.g.
 *                      "alt+d"; not timed
 *   --key-window NAME  the window the presses go to and whose Damage counts:
 *                      the mapped window with this WM_NAME (default: main)
 *   --press "K1 K2 .." keysym names typed in order, --rounds times
 *   --rounds N         (default 1)
 *   --more "KEYS" N    N times: the main window focused, KEYS typed as with
 *                      --open, and the next window of CLASS waited for
 *   --crowd N          after --more, N further windows opened the same way
 *
 * Every event is stamped with the moment it was read from the connection.
 * Nothing that waits for a reply is done while the server has more to say:
 * which window is whose (WM_CLASS, WM_NAME) is asked only once the
 * connection is quiet, and the stamps taken before stand.
 *
 * The program is ended with SIGTERM at the end. */

#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxWindows = 1024 };

/* A child of the root window: a program's top-level window, or the window
 * manager's frame around one. */
typedef struct {
    Window window;
    Damage damage;
    double mapMs;        /* its first MapNotify, < 0 before */
    int asked;           /* WM_CLASS and WM_NAME looked at */
    double damageMs[64]; /* its first Damage events, map or no map */
    int damageCount;
    double lastDamageMs;
} Watched;

static Display* dpy;
static int damageEvent;
static Watched watched[kMaxWindows];
static int watchedCount;

static double NowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* Windows come and go under us (the window manager's, the program's
 * hidden helpers): a request on one that is gone is no error of ours. */
static int IgnoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static void Fail(const char* what) {
    fprintf(stderr, "frame_watch: %s\n", what);
    exit(1);
}

static Watched* Find(Window w) {
    for (int i = 0; i < watchedCount; ++i)
        if (watched[i].window == w) return &watched[i];
    return NULL;
}

static Watched* FindDamage(Damage d) {
    for (int i = 0; i < watchedCount; ++i)
        if (watched[i].damage == d) return &watched[i];
    return NULL;
}

/* A damage object on a top-level window reports what is drawn in it and in
 * the windows inside it (xcalc's display is one), though not the server's
 * filling of their backgrounds when they are mapped: so "first frame" is
 * the first drawing the program itself does, for every toolkit alike. */
static void Watch(Window w) {
    if (Find(w) || watchedCount == kMaxWindows) return;
    XSelectInput(dpy, w, StructureNotifyMask);
    Watched* entry = &watched[watchedCount++];
    entry->window = w;
    entry->damage = XDamageCreate(dpy, w, XDamageReportNonEmpty);
    entry->mapMs = -1;
    entry->asked = 0;
    entry->damageCount = 0;
    entry->lastDamageMs = -1;
}

/* The first Damage at or after its map. */
static double FirstFrameOf(const Watched* w) {
    for (int i = 0; i < w->damageCount; ++i)
        if (w->damageMs[i] >= w->mapMs) return w->damageMs[i];
    return -1;
}

static int HasClass(Window w, const char* wanted) {
    XClassHint hint = {0};
    if (!XGetClassHint(dpy, w, &hint)) return 0;
    const int match = (hint.res_name && strcmp(hint.res_name, wanted) == 0) ||
                      (hint.res_class && strcmp(hint.res_class, wanted) == 0);
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return match;
}

static int HasName(Window w, const char* wanted) {
    char* name = NULL;
    if (!XFetchName(dpy, w, &name) || !name) return 0;
    const int match = strcmp(name, wanted) == 0;
    XFree(name);
    return match;
}

/* What the event loop saw; the phases below wait on these. */
typedef struct {
    const char* wantedClass;
    const char* keyWindowName;
    Window main;
    Window keyWindow;
    double firstFrameMs, lastDamageMs; /* main window; < 0: not yet */
    double keyFirstFrameMs, lastKeyDamageMs;
    int awaitingKey;   /* a press was sent and nothing drawn since */
    double keyDrawnMs; /* the first Damage after it */
    int classWindows;  /* shown windows of the class, the main one included */
    Window newest;     /* the last of them recognised, the main one not */
} Seen;

static void Handle(Seen* s, XEvent* e, double at) {
    if (e->type == CreateNotify) {
        if (e->xcreatewindow.parent == DefaultRootWindow(dpy)) Watch(e->xcreatewindow.window);
    } else if (e->type == MapNotify) {
        Watched* entry = Find(e->xmap.window);
        if (entry && entry->mapMs < 0) entry->mapMs = at;
    } else if (e->type == damageEvent + XDamageNotify) {
        XDamageNotifyEvent* d = (XDamageNotifyEvent*)e;
        XDamageSubtract(dpy, d->damage, None, None);
        Watched* top = FindDamage(d->damage);
        if (!top) return;
        if (top->damageCount < 64) top->damageMs[top->damageCount++] = at;
        top->lastDamageMs = at;
        if (top->window == s->keyWindow) {
            s->lastKeyDamageMs = at;
            if (s->awaitingKey) {
                s->awaitingKey = 0;
                s->keyDrawnMs = at;
            }
        }
    }
}

/* With the connection quiet: which shown top-level window is whose.  A
 * window drawn in is shown even when its MapNotify came before we watched
 * it (a quick window manager): it became visible with the frame it was put
 * in, or, with no window manager, when it was first drawn in. */
static void Recognise(Seen* s) {
    for (int i = 0; i < watchedCount; ++i) {
        Watched* w = &watched[i];
        if (w->asked || (w->mapMs < 0 && w->damageCount == 0)) continue;
        w->asked = 1;
        if (w->mapMs < 0) {
            Window root, parent = None, *children = NULL;
            unsigned int n = 0;
            if (XQueryTree(dpy, w->window, &root, &parent, &children, &n) && children) XFree(children);
            const Watched* frame = parent != None ? Find(parent) : NULL;
            w->mapMs = frame && frame->mapMs >= 0 ? frame->mapMs : w->damageMs[0];
        }
        const int ofClass = HasClass(w->window, s->wantedClass);
        s->classWindows += ofClass;
        if (ofClass && s->main) s->newest = w->window;
        if (!s->main && ofClass) {
            s->main = w->window;
        } else if (s->keyWindowName && !s->keyWindow && HasName(w->window, s->keyWindowName)) {
            s->keyWindow = w->window;
        }
    }
    if (s->main) {
        const Watched* w = Find(s->main);
        s->firstFrameMs = FirstFrameOf(w);
        s->lastDamageMs = w->lastDamageMs;
    }
    if (s->keyWindow) {
        const Watched* w = Find(s->keyWindow);
        s->keyFirstFrameMs = FirstFrameOf(w);
        s->lastKeyDamageMs = w->lastDamageMs;
    }
}

/* Handles events until `done` says so or `untilMs` passes; returns whether
 * `done` was met.  Events are stamped when read. */
static int Pump(Seen* s, int (*done)(const Seen*), double untilMs) {
    for (;;) {
        const double readAt = NowMs();
        int n = XEventsQueued(dpy, QueuedAfterFlush);
        while (n-- > 0) {
            XEvent e;
            XNextEvent(dpy, &e);
            Handle(s, &e, readAt);
        }
        /* Our requests (selections, damage objects) go out before we wait. */
        XFlush(dpy);
        struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
        if (poll(&p, 1, 0) > 0) continue;
        Recognise(s);
        if (XEventsQueued(dpy, QueuedAlready) > 0) continue;
        if (done && done(s)) return 1;
        const double left = untilMs - NowMs();
        if (left <= 0) return 0;
        poll(&p, 1, left < 1 ? 1 : (int)left);
    }
}

/* Handles events until none has touched the window for `quietMs`. */
static void Settle(Seen* s, double quietMs, const double* lastMs, double limitMs) {
    const double limit = NowMs() + limitMs;
    for (;;) {
        const double since = *lastMs < 0 ? NowMs() : *lastMs;
        const double until = since + quietMs < limit ? since + quietMs : limit;
        const double before = *lastMs;
        Pump(s, NULL, until);
        if (*lastMs == before || NowMs() >= limit) return;
    }
}

static int MainDrawn(const Seen* s) { return s->firstFrameMs >= 0; }
static int KeyWindowDrawn(const Seen* s) { return s->keyFirstFrameMs >= 0; }
static int KeyDamaged(const Seen* s) { return !s->awaitingKey; }
static int wantedWindows;
static int EnoughWindows(const Seen* s) { return s->classWindows >= wantedWindows; }

static KeyCode CodeOf(const char* name) {
    const char* sym = name;
    if (strcmp(name, "alt") == 0)
        sym = "Alt_L";
    else if (strcmp(name, "ctrl") == 0)
        sym = "Control_L";
    else if (strcmp(name, "shift") == 0)
        sym = "Shift_L";
    const KeySym ks = XStringToKeysym(sym);
    const KeyCode code = ks == NoSymbol ? 0 : XKeysymToKeycode(dpy, ks);
    if (!code) {
        fprintf(stderr, "frame_watch: no key for \"%s\"\n", name);
        exit(2);
    }
    return code;
}

/* "alt+d": each part pressed in order, released in reverse. */
static void TypeCombination(const char* keys) {
    char copy[128];
    snprintf(copy, sizeof copy, "%s", keys);
    KeyCode codes[8];
    int n = 0;
    for (char* part = strtok(copy, "+"); part && n < 8; part = strtok(NULL, "+")) codes[n++] = CodeOf(part);
    for (int i = 0; i < n; ++i) XTestFakeKeyEvent(dpy, codes[i], True, 0);
    for (int i = n - 1; i >= 0; --i) XTestFakeKeyEvent(dpy, codes[i], False, 0);
    XFlush(dpy);
}

static void Focus(Window w) {
    XRaiseWindow(dpy, w);
    XSetInputFocus(dpy, w, RevertToParent, CurrentTime);
    XSync(dpy, False);
}

/* The window that opened last asks the window manager to activate it once
 * it is mapped, which may come after a focus given at once: focus `w` until
 * the focus stays there for a while, so that the keys typed next go to it. */
static void FocusSteadily(Seen* s, Window w, double quietMs) {
    const double limit = NowMs() + 2000;
    for (;;) {
        Focus(w);
        Settle(s, quietMs, &s->lastDamageMs, 1000);
        Pump(s, NULL, NowMs() + quietMs);
        Window focused = None;
        int revert = 0;
        XGetInputFocus(dpy, &focused, &revert);
        if (focused == w || NowMs() >= limit) return;
    }
}

static long ProcField(const char* file, const char* field) {
    FILE* f = fopen(file, "r");
    if (!f) return -1;
    char line[256];
    long value = -1;
    const size_t n = strlen(field);
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, field, n) == 0) {
            value = strtol(line + n, NULL, 10);
            break;
        }
    }
    fclose(f);
    return value;
}

static pid_t child;

/* The CPU time of every thread of the child so far, in nanoseconds (the
 * first field of each task's schedstat). */
static double CpuNs(void) {
    char path[96];
    double total = 0;
    snprintf(path, sizeof path, "/proc/%d/task", (int)child);
    DIR* tasks = opendir(path);
    if (!tasks) return -1;
    for (struct dirent* t; (t = readdir(tasks)) != NULL;) {
        if (t->d_name[0] == '.') continue;
        snprintf(path, sizeof path, "/proc/%d/task/%.20s/schedstat", (int)child, t->d_name);
        FILE* f = fopen(path, "r");
        if (!f) continue;
        double ns = 0;
        if (fscanf(f, "%lf", &ns) == 1) total += ns;
        fclose(f);
    }
    closedir(tasks);
    return total;
}

static void EndChild(void) {
    if (child <= 0) return;
    kill(child, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(child, NULL, WNOHANG) == child) return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
}

/* Types each of the keysym names in `press` (`rounds` times) at the key
 * window, timing each press to its complete redraw; then the CPU time the
 * program spent a press.  Lines start with `prefix`. */
static void PressKeys(Seen* s, const char* press, int rounds, double quietMs, const char* prefix) {
    char keys[512];
    int presses = 0;
    const double cpuBefore = CpuNs();
    for (int r = 0; r < rounds; ++r) {
        snprintf(keys, sizeof keys, "%s", press);
        char* save = NULL;
        for (char* name = strtok_r(keys, " ", &save); name; name = strtok_r(NULL, " ", &save)) {
            const KeyCode code = CodeOf(name);
            ++presses;
            s->awaitingKey = 1;
            const double sent = NowMs();
            XTestFakeKeyEvent(dpy, code, True, 0);
            XFlush(dpy);
            if (Pump(s, KeyDamaged, sent + 2000)) {
                /* The press is drawn completely when its last Damage is
                 * followed by a quiet gap: a program that clears first and
                 * draws after a round trip (xcalc) is timed to its digit. */
                Settle(s, quietMs, &s->lastKeyDamageMs, 1000);
                printf("%skey %s %.3f\n%skey-first %s %.3f\n", prefix, name, s->lastKeyDamageMs - sent, prefix, name,
                       s->keyDrawnMs - sent);
            } else {
                printf("%skey %s timeout\n", prefix, name);
            }
            s->awaitingKey = 0;
            XTestFakeKeyEvent(dpy, code, False, 0);
            XFlush(dpy);
            /* Whatever the release redraws is not the next press's. */
            Settle(s, 30, &s->lastKeyDamageMs, 1000);
        }
    }
    const double cpuAfter = CpuNs();
    if (presses > 0 && cpuBefore >= 0 && cpuAfter >= 0)
        printf("%scpu-per-key-us %.1f\n", prefix, (cpuAfter - cpuBefore) / 1e3 / presses);
    fflush(stdout);
}

/* The first and the last openings compared: as many of each as --more
 * opens, up to this. */
enum { kOpenings = 8 };

static int CompareMs(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double Median(double* ms, int n) {
    if (n <= 0) return -1;
    qsort(ms, (size_t)n, sizeof *ms, CompareMs);
    return n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
}

static int NewestDrawn(const Seen* s) { return s->newest && FirstFrameOf(Find(s->newest)) >= 0; }

/* The main window focused, KEYS typed, and the next window of the class
 * waited for until it is drawn: the milliseconds from the keys to its first
 * Damage, or -1 when none came. */
static double OpenOneMore(Seen* s, const char* keys, double quietMs) {
    wantedWindows = s->classWindows + 1;
    FocusSteadily(s, s->main, quietMs);
    s->newest = None;
    const double typed = NowMs();
    TypeCombination(keys);
    if (!Pump(s, EnoughWindows, typed + 5000) || !Pump(s, NewestDrawn, typed + 5000)) return -1;
    const double ms = FirstFrameOf(Find(s->newest)) - typed;
    /* The new window asks to be activated once it is mapped: the next
     * focus on the main window comes after that, not before it. */
    for (const double limit = NowMs() + 500; NowMs() < limit;) {
        Window focused = None;
        int revert = 0;
        XGetInputFocus(dpy, &focused, &revert);
        if (focused == s->newest) break;
        Pump(s, NULL, NowMs() + 2);
    }
    return ms;
}

int main(int argc, char** argv) {
    Seen s = {0};
    s.firstFrameMs = s.lastDamageMs = -1;
    s.keyFirstFrameMs = s.lastKeyDamageMs = -1;
    double settleMs = 300;
    double quietMs = 30;
    const char* open = NULL;
    const char* press = NULL;
    const char* more = NULL;
    int moreCount = 0;
    int crowd = 0;
    /* Each opening of the crowd on a line of its own: the windows, the
     * milliseconds and the program's CPU microseconds (for a look by hand). */
    const int crowdTrace = getenv("FRAME_WATCH_CROWD_TRACE") != NULL;
    int rounds = 1;
    int i = 1;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
        if (i + 1 >= argc) Fail("an option without its value");
        if (strcmp(argv[i], "--class") == 0)
            s.wantedClass = argv[++i];
        else if (strcmp(argv[i], "--settle") == 0)
            settleMs = atof(argv[++i]);
        else if (strcmp(argv[i], "--quiet") == 0)
            quietMs = atof(argv[++i]);
        else if (strcmp(argv[i], "--open") == 0)
            open = argv[++i];
        else if (strcmp(argv[i], "--key-window") == 0)
            s.keyWindowName = argv[++i];
        else if (strcmp(argv[i], "--press") == 0)
            press = argv[++i];
        else if (strcmp(argv[i], "--rounds") == 0)
            rounds = atoi(argv[++i]);
        else if (strcmp(argv[i], "--crowd") == 0)
            crowd = atoi(argv[++i]);
        else if (strcmp(argv[i], "--more") == 0 && i + 2 < argc) {
            more = argv[++i];
            moreCount = atoi(argv[++i]);
        }
        else
            Fail("unknown option (see the comment at the top of frame_watch.c)");
    }
    if (!s.wantedClass || i >= argc) Fail("usage: frame_watch --class CLASS [options] -- PROGRAM [ARG...]");

    dpy = XOpenDisplay(NULL);
    if (!dpy) Fail("cannot open the display");
    int damageError = 0, major = 0, minor = 0, xtestEvent = 0, xtestError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) Fail("the X server has no DAMAGE extension");
    if (press && !XTestQueryExtension(dpy, &xtestEvent, &xtestError, &major, &minor))
        Fail("the X server has no XTEST extension");
    XSetErrorHandler(IgnoreErrors);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    const double startMs = NowMs();
    child = fork();
    if (child < 0) Fail("cannot fork");
    if (child == 0) {
        close(ConnectionNumber(dpy));
        /* What the program prints is not ours to print. */
        if (freopen("/dev/null", "w", stdout) == NULL) _exit(127);
        execvp(argv[i], argv + i);
        fprintf(stderr, "frame_watch: cannot run %s: %s\n", argv[i], strerror(errno));
        _exit(127);
    }
    atexit(EndChild);

    if (!Pump(&s, MainDrawn, startMs + 10000))
        Fail(s.main ? "the main window was never drawn" : "no main window was mapped");
    Settle(&s, settleMs, &s.lastDamageMs, 5000);
    printf("map %.3f\nfirst-frame %.3f\nsettled %.3f\n", Find(s.main)->mapMs - startMs, s.firstFrameMs - startMs,
           s.lastDamageMs - startMs);

    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)child);
    printf("rss-kb %ld\n", ProcField(path, "VmRSS:"));
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)child);
    printf("pss-kb %ld\n", ProcField(path, "Pss:"));
    fflush(stdout);

    if (!press) return 0;
    Focus(s.main);
    Settle(&s, 100, &s.lastDamageMs, 2000);
    if (open) {
        TypeCombination(open);
        if (s.keyWindowName && !Pump(&s, KeyWindowDrawn, NowMs() + 5000)) Fail("the key window was never drawn");
    }
    if (!s.keyWindowName) {
        s.keyWindow = s.main;
        s.lastKeyDamageMs = s.lastDamageMs;
    }
    Focus(s.keyWindow);
    Settle(&s, settleMs, &s.lastKeyDamageMs, 5000);

    PressKeys(&s, press, rounds, quietMs, "");

    if (!more) return 0;
    snprintf(path, sizeof path, "/proc/%d/status", (int)child);
    printf("rss-before-more-kb %ld\n", ProcField(path, "VmRSS:"));
    int opened = 0;
    double firstOpens[kOpenings], lastOpens[kOpenings];
    int firstCount = 0, lastCount = 0;
    for (; opened < moreCount; ++opened) {
        const double ms = OpenOneMore(&s, more, 50);
        if (ms < 0) break;
        if (firstCount < kOpenings) firstOpens[firstCount++] = ms;
    }
    Pump(&s, NULL, NowMs() + settleMs);
    printf("more-windows %d\n", opened);
    snprintf(path, sizeof path, "/proc/%d/status", (int)child);
    printf("rss-more-kb %ld\n", ProcField(path, "VmRSS:"));
    fflush(stdout);

    if (crowd <= 0 || opened < moreCount) return 0;
    /* The crowd: as many again as --crowd says, the time of the last one's
     * opening against the first's, and the same presses with them all open. */
    int crowded = 0;
    for (; crowded < crowd; ++crowded) {
        /* Quicker between windows: the open is timed from its keys. */
        const double cpu = CpuNs();
        const double ms = OpenOneMore(&s, more, 5);
        if (ms < 0) break;
        lastOpens[lastCount++ % kOpenings] = ms;
        if (crowdTrace) printf("crowd-open %d %.3f %.0f\n", s.classWindows, ms, (CpuNs() - cpu) / 1e3);
    }
    Pump(&s, NULL, NowMs() + settleMs);
    printf("crowd-windows %d\n", s.classWindows);
    if (crowded < crowd) {
        fflush(stdout);
        return 0;
    }
    printf("open-first-ms %.3f\nopen-last-ms %.3f\n", Median(firstOpens, firstCount),
           Median(lastOpens, lastCount < kOpenings ? lastCount : kOpenings));
    Focus(s.keyWindow);
    Settle(&s, settleMs, &s.lastKeyDamageMs, 5000);
    PressKeys(&s, press, rounds, quietMs, "crowd-");
    return 0;
}
