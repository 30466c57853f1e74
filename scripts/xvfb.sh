# Shared by the end-to-end tests and the performance script (sourced): a virtual X server of their
# own, a copy of the game to change freely, a library path fit for LD_PRELOAD, a program started
# with its window found, and a bounded wait for its end.

fail() { echo "FAIL: $*" >&2; exit 1; }

xvfb_pid='' game_pid='' preload_dir=''
cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$preload_dir" ] && rm -rf "$preload_dir"
    true
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Starts Xvfb on a free display (it writes the number to fd 3) and exports DISPLAY.
start_xvfb() {
    local out=$1
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -ac -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
    [ -s "$out/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$out/display")"
}

# Sets $preload to a path of the library $1 to put in LD_PRELOAD. The loader splits that list at
# spaces and colons, so the library's own path fails from a checkout whose path holds one
# ("/home/me/my games/tolvane"): $preload is a link to it in a folder of our own made in /tmp, not
# in $TMPDIR, whose path might hold one too. The folder goes when the script ends.
#   preload_path <library>
preload_path() {
    [ -n "$preload_dir" ] || preload_dir=$(mktemp -d /tmp/tolvane-preload.XXXXXX)
    preload=$preload_dir/$(basename "$1")
    ln -sfn "$(realpath "$1")" "$preload"
}

# Copies a program and a data folder into a fresh folder (the real bin/ is never touched):
#   copy_game <program> <data folder> <destination>
copy_game() {
    rm -rf "$3"
    mkdir -p "$3"
    cp "$1" "$3/tolvane"
    cp -r "$2" "$3/data"
}

# Starts a program in the background, its output in a log, and waits for its window: sets
# $game_pid and $window, and gives the window the keyboard. The command runs as given (prefixes
# such as env or setpriv exec the program, so $game_pid is the program's own). Fails with the
# program's first words when no window of that name shows within 30 s.
#   start_window <window name> <log> <command> [arguments...]
start_window() {
    local name=$1 log=$2
    shift 2
    "$@" >"$log" 2>&1 &
    game_pid=$!
    # Only once it is mapped: the window has its name a moment before, and focusing it then fails.
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$name\$" | head -n1) ||
        fail "no window named $name; it said: $(head -c 2000 "$log")"
    xdotool windowfocus --sync "$window"
}

# Waits up to $1 seconds for the program started in the background as $game_pid to end; leaves its
# exit status in $session_status. One that still runs then is killed here rather than on exit, as
# the caller may be a subshell (a command substitution), whose exit runs no trap.
wait_for_game() {
    for _ in $(seq $(($1 * 10))); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$game_pid" 2>/dev/null; then
        local command
        command=$(ps -o args= -p "$game_pid") || true
        kill -9 "$game_pid" 2>/dev/null || true
        fail "$command: still running $1 s later"
    fi
    session_status=0
    wait "$game_pid" || session_status=$?
    game_pid=''
}
