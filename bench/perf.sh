#!/usr/bin/env bash
# The game's costs against a bare GLFW window (bench/perf/bare_window.cpp), measured side by side
# under one Xvfb with Mesa's llvmpipe and OpenAL Soft's null device (sounds are decoded and mixed
# as with a sound card). Needs `make build`; `make perf` runs it. Prints the figures recorded in
# bench/README.md, "The game against a bare window":
#   start-up   wall time from exec to the return of the first glfwSwapBuffers (the first
#              presented frame), median of RUNS runs, alternating the programs; the game also with
#              parts of its data taken away, and its start-up cut into phases by the times at
#              which the library calls that begin and end each phase are made;
#   frame cost CPU time of the process (all threads) per presented frame over SECONDS seconds: the
#              game's play screen while the ship flies about, against the bare clear-and-swap frame;
#   memory     peak resident set (VmHWM) at the end of a session, with the music folder empty, as
#              shipped, and doubled and quadrupled with copies of its tracks.
# Frames are seen by bench/perf/frame_probe.c, preloaded into both programs; nothing in the game
# is there for measuring. Every run of either program is given RUN_LIMIT seconds (60 unless set):
# one that hangs fails the script.
# Usage: bench/perf.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
runs=${RUNS:-9}
seconds=${SECONDS_PER_FRAME_RUN:-4}
run_limit=${RUN_LIMIT:-60}
bare=$build/bench/perf/bare_window
probe=$build/bench/perf/libframe_probe.so
out=$build/perf
mkdir -p "$out"
source "$root/scripts/xvfb.sh"
[ -x "$root/bin/tolvane" ] && [ -x "$bare" ] && [ -f "$probe" ] || fail "build first: make build"
preload_path "$probe"
export ALSOFT_DRIVERS=null

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ms() { awk -v us="$1" 'BEGIN { printf "%.0f ms", us / 1000 }'; }
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f MB", kb / 1024 }'; }

# Copies of the game whose data differ: the music folder emptied, then also the effects, then
# everything (the fonts too); and the music folder holding 2 and 4 copies of the shipped tracks.
variant() { copy_game "$root/bin/tolvane" "$root/bin/data" "$out/$1"; }
variant shipped
variant no-music && rm -f "$out/no-music/data/music/"*
variant no-sounds && rm -f "$out/no-sounds/data/music/"* "$out/no-sounds/data/"*.wav
variant no-data && rm -rf "$out/no-data/data/"*
for copies in 2 4; do
    variant "music-x$copies"
    for k in $(seq 2 "$copies"); do
        for track in "$root/bin/data/music/"*.mp3; do
            cp "$track" "$out/music-x$copies/data/music/$(basename "$track" .mp3)-$k.mp3"
        done
    done
done

start_xvfb "$out"

# Runs a program with the probe in mode $1, its output in the log $2, until the probe ends it at the
# first frame; fails if it still runs $run_limit seconds later. The shell starts the program itself,
# with no watcher such as timeout(1) execed in between, so a start-up timed from before the exec
# costs no more than it does started by hand.
#   probe_run <mode> <log> <program>
probe_run() {
    TOLVANE_PROBE=$1 LD_PRELOAD="$preload" "$3" >"$2" 2>&1 &
    game_pid=$!
    wait_for_game "$run_limit"
}

# Microseconds from exec to the return of the first swap.
startup_us() {
    local log=$out/startup.log t0 t1
    t0=$EPOCHREALTIME
    probe_run startup "$log" "$1"
    t1=$(sed -n 's/^probe: first frame at //p' "$log")
    [ -n "$t1" ] || fail "no first frame from $1: $(head -c 500 "$log")"
    echo $((t1 / 1000 - ${t0/./}))
}

# The game's start-up in phases, in microseconds, one line "phase=us ..." per run: from the probe's
# trace of the calls that begin and end each phase (see frame_probe.c). The sound backend opens and
# decodes the files on workers of its own: `sounds` runs from the first file's opening to the play
# of the first track, which waits for that track's decoding; `decoding`, from the same start to the
# last sound uploaded, runs alongside the set-up's rest.
startup_phases() {
    local log=$out/trace.log t0
    t0=$EPOCHREALTIME
    probe_run trace "$log" "$1"
    awk -v t0="${t0/./}" '
        $1 != "probe:" { next }
        { t = $4 / 1000 }
        $2 == "first" { t = $5 / 1000; total = t - t0 }
        $2 == "enter" && $3 == "glfwInit" { window = -t; loading = t - t0 }
        $2 == "leave" && $3 == "glewInit" { window += t }
        $2 == "enter" && $3 == "alcOpenDevice" { device = -t }
        $2 == "leave" && $3 == "alcCreateContext" { device += t }
        $2 == "enter" && $3 ~ /^open/ && !opening { opening = t }
        $2 == "enter" && $3 == "alSourcePlay" && !played { played = t }
        $2 == "leave" && $3 == "alBufferData" { decoded = t }
        $2 == "enter" && $3 == "FT_Init_FreeType" { fonts -= t }
        $2 == "leave" && $3 == "FT_Done_FreeType" { fonts += t }
        $2 == "enter" && $3 == "glClear" && !cleared { cleared = t }
        END {
            frame = total + t0 - cleared
            sounds = (played ? played : decoded) - opening
            printf "loading=%d window=%d device=%d sounds=%d fonts=%d frame=%d rest=%d total=%d decoding=%d\n",
                loading, window, device, sounds, fonts, frame,
                total - loading - window - device - sounds - fonts - frame, total, decoded - opening
        }' "$log"
}

# CPU and wall microseconds per frame, and frames per second, over $seconds of frames: the program
# $1, whose window is named $2; the game is started with a key and its ship flown up and left.
frame_cost() {
    local log=$out/frames.log window line
    start_window "$2" "$log" env TOLVANE_PROBE=frames LD_PRELOAD="$preload" "$1"
    if [ "$2" = tolvane ]; then
        xdotool key space keydown Up keydown Left
    fi
    sleep 0.5
    kill -USR1 "$game_pid"
    sleep "$seconds"
    kill -USR2 "$game_pid"
    wait_for_game "$run_limit"
    xdotool keyup Up keyup Left
    line=$(grep '^probe: frames' "$log") || fail "no frame count from $1: $(head -c 500 "$log")"
    set -- $line
    awk -v f="$3" -v cpu="$5" -v wall="$7" 'BEGIN { printf "%.0f %.0f %.1f\n", cpu / f / 1000, wall / f / 1000, f / (wall / 1e9) }'
}

# Peak resident set in kB at the end of a session of the game in folder $1 (or the bare window).
peak_rss_kb() {
    local log=$out/rss.log window name=tolvane program=$out/$1/tolvane hwm
    [ "$1" = bare ] && name="bare window" program=$bare
    start_window "$name" "$log" "$program"
    xdotool key space keydown Left
    sleep 2
    xdotool keyup Left key Escape
    sleep 0.5
    hwm=$(awk '/^VmHWM/ { print $2 }' "/proc/$game_pid/status")
    kill "$game_pid" 2>/dev/null || true
    wait_for_game "$run_limit"
    echo "$hwm"
}

echo "tolvane performance, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, Xvfb with Mesa's llvmpipe"
echo
echo "Start-up to the first presented frame (median of $runs):"
programs=("$bare" "$out/shipped/tolvane" "$out/no-music/tolvane" "$out/no-sounds/tolvane" "$out/no-data/tolvane"
          "$out/music-x4/tolvane")
declare -A startup
for _ in $(seq "$runs"); do
    for p in "${programs[@]}"; do startup[$p]+="$(startup_us "$p") "; done
done
for p in "${programs[@]}"; do startup[$p]=$(tr ' ' '\n' <<<"${startup[$p]}" | grep . | median); done
base=${startup[$bare]}
for p in "${programs[@]}"; do
    label=${p#"$out/"}
    label=${label%/tolvane}
    [ "$p" = "$bare" ] && label="bare window"
    printf '  %-34s %8s  %5.2fx the bare window\n' "$label" "$(ms "${startup[$p]}")" \
        "$(awk -v a="${startup[$p]}" -v b="$base" 'BEGIN { print a / b }')"
done

echo
echo "Where the game's start-up goes (shipped data, median of $runs):"
for _ in $(seq "$runs"); do startup_phases "$out/shipped/tolvane"; done >"$out/phases.txt"
for phase in loading window device sounds fonts rest frame total decoding; do
    value=$(grep -o "\b$phase=[0-9-]*" "$out/phases.txt" | cut -d= -f2 | median)
    case $phase in
    loading) label="loading and linking the program" ;;
    window) label="window and OpenGL context" ;;
    device) label="sound device" ;;
    sounds) label="sounds: loads, first track decoded" ;;
    fonts) label="3 fonts: glyph rendering" ;;
    rest) label="rest of set-up, sounds, update" ;;
    frame) label="first frame: draw, present" ;;
    total) label="total" ;;
    decoding) label="alongside: decoding, upload" ;;
    esac
    printf '  %-34s %8s\n' "$label" "$(ms "$value")"
done

echo
echo "CPU time per presented frame (median of 5 runs of $seconds s; CPU us, wall us, frames/s):"
cost_of() { for _ in 1 2 3 4 5; do frame_cost "$@"; done | sort -n | sed -n 3p; }
read -r bare_cpu bare_wall bare_fps < <(cost_of "$bare" "bare window")
read -r game_cpu game_wall game_fps < <(cost_of "$out/shipped/tolvane" tolvane)
printf '  %-34s %6s us CPU  %6s us wall  %6s frames/s\n' "bare clear-and-swap" "$bare_cpu" "$bare_wall" "$bare_fps"
printf '  %-34s %6s us CPU  %6s us wall  %6s frames/s\n' "game, play screen" "$game_cpu" "$game_wall" "$game_fps"
printf '  ratio (CPU per frame)             %.2f\n' "$(awk -v a="$game_cpu" -v b="$bare_cpu" 'BEGIN { print a / b }')"

echo
echo "Peak resident memory (VmHWM) after a session:"
printf '  %-34s %10s\n' "bare window" "$(mb "$(peak_rss_kb bare)")"
for v in no-music shipped music-x2 music-x4; do
    size=$(du -sb "$out/$v/data/music" | awk '{ print $1 }')
    printf '  %-34s %10s   music folder %s\n' "$v" "$(mb "$(peak_rss_kb "$v")")" "$(mb $((size / 1024)))"
done
