/* The size limits that a window asks window managers to keep: size_hints <window id> prints
   "min WxH max WxH", -1 for a limit it does not set. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    XSizeHints hints;
    long supplied;
    if (!d || argc != 2 || !XGetWMNormalHints(d, strtoul(argv[1], NULL, 0), &hints, &supplied)) return 1;
    if (!(hints.flags & PMinSize)) hints.min_width = hints.min_height = -1;
    if (!(hints.flags & PMaxSize)) hints.max_width = hints.max_height = -1;
    printf("min %dx%d max %dx%d\n", hints.min_width, hints.min_height, hints.max_width, hints.max_height);
    return 0;
}
