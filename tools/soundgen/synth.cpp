#include "synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// PolyBLEP: a small correction around a wave's jump that removes most of its aliasing.
double polyBlep(double t, double step) {
    if (t < step) {
        t /= step;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - step) {
        t = (t - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double wrap(double phase) { return phase - std::floor(phase); }

// A two-operator FM bell: the modulator fades faster than the carrier, so the strike is bright and
// the ring is pure. The modulator runs at a whole multiple of the carrier, so it stays smooth where
// the phase wraps.
float bell(double phase, double t) {
    const double brightness = 2.5 * std::exp(-t * 6.0);
    return static_cast<float>(std::sin(kTwoPi * phase + brightness * std::sin(kTwoPi * 3.0 * phase)));
}

float waveAt(const Instrument& instrument, double phase, double step, double t, Noise& noise) {
    switch (instrument.wave) {
        case Wave::Sine: return sine(phase);
        case Wave::Triangle: return triangle(phase);
        case Wave::Pulse: return pulse(phase, step, instrument.duty);
        case Wave::Saw: return saw(phase, step);
        case Wave::Bell: return bell(phase, t);
        case Wave::Noise: return noise.next();
    }
    return 0;
}

// The tone's pitch at time t: its glide, then the vibrato that sets in after the attack.
double pitchAt(const Instrument& instrument, const Tone& tone, double t) {
    double hz = tone.fromHz;
    if (tone.toHz != tone.fromHz) hz *= std::pow(tone.toHz / tone.fromHz, std::min(1.0, t / tone.held));
    if (instrument.vibratoCents == 0) return hz;
    const double depth = instrument.vibratoCents * std::min(1.0, std::max(0.0, t - 0.15) * 4.0);
    return hz * std::pow(2.0, depth * std::sin(kTwoPi * 5.5 * t) / 1200.0);
}

}  // namespace

float sine(double phase) { return static_cast<float>(std::sin(kTwoPi * phase)); }

float triangle(double phase) { return static_cast<float>(1.0 - 4.0 * std::fabs(phase - 0.5)); }

float pulse(double phase, double step, double duty) {
    // Centred on zero: a pulse between +1 and -1 averages 2 * duty - 1, a DC offset that would eat
    // headroom and thump where a note starts and stops.
    double value = (phase < duty ? 1.0 : -1.0) - (2.0 * duty - 1.0);
    value += polyBlep(phase, step);
    value -= polyBlep(wrap(phase - duty + 1.0), step);
    return static_cast<float>(value);
}

float saw(double phase, double step) { return static_cast<float>(2.0 * phase - 1.0 - polyBlep(phase, step)); }

float envelopeAt(const Adsr& env, double t, double held) {
    auto holding = [&](double at) {
        if (at < env.attack) return at / env.attack;
        const double intoDecay = (at - env.attack) / env.decay;
        return env.sustain + (1.0 - env.sustain) * std::exp(-3.0 * intoDecay);
    };
    if (t < held) return static_cast<float>(holding(t));
    const double released = (t - held) / env.release;
    return released >= 1.0 ? 0.0f : static_cast<float>(holding(held) * (1.0 - released));
}

LowPass::LowPass(float cutoffHz)
    : a_(static_cast<float>(1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate))) {}

float LowPass::process(float x) {
    first_ += a_ * (x - first_);
    second_ += a_ * (first_ - second_);
    return second_;
}

float Noise::next() {
    // xorshift32: tiny, and the same on every platform.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

void Stereo::add(std::size_t frame, float sample, float pan) {
    if (frame >= left.size()) resize(frame + 1);
    left[frame] += sample * std::min(1.0f, 1.0f - pan);
    right[frame] += sample * std::min(1.0f, 1.0f + pan);
}

void Stereo::resize(std::size_t frames) {
    left.resize(frames, 0.0f);
    right.resize(frames, 0.0f);
}

void renderTone(Stereo& out, const Instrument& instrument, const Tone& tone) {
    const auto first = static_cast<std::size_t>(std::lround(tone.start * kSampleRate));
    const auto count = static_cast<std::size_t>((tone.held + instrument.env.release) * kSampleRate);
    LowPass lowPass(instrument.cutoffHz);
    LowPass lows(instrument.highPassHz);
    Noise noise(static_cast<std::uint32_t>(first) * 2654435761u | 1u);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double step = pitchAt(instrument, tone, t) / kSampleRate;
        float sample = lowPass.process(waveAt(instrument, phase, step, t, noise));
        if (instrument.highPassHz > 0) sample -= lows.process(sample);
        out.add(first + i, sample * instrument.gain * tone.velocity * envelopeAt(instrument.env, t, tone.held),
                instrument.pan);
        phase = wrap(phase + step);
    }
}

float midiToHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

void mixInto(Stereo& into, const Stereo& from) {
    if (into.frames() < from.frames()) into.resize(from.frames());
    for (std::size_t i = 0; i < from.frames(); ++i) {
        into.left[i] += from.left[i];
        into.right[i] += from.right[i];
    }
}

}  // namespace soundgen
