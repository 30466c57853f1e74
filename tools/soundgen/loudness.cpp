/*
 * Each measure feeds samples to a libebur128 meter made by meter, and the unique_ptr destroys that
 * meter on every exit path, a throw included. Gain and peak are plain arithmetic over the samples.
 */
#include "loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace soundgen {

namespace {

using Meter = std::unique_ptr<ebur128_state, void (*)(ebur128_state*)>;

Meter meter(unsigned channels, int mode) {
    // ebur128_destroy takes the address of the pointer, hence the lambda around it.
    Meter made(ebur128_init(channels, kSampleRate, mode), [](ebur128_state* st) { ebur128_destroy(&st); });
    if (!made) throw std::runtime_error("cannot make a loudness meter");
    return made;
}

}  // namespace

double integratedLoudness(const Stereo& sound) {
    Meter m = meter(2, EBUR128_MODE_I);
    std::vector<float> frames;
    // The meter expects interleaved frames, left then right for each frame.
    frames.reserve(2 * sound.frames());
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        frames.push_back(sound.left[i]);
        frames.push_back(sound.right[i]);
    }
    ebur128_add_frames_float(m.get(), frames.data(), sound.frames());
    double lufs = -HUGE_VAL;
    ebur128_loudness_global(m.get(), &lufs);
    return lufs;
}

double loudestMomentary(const std::vector<float>& mono) {
    // The 400 ms window slides in 10 ms steps, on past the end so that a short sound is seen whole.
    std::vector<float> samples = mono;
    // kSampleRate * 4 / 10 frames is 400 ms, one full window of silence.
    samples.resize(samples.size() + kSampleRate * 4 / 10, 0.0f);
    const std::size_t hop = kSampleRate / 100;
    Meter m = meter(1, EBUR128_MODE_M);
    double loudest = -HUGE_VAL;
    // The meter is read after each hop-sized chunk, so the maximum is taken over windows ending
    // every 10 ms; the last chunk may be shorter.
    for (std::size_t at = 0; at < samples.size(); at += hop) {
        ebur128_add_frames_float(m.get(), samples.data() + at, std::min(hop, samples.size() - at));
        double lufs = -HUGE_VAL;
        ebur128_loudness_momentary(m.get(), &lufs);
        loudest = std::max(loudest, lufs);
    }
    return loudest;
}

void applyGain(Stereo& sound, double db) {
    // Decibels to amplitude: +6 dB gives a factor near 2.0, and -6 dB a factor near 0.5.
    const auto gain = static_cast<float>(std::pow(10.0, db / 20.0));
    for (float& s : sound.left) s *= gain;
    for (float& s : sound.right) s *= gain;
}

float peakOf(const Stereo& sound) {
    float loudest = 0;
    for (float s : sound.left) loudest = std::max(loudest, std::fabs(s));
    for (float s : sound.right) loudest = std::max(loudest, std::fabs(s));
    return loudest;
}

}  // namespace soundgen
