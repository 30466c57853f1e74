#pragma once
// The real sound backend: OpenAL Soft plays sounds that libsndfile decodes whole into memory, on
// worker threads of the backend's own.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ofSoundPlayer.h"

// Memory for decoded samples. Buffers of 2 MB and more go on transparent huge pages where the
// system allows: a minute of decoded music is 10 MB, and faulting that in page by page can cost as
// much as decoding it (on virtual machines most of all), in every worker at once.
void* ofAllocateSamples(std::size_t bytes);
void ofFreeSamples(void* samples, std::size_t bytes);

template <class T>
struct ofSampleAllocator {
    using value_type = T;
    ofSampleAllocator() = default;
    template <class U>
    ofSampleAllocator(const ofSampleAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(ofAllocateSamples(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { ofFreeSamples(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const ofSampleAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const ofSampleAllocator<U>&) const { return false; }
};

// A sound file decoded whole: interleaved 16-bit samples at the file's own rate.
struct ofDecodedSound {
    int channels = 0;
    int sampleRate = 0;
    std::vector<short, ofSampleAllocator<short>> samples;
    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Decodes a whole file (WAV, MP3, anything libsndfile reads) on the calling thread. False, with one
// error line naming the file, when it is not a regular file, cannot be opened or holds no sound.
bool ofDecodeSoundFile(const std::string& path, ofDecodedSound& sound);

// Opens the process's audio device, or shares the one a backend still alive holds; the device
// closes when the last owner lets go. nullptr, after one warning line, when there is none (the
// caller then plays silently).
std::shared_ptr<ofSoundBackend> ofCreateOpenALSoundBackend();
