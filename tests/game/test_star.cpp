/*
 * Tests Star through the shared game object fixture's recording renderer and scripted random
 * source. Update moves the star down by speed × scale and resets it only once it passes the
 * bottom. Reset draws column, height and depth from three fractions, and draw outlines one circle
 * whose radius shrinks with depth.
 */
#include <string>

#include "game_object_fixture.h"
#include "Star.h"
#include "row_name.h"

namespace {

const ofColor kBlue(30, 144, 255, 77);

using StarTest = GameObjectTest;

struct FallCase {
    const char* name;
    float y, speed, scale;
    bool resets;
    float expectedY;  // when not reset
};

using StarFall = GameObjectParamTest<FallCase>;

TEST_P(StarFall, FallsBySpeedTimesScaleAndComesBackOnlyPastTheBottom) {
    const FallCase& c = GetParam();
    Star star(300, c.y, 40, c.speed, kBlue);
    star.scale = c.scale;
    star.update();
    // A reset takes exactly three draws; a plain fall takes none.
    EXPECT_EQ(random.draws, c.resets ? 3 : 0);
    if (c.resets) {
        // A reset places the star at or above the top edge, never below y = 0.
        EXPECT_LE(star.pos.y, 0.0f);
    } else {
        EXPECT_EQ(star.pos, ofVec3f(300, c.expectedY, 40));
    }
    EXPECT_EQ(star.speed, c.speed);
    EXPECT_EQ(star.color, kBlue);
}

// 100 + 0.0625 × 2 = 100.125. 767.5 + 0.5 = 768 lands on the bottom and stays, while 767.5 + 0.5 ×
// 2 = 768.5 passes it and resets.
INSTANTIATE_TEST_SUITE_P(Cases, StarFall,
    ::testing::Values(FallCase{"scale_1", 100, 0.0625f, 1, false, 100.0625f},
                      FallCase{"scale_2_falls_twice_as_far", 100, 0.0625f, 2, false, 100.125f},
                      FallCase{"landing_on_the_height_stays", 767.5f, 0.5f, 1, false, 768},
                      FallCase{"passing_the_height_resets", 767.5f, 0.5f, 2, true, 0},
                      FallCase{"already_below_resets", 900, 0.06f, 1, true, 0}),
    RowName());

// Fractions 0.25, 0.5 and 0.75 give x = 0.25 × 1024 = 256, y = -0.5 × 100 = -50 and z = 0.75 × 100
// = 75, and speed and colour are kept.
TEST_F(StarTest, ResetDrawsColumnHeightAndDepthInThatOrder) {
    Star star(300, 800, 40, 0.08f, kBlue);
    random.push({0.25f, 0.5f, 0.75f});
    star.reset();
    EXPECT_EQ(random.draws, 3);
    EXPECT_EQ(star.pos, ofVec3f(256, -50, 75));
    EXPECT_EQ(star.speed, 0.08f);
    EXPECT_EQ(star.color, kBlue);
}

// A draw of 0 gives the origin, and a draw just under 1 gives the far end of each range: x near
// 1024, y near -100, z near 100.
TEST_F(StarTest, ResetSpansItsRanges) {
    Star star(300, 800, 40, 0.08f, kBlue);
    random.fallback = 0;
    star.reset();
    EXPECT_EQ(star.pos, ofVec3f(0, 0, 0));
    random.fallback = kAlmostOne;
    star.reset();
    EXPECT_NEAR(star.pos.x, 1024, 1e-3);
    EXPECT_NEAR(star.pos.y, -100, 1e-4);
    EXPECT_NEAR(star.pos.z, 100, 1e-4);
}

struct RadiusCase {
    const char* name;
    float depth, radius;
};

using StarDraw = GameObjectParamTest<RadiusCase>;

TEST_P(StarDraw, NearStarsAreLargerAndTheColourKeepsItsAlpha) {
    // Fill is turned off beforehand, so a filled circle would mean draw changed the style.
    ofNoFill();
    Star star(300, 200, GetParam().depth, 0.08f, kBlue);
    star.draw();
    auto circles = renderer.commandsOf(ofRecordedCommand::Circle);
    ASSERT_EQ(renderer.commands.size(), 1u);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].vertices.at(0), ofVec2f(300, 200));
    EXPECT_NEAR(circles[0].radius, GetParam().radius, 1e-5);
    EXPECT_EQ(circles[0].state.style.color, kBlue);
    EXPECT_FALSE(circles[0].state.style.filled);  // the star sets no fill mode
}

// The radius runs as 2 × (1 - depth / 100): depth 50 gives 1, and depth 99.9 gives 0.002.
INSTANTIATE_TEST_SUITE_P(Depths, StarDraw,
    ::testing::Values(RadiusCase{"nearest", 0, 2}, RadiusCase{"halfway", 50, 1},
                      RadiusCase{"farthest", 99.9f, 0.002f}),
    RowName());

}  // namespace
