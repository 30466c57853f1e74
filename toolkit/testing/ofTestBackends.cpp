/*
 * The constructor installs each backend globally, resets the drawing state, switches the data root
 * when one is given and routes log lines into log. The destructor undoes all of these in reverse
 * order.
 */
#include "ofTestBackends.h"

#include "ofFileUtils.h"
#include "ofGraphics.h"
#include "ofLog.h"

ofTestBackends::ofTestBackends(const std::string& dataRoot)
    : renderer(std::make_shared<ofRecordingRenderer>()),
      sound(std::make_shared<ofRecordingSound>()),
      clock(std::make_shared<ofDrivenClock>()),
      random(std::make_shared<ofScriptedRandom>()),
      window(std::make_shared<ofHeadlessWindow>()),
      previousDataRoot_(ofGetDataPathRoot()) {
    ofSetRendererBackend(renderer);
    ofSetSoundBackend(sound);
    ofSetClockBackend(clock);
    ofSetRandomBackend(random);
    ofSetWindowBackend(window);
    ofResetDrawingState();
    if (!dataRoot.empty()) ofSetDataPathRoot(dataRoot);
    // The sink captures this, so it has to be removed before the object goes away, which is the
    // destructor's first step.
    ofSetLogSink([this](ofLogLevel /*level*/, const std::string& module, const std::string& message) {
        log.push_back(module + ": " + message);
    });
}

ofTestBackends::~ofTestBackends() {
    ofSetLogSink(nullptr);
    ofSetDataPathRoot(previousDataRoot_);
    ofSetWindowBackend(nullptr);
    ofSetRandomBackend(nullptr);
    ofSetClockBackend(nullptr);
    ofSetSoundBackend(nullptr);
    ofSetRendererBackend(nullptr);
}
