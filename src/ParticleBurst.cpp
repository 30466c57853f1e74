#include "ParticleBurst.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kParticleCount = 100;
constexpr float kFullTurn = 6.2831855f;  // 2 pi as a float: a particle heads at any angle below it
// Each particle's speed in pixels per second and its life in seconds, from the first bound up to
// the second.
constexpr float kSpeed[] = {0.1f, 50.01f};
constexpr float kLife[] = {0.5f, 6.5f};
constexpr float kDotRadius = 1;  // each particle is drawn as a circle of this radius
}  // namespace

ParticleBurst::ParticleBurst(float x, float y, ofColor color_) : color(color_) {
    startTime = ofGetElapsedTimef();
    for (int i = 0; i < kParticleCount; ++i) {
        Particle p;
        p.pos = ofVec2f(x, y);
        float angle = ofRandom(kFullTurn);
        float speed = ofRandom(kSpeed[0], kSpeed[1]);
        p.vel = ofVec2f(float(std::cos(double(angle))) * speed, float(std::sin(double(angle))) * speed);
        p.life = ofRandom(kLife[0], kLife[1]);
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
    for (const Particle& p : particles) ofDrawCircle(p.pos, kDotRadius);
    ofPopStyle();
}

bool ParticleBurst::isFinished() const { return particles.empty(); }
