#pragma once
#include <map>
#include <string>
#include <vector>

#include "SoundEffects.h"
#include "ofMain.h"

// The five effects by name (their table is SoundEffects.h) and the random music playlist; S and M
// mute by volume only.
class SoundManager {
public:
    SoundManager();

    void load();
    void update();
    void play(const std::string& name);
    void setEffectsEnabled(bool on);
    void setMusicEnabled(bool on);
    void playCurrentTrack();
    int pickNextTrack();

    std::map<std::string, ofSoundPlayer> effects;
    std::vector<ofSoundPlayer> tracks;
    int currentTrack;
    int previousTrack;
    bool effectsEnabled;
    bool musicEnabled;
};
