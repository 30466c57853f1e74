#pragma once
// Drives an application headless, frame by frame, through the real main loop code: installs the
// test backends for its lifetime, constructs the app value-initialised, runs setup, steps frames
// with given durations and sends key presses and releases.

#include <memory>
#include <string>

#include "ofMain.h"
#include "ofTestBackends.h"

template <typename App>
class ofAppDriver {
public:
    explicit ofAppDriver(const std::string& dataRoot = "")
        : backends(dataRoot), appPtr(std::make_shared<App>()), loop(appPtr) {}

    App& app() { return *appPtr; }
    void setup() { loop.setup(); }
    // Advances the clock by dt seconds, then runs one frame (update, clear, draw, present).
    void step(double dt = 1.0 / 60.0) { backends.clock->advance(dt); loop.frame(); }
    void steps(int n, double dt = 1.0 / 60.0) { for (int i = 0; i < n; ++i) step(dt); }
    void press(int key) { loop.keyPressed(key); }
    void release(int key) { loop.keyReleased(key); }
    void tap(int key) { press(key); release(key); }

    ofTestBackends backends;
    std::shared_ptr<App> appPtr;
    ofMainLoop loop;
};
