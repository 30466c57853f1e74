#pragma once
// Building blocks of the generated sounds: oscillators, envelopes, a filter, noise, and buffers
// to mix notes into. Everything is deterministic: the same code gives the same samples.

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;

// Oscillators over a phase in cycles [0, 1), each averaging zero over a cycle. `step` is the phase
// advance per sample, which the band-limited ones need to round off their edges (no aliasing
// whistle on high notes).
float sine(double phase);
float triangle(double phase);
float pulse(double phase, double step, double duty);
float saw(double phase, double step);

enum class Wave { Sine, Triangle, Pulse, Saw, Bell, Noise };

// Attack, decay to a sustain level, and release after the note is let go; times in seconds.
// Short ramps at both ends keep every note free of clicks.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.05f;
};
// The envelope's level at time t of a note held for `held` seconds (0 once the release is over).
float envelopeAt(const Adsr& env, double t, double held);

// Low-pass filter of two one-pole stages (12 dB an octave): softens bright waves.
class LowPass {
public:
    explicit LowPass(float cutoffHz);
    float process(float x);

private:
    float a_;
    float first_ = 0, second_ = 0;
};

// White noise from a fixed seed.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float next();  // in [-1, 1)

private:
    std::uint32_t state_;
};

// How a voice sounds: its wave, envelope, loudness, brightness and place between the speakers.
struct Instrument {
    Wave wave = Wave::Sine;
    Adsr env;
    float gain = 0.3f;
    float cutoffHz = 8000;     // low-pass on the wave
    float highPassHz = 0;      // when above 0, takes away the lows under it (for hats)
    float duty = 0.5f;         // Pulse only
    float vibratoCents = 0;    // a slow wobble that sets in after the attack
    float pan = 0;             // -1 left .. 1 right
};

// A stereo mix that grows as notes are added past its end.
struct Stereo {
    std::vector<float> left, right;
    void add(std::size_t frame, float sample, float pan);
    void resize(std::size_t frames);
    std::size_t frames() const { return left.size(); }
};

// A sound the generator writes: its file and the function that renders it.
struct SoundFile {
    std::string fileName;
    Stereo (*render)();
};

// A tone as an instrument sounds it: starting at `start` seconds, held for `held` seconds (its
// release rings on after), gliding in pitch from `fromHz` to `toHz` over the held time.
struct Tone {
    double start = 0;
    double held = 0.1;
    float fromHz = 440;
    float toHz = 440;
    float velocity = 1;
};
// Mixes one tone of an instrument into `out`.
void renderTone(Stereo& out, const Instrument& instrument, const Tone& tone);

// The frequency of a MIDI note number (69 = A4 = 440 Hz).
float midiToHz(float midi);

// Adds `from` into `into`, sample by sample, from the start.
void mixInto(Stereo& into, const Stereo& from);

}  // namespace soundgen
