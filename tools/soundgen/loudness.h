#pragma once
// Loudness by ITU-R BS.1770 (the EBU R128 measure), through libebur128. The sounds are levelled by
// it rather than by their peaks: two sounds with the same peak can differ in loudness by 10 LU.

#include <vector>

#include "synth.h"

namespace soundgen {

// Integrated loudness of a stereo sound, both channels, in LUFS.
double integratedLoudness(const Stereo& sound);
// Loudness of the loudest 400 ms of a mono sound (momentary loudness), in LUFS.
double loudestMomentary(const std::vector<float>& mono);
// Scales a sound by a gain in dB.
void applyGain(Stereo& sound, double db);
// The loudest sample, either channel.
float peakOf(const Stereo& sound);

}  // namespace soundgen
