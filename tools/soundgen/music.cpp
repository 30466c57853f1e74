#include "music.h"

#include <cmath>
#include <stdexcept>

#include "sequencer.h"

namespace soundgen {

namespace {

constexpr int kStepsPerBar = 8;      // a step is an eighth note
constexpr double kTailSeconds = 2;   // after the last bar, for the last notes to ring out
constexpr double kFadeSeconds = 1;

// One bar of bass: semitones above the chord's root, with lengths in steps.
struct Hit {
    int interval;
    int steps;
};

// A song: a one-bar chord loop under melody sections of eight bars each, with an intro of chords
// alone and one closing bar back on the first chord.
struct Song {
    double bpm;
    std::vector<std::string> chordLoop;  // one chord a bar
    int introBars;
    std::vector<std::string> sections;   // melody lines of eight bars, in playing order
    std::string ending;                  // the melody of the closing bar
    std::vector<Hit> bassFigure;         // one bar
    std::string kick, snare, hat;        // one bar each: 'x' plays on that step, '-' does not
    Instrument lead, pad, bass;
    int echoSteps;
    float echoFeedback;
};

int barCount(const Song& song) {
    return song.introBars + kStepsPerBar * static_cast<int>(song.sections.size()) + 1;
}

std::string chordOf(const Song& song, int bar) {
    if (bar == barCount(song) - 1) return song.chordLoop.front();
    return song.chordLoop[bar % song.chordLoop.size()];
}

// The melody of the whole song: silent through the intro, then the sections and the ending.
std::vector<Note> melodyOf(const Song& song) {
    std::vector<Note> melody{Note{-1, song.introBars * kStepsPerBar}};
    for (const std::string& section : song.sections) {
        const std::vector<Note> notes = parseLine(section);
        melody.insert(melody.end(), notes.begin(), notes.end());
    }
    const std::vector<Note> ending = parseLine(song.ending);
    melody.insert(melody.end(), ending.begin(), ending.end());

    int steps = 0;
    for (const Note& note : melody) steps += note.steps;
    if (steps != barCount(song) * kStepsPerBar) throw std::logic_error("a melody does not fill its bars");
    return melody;
}

// Sustained chord notes, spread a little between the speakers.
void playChord(Stereo& out, Instrument pad, const std::string& chord, double start, double held) {
    const float pans[] = {-0.4f, 0.0f, 0.4f};
    const std::vector<int> notes = parseChord(chord);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        pad.pan = pans[i];
        const float hz = midiToHz(static_cast<float>(notes[i]));
        renderTone(out, pad, Tone{start, held, hz, hz, 1});
    }
}

void playBass(Stereo& out, const Song& song, int bar, double stepSeconds) {
    const int root = parseChord(chordOf(song, bar)).front() - 12;
    std::vector<Note> line;
    if (bar == barCount(song) - 1) {
        line.push_back(Note{root, kStepsPerBar});
    } else {
        for (const Hit& hit : song.bassFigure) line.push_back(Note{root + hit.interval, hit.steps});
    }
    playLine(out, song.bass, line, bar * kStepsPerBar * stepSeconds, stepSeconds);
}

// A drum: its voice and the shape of one hit, its length and its drop in pitch.
struct Drum {
    Instrument voice;
    double held;
    float fromHz, toHz;
};

Drum kickDrum() {
    Instrument kick;
    kick.gain = 0.7f;
    kick.env = Adsr{0.002f, 0.12f, 0.0f, 0.06f};
    return Drum{kick, 0.12, 130, 45};
}

Drum snareDrum() {
    Instrument snare;
    snare.wave = Wave::Noise;
    snare.gain = 0.18f;
    snare.cutoffHz = 7000;
    snare.highPassHz = 1200;
    snare.env = Adsr{0.001f, 0.08f, 0.0f, 0.05f};
    return Drum{snare, 0.05, 1, 1};
}

Drum hiHat() {
    Instrument hat;
    hat.wave = Wave::Noise;
    hat.gain = 0.1f;
    hat.cutoffHz = 14000;
    hat.highPassHz = 7000;
    hat.pan = -0.3f;
    hat.env = Adsr{0.001f, 0.03f, 0.0f, 0.02f};
    return Drum{hat, 0.02, 1, 1};
}

// One drum's pattern in one bar.
void playDrum(Stereo& out, const Drum& drum, const std::string& pattern, double barStart, double stepSeconds) {
    for (std::size_t step = 0; step < pattern.size(); ++step) {
        if (pattern[step] != 'x') continue;
        renderTone(out, drum.voice, Tone{barStart + step * stepSeconds, drum.held, drum.fromHz, drum.toHz, 1});
    }
}

// Drums: the hat from the first bar, kick and snare once the melody is in; none in the last bar.
void playDrums(Stereo& out, const Song& song, int bar, double stepSeconds) {
    if (bar == barCount(song) - 1) return;
    const double start = bar * kStepsPerBar * stepSeconds;
    playDrum(out, hiHat(), song.hat, start, stepSeconds);
    if (bar < song.introBars) return;
    playDrum(out, kickDrum(), song.kick, start, stepSeconds);
    playDrum(out, snareDrum(), song.snare, start, stepSeconds);
}

// A ping-pong echo: each repeat crosses to the other side, quieter.
void addEcho(Stereo& sound, double delaySeconds, float feedback) {
    const auto delay = static_cast<std::size_t>(std::lround(delaySeconds * kSampleRate));
    sound.resize(sound.frames() + 6 * delay);
    for (std::size_t i = delay; i < sound.frames(); ++i) {
        sound.left[i] += feedback * sound.right[i - delay];
        sound.right[i] += feedback * sound.left[i - delay];
    }
}

// Cuts the song to its length and fades the last second, so it ends in silence, not a click.
void finish(Stereo& mix, double seconds) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * kSampleRate));
    const auto fade = static_cast<std::size_t>(kFadeSeconds * kSampleRate);
    mix.resize(frames);
    for (std::size_t i = 0; i < fade; ++i) {
        const float gain = static_cast<float>(i) / fade;
        mix.left[frames - 1 - i] *= gain;
        mix.right[frames - 1 - i] *= gain;
    }
}

Stereo render(const Song& song) {
    const double stepSeconds = 30.0 / song.bpm;
    const int bars = barCount(song);
    Stereo backing;
    for (int bar = 0; bar < bars; ++bar) {
        const double barSeconds = kStepsPerBar * stepSeconds;
        playChord(backing, song.pad, chordOf(song, bar), bar * barSeconds, barSeconds * 0.95);
        playBass(backing, song, bar, stepSeconds);
        playDrums(backing, song, bar, stepSeconds);
    }
    Stereo lead;
    playLine(lead, song.lead, melodyOf(song), 0, stepSeconds);
    addEcho(lead, song.echoSteps * stepSeconds, song.echoFeedback);
    mixInto(backing, lead);
    finish(backing, bars * kStepsPerBar * stepSeconds + kTailSeconds);
    return backing;
}

Instrument instrument(Wave wave, float gain, float cutoffHz, Adsr env, float pan = 0, float vibratoCents = 0) {
    Instrument made;
    made.wave = wave;
    made.gain = gain;
    made.cutoffHz = cutoffHz;
    made.env = env;
    made.pan = pan;
    made.vibratoCents = vibratoCents;
    return made;
}

// A minor, steady and driving: a soft square lead over warm saw chords.
Stereo drift() {
    Song song;
    song.bpm = 120;
    song.chordLoop = {"Am", "F", "C", "G"};
    song.introBars = 4;
    const std::string a =
        "E5/3 D5/1 C5/2 A4/2  C5/2 D5/2 C5/4  G4/2 C5/2 E5/3 G5/1  D5/6 -/2 "
        "E5/3 D5/1 C5/2 E5/2  A5/3 G5/1 F5/2 E5/2  E5/2 G5/2 C5/2 E5/2  D5/4 B4/2 -/2";
    const std::string b =
        "A5/4 G5/2 E5/2  F5/4 E5/2 C5/2  E5/4 D5/2 C5/2  D5/8 "
        "C5/2 E5/2 A5/2 B5/2  C6/4 A5/4  G5/2 E5/2 C5/2 E5/2  D5/4 G5/2 B4/2";
    song.sections = {a, b, a};
    song.ending = "A4/8";
    song.bassFigure = {{0, 2}, {0, 1}, {12, 1}, {0, 2}, {7, 2}};
    song.kick = "x---x---";
    song.snare = "--x---x-";
    song.hat = "-x-x-x-x";
    song.lead = instrument(Wave::Pulse, 0.22f, 2500, Adsr{0.01f, 0.2f, 0.6f, 0.12f}, 0.15f, 12);
    song.lead.duty = 0.3f;
    song.pad = instrument(Wave::Saw, 0.05f, 1200, Adsr{0.3f, 0.5f, 0.8f, 0.5f});
    song.bass = instrument(Wave::Saw, 0.3f, 500, Adsr{0.005f, 0.15f, 0.5f, 0.05f});
    song.echoSteps = 3;
    song.echoFeedback = 0.3f;
    return render(song);
}

// C major, bright and bouncy: a triangle lead over octave-jumping bass.
Stereo courier() {
    Song song;
    song.bpm = 100;
    song.chordLoop = {"C", "G", "Am", "F"};
    song.introBars = 2;
    const std::string a =
        "E5/1 G5/1 C6/2 G5/2 E5/2  D5/2 G5/2 B5/3 -/1  C6/2 B5/1 A5/1 E5/4  F5/2 A5/2 G5/2 F5/2 "
        "E5/1 G5/1 C6/2 D6/2 E6/2  D6/3 B5/1 G5/4  A5/2 C6/2 B5/2 A5/2  G5/4 F5/2 D5/2";
    const std::string b =
        "C5/2 -/1 C5/1 E5/2 G5/2  B4/2 -/1 B4/1 D5/2 G5/2  A4/2 -/1 A4/1 C5/2 E5/2  F5/3 E5/1 D5/2 C5/2 "
        "C5/2 -/1 C5/1 E5/2 G5/2  B4/2 -/1 D5/1 G5/2 B5/2  C6/3 B5/1 A5/2 E5/2  F5/2 E5/2 D5/4";
    song.sections = {a, b, a};
    song.ending = "C5/8";
    song.bassFigure = {{0, 1}, {12, 1}, {7, 1}, {12, 1}, {0, 1}, {12, 1}, {7, 1}, {12, 1}};
    song.kick = "x---x---";
    song.snare = "--x---x-";
    song.hat = "xxxxxxxx";
    song.lead = instrument(Wave::Triangle, 0.4f, 6000, Adsr{0.008f, 0.15f, 0.7f, 0.1f}, 0.1f, 8);
    song.pad = instrument(Wave::Pulse, 0.04f, 900, Adsr{0.2f, 0.4f, 0.8f, 0.4f});
    song.bass = instrument(Wave::Pulse, 0.22f, 700, Adsr{0.004f, 0.1f, 0.6f, 0.04f});
    song.echoSteps = 3;
    song.echoFeedback = 0.25f;
    return render(song);
}

// D dorian, slow and floating: a bell lead with a long echo over soft sine chords.
Stereo lowOrbit() {
    Song song;
    song.bpm = 80;
    song.chordLoop = {"Dm", "G", "Dm", "C"};
    song.introBars = 2;
    const std::string a =
        "A4/2 D5/2 F5/2 E5/2  D5/3 B4/1 G4/4  F5/2 E5/2 D5/2 A4/2  C5/2 E5/2 G5/4 "
        "A5/4 F5/2 D5/2  B5/2 A5/2 G5/4  F5/2 E5/2 D5/2 F5/2  E5/6 -/2";
    const std::string b =
        "D6/4 C6/2 A5/2  B5/4 G5/4  A5/2 F5/2 D5/4  E5/2 G5/2 C6/4 "
        "D6/3 C6/1 A5/2 F5/2  G5/2 B5/2 D6/4  C6/2 A5/2 F5/2 D5/2  E5/4 C5/4";
    song.sections = {a, b};
    song.ending = "D5/8";
    song.bassFigure = {{0, 6}, {7, 2}};
    song.kick = "--------";
    song.snare = "--------";
    song.hat = "--x---x-";
    song.lead = instrument(Wave::Bell, 0.3f, 8000, Adsr{0.002f, 0.6f, 0.15f, 0.4f}, 0.1f);
    song.pad = instrument(Wave::Sine, 0.08f, 8000, Adsr{0.6f, 0.5f, 0.8f, 0.8f});
    song.bass = instrument(Wave::Triangle, 0.35f, 400, Adsr{0.01f, 0.3f, 0.6f, 0.1f});
    song.echoSteps = 3;
    song.echoFeedback = 0.4f;
    return render(song);
}

}  // namespace

std::vector<SoundFile> allTracks() {
    return {
        {"drift.mp3", drift},
        {"courier.mp3", courier},
        {"low_orbit.mp3", lowOrbit},
    };
}

}  // namespace soundgen
