/*
 * Tests of the Ship, the player's triangle: where it starts, how its velocity eases toward a
 * target velocity set by the arrow keys, how the wall test turns the velocity inward near the
 * window edges, and how it draws. One update eases vel toward targetVel, moves the position by
 * that new vel, then runs the wall test on the moved position. The fixture's window gives the size
 * that the start position and the wall margin are read from, so tests that need another size set
 * it before building a ship.
 */
#include <cmath>
#include <string>

#include "game_object_fixture.h"
#include "Ship.h"
#include "row_name.h"

namespace {

// EXPECT_FLOAT_EQ allows a few units in the last place, for eased values like 0.015005 that float
// arithmetic may not hit exactly.
void expectVec(const ofVec2f& actual, const ofVec2f& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

using ShipTest = GameObjectTest;

// One window size and the position a default-built ship must take in it: x is the width halved in
// whole pixels, y is 50 above the bottom edge, so 1023 by 601 gives (511, 551).
struct StartCase {
    const char* name;
    int width, height;
    ofVec2f expected;
};

using ShipStart = GameObjectParamTest<StartCase>;

// A default ship starts at rest: zero velocity and target, no bounce flagged, speed scale 1.
TEST_P(ShipStart, DefaultShipStandsAtBottomCentreAtRest) {
    window.width = GetParam().width;
    window.height = GetParam().height;
    Ship ship;
    EXPECT_EQ(ship.getPosition(), GetParam().expected);
    EXPECT_EQ(ship.vel, ofVec2f(0, 0));
    EXPECT_EQ(ship.targetVel, ofVec2f(0, 0));
    EXPECT_FALSE(ship.bounced);
    EXPECT_EQ(ship.scale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Windows, ShipStart,
    ::testing::Values(StartCase{"game_window", 1024, 768, {512, 718}},
                      // the halving is in whole pixels, before the conversion to float
                      StartCase{"odd_width_rounds_down", 1025, 768, {512, 718}},
                      StartCase{"other_size", 1023, 601, {511, 551}}),
    RowName());

// A speed scale and starting velocities, with the velocity expected after one update.
struct EaseCase {
    const char* name;
    float scale;
    ofVec2f vel, targetVel, expected;
};

using ShipEase = GameObjectParamTest<EaseCase>;

// Built at (500, 400), where the wall test leaves it alone, so only the easing acts and bounced
// stays false.
TEST_P(ShipEase, VelocityClosesAFractionOfTheGapAndThePositionFollows) {
    const EaseCase& c = GetParam();
    Ship ship(500, 400);
    ship.scale = c.scale;
    ship.vel = c.vel;
    ship.targetVel = c.targetVel;
    ship.update();
    expectVec(ship.vel, c.expected);
    // The move uses the eased velocity of the same frame.
    expectVec(ship.getPosition(), ofVec2f(500, 400) + c.expected);
    EXPECT_FALSE(ship.bounced);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShipEase,
    ::testing::Values(
        EaseCase{"from_rest_both_axes", 1, {0, 0}, {3.001f, -3.001f}, {0.015005f, -0.015005f}},
        EaseCase{"slowing_down", 1, {2, -4}, {0, 0}, {1.99f, -3.98f}},
        EaseCase{"turning", 1, {2, 0}, {-2, 0}, {1.98f, 0}},
        // at speed scale 2 the factor is 0.01 (rounded to a float)
        EaseCase{"scale_two_factor", 2, {0, 0}, {1, -1}, {0.01f, -0.01f}},
        EaseCase{"scale_zero_holds", 0, {1.5f, 0.5f}, {3, 3}, {1.5f, 0.5f}}),
    RowName());

// Compared exactly: the factor 0.005 * scale is worked in double and only then rounded to float,
// which shows at scale 1.25.
TEST_F(ShipTest, EasingFactorIsRoundedFromTheDoubleProduct) {
    struct { float scale, factor; } cases[] = {
        {1, 0.005f}, {2, 0.01f},
        {1.25f, float(0.00625)},  // 0.00624999963 if multiplied in float
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Ship ship(500, 400);
        ship.scale = c.scale;
        ship.targetVel = ofVec2f(1, -1);
        ship.update();
        EXPECT_EQ(ship.vel, ofVec2f(c.factor, -c.factor));
    }
}

// A window, a position at or near a wall band, a velocity, and what the wall test must leave of
// that velocity.
struct WallCase {
    const char* name;
    int width, height;
    ofVec2f pos, vel, expectedVel;
    bool bounced;
};

using ShipWalls = GameObjectParamTest<WallCase>;

// checkWalls alone changes only the signs of velocity components and the bounced flag, never the
// position. Within a band the component is made to point inward, so one already inward or zero is
// kept, and bounced is raised either way.
TEST_P(ShipWalls, VelocityIsForcedInwardsAndThePositionStays) {
    const WallCase& c = GetParam();
    window.width = c.width;
    window.height = c.height;
    Ship ship(c.pos.x, c.pos.y);
    ship.vel = c.vel;
    ship.checkWalls();
    EXPECT_EQ(ship.vel, c.expectedVel);
    EXPECT_EQ(ship.bounced, c.bounced);
    EXPECT_EQ(ship.getPosition(), c.pos);
}

// At a height of 768 the margin is 7.68f; at 800 it is exactly 8, which makes the right and
// bottom edges exact too.
INSTANTIATE_TEST_SUITE_P(Cases, ShipWalls,
    ::testing::Values(
        WallCase{"left_exactly_at_margin", 1024, 768, {7.68f, 300}, {-3, 0}, {3, 0}, true},
        WallCase{"left_just_clear", 1024, 768, {std::nextafter(7.68f, 100.0f), 300}, {-3, 1}, {-3, 1}, false},
        WallCase{"left_band_inward_kept", 1024, 768, {3, 300}, {2, 0}, {2, 0}, true},
        WallCase{"left_band_zero_stays_zero", 1024, 768, {3, 300}, {0, 0}, {0, 0}, true},
        WallCase{"right_band", 1024, 768, {1020, 300}, {3, -1}, {-3, -1}, true},
        WallCase{"right_band_inward_kept", 1024, 768, {1020, 300}, {-3, 0}, {-3, 0}, true},
        WallCase{"right_exactly_at_margin", 1024, 800, {1016, 400}, {2, 0}, {-2, 0}, true},
        WallCase{"right_just_clear", 1024, 800, {std::nextafter(1016.0f, 0.0f), 400}, {2, 0}, {2, 0}, false},
        WallCase{"top_exactly_at_margin", 1024, 768, {500, 7.68f}, {1, -2}, {1, 2}, true},
        WallCase{"bottom_band", 1024, 768, {500, 765}, {1, 2}, {1, -2}, true},
        WallCase{"bottom_exactly_at_margin", 1024, 800, {500, 792}, {0, 2}, {0, -2}, true},
        WallCase{"top_left_corner_both_axes", 1024, 768, {2, 2}, {-1, -1}, {1, 1}, true},
        WallCase{"bottom_right_corner_both_axes", 1024, 768, {1022, 766}, {1, 1}, {-1, -1}, true},
        // the margin is rounded from the double product: 6.00999975 in float arithmetic
        WallCase{"margin_rounded_from_double", 1024, 601, {6.01f, 300}, {-1, 0}, {1, 0}, true},
        WallCase{"clear_of_every_wall", 1024, 768, {512, 384}, {-5, 5}, {-5, 5}, false},
        // both bands overlap: the left and top tests come first
        WallCase{"narrow_window_left_wins", 10, 768, {5, 300}, {-2, 0}, {2, 0}, true},
        WallCase{"flat_window_top_wins", 1024, 0, {500, 0}, {0, -2}, {0, 2}, true}),
    RowName());

// Before the move, 1014 was clear of the right band that starts at 1024 - 7.68 = 1016.32; the
// bounce happens only because the wall test sees 1017.
TEST_F(ShipTest, WallTestSeesThePositionAfterTheMove) {
    Ship ship(1014, 300);
    ship.vel = ship.targetVel = ofVec2f(3, 0);
    ship.update();
    EXPECT_EQ(ship.getPosition(), ofVec2f(1017, 300));  // 1017 + 7.68 reaches 1024
    EXPECT_EQ(ship.vel, ofVec2f(-3, 0));
    EXPECT_TRUE(ship.bounced);
}

// At x = 3 the ship sits in the left band with zero velocity and target, so it never leaves;
// clearing the flag before each frame shows the wall test raises it anew every update.
TEST_F(ShipTest, ShipRestingInABandRaisesTheFlagEveryFrame) {
    Ship ship(3, 300);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        ship.bounced = false;
        ship.update();
        EXPECT_TRUE(ship.bounced);
        EXPECT_EQ(ship.vel, ofVec2f(0, 0));
        EXPECT_EQ(ship.getPosition(), ofVec2f(3, 300));
    }
}

// An arrow key, with the target velocity after pressing it and after releasing it, from a start of
// (0.5, 0.5).
struct ArrowCase {
    const char* name;
    int key;
    ofVec2f afterPress, afterRelease;
};

using ShipArrows = GameObjectParamTest<ArrowCase>;

// The other axis keeps 0.5 through both the press and the release, so each key writes only its own
// component, plus or minus 3.001 at scale 1.
TEST_P(ShipArrows, PressSetsAndReleaseZeroesOnlyItsAxis) {
    Ship ship;
    ship.targetVel = ofVec2f(0.5f, 0.5f);
    ship.keyPressed(GetParam().key);
    EXPECT_EQ(ship.targetVel, GetParam().afterPress);
    ship.keyReleased(GetParam().key);
    EXPECT_EQ(ship.targetVel, GetParam().afterRelease);
    EXPECT_EQ(ship.vel, ofVec2f(0, 0));  // keys never set the velocity itself
}

INSTANTIATE_TEST_SUITE_P(Keys, ShipArrows,
    ::testing::Values(ArrowCase{"left", OF_KEY_LEFT, {-3.001f, 0.5f}, {0, 0.5f}},
                      ArrowCase{"up", OF_KEY_UP, {0.5f, -3.001f}, {0.5f, 0}},
                      ArrowCase{"right", OF_KEY_RIGHT, {3.001f, 0.5f}, {0, 0.5f}},
                      ArrowCase{"down", OF_KEY_DOWN, {0.5f, 3.001f}, {0.5f, 0}}),
    RowName());

// The later press of right overwrites left's -3.001 on x, and its release writes zero.
TEST_F(ShipTest, ReleasingOneArrowEndsItsAxisWhateverElseIsHeld) {
    Ship ship;
    ship.keyPressed(OF_KEY_LEFT);
    ship.keyPressed(OF_KEY_RIGHT);
    ship.keyReleased(OF_KEY_RIGHT);
    EXPECT_EQ(ship.targetVel.x, 0.0f);  // not back to -r although left is still held
}

// Left and down each write their own axis, so both hold the full 3.001 rather than sharing it out
// over the diagonal.
TEST_F(ShipTest, TwoAxesHeldTogetherRequestADiagonal) {
    Ship ship;
    ship.keyPressed(OF_KEY_LEFT);
    ship.keyPressed(OF_KEY_DOWN);
    EXPECT_EQ(ship.targetVel, ofVec2f(-3.001f, 3.001f));
}

// The scale is read only at the press: changing it afterwards leaves the stored target, so x keeps
// 6.002 from scale 2 while up, pressed at scale 1, gets -3.001.
TEST_F(ShipTest, RequestedSpeedFollowsTheScaleAtThePress) {
    Ship ship;
    ship.scale = 2;
    ship.keyPressed(OF_KEY_RIGHT);
    EXPECT_EQ(ship.targetVel.x, 6.002f);
    ship.scale = 1;
    EXPECT_EQ(ship.targetVel.x, 6.002f);
    ship.keyPressed(OF_KEY_UP);
    EXPECT_EQ(ship.targetVel, ofVec2f(6.002f, -3.001f));
    ship.scale = 1.25f;
    ship.keyPressed(OF_KEY_DOWN);
    EXPECT_EQ(ship.targetVel.y, float(3.75125));  // rounded from the double product
}

using ShipOtherKeys = GameObjectParamTest<int>;

// Any key other than the four arrows, pressed and released, must touch neither the position, the
// velocities nor the bounced flag.
TEST_P(ShipOtherKeys, LeaveTheShipUnchanged) {
    Ship ship(100, 200);
    ship.vel = ofVec2f(0.25f, 0.75f);
    ship.targetVel = ofVec2f(1.5f, -2.5f);
    ship.bounced = true;
    ship.keyPressed(GetParam());
    ship.keyReleased(GetParam());
    EXPECT_EQ(ship.getPosition(), ofVec2f(100, 200));
    EXPECT_EQ(ship.vel, ofVec2f(0.25f, 0.75f));
    EXPECT_EQ(ship.targetVel, ofVec2f(1.5f, -2.5f));
    EXPECT_TRUE(ship.bounced);
}

// The neighbours of the arrow codes catch a range test in place of the four codes.
INSTANTIATE_TEST_SUITE_P(Keys, ShipOtherKeys,
    ::testing::Values(int(OF_KEY_ESC), 's', 'S', 'm', 'M', ' ', 'a', 'w', 0, -1, OF_KEY_LEFT - 1,
                      OF_KEY_DOWN + 1, int(OF_KEY_OTHER_BASE)));

using ShipDraw = GameObjectParamTest<bool>;

// The ship must draw one closed triangle at plus or minus 7.68 around a translation to its
// position, in opaque green.
TEST_P(ShipDraw, GreenTriangleAroundThePositionInTheFillModeInForce) {
    bool filled = GetParam();
    filled ? ofFill() : ofNoFill();
    // An odd colour first, so the green seen later can only have come from the ship.
    ofSetColor(1, 2, 3, 4);
    Ship ship(100, 200);
    ship.draw();

    auto shapes = renderer.commandsOf(ofRecordedCommand::Shape);
    ASSERT_EQ(shapes.size(), 1u);
    // Exactly one command recorded in all: the colour, fill mode and translation appear only as
    // the state of the shape.
    ASSERT_EQ(renderer.commands.size(), 1u);
    const ofRecordedCommand& c = shapes[0];
    const float s = 7.68f;
    ASSERT_EQ(c.vertices.size(), 3u);
    EXPECT_EQ(c.vertices[0], ofVec2f(-s, s));
    EXPECT_EQ(c.vertices[1], ofVec2f(0, -s));
    EXPECT_EQ(c.vertices[2], ofVec2f(s, s));
    EXPECT_TRUE(c.closed);
    EXPECT_EQ(c.state.style.color, ofColor(0, 255, 0, 255));
    EXPECT_EQ(c.state.style.filled, filled);
    EXPECT_EQ(c.state.translation, ofVec3f(100, 200, 0));
    // The translation is popped; the fill mode is the ship's to inherit, not to set.
    EXPECT_EQ(ofGetDrawState().translation, ofVec3f(0, 0, 0));
    EXPECT_EQ(ofGetFill(), filled);
}

// Runs the draw test once with fill on and once with it off, named filled and outline.
INSTANTIATE_TEST_SUITE_P(FillModes, ShipDraw, ::testing::Bool(),
    [](const auto& info) { return std::string(info.param ? "filled" : "outline"); });

}  // namespace
