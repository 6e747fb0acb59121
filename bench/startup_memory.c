// SPDX-License-Identifier: GPL-3.0-or-later
/* Start-up time (exec to the main window mapped) and idle resident size of X11 programs,
 * measured side by side.
 *
 * Each round starts every program once, in the order given, and times it from just before the
 * spawn to the MapNotify of its first top-level window (found by _NET_WM_PID), as the X server
 * reports it to a client listening on the root window. Once the program has stopped using CPU its
 * VmRSS is read from /proc, then it is ended with SIGTERM. One warm-up round fills the caches and
 * is not counted. The first program is the yardstick: the others are reported as ratios to it.
 *
 * It needs a display without a window manager that reparents (plain Xvfb): with one, the map of
 * the top-level window is seen on the frame instead. It does not start a display itself. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum { kMaxPrograms = 8, kMaxRuns = 101 };

/* How long a program may take to map its window before the run is given up. */
static const int kMapTimeoutMs = 20000;
/* Idle: CPU time unchanged over this many samples this far apart (the kernel counts in ticks of
 * 10 ms, so one sample period must span several ticks). */
static const int kIdleSamples = 3;
static const int kIdleSampleMs = 100;
static const int kIdleTimeoutMs = 5000;

typedef struct {
    const char* path;
    double startupMs[kMaxRuns];
    long rssKib[kMaxRuns];
} Program;

static double NowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static void SleepMs(int ms) {
    struct timespec ts = {ms / 1000, (long)(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

static long WindowPid(Display* display, Window window, Atom netWmPid) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != NULL) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            pid = (long)*(unsigned long*)data;
        }
        XFree(data);
    }
    return pid;
}

/* Waits for the MapNotify of a top-level window of `pid`; returns the time it arrived, or a
 * negative number when the program died or took too long. */
static double WaitForMap(Display* display, pid_t pid, Atom netWmPid) {
    const double deadline = NowMs() + kMapTimeoutMs;
    struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            const double at = NowMs();
            if (event.type == MapNotify && !event.xmap.override_redirect &&
                WindowPid(display, event.xmap.window, netWmPid) == (long)pid) {
                return at;
            }
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "startup_memory: the program ended before mapping a window\n");
            return -1;
        }
        const double left = deadline - NowMs();
        if (left <= 0) {
            fprintf(stderr, "startup_memory: no window mapped within %d ms\n", kMapTimeoutMs);
            return -1;
        }
        /* Short waits so that a program that dies is noticed. */
        poll(&fd, 1, left < 50 ? (int)left + 1 : 50);
    }
}

/* utime + stime in clock ticks, or -1. */
static long CpuTicks(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* file = fopen(path, "r");
    if (file == NULL) {
        return -1;
    }
    char line[1024];
    const char* got = fgets(line, sizeof line, file);
    fclose(file);
    /* The command name may hold blanks and parentheses; the fields after it start past the
     * last ')'. utime and stime are fields 14 and 15, that is the 12th and 13th after it. */
    const char* rest = got ? strrchr(line, ')') : NULL;
    if (rest == NULL) {
        return -1;
    }
    unsigned long utime = 0;
    unsigned long stime = 0;
    if (sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) !=
        2) {
        return -1;
    }
    return (long)(utime + stime);
}

static void WaitUntilIdle(pid_t pid) {
    const double deadline = NowMs() + kIdleTimeoutMs;
    long last = CpuTicks(pid);
    int unchanged = 0;
    while (unchanged < kIdleSamples && NowMs() < deadline) {
        SleepMs(kIdleSampleMs);
        const long now = CpuTicks(pid);
        unchanged = now == last ? unchanged + 1 : 0;
        last = now;
    }
}

static long VmRssKib(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* file = fopen(path, "r");
    if (file == NULL) {
        return -1;
    }
    char line[256];
    long kib = -1;
    while (fgets(line, sizeof line, file) != NULL) {
        if (sscanf(line, "VmRSS: %ld kB", &kib) == 1) {
            break;
        }
    }
    fclose(file);
    return kib;
}

/* One start of one program; false when it failed. */
static int Measure(Display* display, Atom netWmPid, const char* path, double* startupMs,
                   long* rssKib) {
    char* const argv[] = {(char*)path, NULL};
    pid_t pid = 0;
    XSync(display, True);
    const double start = NowMs();
    const int error = posix_spawn(&pid, path, NULL, NULL, argv, environ);
    if (error != 0) {
        fprintf(stderr, "startup_memory: cannot start %s: %s\n", path, strerror(error));
        return 0;
    }
    const double mapped = WaitForMap(display, pid, netWmPid);
    int ok = mapped >= 0;
    if (ok) {
        *startupMs = mapped - start;
        WaitUntilIdle(pid);
        *rssKib = VmRssKib(pid);
        ok = *rssKib > 0;
    }
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    return ok;
}

static int CompareDouble(const void* a, const void* b) {
    const double x = *(const double*)a;
    const double y = *(const double*)b;
    return (x > y) - (x < y);
}

static double Median(const double* values, int count) {
    double sorted[kMaxRuns];
    memcpy(sorted, values, sizeof(double) * (size_t)count);
    qsort(sorted, (size_t)count, sizeof(double), CompareDouble);
    return count % 2 ? sorted[count / 2] : (sorted[count / 2 - 1] + sorted[count / 2]) / 2;
}

static double Min(const double* values, int count) {
    double m = values[0];
    for (int i = 1; i < count; ++i) {
        m = values[i] < m ? values[i] : m;
    }
    return m;
}

static double Max(const double* values, int count) {
    double m = values[0];
    for (int i = 1; i < count; ++i) {
        m = values[i] > m ? values[i] : m;
    }
    return m;
}

static const char* BaseName(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

static int Usage(void) {
    fprintf(stderr,
            "usage: startup_memory [-n RUNS] YARDSTICK PROGRAM...\n"
            "  RUNS counted rounds (default 15, at most %d), after one warm-up round\n",
            kMaxRuns);
    return 2;
}

int main(int argc, char** argv) {
    int runs = 15;
    int first = 1;
    if (argc > 2 && strcmp(argv[1], "-n") == 0) {
        runs = atoi(argv[2]);
        first = 3;
    }
    const int programCount = argc - first;
    if (runs < 1 || runs > kMaxRuns || programCount < 2 || programCount > kMaxPrograms) {
        return Usage();
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "startup_memory: cannot open the display (is DISPLAY set?)\n");
        return 1;
    }
    const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    static Program programs[kMaxPrograms];
    for (int p = 0; p < programCount; ++p) {
        programs[p].path = argv[first + p];
    }
    for (int round = -1; round < runs; ++round) {
        for (int p = 0; p < programCount; ++p) {
            double startupMs = 0;
            long rssKib = 0;
            if (!Measure(display, netWmPid, programs[p].path, &startupMs, &rssKib)) {
                return 1;
            }
            if (round >= 0) {
                programs[p].startupMs[round] = startupMs;
                programs[p].rssKib[round] = rssKib;
            }
        }
    }
    XCloseDisplay(display);

    printf("%d rounds after one warm-up round, programs started alternately\n\n", runs);
    printf("%-24s %12s %9s %9s %15s\n", "program", "start-up ms", "min", "max", "idle RSS KiB");
    double medianStartup[kMaxPrograms];
    double medianRss[kMaxPrograms];
    for (int p = 0; p < programCount; ++p) {
        double rss[kMaxRuns];
        for (int r = 0; r < runs; ++r) {
            rss[r] = (double)programs[p].rssKib[r];
        }
        medianStartup[p] = Median(programs[p].startupMs, runs);
        medianRss[p] = Median(rss, runs);
        printf("%-24s %12.1f %9.1f %9.1f %15.0f\n", BaseName(programs[p].path), medianStartup[p],
               Min(programs[p].startupMs, runs), Max(programs[p].startupMs, runs), medianRss[p]);
    }
    printf("\n");
    for (int p = 1; p < programCount; ++p) {
        // Each round's own ratio pairs two starts a moment apart, so a slow spell of the machine
        // weighs on both; its median is the steadier figure on a shared host.
        double roundRatios[kMaxRuns];
        for (int r = 0; r < runs; ++r) {
            roundRatios[r] = programs[p].startupMs[r] / programs[0].startupMs[r];
        }
        printf(
            "%s / %s: start-up %.2f (the rounds' own ratios: median %.2f), idle RSS %.2f "
            "(medians)\n",
            BaseName(programs[p].path), BaseName(programs[0].path),
            medianStartup[p] / medianStartup[0], Median(roundRatios, runs),
            medianRss[p] / medianRss[0]);
    }
    return 0;
}
