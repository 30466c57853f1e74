#pragma once
#include "ofMain.h"

// One background star: falls at its own speed and comes back above the window.
class Star {
public:
    // Depths run from 0 (near, largest) up to this (far, smallest): a new star and a reset one
    // draw theirs below it, and the drawn size shrinks to 0 towards it.
    static constexpr float kMaxDepth = 100;

    Star(float x, float y, float z, float speed, ofColor color);

    void update();
    void reset();
    void draw();

    float scale;
    ofVec3f pos;
    ofColor color;
    float speed;
};
