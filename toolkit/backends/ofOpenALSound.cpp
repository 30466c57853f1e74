// OpenAL Soft sound backend with libsndfile decoding.
// Implements: whole-file loading (WAV, MP3) of regular files only, decoded side by side on worker
// threads of the backend's own, a play waiting for its own sound's decoding and waitForLoads for
// every one; voices (OpenAL sources) from a pool, held by a sound only while it plays, so that any
// number of sounds can be loaded; restart on play, linear gain clamped to [0, 1], looping and gain
// applied at once, is-playing from the voice's state; one device for the process.
// Does not implement: silence without a device (no device gives no backend; the caller plays
// silently), streaming, positional sound (every sound plays straight, unpanned), files of more
// than two channels, sounds of 2 GB and more once decoded, more sounds at once than the device has
// voices (a play beyond them is refused), capture. Its operations are called from one thread;
// the workers are its own.

#include "ofOpenALSound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <thread>

#include "ofFileUtils.h"
#include "ofLog.h"

namespace {

const char* const kModule = "ofSoundPlayer";
const std::size_t kHugePageBytes = std::size_t(2) << 20;  // where the sample buffers take huge pages

using SoundFile = std::unique_ptr<SNDFILE, int (*)(SNDFILE*)>;

// Opens a sound file only when it is a regular file once links are followed: a FIFO would hold the
// open until some writer came, a folder or a device is no sound. Safe on any thread.
SoundFile openSoundFile(const std::string& path, SF_INFO& info, std::string& error) {
    SoundFile none(nullptr, sf_close);
    const int fd = ofOpenRegularFile(path, error);
    if (fd < 0) return none;
    // libsndfile keeps the reason an open failed in one global for the whole process.
    static std::mutex openingLock;
    std::lock_guard<std::mutex> lock(openingLock);
    info = SF_INFO{};
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);  // closes the descriptor, also on failure
    if (!file) error = sf_strerror(nullptr);
    return SoundFile(file, sf_close);
}

// Full scale for a float file: libsndfile gives its samples unscaled to a 16-bit read (and its
// scaling option normalises to the file's own peak), so they are read as floats, which it gives
// normalised, and rounded here.
short toShort(float sample) {
    // Clamp first, then round to nearest (lrint is a single instruction where round is a call).
    return static_cast<short>(std::lrint(std::clamp(sample * 32767.0f, -32768.0f, 32767.0f)));
}

// libsndfile's frame count is only an estimate for MP3, so reading runs until the decoder stops;
// the estimate (and the room for the read that finds the end) only sizes the first allocation,
// capped so a lying header cannot ask for gigabytes. Every format but float files reads straight
// into the samples as 16-bit, exactly as stored (MP3 as its float output rounded to full scale),
// without a pass of our own.
void readAllFrames(SNDFILE* file, const SF_INFO& info, ofDecodedSound& sound) {
    const sf_count_t chunkFrames = 4096, estimateCap = sf_count_t(1) << 24;
    const std::size_t channels = std::size_t(info.channels), chunkSamples = std::size_t(chunkFrames) * channels;
    const int encoding = info.format & SF_FORMAT_SUBMASK;
    const bool floats = encoding == SF_FORMAT_FLOAT || encoding == SF_FORMAT_DOUBLE;
    std::vector<float> chunk(floats ? chunkSamples : 0);
    sound.channels = info.channels;
    sound.sampleRate = info.samplerate;
    sound.samples.reserve(std::size_t(std::clamp(info.frames, sf_count_t(0), estimateCap) + chunkFrames) * channels);
    for (;;) {
        const std::size_t at = sound.samples.size();
        sound.samples.resize(at + chunkSamples);
        short* const into = sound.samples.data() + at;
        const sf_count_t got = floats ? sf_readf_float(file, chunk.data(), chunkFrames)
                                      : sf_readf_short(file, into, chunkFrames);
        const std::size_t read = std::size_t(std::max<sf_count_t>(got, 0)) * channels;
        if (floats) std::transform(chunk.begin(), chunk.begin() + read, into, toShort);
        sound.samples.resize(at + read);
        if (read == 0) return;
    }
}

// Both channels equal: a mono buffer would be panned to the listener's position, which OpenAL Soft
// does at constant power (about 0.6 per side), so mono sounds would play quieter than asked.
void widenToStereo(ofDecodedSound& sound) {
    if (sound.channels == 2) return;
    decltype(sound.samples) stereo;
    stereo.reserve(sound.samples.size() * 2);
    for (short s : sound.samples) {
        stereo.push_back(s);
        stereo.push_back(s);
    }
    sound.samples = std::move(stereo);
    sound.channels = 2;
}

// What a worker made of a file: an OpenAL buffer holding the whole sound, or why there is none.
struct Decoded {
    ALuint buffer = 0;
    std::string error;
};

// Decodes a whole file and uploads it, on a worker. OpenAL Soft's calls are safe from any thread;
// its error state is the context's, shared with every other thread, so failures are told by their
// outcome (no buffer, or an empty one) instead of by alGetError.
Decoded decodeAndUpload(const std::string& path) {
    SF_INFO info;
    std::string error;
    SoundFile file = openSoundFile(path, info, error);
    if (!file) return {0, error};
    if (info.channels > 2) return {0, std::to_string(info.channels) + " channels, only mono and stereo are played"};
    ofDecodedSound sound;
    readAllFrames(file.get(), info, sound);
    file.reset();
    if (sound.samples.empty()) return {0, "the file holds no sound"};
    widenToStereo(sound);
    const char* const refused = "the audio device refused the sound";
    if (sound.samples.size() > std::numeric_limits<ALsizei>::max() / sizeof(short)) return {0, refused};
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (!buffer) return {0, refused};
    alBufferData(buffer, AL_FORMAT_STEREO16, sound.samples.data(),
                 static_cast<ALsizei>(sound.samples.size() * sizeof(short)), sound.sampleRate);
    ALint size = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    if (size > 0) return {buffer, ""};
    alDeleteBuffers(1, &buffer);
    return {0, refused};
}

// Worker threads that run the decoding, as many as the machine has cores, each started when a
// task finds no idle one. Stopping runs what is queued (tasks of a closing backend return at once)
// and joins them.
class DecodeWorkers {
public:
    using Task = std::packaged_task<Decoded()>;
    ~DecodeWorkers() { stop(); }

    std::future<Decoded> submit(Task task) {
        std::future<Decoded> result = task.get_future();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(task));
            if (queue_.size() > idle_ && threads_.size() < maxThreads_) threads_.emplace_back([this] { run(); });
        }
        wake_.notify_one();
        return result;
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            --idle_;
            if (queue_.empty()) return;  // stopping, with nothing left to do
            Task task = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    const std::size_t maxThreads_ = std::max(1u, std::thread::hardware_concurrency());
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

// Linear gain in [0, 1]; anything else, NaN included, is brought into range.
float gainOf(float volume) { return volume > 0 ? std::min(volume, 1.0f) : 0.0f; }

bool sourcePlaying(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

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
    void waitForLoads() override;
    bool isLoaded(SoundId id) override;
    void unload(SoundId id) override;
    void play(SoundId id, float volume, bool loop) override;
    void setVolume(SoundId id, float volume) override;
    void setLoop(SoundId id, bool loop) override;
    bool isPlaying(SoundId id) override;

private:
    // A loaded sound: its decoding until that is collected, then its buffer (0 when it turned out
    // not to decode), and a voice while it plays.
    struct Sound {
        std::string path;
        std::future<Decoded> decoding;
        ALuint buffer = 0;
        ALuint source = 0;
    };
    // The sound of an id, its decoding collected (waited for, and reported when it failed); nullptr
    // for an unknown id.
    Sound* decoded(SoundId id);
    void collect(Sound& sound);
    // A voice from the pool, else one given back by a sound that has ended, else a new one; 0 when
    // the device has no voice left.
    ALuint takeSource();
    void giveBack(Sound& sound);

    ALCdevice* device_;
    ALCcontext* context_;
    bool directChannels_;
    std::map<SoundId, Sound> sounds_;
    std::vector<SoundId> pending_;       // loaded since the last waitForLoads
    std::vector<ALuint> freeSources_;    // voices no sound holds
    SoundId next_ = 1;
    std::atomic<bool> closing_{false};   // queued decodings of a closing backend are dropped
    DecodeWorkers workers_;
};

ofOpenALSound::ofOpenALSound(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context), directChannels_(alIsExtensionPresent("AL_SOFT_direct_channels")) {}

ofOpenALSound::~ofOpenALSound() {
    closing_ = true;
    workers_.stop();  // before any buffer or the context goes: the workers upload into them
    for (auto& [id, sound] : sounds_) {
        if (sound.decoding.valid()) sound.buffer = sound.decoding.get().buffer;
        if (sound.source) giveBack(sound);
        if (sound.buffer) alDeleteBuffers(1, &sound.buffer);
    }
    if (!freeSources_.empty()) alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

ofSoundBackend::SoundId ofOpenALSound::load(const std::string& path) {
    // What can be told at once is; the rest (a file that is no sound, or one that fails part-way)
    // is told when the sound is waited for. The worker opens the file itself: a file open from
    // each load to the end of its decoding would run out of descriptors with a long playlist.
    const std::string error = ofWhyNotARegularFile(path);
    if (!error.empty()) {
        ofLogError(kModule) << "could not load \"" << path << "\": " << error;
        return 0;
    }
    DecodeWorkers::Task task([this, path]() -> Decoded { return closing_ ? Decoded{} : decodeAndUpload(path); });
    const SoundId id = next_++;
    sounds_[id] = Sound{path, workers_.submit(std::move(task))};
    pending_.push_back(id);
    return id;
}

void ofOpenALSound::collect(Sound& sound) {
    if (!sound.decoding.valid()) return;
    Decoded decoded = sound.decoding.get();
    sound.buffer = decoded.buffer;
    if (!decoded.error.empty()) ofLogError(kModule) << "could not load \"" << sound.path << "\": " << decoded.error;
}

ofOpenALSound::Sound* ofOpenALSound::decoded(SoundId id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return nullptr;
    collect(it->second);
    return &it->second;
}

void ofOpenALSound::waitForLoads() {
    for (SoundId id : pending_) decoded(id);  // an id unloaded meanwhile is simply not found
    pending_.clear();
}

bool ofOpenALSound::isLoaded(SoundId id) {
    const Sound* sound = decoded(id);
    return sound && sound->buffer;
}

void ofOpenALSound::unload(SoundId id) {
    Sound* sound = decoded(id);
    if (!sound) return;
    if (sound->source) giveBack(*sound);
    if (sound->buffer) alDeleteBuffers(1, &sound->buffer);
    sounds_.erase(id);
}

ALuint ofOpenALSound::takeSource() {
    if (freeSources_.empty()) {
        for (auto& [id, sound] : sounds_)
            if (sound.source && !sourcePlaying(sound.source)) giveBack(sound);
    }
    if (!freeSources_.empty()) {
        const ALuint source = freeSources_.back();
        freeSources_.pop_back();
        return source;
    }
    ALuint source = 0;
    alGenSources(1, &source);  // leaves 0 when the device has no voice left
    if (!source || !alIsSource(source)) return 0;
    // Heard as recorded: at the listener, not moved by any listener position.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    if (directChannels_) alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    return source;
}

void ofOpenALSound::giveBack(Sound& sound) {
    alSourceStop(sound.source);
    alSourcei(sound.source, AL_BUFFER, 0);
    freeSources_.push_back(sound.source);
    sound.source = 0;
}

void ofOpenALSound::play(SoundId id, float volume, bool loop) {
    Sound* sound = decoded(id);
    if (!sound || !sound->buffer) return;
    if (!sound->source) {
        sound->source = takeSource();
        if (!sound->source) {
            ofLogError(kModule) << "could not play \"" << sound->path << "\": every voice of the audio device is in use";
            return;
        }
        alSourcei(sound->source, AL_BUFFER, static_cast<ALint>(sound->buffer));
    }
    alSourcef(sound->source, AL_GAIN, gainOf(volume));
    alSourcei(sound->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // One voice per sound: a play still sounding starts over.
    alSourceRewind(sound->source);
    alSourcePlay(sound->source);
}

void ofOpenALSound::setVolume(SoundId id, float volume) {
    auto it = sounds_.find(id);
    if (it != sounds_.end() && it->second.source) alSourcef(it->second.source, AL_GAIN, gainOf(volume));
}

void ofOpenALSound::setLoop(SoundId id, bool loop) {
    auto it = sounds_.find(id);
    if (it != sounds_.end() && it->second.source) alSourcei(it->second.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool ofOpenALSound::isPlaying(SoundId id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end() || !it->second.source) return false;
    if (sourcePlaying(it->second.source)) return true;
    giveBack(it->second);  // ended: its voice goes back to the pool
    return false;
}

}  // namespace

void* ofAllocateSamples(std::size_t bytes) {
    if (bytes < kHugePageBytes) return ::operator new(bytes);
    void* samples = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (samples == MAP_FAILED) throw std::bad_alloc();
    ::madvise(samples, bytes, MADV_HUGEPAGE);  // a hint: without huge pages it is ordinary memory
    return samples;
}

void ofFreeSamples(void* samples, std::size_t bytes) {
    if (bytes < kHugePageBytes)
        ::operator delete(samples);
    else
        ::munmap(samples, bytes);
}

bool ofDecodeSoundFile(const std::string& path, ofDecodedSound& sound) {
    SF_INFO info;
    std::string error;
    SoundFile file = openSoundFile(path, info, error);
    if (!file) {
        ofLogError(kModule) << "could not load \"" << path << "\": " << error;
        return false;
    }
    sound = ofDecodedSound{};
    readAllFrames(file.get(), info, sound);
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
        ofLogWarning(kModule) << "no audio device could be opened; every sound plays silently";
        return nullptr;
    }
    auto backend = std::make_shared<ofOpenALSound>(device, context);
    live = backend;
    return backend;
}
