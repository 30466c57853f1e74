/*
 * Every draw call appends one ofRecordedCommand, with its arguments and the draw state copied in,
 * to the public commands vector in call order. While keep is false, each call returns before
 * building anything. commandsOf then copies out the commands of one kind, keeping that order.
 */
#include "ofRecordingRenderer.h"

#include "ofTrueTypeFont.h"

namespace {

ofRecordedCommand command(ofRecordedCommand::Kind kind, const ofDrawState& state) {
    ofRecordedCommand c;
    c.kind = kind;
    c.state = state;
    return c;
}

}  // namespace

void ofRecordingRenderer::clear(const ofColor& background) {
    if (!keep) return;
    // Clear takes no draw state, so its command carries a default-constructed one.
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
    // A circle keeps its centre as the single vertex, so tests read it from vertices[0].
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
    // Only the font's size is kept, not the font itself, so the recorded command holds no
    // reference to the font it came from.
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
