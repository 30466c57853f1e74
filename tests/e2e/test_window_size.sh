#!/usr/bin/env bash
# The game's window asks for a fixed size, and the real game keeps playing in its own 1024x768
# world when the window is resized all the same (no window manager enforces the fixed size under
# Xvfb, so xdotool can resize it): resized to 700x600, the picture is scaled, so the resting ship
# still shows at the bottom centre, no wall bounce sounds while it rests, and steered down it
# bounces off the world's bottom edge, still in sight; the texts in the play screen's top corners
# show too.
# Usage: test_window_size.sh <path to bin/tolvane> <output folder for screenshots and logs> <helpers folder>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$(realpath "$1")
mkdir -p "$2/window_size"
out=$(realpath "$2/window_size")
helpers=$(realpath "$3")

# A copy of the game whose only sound is the wall bounce ("good_4.wav"): no music, no other effect.
copy_game "$game" "$(dirname "$game")/data" "$out/game"
rm -rf "$out/game/data/music" "$out/game/data/good_1.wav" "$out/game/data/good_2.wav" \
    "$out/game/data/good_5.wav" "$out/game/data/score_removed.wav"
prepare_capture "$out"
start_xvfb "$out"

# Seconds since the game was started, to find moments in the capture (which begins a little later,
# when the game opens its sound device).
started=$(date +%s.%N)
since_start() { awk -v now="$(date +%s.%N)" -v t="$started" 'BEGIN { printf "%.2f\n", now - t }'; }
start_window tolvane "$out/game.log" env -u ALSOFT_DRIVERS ALSOFT_CONF="$out/alsoft.conf" "$out/game/tolvane"
# The size limits that the window asks window managers to keep.
hints=$("$helpers/size_hints" "$window") || fail "no size hints on the window"
[ "$hints" = "min 1024x768 max 1024x768" ] || fail "the window can be resized by a window manager ($hints)"
sleep 0.5
xdotool key space
xdotool windowsize --sync "$window" 700 600
xdotool getwindowgeometry "$window" | grep -q 'Geometry: 700x600' || fail "the window was not resized"

# The ship's green pixels in the bottom band of the resized window; prints "count mean-x". The
# world's bottom centre, (512, 718), shows at (350, 561).
ship() { count_pixels "$1" 700x100+0+500 '#00FF00'; }

sleep 2
import -window "$window" "$out/1-resting.png"
read -r green x < <(ship "$out/1-resting.png")
[ "$green" -gt 10 ] || fail "no ship in the resized window ($green green pixels)"
[ "$x" -ge 340 ] && [ "$x" -le 360 ] || fail "the ship is not at the scaled bottom centre (x $x)"
# The white texts in both top corners of the play screen, scaled with the rest: the score at the
# world's (10, 20) and the level at (924, 20). The world's corner bands, 120x30 at its left and
# right edges, show as 82x23 at the resized window's. Text pixels are light greys (white over the
# black sky, antialiased); stars and parcels have colours of three random parts, the ship is green.
text_pixels() {
    convert "$1" -crop "$2" +repage txt:- |
        awk -F'[(),]+' 'NR > 1 && $3 == $4 && $4 == $5 && $3 >= 128 { n++ } END { print n + 0 }'
}
grey=$(text_pixels "$out/1-resting.png" 82x23+0+0)
[ "$grey" -gt 40 ] || fail "no score text at the top left of the resized window ($grey text pixels)"
grey=$(text_pixels "$out/1-resting.png" 82x23+618+0)
[ "$grey" -gt 40 ] || fail "no level text at the top right of the resized window ($grey text pixels)"
resting_end=$(since_start)

# About 80 frames take the ship from rest to the bottom edge; 4 s leave room for a slow machine.
xdotool keydown Down
sleep 4
import -window "$window" "$out/2-down.png"
xdotool keyup Down
read -r green _ < <(ship "$out/2-down.png")
[ "$green" -gt 10 ] || fail "the ship steered down left the window ($green green pixels)"

xdotool key Escape
sleep 0.3
xdotool key Escape
wait_for_game 10
[ "$session_status" -eq 0 ] || fail "exit status $session_status; the game said: $(head -c 2000 "$out/game.log")"

# While the ship rested nothing sounded: a wall test firing in every frame would have played the
# bounce again and again. The capture starts after the game, hence the margin at the end.
levels=$("$helpers/sound_level" "$out/capture.wav" 0.2 "$(awk -v t="$resting_end" 'BEGIN { print t - 0.6 }')") ||
    fail "the capture is not a complete sound file"
read -r peak _ seconds <<<"$levels"
echo "resting in the resized window: peak $peak; capture $seconds s"
awk -v p="$peak" 'BEGIN { exit !(p < 0.0001) }' || fail "the wall bounce sounded while the ship rested (peak $peak)"
read -r peak _ _ <<<"$("$helpers/sound_level" "$out/capture.wav" "$resting_end" -0.01)"
echo "steered down: peak $peak"
awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' || fail "no wall bounce at the world's bottom edge (peak $peak)"
echo "PASS"
