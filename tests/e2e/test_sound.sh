#!/usr/bin/env bash
# The real game's sound, heard through OpenAL Soft's wave driver (a file instead of a sound card):
# music sounds from the start screen on; M and S mute the music and the effects at once; quitting
# with Escape twice closes the device cleanly (the driver completes its file only then).
# Usage: test_sound.sh <path to bin/tolvane> <output folder for logs and the capture> <helpers folder>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$(realpath "$1")
mkdir -p "$2/sound"
out=$(realpath "$2/sound")
helpers=$(realpath "$3")

# A copy of the game: quitting writes the score log beside it, never into bin/data.
copy_game "$game" "$(dirname "$game")/data" "$out/game"
prepare_capture "$out"

start_xvfb "$out"

start_window tolvane "$out/game.log" env -u ALSOFT_DRIVERS ALSOFT_CONF="$out/alsoft.conf" "$out/game/tolvane"
sleep 2
xdotool key m  # starts play, and mutes the music
sleep 0.2
xdotool key s  # mutes the effects
sleep 1.5
xdotool key Escape
sleep 0.3
xdotool key Escape
wait_for_game 10
[ "$session_status" -eq 0 ] || fail "exit status $session_status; the game said: $(head -c 2000 "$out/game.log")"
grep -q "ofSoundPlayer" "$out/game.log" && fail "sound problems: $(grep ofSoundPlayer "$out/game.log")"

levels=$("$helpers/sound_level" "$out/capture.wav" 0.2 1.5) || fail "the capture is not a complete sound file"
read -r peak rms seconds <<<"$levels"
echo "before muting: peak $peak, rms $rms; capture $seconds s"
# The music sits at -25 LUFS: its quietest intro has an RMS of about 0.03, silence has none.
awk -v r="$rms" 'BEGIN { exit !(r > 0.005) }' || fail "no music under the start screen (rms $rms)"

read -r peak rms seconds <<<"$("$helpers/sound_level" "$out/capture.wav" -1.0 -0.01)"
echo "after muting: peak $peak"
awk -v p="$peak" 'BEGIN { exit !(p < 0.0001) }' || fail "still sounding after M and S (peak $peak)"
echo "PASS"
