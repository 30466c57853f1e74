/*
 * Tests ofKeyTranslator with scripted sequences of key events, character events and poll ends. run
 * feeds each sequence to a new translator and collects what takeEvents returns at every poll end
 * and once after the last input, so a case's expected list is the whole output. The cases fix the
 * rules. A printable key's press takes its character's code, or else OF_KEY_OTHER_BASE plus the
 * key. Named keys get fixed codes at once, and a release reuses its press's code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofKeyTranslator.h"
#include "ofWindow.h"

namespace {

using T = ofKeyTranslator;

// The window library's numbers for keys the translator has no name for.
constexpr int kKeyS = 'S', kKeyA = 'A', kKeySpace = ' ', kKeyEnter = 257, kKeyF1 = 290,
              kKeyLeftShift = 340;

// One input to the translator: a key event, a character event, or the end of a poll.
struct Input {
    // EndPoll marks the end of one event poll, where a press still waiting for its character is
    // delivered with the key's own code.
    enum Kind { Key, Char, EndPoll } kind;
    int key = 0, scancode = 0, action = 0;
    unsigned codepoint = 0;
};
// The argument order is key, action, scancode, while Input's fields are key, scancode, action.
Input key(int k, int action, int scancode = 0) { return {Input::Key, k, scancode, action, 0}; }
Input chr(unsigned cp) { return {Input::Char, 0, 0, 0, cp}; }
Input endPoll() { return {Input::EndPoll}; }

ofKeyEvent press(int code) { return {true, code}; }
ofKeyEvent release(int code) { return {false, code}; }

struct KeyCase {
    std::string name;
    std::vector<Input> inputs;
    std::vector<ofKeyEvent> expected;  // everything delivered, across all polls
};

// A new translator per call, so no state carries over between cases.
std::vector<ofKeyEvent> run(const std::vector<Input>& inputs) {
    ofKeyTranslator translator;
    std::vector<ofKeyEvent> out;
    auto take = [&] {
        for (const auto& e : translator.takeEvents()) out.push_back(e);
    };
    for (const Input& in : inputs) {
        if (in.kind == Input::Key) translator.onKey(in.key, in.scancode, in.action);
        if (in.kind == Input::Char) translator.onChar(in.codepoint);
        if (in.kind == Input::EndPoll) take();
    }
    // The final take delivers what the last poll would, so cases without endPoll still see pending
    // presses.
    take();
    return out;
}

std::string describe(const std::vector<ofKeyEvent>& events) {
    std::string s;
    // Prints, for example, "+115 -115 " for a press and release of 's', so a mismatch shows both
    // sequences readably.
    for (const auto& e : events) s += (e.pressed ? "+" : "-") + std::to_string(e.code) + " ";
    return s;
}

// By these expectations, an unknown key maps to OF_KEY_OTHER_BASE + KeyRange + scancode, with a
// negative scancode as offset 0. A code point above 0x10FFFF falls back to the key's own code. A
// character with no pending press gives nothing, and a release with no press seen gives the key's
// own code.
const std::vector<KeyCase> kCases = {
    {"lower-case letter takes its character",
     {key(kKeyS, T::Press), chr('s'), endPoll(), key(kKeyS, T::Release)},
     {press('s'), release('s')}},
    {"shifted letter keeps its case on press and release",
     {key(kKeyLeftShift, T::Press), key(kKeyS, T::Press), chr('S'), endPoll(),
      key(kKeyS, T::Release), key(kKeyLeftShift, T::Release)},
     {press(OF_KEY_OTHER_BASE + kKeyLeftShift), press('S'), release('S'),
      release(OF_KEY_OTHER_BASE + kKeyLeftShift)}},
    {"caps lock case comes from the character, not from shift",
     {key(kKeyA, T::Press), chr('A'), key(kKeyA, T::Release)},
     {press('A'), release('A')}},
    {"non-latin layout character",
     {key(kKeyA, T::Press), chr(0x444), key(kKeyA, T::Release)},
     {press(0x444), release(0x444)}},
    {"space",
     {key(kKeySpace, T::Press), chr(' '), key(kKeySpace, T::Release)},
     {press(32), release(32)}},
    {"escape",
     {key(T::KeyEscape, T::Press), key(T::KeyEscape, T::Release)},
     {press(27), release(27)}},
    {"arrows",
     {key(T::KeyLeft, T::Press), key(T::KeyUp, T::Press), key(T::KeyRight, T::Press),
      key(T::KeyDown, T::Press)},
     {press(57356), press(57357), press(57358), press(57359)}},
    {"arrow is delivered at once, before the poll ends",
     {key(T::KeyRight, T::Press)},
     {press(OF_KEY_RIGHT)}},
    {"repeats carry the press's code even when shift changes meanwhile",
     {key(kKeyS, T::Press), chr('s'), endPoll(), key(kKeyS, T::Repeat), chr('S'), endPoll(),
      key(kKeyS, T::Repeat), chr('S'), key(kKeyS, T::Release)},
     {press('s'), press('s'), press('s'), release('s')}},
    {"arrow repeat is a further press",
     {key(T::KeyLeft, T::Press), key(T::KeyLeft, T::Repeat), key(T::KeyLeft, T::Release)},
     {press(OF_KEY_LEFT), press(OF_KEY_LEFT), release(OF_KEY_LEFT)}},
    {"printable key whose character never arrives gets its own code at the end of the poll",
     {key(kKeyS, T::Press), endPoll(), chr('s'), key(kKeyS, T::Release)},
     {press(OF_KEY_OTHER_BASE + kKeyS), release(OF_KEY_OTHER_BASE + kKeyS)}},
    {"pending press is delivered before the next key event",
     {key(kKeyS, T::Press), key(T::KeyUp, T::Press)},
     {press(OF_KEY_OTHER_BASE + kKeyS), press(OF_KEY_UP)}},
    {"enter and function keys have stable codes of their own",
     {key(kKeyEnter, T::Press), key(kKeyEnter, T::Release), key(kKeyF1, T::Press),
      key(kKeyF1, T::Release)},
     {press(OF_KEY_OTHER_BASE + kKeyEnter), release(OF_KEY_OTHER_BASE + kKeyEnter),
      press(OF_KEY_OTHER_BASE + kKeyF1), release(OF_KEY_OTHER_BASE + kKeyF1)}},
    {"unknown keys are told apart by scancode",
     {key(T::KeyUnknown, T::Press, 200), key(T::KeyUnknown, T::Press, 201),
      key(T::KeyUnknown, T::Release, 200)},
     {press(OF_KEY_OTHER_BASE + T::KeyRange + 200), press(OF_KEY_OTHER_BASE + T::KeyRange + 201),
      release(OF_KEY_OTHER_BASE + T::KeyRange + 200)}},
    {"unknown key that types a character",
     {key(T::KeyUnknown, T::Press, 94), chr(0xE4), key(T::KeyUnknown, T::Release, 94)},
     {press(0xE4), release(0xE4)}},
    {"character without a key press is not a key",
     {chr('x')},
     {}},
    {"character after an arrow is not a second press",
     {key(T::KeyDown, T::Press), chr('2')},
     {press(OF_KEY_DOWN)}},
    {"release of a key pressed before the window had focus",
     {key(kKeyS, T::Release), key(T::KeyRight, T::Release)},
     {release(OF_KEY_OTHER_BASE + kKeyS), release(OF_KEY_RIGHT)}},
    {"two keys held: each release carries its own press's code",
     {key(kKeyA, T::Press), chr('a'), key(kKeyS, T::Press), chr('S'), key(kKeyA, T::Release),
      key(kKeyS, T::Release)},
     {press('a'), press('S'), release('a'), release('S')}},
    {"code point beyond Unicode falls back to the key's own code",
     {key(kKeyS, T::Press), chr(0x110000), key(kKeyS, T::Release)},
     {press(OF_KEY_OTHER_BASE + kKeyS), release(OF_KEY_OTHER_BASE + kKeyS)}},
    {"a negative scancode stays inside the unknown keys' range",
     {key(T::KeyUnknown, T::Press, -5)},
     {press(OF_KEY_OTHER_BASE + T::KeyRange)}},
    {"unknown actions are ignored",
     {key(kKeyS, 7), chr('s')},
     {}},
};

// All cases run in one test: SCOPED_TRACE names the failing case, and describe shows how the
// output differs.
TEST(ofKeyTranslator, TranslatesKeyAndCharacterEvents) {
    for (const KeyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto got = run(c.inputs);
        EXPECT_EQ(describe(got), describe(c.expected));
    }
}

}  // namespace
