#include "Ship.h"

#include <cmath>

namespace {
constexpr double kHalfSizePerHeight = 0.01;  // the ship's half size and wall band, per window height
constexpr double kRequestedSpeed = 3.001;    // pixels per frame an arrow asks for at scale 1
constexpr double kEasing = 0.005;            // share of the gap to the requested speed closed per frame

// Half the ship's size and the width of the wall bands: one per cent of the window's height.
float halfSize() { return float(ofGetHeight() * kHalfSizePerHeight); }

// One axis of the wall test: within the margin of the low edge the velocity is made to point up
// the axis, else within that of the high edge down it; the low edge is tested first. Returns
// whether either edge was reached.
bool bounceOnAxis(float position, float& velocity, float margin, int extent) {
    if (position - margin <= 0) {
        velocity = std::fabs(velocity);
        return true;
    }
    if (position + margin >= float(extent)) {
        velocity = -std::fabs(velocity);
        return true;
    }
    return false;
}
}  // namespace

// Bottom centre; the halving is in whole pixels so an odd width rounds down.
Ship::Ship() : Ship(float(ofGetWidth() / 2), float(ofGetHeight() - kStartHeight)) {}

Ship::Ship(float x, float y) : bounced(false), scale(1.0f), pos(x, y), vel(0, 0), targetVel(0, 0) {}

void Ship::update() {
    ease();
    pos += vel;
    checkWalls();
}

void Ship::draw() {
    ofSetColor(0, 255, 0);
    ofPushMatrix();
    ofTranslate(pos.x, pos.y, 0);
    float s = halfSize();
    ofBeginShape();
    ofVertex(-s, s);
    ofVertex(0, -s);
    ofVertex(s, s);
    ofEndShape(true);
    ofPopMatrix();
}

void Ship::keyPressed(int key) {
    // The requested speed follows the speed scale in force at the press.
    float r = float(double(scale) * kRequestedSpeed);
    switch (key) {
        case OF_KEY_LEFT: targetVel.x = -r; break;
        case OF_KEY_UP: targetVel.y = -r; break;
        case OF_KEY_RIGHT: targetVel.x = r; break;
        case OF_KEY_DOWN: targetVel.y = r; break;
        default: break;
    }
}

void Ship::keyReleased(int key) {
    // A release ends its axis's request even if the opposite arrow is still held.
    switch (key) {
        case OF_KEY_LEFT:
        case OF_KEY_RIGHT: targetVel.x = 0; break;
        case OF_KEY_UP:
        case OF_KEY_DOWN: targetVel.y = 0; break;
        default: break;
    }
}

ofVec2f Ship::getPosition() const { return pos; }

void Ship::ease() {
    float factor = float(double(scale) * kEasing);
    vel.x = (targetVel.x - vel.x) * factor + vel.x;
    vel.y = (targetVel.y - vel.y) * factor + vel.y;
}

void Ship::checkWalls() {
    // The sign is forced inwards rather than flipped, so a ship already heading back keeps going;
    // the position is left alone and the flag is raised on every frame spent in a band.
    const float m = halfSize();
    // Both axes are always tested: a corner turns both components.
    const bool horizontal = bounceOnAxis(pos.x, vel.x, m, ofGetWidth());
    const bool vertical = bounceOnAxis(pos.y, vel.y, m, ofGetHeight());
    if (horizontal || vertical) bounced = true;
}
