#pragma once
// The test sound backend: keeps every load, play and volume for a test to read.

#include <map>
#include <string>
#include <vector>

#include "ofSoundPlayer.h"

// Records loads, plays and volumes; "has ended" is set by the test.
class ofRecordingSound : public ofSoundBackend {
public:
    struct Sound {
        std::string path;
        float volume = 1;
        bool loop = false;
        bool playing = false;
        int plays = 0;
        bool unloaded = false;
    };
    SoundId load(const std::string& path) override;
    void waitForLoads() override { pendingLoads = 0; }
    bool isLoaded(SoundId id) override { return sounds.count(id) && !sounds[id].unloaded; }
    void unload(SoundId id) override;
    void play(SoundId id, float volume, bool loop) override;
    void setVolume(SoundId id, float volume) override;
    void setLoop(SoundId id, bool loop) override;
    bool isPlaying(SoundId id) override;

    // Ends the sound loaded from a path whose file name is `name` (it stops playing).
    void finish(const std::string& name);
    // The sound loaded from the path with this file name (the last one loaded), or nullptr.
    Sound* find(const std::string& name);
    // File names of every play, in order.
    std::vector<std::string> playLog;
    // Paths whose load fails (file names); everything else loads.
    std::vector<std::string> failingFiles;
    // Loads since the last wait for them.
    int pendingLoads = 0;
    std::map<SoundId, Sound> sounds;

private:
    SoundId next_ = 1;
};
