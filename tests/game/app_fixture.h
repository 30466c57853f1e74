#pragma once
// Shared by the application tests: a data folder of its own per test, the game driven headless
// on the test backends, and helpers to lay out a scene by writing the parcels' fields.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SoundEffects.h"
#include "ofApp.h"
#include "ofAppDriver.h"
#include "ofTempDataFolder.h"

// The game on the test backends in a data folder of its own; setup is left to the test, so that
// it can arrange the window, the data and the random numbers first. With the font, the folder
// holds the game's real font, so that texts are drawn and measured as in the game.
struct GameFixture {
    explicit GameFixture(bool withFont = false) {
        if (withFont) {
            std::filesystem::create_symlink(std::filesystem::path(TOLVANE_DATA_DIR) / "Montserrat-Bold.ttf",
                                            data.file("Montserrat-Bold.ttf"));
        }
        // Every unscripted draw is a half: respawns land where a test can place things to meet
        // them ((512, -100), kind 2, for an ordinary parcel in the 1024 by 768 window).
        driver.backends.random->fallback = 0.5f;
    }
    ofApp& app() { return driver.app(); }
    ofTestBackends& backends() { return driver.backends; }

    // How often a sound file has been played so far; an effect, by its file as the recording
    // sound backend logs it.
    long plays(const std::string& file) const {
        const auto& log = driver.backends.sound->playLog;
        return std::count(log.begin(), log.end(), file);
    }
    long plays(const SoundEffect& effect) const { return plays(effect.file); }

    ofTempDataFolder data;
    ofAppDriver<ofApp> driver{data.path()};
};

// Lays the twelve parcels out in a row far above the window, at rest and apart, so that nothing
// touches and nothing falls until a test places the parcels it needs.
inline void parkParcels(ofApp& app) {
    for (std::size_t i = 0; i < app.parcels.size(); ++i) {
        Parcel& parcel = app.parcels[i];
        parcel.pos = ofVec2f(40.0f + 80.0f * float(i), -400);
        parcel.vel = ofVec2f(0, 0);
        parcel.size = 10;
        parcel.type = int(i % 5);
        parcel.attached = false;
    }
}

// Places one parcel at rest.
inline void place(Parcel& parcel, float x, float y, int type, bool attached = false, float size = 10) {
    parcel.pos = ofVec2f(x, y);
    parcel.vel = ofVec2f(0, 0);
    parcel.type = type;
    parcel.attached = attached;
    parcel.size = size;
}

// The key of a score line by the plain rule: the first space-separated piece read as an int.
inline int referenceKey(const std::string& entry) {
    return ofToInt(ofSplitString(entry, " ", false, false)[0]);
}

// The texts of the recorded Text commands, in order.
inline std::vector<std::string> drawnTexts(const ofRecordingRenderer& renderer) {
    std::vector<std::string> texts;
    for (const auto& command : renderer.commandsOf(ofRecordedCommand::Text)) texts.push_back(command.text);
    return texts;
}
