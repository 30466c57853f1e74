#include "ofTestBackends.h"

#include <filesystem>

namespace {

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

ofRecordedCommand command(ofRecordedCommand::Kind kind, const ofDrawState& state) {
    ofRecordedCommand c;
    c.kind = kind;
    c.state = state;
    return c;
}

}  // namespace

void ofRecordingRenderer::clear(const ofColor& background) {
    if (!keep) return;
    ofRecordedCommand c = command(ofRecordedCommand::Clear, {});
    c.background = background;
    commands.push_back(std::move(c));
}

void ofRecordingRenderer::drawShape(const std::vector<ofVec2f>& vertices, bool closed, const ofDrawState& state) {
    if (!keep) return;
    ofRecordedCommand c = command(ofRecordedCommand::Shape, state);
    c.vertices = vertices;
    c.closed = closed;
    commands.push_back(std::move(c));
}

void ofRecordingRenderer::drawCircle(float x, float y, float radius, const ofDrawState& state) {
    if (!keep) return;
    ofRecordedCommand c = command(ofRecordedCommand::Circle, state);
    c.vertices = {ofVec2f(x, y)};
    c.radius = radius;
    commands.push_back(std::move(c));
}

void ofRecordingRenderer::drawLine(const ofVec2f& from, const ofVec2f& to, const ofDrawState& state) {
    if (!keep) return;
    ofRecordedCommand c = command(ofRecordedCommand::Line, state);
    c.vertices = {from, to};
    commands.push_back(std::move(c));
}

void ofRecordingRenderer::drawText(const ofTrueTypeFont& font, const std::string& text, float x, float y,
                                   const ofDrawState& state) {
    if (!keep) return;
    ofRecordedCommand c = command(ofRecordedCommand::Text, state);
    c.text = text;
    c.fontSize = font.getSize();
    c.x = x;
    c.y = y;
    commands.push_back(std::move(c));
}

std::vector<ofRecordedCommand> ofRecordingRenderer::commandsOf(ofRecordedCommand::Kind kind) const {
    std::vector<ofRecordedCommand> found;
    for (const ofRecordedCommand& c : commands)
        if (c.kind == kind) found.push_back(c);
    return found;
}

ofSoundBackend::SoundId ofRecordingSound::load(const std::string& path) {
    for (const auto& failing : failingFiles)
        if (fileName(path) == failing) return 0;
    SoundId id = next_++;
    sounds[id].path = path;
    ++pendingLoads;
    return id;
}

void ofRecordingSound::unload(SoundId id) {
    sounds[id].unloaded = true;
    sounds[id].playing = false;
}

void ofRecordingSound::play(SoundId id, float volume, bool loop) {
    Sound& s = sounds[id];
    s.volume = volume;
    s.loop = loop;
    s.playing = true;
    ++s.plays;
    playLog.push_back(fileName(s.path));
}

void ofRecordingSound::setVolume(SoundId id, float volume) { sounds[id].volume = volume; }

void ofRecordingSound::setLoop(SoundId id, bool loop) { sounds[id].loop = loop; }

bool ofRecordingSound::isPlaying(SoundId id) { return sounds[id].playing; }

void ofRecordingSound::finish(const std::string& name) {
    if (Sound* s = find(name)) s->playing = false;
}

ofRecordingSound::Sound* ofRecordingSound::find(const std::string& name) {
    Sound* found = nullptr;
    for (auto& [id, s] : sounds)
        if (fileName(s.path) == name && !s.unloaded) found = &s;
    return found;
}

float ofScriptedRandom::nextFraction() {
    ++draws;
    if (script.empty()) {
        if (fallback) return *fallback;
        sequence = sequence * 1664525u + 1013904223u;  // a fixed LCG: the same run every time
        return float(sequence >> 8) / float(1u << 24);
    }
    float f = script.front();
    script.pop_front();
    return f;
}

void ofScriptedRandom::push(std::initializer_list<float> fractions) { script.insert(script.end(), fractions); }

void ofScriptedRandom::push(float fraction) { script.push_back(fraction); }
