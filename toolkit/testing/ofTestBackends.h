#pragma once
// The test backends, installed together: a recording renderer, a recording sound backend, a driven
// clock, a scripted random backend and a headless window. Only tests and benchmarks link them.

#include <memory>
#include <string>
#include <vector>

#include "ofDrivenClock.h"
#include "ofHeadlessWindow.h"
#include "ofRecordingRenderer.h"
#include "ofRecordingSound.h"
#include "ofScriptedRandom.h"

// Installs every test backend for its lifetime (and a data folder, when given), then restores the
// toolkit's device-free defaults. Log lines are collected instead of printed.
class ofTestBackends {
public:
    explicit ofTestBackends(const std::string& dataRoot = "");
    ~ofTestBackends();

    std::shared_ptr<ofRecordingRenderer> renderer;
    std::shared_ptr<ofRecordingSound> sound;
    std::shared_ptr<ofDrivenClock> clock;
    std::shared_ptr<ofScriptedRandom> random;
    std::shared_ptr<ofHeadlessWindow> window;
    std::vector<std::string> log;  // "module: message" lines

private:
    std::string previousDataRoot_;
};
