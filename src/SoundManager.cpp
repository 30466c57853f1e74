/*
 * Plays sound effects by name and a music playlist in random order. load fills the effect map and
 * track list and starts track 0; update, called every frame, starts another track once the current
 * one stops, never the one that just ended when there are two or more. Muting only changes
 * volumes, and the enabled flags are written by the caller, not by the setters.
 */
#include "SoundManager.h"

namespace {

constexpr float kEffectVolume = 0.5f;
constexpr float kMusicVolume = 1.0f;
// Every file with this extension in this folder of the data folder is a track.
constexpr const char* kMusicFolder = "music";
constexpr const char* kMusicExtension = "mp3";

}  // namespace

SoundManager::SoundManager()
    : currentTrack(0), previousTrack(-1), effectsEnabled(false), musicEnabled(false) {}

void SoundManager::load() {
    for (const SoundEffect& sound : effect::kAll) effects[sound.name] = ofSoundPlayer();
    for (const SoundEffect& sound : effect::kAll) effects[sound.name].load(sound.file, false);
    setEffectsEnabled(true);

    ofDirectory dir(kMusicFolder);
    dir.allowExt(kMusicExtension);
    dir.listDir();
    for (std::size_t i = 0; i < dir.size(); ++i) {
        // Every listed file becomes a track, loaded or not: a failed one is skipped when it comes up.
        ofSoundPlayer track;
        track.load(dir.getPath(i), false);
        track.setLoop(false);
        tracks.push_back(track);
    }
    // Track 0 starts without the music volume being set here.
    playCurrentTrack();
}

void SoundManager::play(const std::string& name) {
    auto it = effects.find(name);
    if (it != effects.end()) it->second.play();
}

void SoundManager::playCurrentTrack() {
    if (!tracks.empty()) tracks[currentTrack].play();
}

void SoundManager::setEffectsEnabled(bool on) {
    for (auto& effect : effects) effect.second.setVolume(on ? kEffectVolume : 0.0f);
}

void SoundManager::setMusicEnabled(bool on) {
    for (auto& track : tracks) track.setVolume(on ? kMusicVolume : 0.0f);
}

void SoundManager::update() {
    if (tracks.empty() || tracks[currentTrack].isPlaying()) return;
    previousTrack = currentTrack;
    // previousTrack now holds the track that just ended, so the pick avoids it.
    currentTrack = pickNextTrack();
    playCurrentTrack();
}

int SoundManager::pickNextTrack() {
    if (tracks.size() == 1) return 0;
    int next;
    // Redraws until the pick differs from the last track: with three tracks, ofRandom(3) truncates
    // to 0, 1 or 2; with two, they alternate.
    do {
        next = static_cast<int>(ofRandom(static_cast<float>(tracks.size())));
    } while (next == previousTrack);
    return next;
}
