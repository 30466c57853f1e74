# Shared by the end-to-end scripts (sourced): a virtual X server of their own, a copy of the game to
# damage, and one scripted session: start, play, pause, quit with Escape twice.

fail() { echo "FAIL: $*" >&2; exit 1; }

xvfb_pid='' game_pid=''
cleanup_hooks=()
cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    for hook in "${cleanup_hooks[@]}"; do eval "$hook" || true; done
    true
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Starts Xvfb on a free display (it writes the number to fd 3) and exports DISPLAY.
start_xvfb() {
    local out=$1
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -ac -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
    [ -s "$out/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$out/display")"
}

# Copies a program and a data folder into a fresh folder (the real bin/ is never touched):
#   copy_game <program> <data folder> <destination>
copy_game() {
    rm -rf "$3"
    mkdir -p "$3"
    cp "$1" "$3/tolvane"
    cp -r "$2" "$3/data"
}

# Runs one session of the game `$1` (a command, possibly with a prefix such as setpriv), its
# output in $2: waits for the window, starts play with a key, steers, pauses, quits with Escape
# twice, and leaves the exit status in $session_status. Fails when the window never shows or the
# game does not end.
run_session() {
    local log=$2 window
    (eval "exec $1") >"$log" 2>&1 &
    game_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^tolvane$' | head -n1) ||
        fail "no window named tolvane; the game said: $(head -c 2000 "$log")"
    xdotool windowfocus --sync "$window"
    sleep 0.3
    xdotool key space
    sleep 0.3
    xdotool keydown Left
    sleep 0.3
    xdotool keyup Left
    xdotool key Escape
    sleep 0.3
    xdotool key Escape
    wait_for_game 30
}

# A score log line as the game writes it: the score, a space and "%H:%M:%S %a %b %d %Y".
entry_pattern='^-?[0-9]+ [0-2][0-9]:[0-5][0-9]:[0-6][0-9] (Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-3][0-9] [0-9]{4}$'

# Counts the pixels of a colour in a region (WxH+X+Y) of a screenshot; prints "count mean-x".
count_pixels() {
    convert "$1" -crop "$2" +repage txt:- |
        awk -v c="$3" -F'[,: ]+' '$0 ~ c { n++; x += $1 } END { printf "%d %d\n", n, n ? x / n : -1 }'
}

# Presses a window's close control. Without a window manager nothing turns it into
# WM_DELETE_WINDOW, so a small Xlib program (built once into folder $2) sends that message itself.
#   close_window <window id> <folder for the helper>
close_window() {
    local helper="$2/close-window"
    [ -x "$helper" ] || cc -x c -o "$helper" - -lX11 <<'C'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d || argc != 2) return 1;
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = strtoul(argv[1], NULL, 0);
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    XCloseDisplay(d);
    return 0;
}
C
    "$helper" "$1"
}

# Waits up to $1 seconds for the game to end; leaves its exit status in $session_status.
wait_for_game() {
    for _ in $(seq $(($1 * 10))); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "the game still runs $1 s later"
    session_status=0
    wait "$game_pid" || session_status=$?
    game_pid=''
}
