// Writes the game's sounds into a data folder: the five effects as WAV files and the music tracks
// as MP3 files in its "music" folder. Usage: soundgen DATA_DIR [STAMP]
//
// With STAMP, once every sound is written, it lists them in the file STAMP and writes beside it
// STAMP.d, a make rule that makes STAMP depend on each of them: the build learns the files from
// here, and makes them again when one goes missing.
#include <sndfile.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "effects.h"
#include "loudness.h"
#include "music.h"

namespace {

namespace fs = std::filesystem;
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

// Writes every sound and adds its path to `written`; false if any could not be written.
bool writeAll(const fs::path& data, std::vector<fs::path>& written) {
    fs::create_directories(data / "music");
    bool ok = true;
    for (const auto& effect : soundgen::allEffects()) {
        Stereo sound = effect.render();
        level(sound, soundgen::loudestMomentary(sound.left), kEffectLoudness, kEffectPeakLimit, effect.fileName);
        written.push_back(data / effect.fileName);
        ok = write(written.back().string(), sound, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16) && ok;
    }
    for (const auto& track : soundgen::allTracks()) {
        Stereo sound = track.render();
        level(sound, soundgen::integratedLoudness(sound), kTrackLoudness, kTrackPeakLimit, track.fileName);
        written.push_back(data / "music" / track.fileName);
        ok = write(written.back().string(), sound, 2, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) && ok;
    }
    return ok;
}

// A path as a make rule spells it: a space, '#' and '$' would otherwise end or change it.
std::string makeQuoted(const fs::path& path) {
    std::string quoted;
    for (char c : fs::absolute(path).string()) {
        if (c == ' ' || c == '#') quoted += '\\';
        if (c == '$') quoted += '$';
        quoted += c;
    }
    return quoted;
}

// The stamp, listing the files written one a line, and the rule that makes it depend on them.
bool writeStamp(const fs::path& stamp, const std::vector<fs::path>& written) {
    std::ofstream rule(stamp.string() + ".d");
    std::ofstream list(stamp);
    rule << makeQuoted(stamp) << ":";
    for (const fs::path& file : written) {
        rule << " " << makeQuoted(file);
        list << file.string() << "\n";
    }
    rule << "\n";
    if (rule.flush() && list.flush()) return true;
    std::cerr << "soundgen: cannot write the stamp " << stamp.string() << "\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: soundgen DATA_DIR [STAMP]\n";
        return 2;
    }
    try {
        std::vector<fs::path> written;
        if (!writeAll(argv[1], written)) return 1;
        return argc == 2 || writeStamp(argv[2], written) ? 0 : 1;
    } catch (const std::exception& error) {  // a folder that cannot be made, a mistyped note, a clip
        std::cerr << "soundgen: " << error.what() << "\n";
        return 1;
    }
}
