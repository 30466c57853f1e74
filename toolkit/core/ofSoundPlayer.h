#pragma once
// Sound players: whole-file sounds with one voice each, stored volume and looping, and an
// is-playing poll. A player is a handle: copies share one player, the last handle frees it.
// Loading only starts a file's decoding: the backend decodes side by side, a play waits for its
// own sound, and the main loop has every sound whole before the frame after its load.

#include <memory>
#include <string>

// The seam to a sound device. Real backend: OpenAL Soft with libsndfile (backends/). Test
// backend: recording (testing/). Ids are the backend's; 0 is never a valid id.
class ofSoundBackend {
public:
    using SoundId = unsigned;
    virtual ~ofSoundBackend() = default;
    // Starts decoding a file whole into memory; 0 (and one log line naming the file) when the path
    // names no regular file. The decoding may go on after the call: a sound's play waits for its
    // own, waitForLoads for every one.
    virtual SoundId load(const std::string& path) = 0;
    // Waits until every sound loaded so far is decoded. One that turned out not to decode is
    // reported then (one log line naming the file), and stays unloaded.
    virtual void waitForLoads() = 0;
    // True once the sound is decoded whole and can play (waits for its decoding).
    virtual bool isLoaded(SoundId id) = 0;
    virtual void unload(SoundId id) = 0;
    // Starts the sound from its beginning, cutting off a play of the same sound still sounding.
    virtual void play(SoundId id, float volume, bool loop) = 0;
    virtual void setVolume(SoundId id, float volume) = 0;  // applies at once
    virtual void setLoop(SoundId id, bool loop) = 0;       // applies at once
    // True while the last play sounds, also at volume 0.
    virtual bool isPlaying(SoundId id) = 0;
};

// Installs the sound backend that players load into from now on (the real one is installed by
// ofSetupOpenGL). nullptr restores the toolkit's device-free default: a silent backend that still
// reports missing files.
void ofSetSoundBackend(std::shared_ptr<ofSoundBackend> backend);
// Waits until every sound loaded so far is decoded (the main loop's call before each frame).
void ofWaitForSoundLoads();

class ofSoundPlayer {
public:
    // A new handle with a new, unloaded player at volume 1 and looping off.
    ofSoundPlayer();

    // Loads a file whole (relative names are in the data folder). Streaming is not supported: the
    // file is always loaded whole, whatever `stream` says.
    // False, after one log line naming the file, when it names no regular file; a file that turns
    // out to be no sound is reported when it is waited for, and stays unloaded.
    bool load(const std::string& fileName, bool stream = false);
    // True once the file is decoded whole and can play (waits for its decoding).
    bool isLoaded() const;
    void play();
    void setVolume(float volume);
    float getVolume() const;
    void setLoop(bool loop);
    bool isPlaying() const;

private:
    struct Player;
    std::shared_ptr<Player> player_;
};
