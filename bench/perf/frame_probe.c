/* Preloaded into the game or the bare window by perf.sh, never linked into either: it wraps
   glfwSwapBuffers, through which both present every frame, to tell when frames are presented.
   TOLVANE_PROBE=startup  at the return of the first swap, prints the wall-clock time and ends the
                          process (the first presented frame);
   TOLVANE_PROBE=trace    the same, and before it the wall-clock times at which the calls that
                          start a phase of the start-up are entered and left: the window and its
                          GL context, the sound device, each sound file's opening and each
                          sound's upload once decoded (both on the sound backend's workers), the
                          first play, each font's rendering, the first frame's clear;
   TOLVANE_PROBE=frames   SIGUSR1 starts a count at the next swap, SIGUSR2 ends it at the next swap
                          and prints the frames, the process's CPU time (all its threads) and the
                          wall time between, then ends the process. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

typedef void (*SwapFunction)(void*);

static volatile sig_atomic_t startRequested, endRequested;
static int counting;
static long long frames, cpuStart, wallStart;

static long long nanoseconds(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

static long long cpuNanoseconds(void) {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000000LL +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1000LL;
}

/* Resolves the wrapped function's real definition once, and prints entering and leaving it. */
#define TRACED(result, name, params, args)                                          \
    result name params {                                                            \
        static result(*real) params;                                                \
        if (!real) *(void**)&real = dlsym(RTLD_NEXT, #name);                        \
        trace("enter", #name);                                                      \
        result value = real args;                                                   \
        trace("leave", #name);                                                      \
        return value;                                                               \
    }
#define TRACED_VOID(name, params, args)                                             \
    void name params {                                                              \
        static void(*real) params;                                                  \
        if (!real) *(void**)&real = dlsym(RTLD_NEXT, #name);                        \
        trace("enter", #name);                                                      \
        real args;                                                                  \
        trace("leave", #name);                                                      \
    }

static const char* mode(void);

static void traceOf(const char* what, const char* name, const char* detail) {
    if (strcmp(mode(), "trace") == 0)
        fprintf(stderr, "probe: %s %s %lld %s\n", what, name, nanoseconds(CLOCK_REALTIME), detail);
}
static void trace(const char* what, const char* name) { traceOf(what, name, ""); }

TRACED(int, glfwInit, (void), ())
TRACED(void*, glfwCreateWindow, (int w, int h, const char* t, void* m, void* s), (w, h, t, m, s))
TRACED(unsigned, glewInit, (void), ())
TRACED(void*, alcOpenDevice, (const char* name), (name))
TRACED(void*, alcCreateContext, (void* device, const int* attributes), (device, attributes))
/* Opening a sound file (WAV or MP3, named), the start of its load; other files pass untraced. */
static int isSoundFile(const char* path) {
    size_t n = strlen(path);
    return n > 4 && (strcmp(path + n - 4, ".wav") == 0 || strcmp(path + n - 4, ".mp3") == 0);
}
#define TRACED_OPEN(name)                                                           \
    int name(const char* path, int flags, ...) {                                    \
        static int (*real)(const char*, int, ...);                                  \
        if (!real) *(void**)&real = dlsym(RTLD_NEXT, #name);                        \
        va_list args;                                                               \
        va_start(args, flags);                                                      \
        mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;   \
        va_end(args);                                                               \
        if (isSoundFile(path)) traceOf("enter", #name, path);                       \
        return real(path, flags, mode);                                             \
    }
TRACED_OPEN(open)
TRACED_OPEN(open64)
TRACED_VOID(alSourcePlay, (unsigned source), (source))
/* Called by the decoding workers, once per sound, when its decoding is done. */
TRACED_VOID(alBufferData, (unsigned b, int f, const void* d, int n, int r), (b, f, d, n, r))
TRACED(int, FT_Init_FreeType, (void** library), (library))
TRACED(int, FT_Done_FreeType, (void* library), (library))
TRACED_VOID(glClear, (unsigned mask), (mask))

static void onStart(int signal) { (void)signal; startRequested = 1; }
static void onEnd(int signal) { (void)signal; endRequested = 1; }

static const char* mode(void) {
    const char* m = getenv("TOLVANE_PROBE");
    return m ? m : "";
}

__attribute__((constructor)) static void installHandlers(void) {
    if (strcmp(mode(), "frames") != 0) return;
    signal(SIGUSR1, onStart);
    signal(SIGUSR2, onEnd);
}

void glfwSwapBuffers(void* window) {
    static SwapFunction realSwap;
    if (!realSwap) realSwap = (SwapFunction)dlsym(RTLD_NEXT, "glfwSwapBuffers");
    realSwap(window);
    if (strcmp(mode(), "startup") == 0 || strcmp(mode(), "trace") == 0) {
        fprintf(stderr, "probe: first frame at %lld\n", nanoseconds(CLOCK_REALTIME));
        _exit(0);
    }
    if (counting) ++frames;
    if (startRequested && !counting) {
        counting = 1;
        cpuStart = cpuNanoseconds();
        wallStart = nanoseconds(CLOCK_MONOTONIC);
    } else if (endRequested && counting) {
        fprintf(stderr, "probe: frames %lld cpu-ns %lld wall-ns %lld\n", frames, cpuNanoseconds() - cpuStart,
                nanoseconds(CLOCK_MONOTONIC) - wallStart);
        _exit(0);
    }
}
