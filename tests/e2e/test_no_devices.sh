#!/usr/bin/env bash
# The real game without its devices, from a copy of bin/:
#   - OpenAL Soft's null driver (a device that plays to nowhere): a whole session (start, play,
#     pause, Escape twice) with status 0, every sound loaded, nothing said about the device;
#   - no audio driver at all: the same session, silent, with status 0, and one line saying so;
#   - no display: one line on stderr that says so, nothing on stdout, status 1.
# Usage: test_no_devices.sh <path to bin/tolvane> <output folder>
set -euo pipefail
game=$(realpath "$1")
mkdir -p "$2/no-devices"
out=$(realpath "$2/no-devices")
source "$(dirname "$0")/lib.sh"

copy_game "$game" "$(dirname "$game")/data" "$out/game"
start_xvfb "$out"

# name          | OpenAL Soft's drivers | the log has      | the log has not
audio_cases=(
  "null driver   | null                  | -                | audio device|could not load"
  "no driver     | nonexistent           | no audio device  | could not load"
)
for row in "${audio_cases[@]}"; do
    read_row "$row" name drivers has hasnt
    log="$out/${name// /-}.log"
    run_session "$log" env ALSOFT_DRIVERS="$drivers" "$out/game/tolvane"
    [ "$session_status" -eq 0 ] || fail "$name: exit status $session_status; log: $log"
    if [ "$has" != - ]; then
        [ "$(grep -c "$has" "$log")" -eq 1 ] || fail "$name: the log does not say \"$has\" once; log: $log"
    fi
    grep -qE "$hasnt" "$log" && fail "$name: the log says \"$(grep -E "$hasnt" "$log" | head -n1)\""
    echo "ok   $name: a whole session, status 0"
done

status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$out/game/tolvane" >"$out/no-display.out" 2>"$out/no-display.err" || status=$?
[ "$status" -eq 1 ] || fail "no display: exit status $status, not 1"
[ ! -s "$out/no-display.out" ] || fail "no display: something on stdout: $(cat "$out/no-display.out")"
[ "$(wc -l <"$out/no-display.err")" -eq 1 ] || fail "no display: not one line on stderr: $(cat "$out/no-display.err")"
grep -qi 'display' "$out/no-display.err" || fail "no display: the line does not say so: $(cat "$out/no-display.err")"
echo "ok   no display: \"$(cat "$out/no-display.err")\", status 1"
