#include "ofWindow.h"

#include <optional>

namespace {

struct Sizes {
    int width, height, windowHeight;
};

struct Window {
    std::shared_ptr<ofWindowBackend> backend;
    std::optional<Sizes> kept;  // from ofKeepWindowSize on
};

Window& current() {
    static Window window;
    return window;
}

// Without a window every size is 0, as it is for a screen that cannot be found.
Sizes sizes() {
    if (const auto& kept = current().kept) return *kept;
    const ofWindowBackend* backend = current().backend.get();
    if (!backend) return {0, 0, 0};
    return {backend->getWidth(), backend->getHeight(), backend->getWindowHeight()};
}

}  // namespace

void ofSetWindowBackend(std::shared_ptr<ofWindowBackend> window) { current() = {std::move(window), {}}; }

ofWindowBackend* ofGetWindowBackend() { return current().backend.get(); }

void ofKeepWindowSize() {
    current().kept.reset();  // so that a later setup in the same window takes its size anew
    current().kept = sizes();
}

int ofGetWidth() { return sizes().width; }
int ofGetHeight() { return sizes().height; }
int ofGetWindowHeight() { return sizes().windowHeight; }
int ofGetScreenWidth() { return current().backend ? current().backend->getScreenWidth() : 0; }

void ofShowCursor() {
    if (current().backend) current().backend->setCursorVisible(true);
}

void ofHideCursor() {
    if (current().backend) current().backend->setCursorVisible(false);
}

int ofScreenWidthAt(const std::vector<ofScreenArea>& screens, int x, int y) {
    for (const ofScreenArea& s : screens)
        if (x >= s.x && x - s.x < s.width && y >= s.y && y - s.y < s.height) return s.width;
    return screens.empty() ? 0 : screens.front().width;
}
