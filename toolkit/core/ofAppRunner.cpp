/*
 * Runs one application through a main loop: setup once, then frames until the window closes or
 * ofExit is called, then exit and teardown. The exit request, its status and the Escape setting
 * live in one process-wide LoopControl, which ofExit, the key handlers and isRunning all read or
 * write. Constructing an ofMainLoop resets that state, so a request left by an earlier loop cannot
 * end a new one.
 */
#include "ofAppRunner.h"

#include "ofGraphics.h"
#include "ofSoundPlayer.h"
#include "ofUtils.h"

namespace {

struct LoopControl {
    bool escapeQuits = true;
    bool exitRequested = false;
    int status = 0;
};

LoopControl& control() {
    static LoopControl c;
    return c;
}

}  // namespace

void ofSetEscapeQuitsApp(bool quits) { control().escapeQuits = quits; }

void ofExit(int status) {
    control().exitRequested = true;
    control().status = status;
    if (auto* window = ofGetWindowBackend()) window->setShouldClose();
}

ofMainLoop::ofMainLoop(std::shared_ptr<ofBaseApp> app) : app_(std::move(app)) {
    control() = LoopControl();
    ofResetDrawingState();
}

ofMainLoop::~ofMainLoop() = default;

void ofMainLoop::setup() {
    ofKeepWindowSize();
    app_->setup();
}

void ofMainLoop::frame() {
    if (!isRunning()) return;
    // Sounds decode while setup goes on; each is whole in memory before the frame after its load
    // (those of setup before the first), and one that did not decode has been reported.
    ofWaitForSoundLoads();
    ofMarkFrameStart();
    app_->update();
    if (auto* renderer = ofGetRendererBackend()) renderer->clear(ofGetBackgroundColor());
    app_->draw();
    if (auto* window = ofGetWindowBackend()) {
        window->present();
        // Keys go through the loop's own handlers rather than straight to the app, so Escape
        // handling and the running check apply to each event.
        window->pollEvents({[this](int key) { keyPressed(key); }, [this](int key) { keyReleased(key); }});
    }
}

void ofMainLoop::keyPressed(int key) {
    // A key polled in the same batch after ofExit is dropped rather than reaching the app.
    if (!isRunning()) return;
    if (key == OF_KEY_ESC && control().escapeQuits) {
        ofExit(0);
        return;
    }
    app_->keyPressed(key);
}

void ofMainLoop::keyReleased(int key) {
    if (isRunning()) app_->keyReleased(key);
}

bool ofMainLoop::isRunning() const {
    auto* window = ofGetWindowBackend();
    return !control().exitRequested && !(window && window->shouldClose());
}

int ofMainLoop::status() const { return control().status; }

int ofRunApp(std::shared_ptr<ofBaseApp> app) {
    int status = 0;
    {
        ofMainLoop loop(std::move(app));
        loop.setup();
        while (loop.isRunning()) loop.frame();
        loop.app().exit();
        status = loop.status();
    }  // the application is destroyed here, before the devices go
    // The devices are reset only after the loop's scope has ended, so the app's destructor can
    // still use them.
    ofSetRendererBackend(nullptr);
    ofSetWindowBackend(nullptr);
    ofSetSoundBackend(nullptr);
    return status;
}

int ofRunApp(ofBaseApp* app) { return ofRunApp(std::shared_ptr<ofBaseApp>(app)); }
