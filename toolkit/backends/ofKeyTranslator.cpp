#include "ofKeyTranslator.h"

#include <algorithm>
#include <climits>

#include "ofWindow.h"

namespace {

// The code a key has without a character: stable, and above every Unicode character.
int ownCode(int key, int scancode) {
    if (key >= 0 && key < ofKeyTranslator::KeyRange) return OF_KEY_OTHER_BASE + key;
    const int base = OF_KEY_OTHER_BASE + ofKeyTranslator::KeyRange;
    return base + std::clamp(scancode, 0, INT_MAX - base);
}

// Keys whose code does not depend on the keyboard layout; 0 for the others.
int fixedCode(int key) {
    switch (key) {
        case ofKeyTranslator::KeyEscape: return OF_KEY_ESC;
        case ofKeyTranslator::KeyLeft: return OF_KEY_LEFT;
        case ofKeyTranslator::KeyUp: return OF_KEY_UP;
        case ofKeyTranslator::KeyRight: return OF_KEY_RIGHT;
        case ofKeyTranslator::KeyDown: return OF_KEY_DOWN;
        default: return 0;
    }
}

}  // namespace

void ofKeyTranslator::onKey(int key, int scancode, int action) {
    flush();
    const int own = ownCode(key, scancode);
    const auto remembered = pressedCodes_.find(own);
    if (action == Release) {
        // A key held down since before the window had focus has no press to copy.
        int code = fixedCode(key) ? fixedCode(key) : own;
        if (remembered != pressedCodes_.end()) {
            code = remembered->second;
            pressedCodes_.erase(remembered);
        }
        events_.push_back({false, code});
        return;
    }
    if (action != Press && action != Repeat) return;
    int code = fixedCode(key);
    if (!code && action == Repeat && remembered != pressedCodes_.end()) code = remembered->second;
    if (code) {
        deliverPress(own, code);  // a character that follows it is not a new press: it is dropped
    } else {
        pending_ = own;
    }
}

void ofKeyTranslator::onChar(unsigned int codepoint) {
    if (!pending_) return;  // typed without a key press of its own (input methods): not a key
    const bool valid = codepoint > 0 && codepoint < unsigned(OF_KEY_OTHER_BASE);
    deliverPress(pending_, valid ? int(codepoint) : pending_);
    pending_ = 0;
}

std::vector<ofKeyEvent> ofKeyTranslator::takeEvents() {
    flush();
    std::vector<ofKeyEvent> taken;
    taken.swap(events_);
    return taken;
}

void ofKeyTranslator::flush() {
    if (!pending_) return;
    deliverPress(pending_, pending_);
    pending_ = 0;
}

void ofKeyTranslator::deliverPress(int own, int code) {
    pressedCodes_[own] = code;
    events_.push_back({true, code});
}
