#pragma once
#include <vector>

#include "ofMain.h"

struct Particle {
    ofVec2f pos;
    ofVec2f vel;
    float life;
};

// A spray of 100 dots of one colour that age by the time since the burst was made.
class ParticleBurst {
public:
    ParticleBurst(float x, float y, ofColor color);

    void update();
    void draw();
    bool isFinished() const;

    std::vector<Particle> particles;
    ofColor color;
    float startTime;
};
