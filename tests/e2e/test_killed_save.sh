#!/usr/bin/env bash
# The game killed at each step of saving its score log, in every layout the log meets, one case
# per row of the table below: strace's fault injection sends SIGKILL as the game enters the step's
# first call (a step the layout's save never takes lets the game end). The log must hold what the
# row says (see log_problems in saves.sh), the layout must be kept, and the next game's save must
# then add its own entry to whatever the killed one left, without a loss.
# Usage: test_killed_save.sh <path to bin/tolvane> <output folder> <helpers folder>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/saves.sh"
game=$(realpath "$1")
mkdir -p "$2/killed-save"
out=$(realpath "$2/killed-save")

# The steps, as the system calls that take them: reserving room, the first write, emptying a
# temporary, syncing, renaming the temporary over the log.
# layout      | step      | game   | log
cases=(
  "plain       | fallocate | ended  | new"
  "plain       | pwrite64  | killed | old"
  "plain       | ftruncate | killed | old"
  "plain       | fsync     | killed | old"
  "plain       | rename    | killed | old"
  "linked      | fallocate | ended  | new"
  "linked      | pwrite64  | killed | old"
  "linked      | ftruncate | killed | old"
  "linked      | fsync     | killed | old"
  "linked      | rename    | killed | old"
  "locked      | fallocate | killed | old"
  "locked      | pwrite64  | killed | old"
  "locked      | ftruncate | ended  | new"
  "locked      | fsync     | killed | new"
  "locked      | rename    | ended  | new"
  "hard_linked | fallocate | killed | old"
  "hard_linked | pwrite64  | killed | old"
  "hard_linked | ftruncate | ended  | new"
  "hard_linked | fsync     | killed | new"
  "hard_linked | rename    | ended  | new"
  "other_owner | fallocate | killed | old"
  "other_owner | pwrite64  | killed | old"
  "other_owner | ftruncate | killed | old"
  "other_owner | fsync     | killed | new"
  "other_owner | rename    | ended  | new"
  "unreadable  | fallocate | killed | old"
  "unreadable  | pwrite64  | killed | old"
  "unreadable  | ftruncate | ended  | new"
  "unreadable  | fsync     | killed | new"
  "unreadable  | rename    | ended  | new"
)

# Out of order, so that a save that sorts differs from one that adds at the end.
printf '%s\n' "7 09:00:01 Tue Dec 15 2026" "250 08:30:00 Wed Dec 16 2026" "-3 23:59:59 Sun Jan 03 2027" \
    "12 14:03:15 Mon Dec 14 2026" >"$out/scores.start"

start_xvfb "$out"
export ALSOFT_DRIVERS=null
failures=0
for row in "${cases[@]}"; do
    read_row "$row" layout step ending expect
    dir="$out/$layout-$step"
    copy_with_log "$dir" "$layout" "$out/scores.start"
    cp "$data/$log" "$dir/scores.before"

    run_session "$dir/killed.log" strace -f -qq -o /dev/null -e trace="$step" \
        -e inject="$step":signal=SIGKILL:when=1 "${prefix[@]}" "$dir/tolvane"
    problems=()
    case $ending/$session_status in
    killed/137 | ended/0) ;;
    *) problems+=("the game was to be $ending, its status was $session_status") ;;
    esac
    mapfile -t -O ${#problems[@]} problems < <(log_problems "$data/$log" "$dir/scores.before" "$expect" "$in_place")
    layout_kept "$layout" || problems+=("the layout changed")

    cp "$data/$log" "$dir/scores.killed"
    run_session "$dir/next.log" "${prefix[@]}" "$dir/tolvane"
    mapfile -t -O ${#problems[@]} problems < <(log_problems "$data/$log" "$dir/scores.killed" new "$in_place" |
        sed 's/^/the next save: /')
    layout_kept "$layout" || problems+=("the next save changed the layout")
    report_case "$layout killed at $step" "$dir" "${problems[@]}"
done
[ "$failures" -eq 0 ] || fail "$failures of ${#cases[@]} killed saves went wrong"
echo "all ${#cases[@]} killed saves kept the log whole"
