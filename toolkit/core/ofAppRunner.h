#pragma once
// The application base class and the main loop: setup once, then per frame update, clear, draw,
// present and the window's events, until the window closes or ofExit asks the loop to end.

#include <memory>
#include <string>
#include <vector>

#include "ofVectorMath.h"
#include "ofWindow.h"

struct ofDragInfo {
    std::vector<std::string> files;
    ofVec2f position;
};

struct ofMessage {
    std::string message;
};

// The hooks an application overrides, in the order the loop's events reach them.
class ofBaseApp {
public:
    virtual ~ofBaseApp() = default;
    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}  // once, after the last frame, before the application is destroyed
    virtual void windowResized(int /*w*/, int /*h*/) {}
    virtual void keyPressed(int /*key*/) {}
    virtual void keyReleased(int /*key*/) {}
    virtual void mouseMoved(int /*x*/, int /*y*/) {}
    virtual void mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseEntered(int /*x*/, int /*y*/) {}
    virtual void mouseExited(int /*x*/, int /*y*/) {}
    virtual void dragEvent(ofDragInfo /*dragInfo*/) {}
    virtual void gotMessage(ofMessage /*msg*/) {}
};

// The run set-up, defined by the real backends: creates the OpenGL 2.1 window of this size, mode and
// title, and installs every real device: the window, its renderer and the audio device (or the
// silent default when there is none). Without a display it prints one line, headed by the title,
// and ends the program with status 1.
void ofSetupOpenGL(int width, int height, ofWindowMode mode, const std::string& title);

// Runs the main loop for the application, which it owns from now on, until the loop ends; the
// application is destroyed before it returns, then the devices ofSetupOpenGL installed give way to
// the device-free defaults. Returns the loop's status (ofExit's, else 0).
int ofRunApp(std::shared_ptr<ofBaseApp> app);
int ofRunApp(ofBaseApp* app);

// Whether Escape ends the main loop by itself (on by default).
void ofSetEscapeQuitsApp(bool quits);
// Asks the main loop to end with this status before its next frame; returns at once.
void ofExit(int status = 0);

// One main loop, exposed so tests can drive the same code frame by frame.
class ofMainLoop {
public:
    explicit ofMainLoop(std::shared_ptr<ofBaseApp> app);
    ~ofMainLoop();
    void setup();              // keeps the window's size for the app, then the app's setup, once
    void frame();              // sounds' loads waited for, update, clear, draw, present, events
    void keyPressed(int key);  // as the window delivers a press (Escape may end the loop)
    void keyReleased(int key);
    bool isRunning() const;    // false once the window closes or ofExit was called
    int status() const;
    ofBaseApp& app() { return *app_; }

private:
    std::shared_ptr<ofBaseApp> app_;
};
