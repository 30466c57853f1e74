# Shared by the killed-save tests (sourced, after lib.sh): the layouts a score log meets and the
# check of what a log holds after a save.

# A layout is a function run in a copy's data folder on its log. It sets `log` to the file that
# holds the log's bytes (relative to the data folder), `in_place` to 1 where no temporary can be
# renamed over the log, and may set `prefix` to the command that runs the game.
plain() { log=scores.txt in_place=0; }
linked() {
    mkdir elsewhere
    mv scores.txt elsewhere/real.txt
    ln -s elsewhere/real.txt scores.txt
    log=elsewhere/real.txt in_place=0
}
locked() {
    chmod a-w .
    without_root_override
    log=scores.txt in_place=1
}
hard_linked() {
    ln scores.txt backup.txt
    log=scores.txt in_place=1
}
# Another account's log in a folder that everybody may write, the game run by nobody.
other_owner() {
    chown 65533:65533 scores.txt
    chmod 666 scores.txt
    chmod 777 .
    prefix=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    log=scores.txt in_place=1
}
unreadable() {
    chmod 200 scores.txt
    without_root_override
    log=scores.txt in_place=1
}

# Lays a copy of the game out with a log: copy_with_log <folder> <layout> <log bytes file>.
# Sets `data` to its data folder and the layout's variables.
copy_with_log() {
    copy_game "$game" "$(dirname "$game")/data" "$1"
    data=$1/data
    cp "$3" "$data/scores.txt"
    prefix=()
    pushd "$data" >/dev/null
    "$2"
    popd >/dev/null
}

# Whether the layout is as it was: the link a link, both names one file, the owner kept.
layout_kept() {
    case $1 in
    linked) [ -L "$data/scores.txt" ] ;;
    hard_linked) [ "$(stat -c %h "$data/scores.txt")" -eq 2 ] ;;
    other_owner) [ "$(stat -c %u:%g "$data/scores.txt")" = 65533:65533 ] ;;
    *) true ;;
    esac
}

# Says what is wrong with a log after a save, nothing when it holds what it may:
#   old  byte for byte what it held before;
#   new  every line it held before exactly once and the new entries (one unless told), whole
#        lines, a line feed last; where it was written in place, the bytes it held before first,
#        unchanged.
#   log_problems <log> <copy of the log before> <old|new|either> <in place: 0|1> [new entries]
log_problems() {
    local after=$1 before=$2 expect=$3 in_place=$4 due=${5:-1}
    if [ "$expect" = either ]; then
        cmp -s "$after" "$before" && return
        expect=new
    fi
    if [ "$expect" = old ]; then
        cmp -s "$after" "$before" || echo "the log changed"
        return
    fi
    [ "$(tail -c 1 "$after" | od -An -tx1 | tr -d ' ')" = 0a ] || echo "no line feed at the end"
    [ "$in_place" -eq 0 ] || cmp -s -n "$(stat -c %s "$before")" "$after" "$before" ||
        echo "the bytes it held were rewritten"
    local lost added entries
    lost=$(LC_ALL=C comm -23 <(LC_ALL=C sort "$before") <(LC_ALL=C sort "$after") | wc -l)
    added=$(LC_ALL=C comm -13 <(LC_ALL=C sort "$before") <(LC_ALL=C sort "$after") | tr -d '\0')
    entries=$(printf '%s\n' "$added" | LC_ALL=C grep -cE "$entry_pattern" || true)
    [ "$lost" -eq 0 ] || echo "$lost old lines lost"
    [ "$entries" -eq "$due" ] && [ "$(printf '%s\n' "$added" | wc -l)" -eq "$due" ] ||
        echo "not $due new entries but $(printf '%s\n' "$added" | wc -l) new lines, first $(head -n 1 <<<"$added" | cut -c 1-80)"
}
