#!/usr/bin/env bash
# One scripted session of the sanitized game under Xvfb (start, play, pause, quit with Escape
# twice) with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer on: status 0 and no
# report. Leaks inside the GL driver and the X11 client libraries, which the game cannot free, are
# suppressed by lsan.supp; every leak with a frame of the game's or the toolkit's own is reported.
# Usage: leak_session.sh <sanitized tolvane> <bin/data> <lsan.supp> <output folder>
set -euo pipefail
game=$(realpath "$1")
data=$(realpath "$2")
suppressions=$(realpath "$3")
mkdir -p "$4"
out=$(realpath "$4")
source "$(dirname "$0")/lib.sh"

copy_game "$game" "$data" "$out/game"
start_xvfb "$out"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=23
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=1"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_session "'$out/game/tolvane'" "$out/game.log"
if grep -qE 'ERROR: (LeakSanitizer|AddressSanitizer)|runtime error:' "$out/game.log"; then
    cat "$out/game.log" >&2
    fail "sanitizer report (exit status $session_status)"
fi
[ "$session_status" -eq 0 ] || fail "exit status $session_status: $(tail -n 20 "$out/game.log")"
echo "no leak, no sanitizer report; suppressed (outside the game):"
sed -n '/Suppressions used:/,$p' "$out/game.log"
