#!/usr/bin/env bash
# The real game's sound, heard through OpenAL Soft's wave driver (a file instead of a sound card):
# music sounds from the start screen on; M and S mute the music and the effects at once; quitting
# with Escape twice closes the device cleanly (the driver completes its file only then).
# Usage: test_sound.sh <path to bin/tolvane> <output folder for logs and the capture>
set -euo pipefail
game=$(realpath "$1")
mkdir -p "$2/sound"
out=$(realpath "$2/sound")
xvfb_pid='' game_pid=''
trap '[ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; true' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy of the game: quitting writes the score log beside it, never into bin/data.
rm -rf "$out/game" "$out/capture.wav"
mkdir -p "$out/game"
cp "$game" "$out/game/tolvane"
cp -r "$(dirname "$game")/data" "$out/game/data"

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

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -ac -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
[ -s "$out/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$out/display")"

env -u ALSOFT_DRIVERS ALSOFT_CONF="$out/alsoft.conf" "$out/game/tolvane" >"$out/game.log" 2>&1 &
game_pid=$!
window=$(timeout 30 xdotool search --sync --name '^tolvane$' | head -n1) ||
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
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game still runs 10 s after Escape twice"
status=0
wait "$game_pid" || status=$?
game_pid=''
[ "$status" -eq 0 ] || fail "exit status $status; the game said: $(head -c 2000 "$out/game.log")"
grep -q "ofSoundPlayer" "$out/game.log" && fail "sound problems: $(grep ofSoundPlayer "$out/game.log")"

levels=$("$out/level" "$out/capture.wav" 0.2 1.5) || fail "the capture is not a complete sound file"
read -r peak rms seconds <<<"$levels"
echo "before muting: peak $peak, rms $rms; capture $seconds s"
awk -v r="$rms" 'BEGIN { exit !(r > 0.02) }' || fail "no music under the start screen (rms $rms)"

read -r peak rms seconds <<<"$("$out/level" "$out/capture.wav" -1.0 -0.01)"
echo "after muting: peak $peak"
awk -v p="$peak" 'BEGIN { exit !(p < 0.0001) }' || fail "still sounding after M and S (peak $peak)"
echo "PASS"
