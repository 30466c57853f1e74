// OpenAL Soft sound backend with libsndfile decoding.
// Implements: whole-file loading (WAV, MP3), one source per sound that restarts on play, linear
// gain clamped to [0, 1], looping and gain applied at once, is-playing from the source's state,
// one device for the process.
// Does not implement: silence without a device (no device gives no backend; the caller plays
// silently), streaming, positional sound (every sound plays straight, unpanned), files of more
// than two channels, sounds of 2 GB and more once decoded, capture.

#include "ofOpenALSound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "ofLog.h"

namespace {

const char* const kModule = "ofSoundPlayer";

// Full scale for any file: libsndfile gives float files' samples unscaled to a 16-bit read (and
// its scaling option normalises to the file's own peak), so samples are read as floats, which
// every format gives normalised, and rounded here.
short toShort(float sample) {
    // Clamp first, then round to nearest (lrint is a single instruction where round is a call).
    return static_cast<short>(std::lrint(std::clamp(sample * 32767.0f, -32768.0f, 32767.0f)));
}

// libsndfile's frame count is only an estimate for MP3, so reading runs until the decoder stops;
// the estimate only sizes the first allocation, capped so a lying header cannot ask for gigabytes.
void readAllFrames(SNDFILE* file, const SF_INFO& info, ofDecodedSound& sound) {
    const sf_count_t chunkFrames = 4096, estimateCap = sf_count_t(1) << 24;
    const std::size_t channels = std::size_t(info.channels);
    std::vector<float> chunk(std::size_t(chunkFrames) * channels);
    sound.samples.reserve(std::size_t(std::clamp(info.frames, chunkFrames, estimateCap)) * channels);
    sf_count_t got;
    while ((got = sf_readf_float(file, chunk.data(), chunkFrames)) > 0) {
        const std::size_t at = sound.samples.size();
        sound.samples.resize(at + std::size_t(got) * channels);
        std::transform(chunk.begin(), chunk.begin() + got * sf_count_t(channels), sound.samples.begin() + at,
                       toShort);
    }
}

// Both channels equal: a mono buffer would be panned to the listener's position, which OpenAL Soft
// does at constant power (about 0.6 per side), so mono sounds would play quieter than asked.
std::vector<short> toStereo(const ofDecodedSound& sound) {
    std::vector<short> stereo;
    stereo.reserve(sound.samples.size() * 2);
    for (short s : sound.samples) {
        stereo.push_back(s);
        stereo.push_back(s);
    }
    return stereo;
}

// Linear gain in [0, 1]; anything else, NaN included, is brought into range.
float gainOf(float volume) { return volume > 0 ? std::min(volume, 1.0f) : 0.0f; }

// Opens the default device and makes a context of it current; false when there is none.
bool openDevice(ALCdevice*& device, ALCcontext*& context) {
    device = alcOpenDevice(nullptr);
    if (!device) return false;
    context = alcCreateContext(device, nullptr);
    if (context && alcMakeContextCurrent(context)) return true;
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
}

class ofOpenALSound : public ofSoundBackend {
public:
    // Takes over an open device and its current context.
    ofOpenALSound(ALCdevice* device, ALCcontext* context);
    ~ofOpenALSound() override;
    ofOpenALSound(const ofOpenALSound&) = delete;
    ofOpenALSound& operator=(const ofOpenALSound&) = delete;

    SoundId load(const std::string& path) override;
    void unload(SoundId id) override;
    void play(SoundId id, float volume, bool loop) override;
    void setVolume(SoundId id, float volume) override;
    void setLoop(SoundId id, bool loop) override;
    bool isPlaying(SoundId id) override;

private:
    // A loaded sound: its buffer and its one source.
    struct Voice {
        ALuint buffer = 0;
        ALuint source = 0;
    };
    bool upload(const ofDecodedSound& sound, Voice& voice);
    static void release(Voice& voice);
    // The source of a loaded sound, or 0 for an unknown id.
    ALuint sourceOf(SoundId id) const;

    ALCdevice* device_;
    ALCcontext* context_;
    bool directChannels_;
    std::map<SoundId, Voice> voices_;
    SoundId next_ = 1;
};

ofOpenALSound::ofOpenALSound(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context), directChannels_(alIsExtensionPresent("AL_SOFT_direct_channels")) {}

ofOpenALSound::~ofOpenALSound() {
    for (auto& entry : voices_) release(entry.second);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

ofSoundBackend::SoundId ofOpenALSound::load(const std::string& path) {
    ofDecodedSound sound;
    if (!ofDecodeSoundFile(path, sound)) return 0;
    if (sound.channels > 2) {
        ofLogError(kModule) << "could not load \"" << path << "\": " << sound.channels
                            << " channels, only mono and stereo are played";
        return 0;
    }
    Voice voice;
    if (!upload(sound, voice)) {
        ofLogError(kModule) << "could not load \"" << path << "\": the audio device refused the sound";
        return 0;
    }
    voices_[next_] = voice;
    return next_++;
}

bool ofOpenALSound::upload(const ofDecodedSound& sound, Voice& voice) {
    // Stereo sounds go up as decoded; only mono ones need a copy.
    const std::vector<short> widened = sound.channels == 2 ? std::vector<short>() : toStereo(sound);
    const std::vector<short>& stereo = sound.channels == 2 ? sound.samples : widened;
    if (stereo.size() > std::numeric_limits<ALsizei>::max() / sizeof(short)) return false;
    alGetError();
    alGenBuffers(1, &voice.buffer);
    alBufferData(voice.buffer, AL_FORMAT_STEREO16, stereo.data(),
                 static_cast<ALsizei>(stereo.size() * sizeof(short)), sound.sampleRate);
    alGenSources(1, &voice.source);
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(voice.buffer));
    // Heard as recorded: at the listener, not moved by any listener position.
    alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice.source, AL_POSITION, 0, 0, 0);
    if (directChannels_) alSourcei(voice.source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    if (alGetError() == AL_NO_ERROR) return true;
    release(voice);
    return false;
}

void ofOpenALSound::release(Voice& voice) {
    if (voice.source) alDeleteSources(1, &voice.source);
    if (voice.buffer) alDeleteBuffers(1, &voice.buffer);
    voice = Voice{};
}

ALuint ofOpenALSound::sourceOf(SoundId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0 : it->second.source;
}

void ofOpenALSound::unload(SoundId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    release(it->second);
    voices_.erase(it);
}

void ofOpenALSound::play(SoundId id, float volume, bool loop) {
    ALuint source = sourceOf(id);
    if (!source) return;
    alSourcef(source, AL_GAIN, gainOf(volume));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // One voice per sound: a play still sounding starts over.
    alSourceRewind(source);
    alSourcePlay(source);
}

void ofOpenALSound::setVolume(SoundId id, float volume) {
    if (ALuint source = sourceOf(id)) alSourcef(source, AL_GAIN, gainOf(volume));
}

void ofOpenALSound::setLoop(SoundId id, bool loop) {
    if (ALuint source = sourceOf(id)) alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool ofOpenALSound::isPlaying(SoundId id) {
    ALuint source = sourceOf(id);
    if (!source) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace

bool ofDecodeSoundFile(const std::string& path, ofDecodedSound& sound) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        ofLogError(kModule) << "could not load \"" << path << "\": " << sf_strerror(nullptr);
        return false;
    }
    sound = ofDecodedSound{};
    sound.channels = info.channels;
    sound.sampleRate = info.samplerate;
    readAllFrames(file, info, sound);
    sf_close(file);
    if (sound.samples.empty()) {
        ofLogError(kModule) << "could not load \"" << path << "\": the file holds no sound";
        return false;
    }
    return true;
}

std::shared_ptr<ofSoundBackend> ofCreateOpenALSoundBackend() {
    // OpenAL has one current context per process: a second device would steal it from the first.
    static std::weak_ptr<ofOpenALSound> live;
    if (auto backend = live.lock()) return backend;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    if (!openDevice(device, context)) {
        ofLogWarning(kModule) << "no audio device could be opened; the game plays without sound";
        return nullptr;
    }
    auto backend = std::make_shared<ofOpenALSound>(device, context);
    live = backend;
    return backend;
}
