/*
 * Keeps one shared drawing state (background, style, translation, their save stacks and the shape
 * being built) and turns each draw call into a renderer command. Setters only change that state.
 * Every draw call passes the style and translation in force at that moment, through
 * ofGetDrawState. With no renderer installed, draw calls do nothing, but state changes still take
 * effect. Push and pop calls must pair up.
 */
#include "ofGraphics.h"

#include <cassert>
#include <vector>

namespace {

struct GraphicsState {
    ofColor background{0, 0, 0, 255};
    ofStyle style;
    std::vector<ofStyle> styleStack;
    ofVec3f translation;
    std::vector<ofVec3f> matrixStack;
    std::vector<ofVec2f> shape;
};

// A function-local static, built on first use, so every function here shares one state.
GraphicsState& gs() {
    static GraphicsState s;
    return s;
}

}  // namespace

void ofSetBackgroundColor(int r, int g, int b, int a) { gs().background = ofColor(r, g, b, a); }

ofColor ofGetBackgroundColor() { return gs().background; }

void ofSetColor(int gray) { ofSetColor(gray, gray, gray, 255); }

void ofSetColor(int r, int g, int b, int a) { gs().style.color = ofColor(r, g, b, a); }

void ofSetColor(const ofColor& color) { gs().style.color = color; }

void ofSetColor(const ofColor& color, int alpha) { ofSetColor(color.r, color.g, color.b, alpha); }

void ofFill() { gs().style.filled = true; }

void ofNoFill() { gs().style.filled = false; }

bool ofGetFill() { return gs().style.filled; }

void ofSetLineWidth(float width) { gs().style.lineWidth = width; }

// Only the translation is saved. Translations add up, so translating by (10, 0) and then (5, 2)
// leaves (15, 2) until the matching pop.
void ofPushMatrix() { gs().matrixStack.push_back(gs().translation); }

void ofPopMatrix() {
    assert(!gs().matrixStack.empty() && "ofPopMatrix without a matching ofPushMatrix");
    // With asserts compiled out, an unmatched pop leaves the translation as it is.
    if (gs().matrixStack.empty()) return;
    gs().translation = gs().matrixStack.back();
    gs().matrixStack.pop_back();
}

void ofTranslate(float x, float y, float z) { gs().translation += ofVec3f(x, y, z); }

void ofPushStyle() { gs().styleStack.push_back(gs().style); }

void ofPopStyle() {
    assert(!gs().styleStack.empty() && "ofPopStyle without a matching ofPushStyle");
    if (gs().styleStack.empty()) return;
    gs().style = gs().styleStack.back();
    gs().styleStack.pop_back();
}

const ofStyle& ofGetStyle() { return gs().style; }

ofDrawState ofGetDrawState() { return {gs().style, gs().translation}; }

void ofBeginShape() { gs().shape.clear(); }

void ofVertex(float x, float y) { gs().shape.emplace_back(x, y); }

void ofEndShape(bool close) {
    // The shape is not cleared here, so ending twice draws the same vertices again.
    if (auto* r = ofGetRendererBackend()) r->drawShape(gs().shape, close, ofGetDrawState());
}

void ofDrawCircle(float x, float y, float radius) {
    if (auto* r = ofGetRendererBackend()) r->drawCircle(x, y, radius, ofGetDrawState());
}

void ofDrawCircle(const ofVec2f& centre, float radius) { ofDrawCircle(centre.x, centre.y, radius); }

void ofDrawLine(const ofVec2f& from, const ofVec2f& to) {
    if (auto* r = ofGetRendererBackend()) r->drawLine(from, to, ofGetDrawState());
}

// The background colour is left as it was set.
void ofResetDrawingState() {
    GraphicsState& s = gs();
    s.style = ofStyle();
    s.styleStack.clear();
    s.translation = ofVec3f();
    s.matrixStack.clear();
    s.shape.clear();
}
