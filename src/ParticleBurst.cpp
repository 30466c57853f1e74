#include "ParticleBurst.h"

#include <algorithm>
#include <cmath>

ParticleBurst::ParticleBurst(float x, float y, ofColor color_) : color(color_) {
    startTime = ofGetElapsedTimef();
    for (int i = 0; i < 100; ++i) {
        Particle p;
        p.pos = ofVec2f(x, y);
        float angle = ofRandom(6.2831855f);
        float speed = ofRandom(0.1f, 50.01f);
        p.vel = ofVec2f(float(std::cos(double(angle))) * speed, float(std::sin(double(angle))) * speed);
        p.life = ofRandom(0.5f, 6.5f);
        particles.push_back(p);
    }
}

void ParticleBurst::update() {
    // The step is the whole time since the burst was made, not the last frame's duration, so
    // the dots speed up from frame to frame and a long pause finishes the burst at once.
    float step = ofGetElapsedTimef() - startTime;
    for (Particle& p : particles) {
        p.pos += p.vel * step;
        p.life -= step;
    }
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [](const Particle& p) { return p.life <= 0; }),
                    particles.end());
}

void ParticleBurst::draw() {
    ofPushStyle();
    ofSetColor(color);
    for (const Particle& p : particles) ofDrawCircle(p.pos, 1);
    ofPopStyle();
}

bool ParticleBurst::isFinished() const { return particles.empty(); }
