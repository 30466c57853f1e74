#pragma once
// The real sound backend: OpenAL Soft plays sounds that libsndfile decodes whole into memory, on
// worker threads of the backend's own.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ofSoundPlayer.h"

// A sound file decoded whole: interleaved 16-bit samples at the file's own rate.
struct ofDecodedSound {
    int channels = 0;
    int sampleRate = 0;
    std::vector<short> samples;
    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Decodes a whole file (WAV, MP3, anything libsndfile reads) on the calling thread. False, with one
// error line naming the file, when it is not a regular file, cannot be opened or holds no sound.
bool ofDecodeSoundFile(const std::string& path, ofDecodedSound& sound);

// Opens the process's audio device, or shares the one a backend still alive holds; the device
// closes when the last owner lets go. nullptr, after one warning line, when there is none (the
// caller then plays silently).
std::shared_ptr<ofSoundBackend> ofCreateOpenALSoundBackend();
