#!/usr/bin/env bash
# The real game in a virtual X server, started from another working directory: the title shows,
# a key starts play, the green ship stands at the bottom centre, holding the right arrow moves it
# right, and the window's close control ends the game with status 0.
# Usage: test_ship.sh <path to bin/tolvane> <output folder for screenshots and logs>
set -euo pipefail
game=$(realpath "$1")
out=$2
mkdir -p "$out/cwd"
out=$(realpath "$out")
xvfb_pid='' game_pid=''
trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; true' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Without a window manager nothing turns the close control into WM_DELETE_WINDOW: send it ourselves.
cc -x c -o "$out/close-window" - -lX11 <<'C'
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

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -ac -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
[ -s "$out/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$out/display")"

(cd "$out/cwd" && exec "$game") >"$out/game.log" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^tolvane$' | head -n1) || fail "no window named tolvane"
xdotool getwindowgeometry "$window" | grep -q 'Geometry: 1024x768' || fail "window is not 1024x768"
xdotool windowfocus --sync "$window"

# Counts the pixels of a colour in a region (WxH+X+Y) of a screenshot; prints "count mean-x".
count() {
    convert "$1" -crop "$2" +repage txt:- |
        awk -v c="$3" -F'[,: ]+' '$0 ~ c { n++; x += $1 } END { printf "%d %d\n", n, n ? x / n : -1 }'
}
# The ship's green pixels in the band at the bottom of the window; prints "count mean-x".
ship() { count "$1" 1024x70+0+683 '#00FF00'; }

sleep 1
import -window "$window" "$out/1-start.png"
read -r white _ < <(count "$out/1-start.png" 500x120+262+250 '#FFFFFF')
[ "$white" -gt 500 ] || fail "no title on the start screen ($white white pixels)"

xdotool key space
sleep 1
import -window "$window" "$out/2-play.png"
read -r green x0 < <(ship "$out/2-play.png")
[ "$green" -gt 20 ] || fail "no green ship at the bottom ($green pixels)"
[ "$x0" -ge 497 ] && [ "$x0" -le 527 ] || fail "ship not at the bottom centre (x $x0)"
read -r black _ < <(count "$out/2-play.png" 1024x70+0+683 '#000000')
[ "$black" -gt $((1024 * 70 * 9 / 10)) ] || fail "the ship is not on a black background"

xdotool keydown Right
sleep 1
xdotool keyup Right
sleep 0.5
import -window "$window" "$out/3-moved-right.png"
read -r green x1 < <(ship "$out/3-moved-right.png")
[ "$green" -gt 20 ] || fail "ship lost after steering ($green pixels)"
[ "$x1" -gt $((x0 + 10)) ] || fail "ship did not move right (x $x0 -> $x1)"

"$out/close-window" "$window"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game still runs after the close control"
status=0
wait "$game_pid" || status=$?
game_pid=''
[ "$status" -eq 0 ] || fail "the game ended with status $status after the close control"
grep -q 'ofTrueTypeFont' "$out/game.log" && fail "font errors: $(cat "$out/game.log")"
echo "ship at x $x0, then $x1 after the right arrow; screenshots in $out"
