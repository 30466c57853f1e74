/*
 * Keeps one process-wide window backend in a function-local static and forwards size, screen and
 * cursor calls to it; with none installed, sizes read 0 and cursor calls do nothing.
 */
#include "ofWindow.h"

namespace {

std::shared_ptr<ofWindowBackend>& current() {
    static std::shared_ptr<ofWindowBackend> window;
    return window;
}

}  // namespace

// Replacing the backend drops this holder's share of the previous one.
void ofSetWindowBackend(std::shared_ptr<ofWindowBackend> window) { current() = std::move(window); }

ofWindowBackend* ofGetWindowBackend() { return current().get(); }

// Without a window every size is 0, as it is for a screen that cannot be found.
int ofGetWidth() { return current() ? current()->getWidth() : 0; }
int ofGetHeight() { return current() ? current()->getHeight() : 0; }
int ofGetWindowWidth() { return current() ? current()->getWindowWidth() : 0; }
int ofGetWindowHeight() { return current() ? current()->getWindowHeight() : 0; }
int ofGetScreenWidth() { return current() ? current()->getScreenWidth() : 0; }

void ofShowCursor() {
    if (current()) current()->setCursorVisible(true);
}

void ofHideCursor() {
    if (current()) current()->setCursorVisible(false);
}

int ofScreenWidthAt(const std::vector<ofScreenArea>& screens, int x, int y) {
    for (const ofScreenArea& s : screens)
        if (x >= s.x && x - s.x < s.width && y >= s.y && y - s.y < s.height) return s.width;
    return screens.empty() ? 0 : screens.front().width;
}
