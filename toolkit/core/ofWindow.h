#pragma once
// The window and its input: size queries, the screen width, the cursor and key codes, over a
// swappable window backend. Real backend: GLFW (backends/). Test backend: headless (testing/).
//
// An application is laid out for the window it was set up in: from the main loop's setup on, the
// size queries keep answering with the sizes the window had then. The window is made with a fixed
// size, but a window manager, or a tool that talks to the display server directly, can still change
// it; the renderer then scales the picture to the new size, and every rule, sound and text position
// stays as it was.

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Key codes as the application receives them. Printable keys arrive as their character (with its
// case); these are the special ones. Keys without a code of their own get codes from
// OF_KEY_OTHER_BASE up, above every Unicode character.
enum : int {
    OF_KEY_ESC = 27,
    OF_KEY_LEFT = 57356,
    OF_KEY_UP = 57357,
    OF_KEY_RIGHT = 57358,
    OF_KEY_DOWN = 57359,
    OF_KEY_OTHER_BASE = 0x110000,
};

enum ofWindowMode { OF_WINDOW, OF_FULLSCREEN };

// What a window delivers to the main loop between frames.
struct ofWindowEvents {
    std::function<void(int key)> keyPressed;   // presses and repeats
    std::function<void(int key)> keyReleased;  // the code its press delivered
};

class ofWindowBackend {
public:
    virtual ~ofWindowBackend() = default;
    virtual int getWidth() const = 0;          // drawing area, as it is now
    virtual int getHeight() const = 0;
    virtual int getWindowHeight() const = 0;   // the window's own height, as it is now
    virtual int getScreenWidth() const = 0;    // 0 when no screen can be found
    virtual void setCursorVisible(bool visible) = 0;
    // Delivers the events that arrived since the last call.
    virtual void pollEvents(const ofWindowEvents& events) = 0;
    // Shows the finished frame, paced to the display's refresh rate.
    virtual void present() = 0;
    virtual bool shouldClose() const = 0;
    virtual void setShouldClose() = 0;
};

// Installs the window backend (the real one is installed by ofSetupOpenGL); the sizes it reports
// are read afresh until ofKeepWindowSize. nullptr restores the toolkit's device-free default: no
// window, every size 0.
void ofSetWindowBackend(std::shared_ptr<ofWindowBackend> window);
// The window in use, or nullptr when there is none.
ofWindowBackend* ofGetWindowBackend();
// Fixes the width, height and window height below at the window's present ones for as long as
// this window is installed. The main loop calls it just before the application's setup.
void ofKeepWindowSize();

int ofGetWidth();          // the drawing area's width in pixels
int ofGetHeight();         // the drawing area's height in pixels
int ofGetWindowHeight();   // the window's own height
int ofGetScreenWidth();    // the width of the screen the window is on, 0 when there is none
void ofShowCursor();
void ofHideCursor();

// A screen's place on the desktop and the size of its current video mode, in desktop pixels.
struct ofScreenArea {
    int x, y, width, height;
};
// For window backends: the width of the first listed screen whose area holds the point (x, y),
// such as a window's centre; when none holds it, that of the first listed (the primary one); 0
// when there is no screen.
int ofScreenWidthAt(const std::vector<ofScreenArea>& screens, int x, int y);
