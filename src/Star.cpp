#include "Star.h"

namespace {
constexpr float kResetRise = 100;   // a reset star comes back up to this far above the top edge
constexpr float kNearDiameter = 4;  // a star's diameter at depth 0
}  // namespace

// The application sets the scale before every update; 1 keeps a fresh star's value defined.
Star::Star(float x, float y, float z, float speed_, ofColor color_)
    : scale(1.0f), pos(x, y, z), color(color_), speed(speed_) {}

void Star::update() {
    pos.y = speed * scale + pos.y;
    if (pos.y > float(ofGetHeight())) reset();
}

// Back above the top edge at a new column and depth; speed and colour stay the star's own.
void Star::reset() {
    pos.x = ofRandom(float(ofGetWidth()));
    pos.y = 0 - ofRandom(0, kResetRise);
    pos.z = ofRandom(kMaxDepth);
}

// Near stars (depth 0) are 2 pixels in radius, far ones (depth near kMaxDepth) shrink towards 0.
void Star::draw() {
    float radius = float(ofMap(pos.z, 0, kMaxDepth, kNearDiameter, 0) * 0.5);
    ofSetColor(color);
    ofDrawCircle(pos.x, pos.y, radius);
}
