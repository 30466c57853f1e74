// Writes the game's sounds into a data folder: the five effects as WAV files and the music tracks
// as MP3 files in its "music" folder. Usage: soundgen DATA_DIR
#include <sndfile.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "effects.h"
#include "loudness.h"
#include "music.h"

namespace {

using soundgen::applyGain;
using soundgen::peakOf;
using soundgen::Stereo;

// Frames for libsndfile: the left channel alone for mono, both interleaved for stereo.
std::vector<float> interleave(const Stereo& sound, int channels) {
    if (channels == 1) return sound.left;
    std::vector<float> frames;
    frames.reserve(sound.frames() * 2);
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        frames.push_back(sound.left[i]);
        frames.push_back(sound.right[i]);
    }
    return frames;
}

bool write(const std::string& path, const Stereo& sound, int channels, int format) {
    SF_INFO info{};
    info.samplerate = soundgen::kSampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::cerr << "soundgen: cannot write " << path << ": " << sf_strerror(nullptr) << "\n";
        return false;
    }
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        // A middling MP3 quality: the tracks stay small and still sound clean.
        double compression = 0.5;
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &compression, sizeof compression);
    }
    const std::vector<float> frames = interleave(sound, channels);
    const auto count = static_cast<sf_count_t>(sound.frames());
    const bool written = sf_writef_float(file, frames.data(), count) == count;
    if (!written) std::cerr << "soundgen: cannot write " << path << ": " << sf_strerror(file) << "\n";
    return sf_close(file) == 0 && written;
}

// The mix, in LUFS as BS.1770 measures it: every track's integrated loudness, and every effect's
// loudest 400 ms. The game plays effects at half volume (-6 dB), so an effect is heard
// kEffectLoudness - 6 - kTrackLoudness = 7 LU over the music, enough to stand out over any track.
constexpr double kTrackLoudness = -25;
constexpr double kEffectLoudness = -12;
// How high a peak may go at that loudness: effects are stored as they are; tracks leave room for
// the MP3 encoder's overshoot.
constexpr float kEffectPeakLimit = 0.95f;
constexpr float kTrackPeakLimit = 0.8f;

// Brings a sound from its measured loudness to the target; a sound too peaky to get there without
// clipping is a fault of its design, and stops the build rather than ship quieter.
void level(Stereo& sound, double measured, double target, float peakLimit, const std::string& name) {
    applyGain(sound, target - measured);
    if (peakOf(sound) > peakLimit)
        throw std::runtime_error(name + " peaks at " + std::to_string(peakOf(sound)) + " at its loudness");
}

bool writeAll(const std::filesystem::path& data) {
    std::filesystem::create_directories(data / "music");
    bool ok = true;
    for (const auto& effect : soundgen::allEffects()) {
        Stereo sound = effect.render();
        level(sound, soundgen::loudestMomentary(sound.left), kEffectLoudness, kEffectPeakLimit, effect.fileName);
        ok = write((data / effect.fileName).string(), sound, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16) && ok;
    }
    for (const auto& track : soundgen::allTracks()) {
        Stereo sound = track.render();
        level(sound, soundgen::integratedLoudness(sound), kTrackLoudness, kTrackPeakLimit, track.fileName);
        ok = write((data / "music" / track.fileName).string(), sound, 2,
                   SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundgen DATA_DIR\n";
        return 2;
    }
    try {
        return writeAll(argv[1]) ? 0 : 1;
    } catch (const std::exception& error) {  // a folder that cannot be made, a mistyped note, a clip
        std::cerr << "soundgen: " << error.what() << "\n";
        return 1;
    }
}
