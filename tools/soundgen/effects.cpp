#include "effects.h"

#include "SoundEffects.h"
#include "sequencer.h"

namespace soundgen {

namespace {

// A tone at a pitch name, gliding to another one (none: it holds its pitch).
Tone tone(double start, double held, const char* from, const char* to = nullptr) {
    Tone made;
    made.start = start;
    made.held = held;
    made.fromHz = midiToHz(static_cast<float>(parsePitch(from)));
    made.toHz = to ? midiToHz(static_cast<float>(parsePitch(to))) : made.fromHz;
    return made;
}

// Pick-up: two quick rising notes, light and bright, held full so that they carry.
Stereo pickUp() {
    Stereo out;
    Instrument blip;
    blip.wave = Wave::Triangle;
    blip.cutoffHz = 9000;
    blip.env = Adsr{0.003f, 0.05f, 0.85f, 0.04f};
    renderTone(out, blip, tone(0.0, 0.06, "E6"));
    renderTone(out, blip, tone(0.07, 0.08, "A6", "B6"));
    return out;
}

// Point scored: a bell arpeggio up a major chord.
Stereo scoreAdded() {
    Stereo out;
    Instrument bell;
    bell.wave = Wave::Bell;
    bell.gain = 0.4f;
    bell.env = Adsr{0.003f, 0.25f, 0.0f, 0.12f};
    const char* chord[] = {"C6", "E6", "G6", "C7"};
    for (int i = 0; i < 4; ++i) renderTone(out, bell, tone(0.07 * i, 0.3, chord[i]));
    return out;
}

// Point lost: two sagging notes down, on a dull buzz.
Stereo scoreRemoved() {
    Stereo out;
    Instrument buzz;
    buzz.wave = Wave::Saw;
    buzz.cutoffHz = 1400;
    buzz.vibratoCents = 30;
    buzz.env = Adsr{0.006f, 0.1f, 0.8f, 0.08f};
    renderTone(out, buzz, tone(0.0, 0.12, "G4", "F#4"));
    renderTone(out, buzz, tone(0.16, 0.26, "D#4", "C#4"));
    return out;
}

// Level-up: a quick fanfare up to a held top note over a soft chord.
Stereo levelUp() {
    Stereo out;
    Instrument lead;
    lead.wave = Wave::Pulse;
    lead.duty = 0.25f;
    lead.cutoffHz = 3500;
    lead.vibratoCents = 15;
    lead.env = Adsr{0.004f, 0.08f, 0.7f, 0.15f};
    const char* run[] = {"C5", "E5", "G5"};
    for (int i = 0; i < 3; ++i) renderTone(out, lead, tone(0.08 * i, 0.07, run[i]));
    renderTone(out, lead, tone(0.24, 0.5, "C6"));

    Instrument pad;
    pad.wave = Wave::Triangle;
    pad.gain = 0.15f;
    pad.env = Adsr{0.05f, 0.2f, 0.8f, 0.2f};
    for (const char* pitch : {"C5", "E5", "G5"}) renderTone(out, pad, tone(0.24, 0.5, pitch));
    return out;
}

// Bounce: a short knock that drops in pitch, a thud with a bright edge so that it is not lost in
// the bass lines below 250 Hz.
Stereo shipBounce() {
    Stereo out;
    Instrument thud;
    thud.wave = Wave::Pulse;
    thud.cutoffHz = 1500;
    thud.env = Adsr{0.002f, 0.06f, 0.7f, 0.05f};
    renderTone(out, thud, Tone{0.0, 0.13, 380, 150, 1});
    return out;
}

}  // namespace

std::vector<SoundFile> allEffects() {
    return {
        {effect::kPickUp.file, pickUp},
        {effect::kScoreAdded.file, scoreAdded},
        {effect::kScoreRemoved.file, scoreRemoved},
        {effect::kLevelUp.file, levelUp},
        {effect::kShipBounce.file, shipBounce},
    };
}

}  // namespace soundgen
