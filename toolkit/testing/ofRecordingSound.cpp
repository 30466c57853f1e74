/*
 * Each load hands out the next id, counting up from 1, and counts a pending load, unless its file
 * name is in failingFiles, in which case it returns id 0. Play, volume and loop calls edit the
 * Sound kept under that id in the sounds map, and each play also appends the file name to playLog.
 */
#include "ofRecordingSound.h"

#include <filesystem>

namespace {

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

ofSoundBackend::SoundId ofRecordingSound::load(const std::string& path) {
    for (const auto& failing : failingFiles)
        if (fileName(path) == failing) return 0;
    SoundId id = next_++;
    sounds[id].path = path;
    ++pendingLoads;
    return id;
}

void ofRecordingSound::unload(SoundId id) {
    sounds[id].unloaded = true;
    sounds[id].playing = false;
}

void ofRecordingSound::play(SoundId id, float volume, bool loop) {
    Sound& s = sounds[id];
    s.volume = volume;
    s.loop = loop;
    s.playing = true;
    ++s.plays;
    playLog.push_back(fileName(s.path));
}

void ofRecordingSound::setVolume(SoundId id, float volume) { sounds[id].volume = volume; }

void ofRecordingSound::setLoop(SoundId id, bool loop) { sounds[id].loop = loop; }

bool ofRecordingSound::isPlaying(SoundId id) { return sounds[id].playing; }

void ofRecordingSound::finish(const std::string& name) {
    if (Sound* s = find(name)) s->playing = false;
}

ofRecordingSound::Sound* ofRecordingSound::find(const std::string& name) {
    Sound* found = nullptr;
    // Ids rise with each load and the map iterates in id order, so the last match is the most
    // recently loaded sound that has not been unloaded.
    for (auto& [id, s] : sounds)
        if (fileName(s.path) == name && !s.unloaded) found = &s;
    return found;
}
