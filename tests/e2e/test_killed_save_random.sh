#!/usr/bin/env bash
# A large log written in place, killed inside its save, and two games quitting together into it.
# Each layout where no temporary can be renamed over the log gets a 200,000-line log with shuffled
# scores, so that the table's sorting reorders nearly every line; the game shows the table and
# quits, and is killed a random 0 to 5 ms after the save first changes the file (reserving room or
# writing: a rewrite of the whole log takes about 3 ms here). The log must hold what it held or
# that and the new entry, in whole lines, its old bytes unchanged (see log_problems in saves.sh).
# Then two games on one log: the first stalls for a second as it starts to write, the second quits
# meanwhile; both entries must be kept. The games keep time an hour apart (TZ), so that their
# entries differ whichever second they quit in.
# Usage: test_killed_save_random.sh <path to bin/tolvane> <output folder> <helpers folder>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/saves.sh"
game=$(realpath "$1")
mkdir -p "$2/killed-save-random"
out=$(realpath "$2/killed-save-random")
helpers=$(realpath "$3")
kills=8
max_delay_us=5000

awk 'BEGIN { for (i = 1; i <= 200000; i++) printf "%d 12:00:00 Mon Dec 14 2026 game %d\n", (i * 7919) % 200003, i }' \
    >"$out/scores.start"

start_xvfb "$out"
export ALSOFT_DRIVERS=null
failures=0
for layout in locked hard_linked other_owner; do
    for kill in $(seq "$kills"); do
        dir="$out/$layout-$kill"
        copy_with_log "$dir" "$layout" "$out/scores.start"
        cp "$data/$log" "$dir/scores.before"
        start_window tolvane "$dir/game.log" "${prefix[@]}" "$dir/tolvane"
        delay=$((RANDOM * max_delay_us / 32768))
        coproc killer { "$helpers/kill_on_change" "$data/$log" "$game_pid" "$delay" 30; }
        killer_pid=$killer_PID
        read -r _ <&"${killer[0]}" || true  # "ready", once it watches the log
        play_and_quit
        killer_status=0
        wait "$killer_pid" || killer_status=$?
        problems=()
        [ "$killer_status" -eq 0 ] || problems+=("no kill inside the save (kill_on_change status $killer_status)")
        mapfile -t -O ${#problems[@]} problems < <(log_problems "$data/$log" "$dir/scores.before" either 1)
        layout_kept "$layout" || problems+=("the layout changed")
        cmp -s "$data/$log" "$dir/scores.before" && held="as it was" || held="changed"
        report_case "$layout killed $delay us into the save (the log $held)" "$dir" "${problems[@]}"
    done
done

# Two games on one log that they both read before either saved.
for layout in locked hard_linked; do
    dir="$out/$layout-together"
    copy_with_log "$dir" "$layout" "$out/scores.start"
    cp "$data/$log" "$dir/scores.before"
    start_window tolvane "$dir/first.log" strace -f -qq -o /dev/null -e trace=pwrite64 \
        -e inject=pwrite64:delay_enter=1000000 env TZ=UTC0 "${prefix[@]}" "$dir/tolvane"
    first=$window first_pid=$game_pid
    env TZ=XST-1 "${prefix[@]}" "$dir/tolvane" >"$dir/second.log" 2>&1 &
    second_pid=$!
    second=''
    for _ in $(seq 300); do
        second=$(xdotool search --onlyvisible --name '^tolvane$' | grep -vx "$first" | head -n1) && break
        sleep 0.1
    done
    [ -n "$second" ] || fail "no second window"
    for w in "$first" "$second"; do
        xdotool windowfocus --sync "$w"
        xdotool key space
        sleep 0.2
        xdotool key Escape
        sleep 0.3
    done
    xdotool windowfocus --sync "$first"
    xdotool key Escape
    sleep 0.3
    xdotool windowfocus --sync "$second"
    xdotool key Escape
    problems=()
    wait "$second_pid" || problems+=("the second game's status was $?")
    game_pid=$first_pid
    wait_for_game 30
    [ "$session_status" -eq 0 ] || problems+=("the first game's status was $session_status")
    mapfile -t -O ${#problems[@]} problems < <(log_problems "$data/$log" "$dir/scores.before" new 1 2)
    report_case "$layout: two games quitting together" "$dir" "${problems[@]}"
done
[ "$failures" -eq 0 ] || fail "$failures cases went wrong"
echo "every kill and both games together kept the log whole"
