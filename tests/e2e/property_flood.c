/* Another program changing the root window's properties as fast as the
 * server takes it, the way a broken desktop tool or a hostile client can: a
 * test tool of the end-to-end tests.
 *
 *   property-flood PROPERTY COUNT|SECONDs [FILE]
 *       COUNT times (or, with an "s" after the number, for that many
 *       seconds) sets PROPERTY on the first screen's root: to FILE's text
 *       with a line that changes each time ("flood.serial: N"), as xrdb
 *       writes resources; without FILE, to a CARDINAL that changes each
 *       time.  Prints "changes N".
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

static char* ReadAll(const char* path, size_t* size) {
    FILE* f = fopen(path, "rb");
    if (!f) return NULL;
    fseek(f, 0, SEEK_END);
    const long n = ftell(f);
    fseek(f, 0, SEEK_SET);
    char* text = malloc((size_t)n + 64);
    *size = fread(text, 1, (size_t)n, f);
    fclose(f);
    return text;
}

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        fprintf(stderr, "usage: property-flood PROPERTY COUNT|SECONDSs [FILE]\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "property-flood: cannot open the display\n");
        return 2;
    }
    const Atom property = XInternAtom(d, argv[1], False);
    const int timed = argv[2][strlen(argv[2]) - 1] == 's';
    const double limit = atof(argv[2]);
    size_t size = 0;
    char* text = argc == 4 ? ReadAll(argv[3], &size) : NULL;
    if (argc == 4 && !text) {
        fprintf(stderr, "property-flood: cannot read %s\n", argv[3]);
        return 2;
    }
    const Window root = RootWindow(d, 0);
    const double end = Now() + limit;
    unsigned long changes = 0;
    while (timed ? Now() < end : changes < (unsigned long)limit) {
        if (text) {
            const int n = sprintf(text + size, "flood.serial: %lu\n", changes);
            XChangeProperty(d, root, property, XA_STRING, 8, PropModeReplace, (unsigned char*)text, (int)size + n);
        } else {
            long value = (long)(changes % 4);
            XChangeProperty(d, root, property, XA_CARDINAL, 32, PropModeReplace, (unsigned char*)&value, 1);
        }
        ++changes;
        /* The server's queue, not ours, is the one that waits. */
        if (changes % 20 == 0) XSync(d, False);
    }
    XSync(d, False);
    printf("changes %lu\n", changes);
    free(text);
    XCloseDisplay(d);
    return 0;
}
