#pragma once
// A small note sequencer: melodies and bass lines written as text, one token per note.
//
// A token is a pitch and a length in steps, "E5/2" (E in octave 5 for two steps), with # or b for
// sharp and flat ("F#4/1", "Bb3/4"); "-/2" rests for two steps. A chord is a root with "m" for
// minor ("Am", "F", "C#m").

#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

struct Note {
    int midi = -1;  // -1: a rest
    int steps = 1;
};

// The notes of a line of tokens, in order.
std::vector<Note> parseLine(const std::string& line);
// The MIDI number of a pitch name such as "C4" (60) or "Bb3".
int parsePitch(const std::string& name);

// A chord as MIDI numbers of its triad, root in octave 3.
std::vector<int> parseChord(const std::string& name);

// Plays a line of notes from `start` seconds, one step lasting `stepSeconds`; each note is held for
// `legato` of its length, so neighbouring notes stay apart.
void playLine(Stereo& out, const Instrument& instrument, const std::vector<Note>& notes, double start,
              double stepSeconds, double legato = 0.9);

}  // namespace soundgen
