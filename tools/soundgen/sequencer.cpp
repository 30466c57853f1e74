/*
 * Turns the text notation into notes and chords and plays a line of notes through renderTone.
 * parsePitch and parseChord share pitchClass to read the letter and accidental. parseLine splits a
 * line on whitespace and each token on '/', and playLine walks the resulting notes, moving a
 * running start time forward.
 */
#include "sequencer.h"

#include <sstream>
#include <stdexcept>

namespace soundgen {

namespace {

// Semitones above C of a note letter.
int letterOffset(char letter) {
    static const std::string letters = "CDEFGAB";
    static const int offsets[] = {0, 2, 4, 5, 7, 9, 11};
    const auto at = letters.find(letter);
    if (at == std::string::npos) throw std::invalid_argument(std::string("not a note letter: ") + letter);
    return offsets[at];
}

// The letter and its sharp or flat, as semitones above C; `used` gets the characters read.
int pitchClass(const std::string& name, std::size_t& used) {
    int semitone = letterOffset(name.at(0));
    used = 1;
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
        // A flat can go below C: "Cb4" gives -1, so MIDI 59.
        semitone += name[1] == '#' ? 1 : -1;
        used = 2;
    }
    return semitone;
}

}  // namespace

int parsePitch(const std::string& name) {
    std::size_t used = 0;
    const int semitone = pitchClass(name, used);
    const int octave = std::stoi(name.substr(used));
    // "C4" gives 12 * 5 + 0 = 60; "Bb3" gives 12 * 4 + 10 = 58.
    return 12 * (octave + 1) + semitone;
}

std::vector<int> parseChord(const std::string& name) {
    std::size_t used = 0;
    const int root = 48 + pitchClass(name, used);
    // Only an exact "m" after the root makes it minor; "Am" gives 57, 60, 64.
    const bool minor = name.substr(used) == "m";
    return {root, root + (minor ? 3 : 4), root + 7};
}

std::vector<Note> parseLine(const std::string& line) {
    std::vector<Note> notes;
    std::istringstream tokens(line);
    std::string token;
    while (tokens >> token) {
        const auto slash = token.find('/');
        const std::string pitch = token.substr(0, slash);
        Note note;
        // A token with no '/' lasts one step.
        note.steps = slash == std::string::npos ? 1 : std::stoi(token.substr(slash + 1));
        note.midi = pitch == "-" ? -1 : parsePitch(pitch);
        notes.push_back(note);
    }
    return notes;
}

void playLine(Stereo& out, const Instrument& instrument, const std::vector<Note>& notes, double start,
              double stepSeconds, double legato) {
    double at = start;
    for (const Note& note : notes) {
        if (note.midi >= 0) {
            Tone tone;
            tone.start = at;
            tone.held = note.steps * stepSeconds * legato;
            tone.fromHz = tone.toHz = midiToHz(static_cast<float>(note.midi));
            renderTone(out, instrument, tone);
        }
        // Time advances by the full length even for rests, so legato never shifts later notes.
        at += note.steps * stepSeconds;
    }
}

}  // namespace soundgen
