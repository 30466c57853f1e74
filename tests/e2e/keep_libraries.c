/* Preloaded into the leak-checked game session: libraries are never unloaded. The GL driver and
   the X11 libraries that GLFW loads at run time are unloaded at exit, before the leak check, and
   with them the globals that still point to what they allocated: the check would then blame that
   memory on unreadable stacks. Kept loaded, what they still hold counts as reachable, and only
   memory that nothing points to is reported. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
