#!/usr/bin/env bash
# A whole game on the real binary: the start screen's title, play with the ship at the bottom
# centre, the pause overlay with the score table, and Escape again quitting with status 0 after
# writing the score log: the earlier entries, sorted by the table, then one new line in the exact
# format. A second run closed by the window's close control leaves the log as it was.
# Usage: test_game.sh <path to bin/tolvane> <output folder for screenshots and logs> <helpers folder>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$(realpath "$1")
mkdir -p "$2/game"
out=$(realpath "$2/game")
helpers=$(realpath "$3")

start_xvfb "$out"
copy_game "$game" "$(dirname "$game")/data" "$out/copy"
printf '%s\n' "5 10:00:00 Mon Dec 14 2026" "12 11:00:00 Mon Dec 14 2026" "-3 12:00:00 Mon Dec 14 2026" \
    >"$out/copy/data/scores.txt"
export ALSOFT_DRIVERS=null

white_in() { count_pixels "$1" "$2" '#FFFFFF' | cut -d' ' -f1; }

start_window tolvane "$out/quit.log" "$out/copy/tolvane"
sleep 1
import -window "$window" "$out/1-start.png"
[ "$(white_in "$out/1-start.png" 500x120+262+250)" -gt 500 ] || fail "no title on the start screen"

xdotool key space
sleep 1
import -window "$window" "$out/2-play.png"
read -r green x < <(count_pixels "$out/2-play.png" 1024x70+0+683 '#00FF00')
[ "$green" -gt 20 ] && [ "$x" -ge 497 ] && [ "$x" -le 527 ] || fail "no ship at the bottom centre"

xdotool key Escape
sleep 0.5
import -window "$window" "$out/3-paused.png"
[ "$(white_in "$out/3-paused.png" 400x60+312+320)" -gt 300 ] || fail "no \"Game Paused\" overlay"
[ "$(white_in "$out/3-paused.png" 300x60+362+25)" -gt 100 ] || fail "no score table at the top"

xdotool key Escape
wait_for_game 10
[ "$session_status" -eq 0 ] || fail "quitting ended with status $session_status"
mapfile -t lines <"$out/copy/data/scores.txt"
[ "${#lines[@]}" -eq 4 ] || fail "the log has ${#lines[@]} lines, not 4"
[ "${lines[0]}" = "12 11:00:00 Mon Dec 14 2026" ] && [ "${lines[1]}" = "5 10:00:00 Mon Dec 14 2026" ] &&
    [ "${lines[2]}" = "-3 12:00:00 Mon Dec 14 2026" ] || fail "earlier entries not kept in table order"
[[ "${lines[3]}" =~ $entry_pattern ]] || fail "new entry \"${lines[3]}\" is not in the log's format"
[ "$(tail -c 1 "$out/copy/data/scores.txt" | od -An -c | tr -d ' ')" = '\n' ] || fail "no final line feed"

cp "$out/copy/data/scores.txt" "$out/scores.before"
start_window tolvane "$out/closed.log" "$out/copy/tolvane"
sleep 0.5
xdotool key space
sleep 0.5
close_window "$window"
wait_for_game 10
[ "$session_status" -eq 0 ] || fail "closing ended with status $session_status"
cmp -s "$out/scores.before" "$out/copy/data/scores.txt" || fail "closing the window changed the score log"
echo "start, play, pause and quit wrote \"${lines[3]}\"; closing kept the log; screenshots in $out"
