#!/usr/bin/env bash
# The real game's sound, heard through OpenAL Soft's wave driver (a file instead of a sound card):
# music sounds from the start screen on; M and S mute the music and the effects at once; quitting
# with Escape twice closes the device cleanly (the driver completes its file only then).
# Usage: test_sound.sh <path to bin/tolvane> <output folder for logs and the capture>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$(realpath "$1")
mkdir -p "$2/sound"
out=$(realpath "$2/sound")

# A copy of the game: quitting writes the score log beside it, never into bin/data.
rm -f "$out/capture.wav"
copy_game "$game" "$(dirname "$game")/data" "$out/game"

cat >"$out/alsoft.conf" <<EOF
[general]
drivers = wave
channels = stereo
sample-type = float32
frequency = 44100
[wave]
file = $out/capture.wav
EOF

# Loudest sample and RMS of a stretch of a sound file, as fractions of full scale:
#   level FILE FROM TO   (seconds; a negative time counts from the end)
cc -x c -o "$out/level" - -lsndfile -lm <<'C'
#include <math.h>
#include <sndfile.h>
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    SF_INFO info = {0};
    SNDFILE* f = argc == 4 ? sf_open(argv[1], SFM_READ, &info) : NULL;
    if (!f) return 1;
    double seconds = (double)info.frames / info.samplerate, from = atof(argv[2]), to = atof(argv[3]);
    if (from < 0) from += seconds;
    if (to < 0) to += seconds;
    sf_count_t first = (sf_count_t)(from * info.samplerate), last = (sf_count_t)(to * info.samplerate);
    if (first < 0 || last > info.frames || first >= last) return 2;
    float* frames = malloc(sizeof(float) * info.channels * (last - first));
    sf_seek(f, first, SEEK_SET);
    sf_count_t n = sf_readf_float(f, frames, last - first) * info.channels;
    double peak = 0, sum = 0;
    for (sf_count_t i = 0; i < n; ++i) {
        peak = fmax(peak, fabs(frames[i]));
        sum += (double)frames[i] * frames[i];
    }
    printf("%.6f %.6f %.2f\n", peak, n ? sqrt(sum / n) : 0.0, seconds);
    return 0;
}
C

start_xvfb "$out"

env -u ALSOFT_DRIVERS ALSOFT_CONF="$out/alsoft.conf" "$out/game/tolvane" >"$out/game.log" 2>&1 &
game_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^tolvane$' | head -n1) ||
    fail "no window named tolvane; the game said: $(head -c 2000 "$out/game.log")"
xdotool windowfocus --sync "$window"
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

levels=$("$out/level" "$out/capture.wav" 0.2 1.5) || fail "the capture is not a complete sound file"
read -r peak rms seconds <<<"$levels"
echo "before muting: peak $peak, rms $rms; capture $seconds s"
# The music sits at -25 LUFS: its quietest intro has an RMS of about 0.03, silence has none.
awk -v r="$rms" 'BEGIN { exit !(r > 0.005) }' || fail "no music under the start screen (rms $rms)"

read -r peak rms seconds <<<"$("$out/level" "$out/capture.wav" -1.0 -0.01)"
echo "after muting: peak $peak"
awk -v p="$peak" 'BEGIN { exit !(p < 0.0001) }' || fail "still sounding after M and S (peak $peak)"
echo "PASS"
