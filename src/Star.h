#pragma once
#include "ofMain.h"

// One background star: falls at its own speed and comes back above the window.
class Star {
public:
    Star(float x, float y, float z, float speed, ofColor color);

    void update();
    void reset();
    void draw();

    float scale;
    ofVec3f pos;
    ofColor color;
    float speed;
};
