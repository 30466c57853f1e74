#pragma once
// Test backends: a recording renderer, a recording sound backend, a driven clock, a scripted
// random source and a headless window. Only tests and benchmarks link them.

#include <deque>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ofMain.h"
#include "ofRenderer.h"

// One drawing command as the renderer received it.
struct ofRecordedCommand {
    enum Kind { Clear, Shape, Circle, Line, Text };
    Kind kind;
    ofDrawState state;
    std::vector<ofVec2f> vertices;  // Shape: local vertices; Line: from, to; Circle: centre
    bool closed = false;            // Shape
    float radius = 0;               // Circle
    std::string text;               // Text
    int fontSize = 0;               // Text: the font's size in points
    float x = 0, y = 0;             // Text: pen start on the baseline
    ofColor background;             // Clear
};

class ofRecordingRenderer : public ofRendererBackend {
public:
    void clear(const ofColor& background) override;
    void drawShape(const std::vector<ofVec2f>& vertices, bool closed, const ofDrawState& state) override;
    void drawCircle(float x, float y, float radius, const ofDrawState& state) override;
    void drawLine(const ofVec2f& from, const ofVec2f& to, const ofDrawState& state) override;
    void drawText(const ofTrueTypeFont& font, const std::string& text, float x, float y,
                  const ofDrawState& state) override;

    // The recorded commands of one kind, in the order they were drawn.
    std::vector<ofRecordedCommand> commandsOf(ofRecordedCommand::Kind kind) const;

    std::vector<ofRecordedCommand> commands;
    // Keeps no commands while false: benchmarks measure drawing without the recording's growth.
    bool keep = true;
};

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

// A clock that moves only when told.
class ofDrivenClock : public ofClockBackend {
public:
    double now() override { return time; }
    void advance(double seconds) { time += seconds; }
    double time = 0;
};

// Random fractions from a script; then the fallback when one is set, else a fixed pseudo-random
// sequence (a constant would make a loop that redraws until the value changes spin forever).
// Counts every draw.
class ofScriptedRandom : public ofRandomBackend {
public:
    float nextFraction() override;
    // Queues fractions in [0, 1) to be returned next, in order.
    void push(std::initializer_list<float> fractions);
    void push(float fraction);
    std::deque<float> script;
    long draws = 0;
    std::optional<float> fallback;
    std::uint32_t sequence = 12345;
};

// A window without a display, nothing shown: 1024x768 and a screen 1920 wide unless a test sets
// them. A size set before setup is the application's window; one set after is a window resized under
// the running application.
class ofHeadlessWindow : public ofWindowBackend {
public:
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    int getWindowHeight() const override { return height; }
    int getScreenWidth() const override { return screenWidth; }
    void setCursorVisible(bool visible) override { cursorVisible = visible; }
    void pollEvents(const ofWindowEvents&) override {}
    void present() override { ++presented; }
    bool shouldClose() const override { return closeRequested; }
    void setShouldClose() override { closeRequested = true; }

    int width = 1024, height = 768, screenWidth = 1920;
    bool cursorVisible = true;
    bool closeRequested = false;
    int presented = 0;
};
