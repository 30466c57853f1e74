#!/usr/bin/env bash
# The real game in a virtual X server, started from another working directory: the title shows,
# a key starts play, the green ship stands at the bottom centre, holding the right arrow moves it
# right, and the window's close control ends the game with status 0.
# Usage: test_ship.sh <path to bin/tolvane> <output folder for screenshots and logs> <helpers folder>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$(realpath "$1")
mkdir -p "$2/cwd"
out=$(realpath "$2")
helpers=$(realpath "$3")

start_xvfb "$out"
start_window tolvane "$out/game.log" env --chdir="$out/cwd" "$game"
xdotool getwindowgeometry "$window" | grep -q 'Geometry: 1024x768' || fail "window is not 1024x768"

# The ship's green pixels in the band at the bottom of the window; prints "count mean-x".
ship() { count_pixels "$1" 1024x70+0+683 '#00FF00'; }

sleep 1
import -window "$window" "$out/1-start.png"
read -r white _ < <(count_pixels "$out/1-start.png" 500x120+262+250 '#FFFFFF')
[ "$white" -gt 500 ] || fail "no title on the start screen ($white white pixels)"

xdotool key space
sleep 1
import -window "$window" "$out/2-play.png"
read -r green x0 < <(ship "$out/2-play.png")
[ "$green" -gt 20 ] || fail "no green ship at the bottom ($green pixels)"
[ "$x0" -ge 497 ] && [ "$x0" -le 527 ] || fail "ship not at the bottom centre (x $x0)"
read -r black _ < <(count_pixels "$out/2-play.png" 1024x70+0+683 '#000000')
[ "$black" -gt $((1024 * 70 * 9 / 10)) ] || fail "the ship is not on a black background"

xdotool keydown Right
sleep 1
xdotool keyup Right
sleep 0.5
import -window "$window" "$out/3-moved-right.png"
read -r green x1 < <(ship "$out/3-moved-right.png")
[ "$green" -gt 20 ] || fail "ship lost after steering ($green pixels)"
[ "$x1" -gt $((x0 + 10)) ] || fail "ship did not move right (x $x0 -> $x1)"

close_window "$window"
wait_for_game 10
[ "$session_status" -eq 0 ] || fail "the game ended with status $session_status after the close control"
grep -q 'ofTrueTypeFont' "$out/game.log" && fail "font errors: $(cat "$out/game.log")"
echo "ship at x $x0, then $x1 after the right arrow; screenshots in $out"
