# Shared by the end-to-end scripts (sourced), on top of scripts/xvfb.sh: one scripted session of
# the game, the score log's line format, pixels of a screenshot, the window's close control and
# sound captured to a file. The small programs they run are built by CMake (CMakeLists.txt here);
# each script sets $helpers to their folder, which CTest passes it.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

# Runs one session of the game, its output in <log>: waits for the window, then play_and_quit.
# Fails when the window never shows or the game does not end.
#   run_session <log> <command> [arguments...]   (the game, possibly behind env or setpriv)
run_session() {
    start_window tolvane "$@"
    play_and_quit
}

# Plays the game of start_window: starts play with a key, steers, pauses (a frame then shows, and
# sorts, the score table), quits with Escape, and leaves the exit status in $session_status.
play_and_quit() {
    sleep 0.3
    xdotool key space
    sleep 0.3
    xdotool keydown Left
    sleep 0.3
    xdotool keyup Left
    xdotool key Escape
    sleep 0.3
    xdotool key Escape
    wait_for_game 30
}

# Prints one case's outcome, "ok" or "FAIL" with its problems and where its logs are, and counts
# the failures in $failures:   report_case <case> <logs> [problem...]
report_case() {
    local name=$1 logs=$2
    shift 2
    if [ $# -eq 0 ]; then
        echo "ok   $name"
    else
        echo "FAIL $name: $(IFS=';'; echo "$*"); logs in $logs"
        failures=$((failures + 1))
    fi
}

# Without these two capabilities root obeys file permissions like any other user: sets `prefix` to
# the command that runs a program so.
without_root_override() { prefix=(setpriv --bounding-set=-dac_override,-dac_read_search --); }

# A score log line as the game writes it: the score, a space and "%H:%M:%S %a %b %d %Y".
entry_pattern='^-?[0-9]+ [0-2][0-9]:[0-5][0-9]:[0-6][0-9] (Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-3][0-9] [0-9]{4}$'

# Reads a row of a case table into the named variables: fields between '|', without the spaces
# around them; the last variable takes the rest of the row, '|' included.
#   read_row <row> <variable>...
read_row() {
    local _row=$1 _var _value
    shift
    IFS='|' read -r "$@" <<<"$_row"
    for _var; do
        _value=${!_var}
        _value=${_value#"${_value%%[! ]*}"}
        printf -v "$_var" '%s' "${_value%"${_value##*[! ]}"}"
    done
}

# Counts the pixels of a colour in a region (WxH+X+Y) of a screenshot; prints "count mean-x".
count_pixels() {
    convert "$1" -crop "$2" +repage txt:- |
        awk -v c="$3" -F'[,: ]+' '$0 ~ c { n++; x += $1 } END { printf "%d %d\n", n, n ? x / n : -1 }'
}

# Presses a window's close control, as a window manager would: close_window <window id>.
close_window() { "$helpers/close_window" "$1"; }

# Sound heard through OpenAL Soft's wave driver, a file instead of a sound card:
#   prepare_capture <folder>
# writes <folder>/alsoft.conf, which sends whatever a game started with ALSOFT_CONF pointing at it
# plays into <folder>/capture.wav, in real time from the opening of the device (the driver
# completes the file when the game closes the device, as quitting does). "$helpers/sound_level"
# measures a stretch of it.
prepare_capture() {
    rm -f "$1/capture.wav"
    cat >"$1/alsoft.conf" <<CONF
[general]
drivers = wave
channels = stereo
sample-type = float32
frequency = 44100
[wave]
file = $1/capture.wav
CONF
}
