#pragma once
#include "ofMain.h"

// The player's ship: eases towards the speed the arrow keys request and bounces off the edges.
class Ship {
public:
    // How far above the window's bottom edge a new ship starts, in pixels.
    static constexpr int kStartHeight = 50;

    Ship();
    Ship(float x, float y);

    void update();
    void draw();
    void keyPressed(int key);
    void keyReleased(int key);
    ofVec2f getPosition() const;

    bool bounced;
    float scale;
    ofVec2f pos;
    ofVec2f vel;
    ofVec2f targetVel;

    void ease();
    void checkWalls();
};
