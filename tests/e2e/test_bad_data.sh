#!/usr/bin/env bash
# Bad data files, one case per row of the table below. Each case damages a fresh copy of bin/ (the
# real bin/data is never touched) and runs the real game from it under Xvfb through one session:
# start, a key to play, steering, Escape to pause, Escape to quit. In every case the game must end
# with status 0, its log must name the damaged file (where a case names one), and the score log
# must come out as the case says:
#   appended  the old lines intact (in the table's order, so compared as sorted sets of lines),
#             then the new entry, last, in its exact format;
#   linked    still a link, and the file it leads to appended as above;
#   intact    byte for byte as before: the save could not succeed and lost nothing;
#   folder    still a folder;
#   pipe      still a named pipe.
# Usage: test_bad_data.sh <path to bin/tolvane> <output folder>
set -euo pipefail
game=$(realpath "$1")
mkdir -p "$2"
out=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

# The damage of a case is one command, its words as written in the table, run in the copy's data
# folder; it may set `prefix` to a command that runs the game, add to `mounted`, or set `skip` to a
# reason why this machine cannot stage it.

# Folders mounted over by a case, unmounted once its session is over (or the script ends).
mounted=()
unmount_all() {
    local folder
    for folder in "${mounted[@]}"; do umount "$folder" || true; done
    mounted=()
}
trap 'cleanup; unmount_all' EXIT

empty() { : >"$1"; }
# Not a font, not a sound: text, in place of whatever was there.
garbage() {
    rm -rf "$1"
    seq 1 4000 >"$1"
}
fifo_instead() {
    rm -f "$1"
    mkfifo "$1"
}
folder_instead() {
    rm -f "$1"
    mkdir "$1"
}

# chmod's arguments, with a mode that root obeys too.
enforced_mode() {
    chmod "$@"
    without_root_override
}

# A read-only mount: nothing in the folder can be written, the log included.
read_only_mount() {
    local folder=$PWD
    if mount --bind -o ro "$folder" "$folder" 2>/dev/null; then
        mounted+=("$folder")
    else
        skip="cannot mount here"
    fi
}

# The log kept beside the data folder, reached through a link.
linked_log() {
    mv scores.txt ../kept-scores.txt
    ln -s ../kept-scores.txt scores.txt
}

# The data folder on a small file system of its own, filled up: saving finds no room.
full_disk() {
    local folder=$PWD
    cp -a . "$folder.saved"
    if ! mount -t tmpfs -o size=16m tmpfs "$folder" 2>/dev/null; then
        skip="cannot mount a file system here"
        return
    fi
    mounted+=("$folder")
    cp -a "$folder.saved/." "$folder/"
    cat /dev/zero >"$folder/filler" 2>/dev/null || true
}

old_log() {
    printf '%s\n' "12 14:03:15 Mon Dec 14 2026" "7 09:00:01 Tue Dec 15 2026" "-3 23:59:59 Sun Jan 03 2027" \
        "250 08:30:00 Wed Dec 16 2026" >scores.txt
}
long_log() { awk 'BEGIN { for (i = 1; i <= 100000; i++) printf "%d 12:00:00 Mon Dec 14 2026\n", (i * 7919) % 100003 - 50 }' >scores.txt; }
odd_bytes_log() {
    printf '3 \xff\xfe not UTF-8\n4 a NUL \0 inside\n\0\n5 \xe2\x82 cut short\n6 h\xc3\xa9llo\n\n-1 \xc0\xaf overlong\n' >scores.txt
}

# name                | damage                                              | log names           | score log
cases=(
  "font missing        | rm Montserrat-Bold.ttf                              | Montserrat-Bold.ttf | appended"
  "font empty          | empty Montserrat-Bold.ttf                           | Montserrat-Bold.ttf | appended"
  "font garbage        | garbage Montserrat-Bold.ttf                         | Montserrat-Bold.ttf | appended"
  "font a pipe         | fifo_instead Montserrat-Bold.ttf                    | Montserrat-Bold.ttf | appended"
  "effect missing      | rm good_2.wav                                       | good_2.wav          | appended"
  "effect truncated    | truncate -s 30 good_1.wav                           | good_1.wav          | appended"
  "effect cut short    | truncate -s 2000 good_5.wav                         | -                   | appended"
  "effect garbage      | garbage score_removed.wav                           | score_removed.wav   | appended"
  "effect a FIFO       | fifo_instead good_4.wav                             | good_4.wav          | appended"
  "mp3 garbage         | garbage music/garbage.mp3                           | garbage.mp3         | appended"
  "mp3 zero bytes      | empty music/empty.mp3                               | empty.mp3           | appended"
  "track a FIFO        | mkfifo music/x.mp3                                  | x.mp3               | appended"
  "music is a file     | garbage music                                       | music               | appended"
  "scores a folder     | folder_instead scores.txt                           | scores.txt          | folder"
  "scores unreadable   | enforced_mode 000 scores.txt                        | scores.txt          | intact"
  "scores a pipe       | fifo_instead scores.txt                             | scores.txt          | pipe"
  "scores a link       | linked_log                                          | -                   | linked"
  "scores write-only   | enforced_mode 200 scores.txt                        | -                   | appended"
  "locked folder       | enforced_mode a-w .                                 | -                   | appended"
  "read-only mount     | read_only_mount                                     | scores.txt          | intact"
  "disk full           | full_disk                                           | scores.txt          | intact"
  "scores 100000 lines | long_log                                            | -                   | appended"
  "scores odd bytes    | odd_bytes_log                                       | -                   | appended"
)

start_xvfb "$out"
# OpenAL Soft's null device: the sounds are decoded and played as with a sound card, unheard.
export ALSOFT_DRIVERS=null
failures=0
for row in "${cases[@]}"; do
    read_row "$row" name damage names expect
    read -ra damage_command <<<"$damage"
    dir="$out/${name// /-}"
    copy_game "$game" "$(dirname "$game")/data" "$dir"
    prefix=() skip=''
    (cd "$dir/data" && old_log)
    pushd "$dir/data" >/dev/null
    "${damage_command[@]}"
    popd >/dev/null
    if [ -n "$skip" ]; then
        echo "skip $name: $skip"
        continue
    fi
    [ -f "$dir/data/scores.txt" ] && cp "$dir/data/scores.txt" "$dir/scores.before"

    run_session "$dir/game.log" "${prefix[@]}" "$dir/tolvane"
    problems=()
    [ "$session_status" -eq 0 ] || problems+=("exit status $session_status")
    if [ "$names" != - ] && ! grep -qF "$names" "$dir/game.log"; then
        problems+=("the log does not name $names")
    fi
    after="$dir/data/scores.txt"
    case $expect in
    linked)
        [ -L "$after" ] || problems+=("scores.txt is no longer a link")
        ;&
    appended)
        if ! cmp -s <(head -n -1 "$after" | LC_ALL=C sort) <(LC_ALL=C sort "$dir/scores.before"); then
            problems+=("the old lines did not survive")
        fi
        tail -n 1 "$after" | LC_ALL=C grep -qE "$entry_pattern" || problems+=("no new entry last")
        [ "$(tail -c 1 "$after" | od -An -c | tr -d ' ')" = '\n' ] || problems+=("no line feed at the end")
        ;;
    intact) cmp -s "$after" "$dir/scores.before" || problems+=("the old log changed") ;;
    folder) [ -d "$after" ] || problems+=("scores.txt is no longer a folder") ;;
    pipe) [ -p "$after" ] || problems+=("scores.txt is no longer a pipe") ;;
    esac
    unmount_all
    report_case "$name" "$dir/game.log" "${problems[@]}"
done
[ "$failures" -eq 0 ] || fail "$failures of ${#cases[@]} bad-data cases failed"
echo "all ${#cases[@]} bad-data cases passed"
