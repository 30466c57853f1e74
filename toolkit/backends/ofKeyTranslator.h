#pragma once
// Turns the window library's key and character events into the key codes the application gets.
//
// The library reports a key press with the physical key only (s and S are the same key) and, in the
// same poll, a separate character event for printable keys. So a press is held back until its
// character arrives, or until the next key event or the end of the poll shows that none will come.
// Each key remembers the code its press delivered, so that repeats and the release carry it too.
//
// Takes plain ints, so that tests can drive it without a window.

#include <map>
#include <vector>

struct ofKeyEvent {
    bool pressed;  // false: released
    int code;
    bool operator==(const ofKeyEvent& o) const { return pressed == o.pressed && code == o.code; }
};

class ofKeyTranslator {
public:
    // The window library's numbers for key actions and for the keys with fixed codes.
    enum Action { Release = 0, Press = 1, Repeat = 2 };
    enum PhysicalKey {
        KeyUnknown = -1,
        KeyEscape = 256,
        KeyRight = 262,
        KeyLeft = 263,
        KeyDown = 264,
        KeyUp = 265,
    };
    // Physical keys are numbered below this; codes of keys without a character of their own are
    // OF_KEY_OTHER_BASE + key, and of unknown keys OF_KEY_OTHER_BASE + KeyRange + scancode.
    static constexpr int KeyRange = 1024;

    // A key event: the physical key (KeyUnknown when it has no number), its scancode, the action.
    void onKey(int key, int scancode, int action);
    // A character event: the Unicode code point that the last key press typed.
    void onChar(unsigned int codepoint);
    // Ends a poll: a press still waiting for its character is delivered without one. Returns the
    // events since the last call, in order.
    std::vector<ofKeyEvent> takeEvents();

private:
    void flush();
    void deliverPress(int own, int code);

    std::vector<ofKeyEvent> events_;
    std::map<int, int> pressedCodes_;  // a key's own code -> the code its press delivered
    int pending_ = 0;                  // the own code of a press waiting for its character; 0: none
};
