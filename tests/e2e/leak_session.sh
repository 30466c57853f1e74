#!/usr/bin/env bash
# One scripted session of the sanitized game under Xvfb (start, play, pause, quit with Escape
# twice) with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer on: status 0 and no
# report. Libraries stay loaded until the leak check (keep_libraries.c, preloaded), so memory that the GL
# driver and X11 still hold through their own globals counts as reachable; no suppression list
# is needed, and any block that nothing points to at exit is reported with its stack.
# Usage: leak_session.sh <sanitized tolvane> <bin/data> <keep_libraries.so> <output folder>
set -euo pipefail
game=$(realpath "$1")
data=$(realpath "$2")
keep_libraries=$(realpath "$3")
mkdir -p "$4"
out=$(realpath "$4")
source "$(dirname "$0")/lib.sh"
preload_path "$keep_libraries"

copy_game "$game" "$data" "$out/game"
start_xvfb "$out"
# OpenAL Soft's null device: the sounds are decoded and played as with a sound card, unheard.
export ALSOFT_DRIVERS=null
# The preloaded library is not sanitized, so it comes before the sanitizer's runtime.
export ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_session "$out/game.log" env LD_PRELOAD="$preload" "$out/game/tolvane"
if grep -qE 'ERROR: (LeakSanitizer|AddressSanitizer)|runtime error:' "$out/game.log"; then
    cat "$out/game.log" >&2
    fail "sanitizer report (exit status $session_status)"
fi
[ "$session_status" -eq 0 ] || fail "exit status $session_status: $(tail -n 20 "$out/game.log")"
echo "a whole session without a leak or a sanitizer report"
