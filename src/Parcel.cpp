#include "Parcel.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
// Fall speeds in pixels per frame, each from the first bound up to the second.
constexpr float kNewSpeed[] = {0.101f, 1.101f};     // a new parcel, before any speed scale
constexpr float kResetSpeed[] = {0.2f, 0.51f};      // an ordinary parcel after a reset
constexpr float kTargetSpeed[] = {0.1f, 0.31f};     // the target after a reset
constexpr float kHomingStep = 0.5101f;              // a carried parcel's step towards the ship
constexpr float kTargetSize[] = {20, 30};           // the target's radius
constexpr double kTargetSpan[] = {0.1, 0.9};       // where the target may start, per window width
constexpr double kInnerRadius = 0.4;                // a star shape's inner corners, per outer radius
constexpr int kKinds = 5;

// A light colour: each channel 100 plus a draw below 155, drawn blue, green, red.
ofColor randomLightColor() {
    float alpha = ofColor::limit();
    float blue = 100 + ofRandom(155);
    float green = 100 + ofRandom(155);
    float red = 100 + ofRandom(155);
    return ofColor(red, green, blue, alpha);
}

// Adds the vertex at this angle and distance from the origin; the angle arrives already rounded
// to float, its cosine and sine are taken in double and rounded before the products.
void polarVertex(double angle, float radius) {
    float a = float(angle);
    ofVertex(float(std::cos(double(a))) * radius, float(std::sin(double(a))) * radius);
}
}  // namespace

// A new parcel falls at its unscaled speed: the scale only applies from its first reset on.
Parcel::Parcel(float x, float y, float size_) : pos(x, y), size(size_) {
    vel = ofVec2f(0, ofRandom(kNewSpeed[0], kNewSpeed[1]));
    color = randomLightColor();
    randomizeType();
    attached = false;
    target = false;
    scale = 1.0f;
}

void Parcel::update(const ofVec2f& shipPos) {
    if (attached) {
        // A fixed step towards the ship, never shortened: a near parcel overshoots and turns back.
        ofVec2f direction = (shipPos - pos).getNormalized();
        vel = (direction * kHomingStep) * scale;
    }
    pos += vel;
}

void Parcel::reset() {
    pos.x = ofRandom(0, float(ofGetWidth()));
    pos.y = -ofRandom(kMaxRise);
    size = ofRandom(kMinSize, kMaxSize);
    vel = ofVec2f(0, ofRandom(kResetSpeed[0], kResetSpeed[1]));
    color = randomLightColor();
    randomizeType();
    attached = false;
    if (target) {
        // The target keeps clear of the side edges, is larger and slower; these draws replace
        // the ordinary ones after them so the draw count stays fixed per kind of parcel.
        vel = ofVec2f(0, ofRandom(kTargetSpeed[0], kTargetSpeed[1]));
        int width = ofGetWidth();
        pos.x = ofRandom(float(width * kTargetSpan[0]), float(width * kTargetSpan[1]));
        size = ofRandom(kTargetSize[0], kTargetSize[1]);
    }
    vel = vel * scale;
}

void Parcel::draw() {
    ofSetColor(color);
    ofPushMatrix();
    ofTranslate(pos.x, pos.y, 0);
    // The fill mode is left as set: whatever draws next inherits it.
    ofNoFill();
    if (target) ofFill();
    float innerRadius = float(kInnerRadius * size);
    switch (type) {
        case 1: drawPolygon(6, size); break;
        case 2: drawStar(4, innerRadius, size); break;
        case 3: drawPolygon(4, size); break;
        case 4: drawStar(8, innerRadius, size); break;
        default: ofDrawCircle(0, 0, size); break;
    }
    ofPopMatrix();
}

ofVec2f Parcel::getPosition() const { return pos; }

float Parcel::getSize() const { return size; }

int Parcel::getType() const { return type; }

void Parcel::randomizeType() { type = int(ofRandom(0, kKinds)); }

// Corners from angle 0 (to the right) onwards; with y growing down they run clockwise on screen.
void Parcel::drawPolygon(int sides, float radius) {
    ofBeginShape();
    for (int i = 0; i < sides; ++i) polarVertex(double(2 * i) * kPi / sides, radius);
    ofEndShape(true);
}

// Points at even steps, inner corners at odd ones, starting with a point to the right.
void Parcel::drawStar(int points, float innerRadius, float outerRadius) {
    ofBeginShape();
    for (int i = 0; i < 2 * points; ++i)
        polarVertex(double(i) * kPi / points, i % 2 == 0 ? outerRadius : innerRadius);
    ofEndShape(true);
}
