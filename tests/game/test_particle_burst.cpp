#include <string>
#include <vector>

#include "game_object_fixture.h"
#include "ParticleBurst.h"
#include "row_name.h"

namespace {

const ofColor kRed(200, 40, 40, 255);

class ParticleBurstTest : public GameObjectTest {
protected:
    // A burst whose particles all have the same life, drawn from this fraction of its range.
    ParticleBurst burstWithLife(float lifeFraction) {
        for (int i = 0; i < 100; ++i) random.push({0.5f, 0.5f, lifeFraction});
        return ParticleBurst(10, 20, kRed);
    }
    // Clears every velocity and sets the lives, so that a test can follow particles by position.
    static void pin(ParticleBurst& burst, const std::vector<float>& lives) {
        burst.particles.resize(lives.size());
        for (size_t i = 0; i < lives.size(); ++i)
            burst.particles[i] = Particle{ofVec2f(float(i), 0), ofVec2f(0, 0), lives[i]};
    }
    // Advances the clock by dt seconds, then ages the burst once.
    void frame(ParticleBurst& burst, double dt) {
        clock.advance(dt);
        burst.update();
    }
};

TEST_F(ParticleBurstTest, NewBurstHoldsAHundredParticlesAtItsPoint) {
    clock.advance(2.5);
    random.push({0.0f, 0.5f, 0.25f,        // angle 0, speed 25.055, life 2
                 0.25f, 0.0f, 0.0f,        // angle pi/2, speed 0.1, life 0.5
                 0.5f, kAlmostOne, kAlmostOne});  // angle pi, the top speed and life
    ParticleBurst burst(10, 20, kRed);

    EXPECT_EQ(random.draws, 300);
    EXPECT_EQ(burst.startTime, 2.5f);
    EXPECT_EQ(burst.color, kRed);
    EXPECT_FALSE(burst.isFinished());
    ASSERT_EQ(burst.particles.size(), 100u);
    for (const Particle& p : burst.particles) EXPECT_EQ(p.pos, ofVec2f(10, 20));

    const auto& ps = burst.particles;
    EXPECT_FLOAT_EQ(ps[0].vel.x, 25.055f);
    EXPECT_EQ(ps[0].vel.y, 0.0f);
    EXPECT_FLOAT_EQ(ps[0].life, 2.0f);
    EXPECT_NEAR(ps[1].vel.x, 0, 1e-6);
    EXPECT_FLOAT_EQ(ps[1].vel.y, 0.1f);
    EXPECT_FLOAT_EQ(ps[1].life, 0.5f);
    EXPECT_NEAR(ps[2].vel.x, -50.01f, 1e-3);
    EXPECT_NEAR(ps[2].vel.y, 0, 1e-4);
    EXPECT_NEAR(ps[2].life, 6.5f, 1e-5);
}

struct AgeCase {
    const char* name;
    float lifeFraction;
    int lastUpdate;  // the update, at a steady 1/60 s, that removes the particles
};

class ParticleBurstAgeing : public ParticleBurstTest, public ::testing::WithParamInterface<AgeCase> {};

// The k-th update takes k/60 s of life, so k updates take k(k+1)/120 s.
TEST_P(ParticleBurstAgeing, ParticlesExpireByTheGrowingStep) {
    ParticleBurst burst = burstWithLife(GetParam().lifeFraction);
    for (int k = 1; k <= GetParam().lastUpdate; ++k) {
        SCOPED_TRACE(k);
        frame(burst, 1.0 / 60.0);
        bool gone = k == GetParam().lastUpdate;
        EXPECT_EQ(burst.isFinished(), gone);
        EXPECT_EQ(burst.particles.size(), gone ? 0u : 100u);
    }
}

INSTANTIATE_TEST_SUITE_P(Lives, ParticleBurstAgeing,
    ::testing::Values(AgeCase{"life_0_5", 0.0f, 8},       // 56/120 left it, 72/120 ends it
                      AgeCase{"life_2_3", 0.3f, 17},      // 272/120 < 2.3 <= 306/120
                      AgeCase{"longest_life", kAlmostOne, 28}),  // 6.3 after 27, 6.77 after 28
    RowName());

TEST_F(ParticleBurstTest, StepIsTheTimeSinceTheBurstWasMade) {
    clock.advance(2.0);
    ParticleBurst burst(10, 20, kRed);
    burst.particles.resize(1);
    burst.particles[0] = Particle{ofVec2f(10, 20), ofVec2f(10, -20), 5.0f};
    frame(burst, 0.5);  // step 0.5
    EXPECT_EQ(burst.particles[0].pos, ofVec2f(15, 10));
    EXPECT_EQ(burst.particles[0].life, 4.5f);
    frame(burst, 0.5);  // step 1.0, not 0.5
    EXPECT_EQ(burst.particles[0].pos, ofVec2f(25, -10));
    EXPECT_EQ(burst.particles[0].life, 3.5f);
}

TEST_F(ParticleBurstTest, LifeReachingExactlyZeroIsRemoved) {
    ParticleBurst burst(10, 20, kRed);
    pin(burst, {1.0f, std::nextafter(1.0f, 2.0f), 1.0f});
    frame(burst, 1.0);
    ASSERT_EQ(burst.particles.size(), 1u);
    EXPECT_EQ(burst.particles[0].pos.x, 1.0f);
    EXPECT_GT(burst.particles[0].life, 0.0f);
}

TEST_F(ParticleBurstTest, RemovalKeepsTheOrderOfTheRest) {
    ParticleBurst burst(10, 20, kRed);
    pin(burst, {5, 0.25f, 5, 5, 0.25f, 0.25f, 5, 0.5f});
    frame(burst, 0.5);
    std::vector<float> left;
    for (const Particle& p : burst.particles) left.push_back(p.pos.x);
    EXPECT_EQ(left, (std::vector<float>{0, 2, 3, 6}));
}

TEST_F(ParticleBurstTest, PauseOfTheLongestLifeEndsTheBurstInOneUpdate) {
    ParticleBurst burst = burstWithLife(kAlmostOne);
    for (int i = 0; i < 3; ++i) frame(burst, 1.0 / 60.0);
    frame(burst, 6.5);
    EXPECT_TRUE(burst.isFinished());
}

TEST_F(ParticleBurstTest, ShorterPauseMakesTheSurvivorsJump) {
    ParticleBurst burst = burstWithLife(kAlmostOne);
    for (int i = 0; i < 3; ++i) frame(burst, 0.125);  // 0.75 s of life and 0.75 s of motion
    ofVec2f before = burst.particles[0].pos;
    frame(burst, 4.0);  // a step of 4.375 s: 5.125 taken of a life just under 6.5
    ASSERT_EQ(burst.particles.size(), 100u);
    ofVec2f jump = burst.particles[0].pos - before;
    EXPECT_NEAR(jump.x, burst.particles[0].vel.x * 4.375f, 1e-3);
    EXPECT_NEAR(jump.y, burst.particles[0].vel.y * 4.375f, 1e-3);
}

TEST_F(ParticleBurstTest, DrawsOneDotPerParticleAndRestoresTheStyle) {
    ParticleBurst burst(10, 20, kRed);
    pin(burst, {1, 1, 1});
    ofNoFill();
    ofSetLineWidth(3);
    ofPushStyle();  // an outer level: the burst must leave the stack at this depth
    ofSetColor(1, 2, 3, 4);
    burst.draw();

    auto circles = renderer.commandsOf(ofRecordedCommand::Circle);
    ASSERT_EQ(renderer.commands.size(), 3u);
    ASSERT_EQ(circles.size(), 3u);
    for (size_t i = 0; i < circles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(circles[i].vertices.at(0), ofVec2f(float(i), 0));
        EXPECT_EQ(circles[i].radius, 1.0f);
        EXPECT_EQ(circles[i].state.style.color, kRed);
        EXPECT_FALSE(circles[i].state.style.filled);  // the mode in force, not one of its own
    }
    EXPECT_EQ(ofGetStyle().color, ofColor(1, 2, 3, 4));
    EXPECT_FALSE(ofGetFill());
    ofPopStyle();
    EXPECT_EQ(ofGetStyle().color, ofColor(255, 255, 255, 255));
    EXPECT_EQ(ofGetStyle().lineWidth, 3.0f);
}

TEST_F(ParticleBurstTest, FinishedBurstDrawsNothing) {
    ParticleBurst burst(10, 20, kRed);
    burst.particles.clear();
    EXPECT_TRUE(burst.isFinished());
    burst.draw();
    EXPECT_TRUE(renderer.commands.empty());
}

}  // namespace
