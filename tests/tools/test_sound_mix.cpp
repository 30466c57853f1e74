// The mix of the shipped sounds, measured as the game decodes them: loudness by ITU-R BS.1770 (EBU
// R128) through libebur128. Every effect must be heard over the loudest track, the tracks must sit
// level with one another, and no sound may carry a DC offset (it only eats headroom and thumps when
// a sound starts or stops).

#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SoundEffects.h"
#include "ofOpenALSound.h"

namespace {

const std::string kData = TOLVANE_DATA_DIR;
const char* const kTracks[] = {"music/drift.mp3", "music/courier.mp3", "music/low_orbit.mp3"};
const float kEffectVolume = 0.5f;  // the game's volume for effects

ofDecodedSound decode(const std::string& name) {
    ofDecodedSound sound;
    EXPECT_TRUE(ofDecodeSoundFile(kData + "/" + name, sound)) << name;
    return sound;
}

// One channel's samples as fractions of full scale, scaled by a volume.
std::vector<float> channel(const ofDecodedSound& sound, int index, float volume = 1) {
    std::vector<float> samples;
    for (std::size_t i = index; i < sound.samples.size(); i += sound.channels)
        samples.push_back(volume * sound.samples[i] / 32767.0f);
    return samples;
}

double mean(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += s;
    return samples.empty() ? 0 : sum / samples.size();
}

using Meter = std::unique_ptr<ebur128_state, void (*)(ebur128_state*)>;

Meter meter(unsigned channels, int sampleRate, int mode) {
    return Meter(ebur128_init(channels, sampleRate, mode), [](ebur128_state* st) { ebur128_destroy(&st); });
}

// Integrated loudness of a whole sound, all its channels, in LUFS.
double integratedLoudness(const ofDecodedSound& sound) {
    Meter m = meter(sound.channels, sound.sampleRate, EBUR128_MODE_I);
    ebur128_add_frames_short(m.get(), sound.samples.data(), sound.frames());
    double lufs = -HUGE_VAL;
    ebur128_loudness_global(m.get(), &lufs);
    return lufs;
}

// The loudest 400 ms of a mono sound (momentary loudness, its window sliding in 10 ms steps and on
// past the end), in LUFS. Measured as one channel: playing it on both sides, as the game does, only
// adds to what is heard.
double loudestMomentary(std::vector<float> samples, int sampleRate) {
    Meter m = meter(1, sampleRate, EBUR128_MODE_M);
    samples.resize(samples.size() + sampleRate * 4 / 10, 0.0f);
    const std::size_t hop = sampleRate / 100;
    double loudest = -HUGE_VAL;
    for (std::size_t at = 0; at < samples.size(); at += hop) {
        ebur128_add_frames_float(m.get(), samples.data() + at, std::min(hop, samples.size() - at));
        double lufs = -HUGE_VAL;
        ebur128_loudness_momentary(m.get(), &lufs);
        loudest = std::max(loudest, lufs);
    }
    return loudest;
}

// Share of a sound's energy above `hz`: one minus the share of the DFT bins below it (Parseval).
double energyAbove(const std::vector<float>& samples, int sampleRate, double hz) {
    const std::size_t n = samples.size();
    double total = 0;
    for (float s : samples) total += double(s) * s;
    double below = 0;
    for (std::size_t k = 0; double(k) * sampleRate / n < hz; ++k) {
        double re = 0, im = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double angle = -2 * M_PI * double(k) * double(i) / double(n);
            re += samples[i] * std::cos(angle);
            im += samples[i] * std::sin(angle);
        }
        below += (k == 0 ? 1.0 : 2.0) * (re * re + im * im) / n;  // a bin and its mirror above n/2
    }
    return 1 - below / total;
}

TEST(SoundMix, NoSoundCarriesADcOffset) {
    std::vector<std::string> names(std::begin(kTracks), std::end(kTracks));
    for (const SoundEffect& row : effect::kAll) names.push_back(row.file);
    for (const std::string& name : names) {
        const ofDecodedSound sound = decode(name);
        for (int c = 0; c < sound.channels; ++c)
            EXPECT_LT(std::abs(mean(channel(sound, c))), 0.005) << name << ", channel " << c;
    }
}

TEST(SoundMix, TracksSitWithinOneLoudnessUnitOfEachOther) {
    std::vector<double> loudness;
    for (const char* name : kTracks) loudness.push_back(integratedLoudness(decode(name)));
    const auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end());
    EXPECT_LE(*loudest - *quietest, 1.0) << "quietest " << *quietest << " LUFS, loudest " << *loudest << " LUFS";
}

// Effects are cues: each must stand out over whichever track is playing.
TEST(SoundMix, EveryEffectAtGameVolumeIsSixUnitsLouderThanTheLoudestTrack) {
    double loudestTrack = -HUGE_VAL;
    for (const char* name : kTracks) loudestTrack = std::max(loudestTrack, integratedLoudness(decode(name)));
    for (const auto& [name, file] : effect::kAll) {
        const ofDecodedSound sound = decode(file);
        ASSERT_EQ(sound.channels, 1) << file;
        const double lufs = loudestMomentary(channel(sound, 0, kEffectVolume), sound.sampleRate);
        EXPECT_GE(lufs - loudestTrack, 6.0)
            << name << " at " << lufs << " LUFS, the loudest track at " << loudestTrack << " LUFS";
    }
}

// The bass lines live below 250 Hz: a bounce all down there would be masked by them.
TEST(SoundMix, ShipBounceHasAQuarterOfItsEnergyAbove250Hz) {
    const ofDecodedSound sound = decode(effect::kShipBounce.file);
    EXPECT_GE(energyAbove(channel(sound, 0), sound.sampleRate, 250), 0.25);
}

}  // namespace
