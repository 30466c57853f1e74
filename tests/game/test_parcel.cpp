/*
 * Checks Parcel against fractions pushed into the fixture's random source and the commands caught
 * by its renderer. Construction draws five fractions (speed, blue, green, red, kind) and ignores
 * the scale, while reset draws eight, or eleven for a target, and multiplies the speed by the
 * scale. The kind is the fraction times five, truncated, and picks the one shape that draw emits
 * at the parcel's translation. Update moves a falling parcel by its velocity, but a carried one
 * first swaps its velocity for a step of fixed length towards the ship.
 */
#include <climits>
#include <cmath>
#include <string>

#include "game_object_fixture.h"
#include "Parcel.h"
#include "row_name.h"

namespace {

using ParcelTest = GameObjectTest;

TEST_F(ParcelTest, ConstructionDrawsSpeedBlueGreenRedKindInThatOrder) {
    // Each colour channel is 100 plus the fraction of 155, truncated: blue 0.1 gives 115, green
    // 0.2 gives 131 and red 0.3 gives 146, so the expected colour lists them in red, green, blue
    // order.
    random.push({0.25f, 0.1f, 0.2f, 0.3f, 0.5f});
    Parcel parcel(40, -30, 12);
    EXPECT_EQ(random.draws, 5);
    EXPECT_EQ(parcel.getPosition(), ofVec2f(40, -30));
    EXPECT_EQ(parcel.getSize(), 12.0f);
    EXPECT_EQ(parcel.vel.x, 0.0f);
    EXPECT_FLOAT_EQ(parcel.vel.y, 0.351f);  // 0.101 + 0.25, not scaled
    EXPECT_EQ(parcel.color, ofColor(146, 131, 115, 255));
    // The fifth fraction, 0.5, times five is 2.5, which truncates to kind 2.
    EXPECT_EQ(parcel.getType(), 2);
    EXPECT_FALSE(parcel.attached);
    EXPECT_FALSE(parcel.target);
    EXPECT_EQ(parcel.scale, 1.0f);
}

// One row per parcel kind: how many fractions a reset takes and the x, size and speed it must end
// with.
struct ResetOrderCase {
    const char* name;
    bool target;
    long draws;
    float x, size, speed;  // at speed scale 2
};

using ParcelResetOrder = GameObjectParamTest<ResetOrderCase>;

// Eight fractions for every parcel; the target's three extra ones redraw speed, x and size.
TEST_P(ParcelResetOrder, ResetDrawsEveryValueAnewInOrder) {
    const ResetOrderCase& c = GetParam();
    Parcel parcel(1, 2, 3);
    parcel.target = c.target;
    parcel.scale = 2;
    parcel.attached = true;
    parcel.vel = ofVec2f(4, 5);
    // The first four halves give x 512, y -100, size 20 and speed (0.2 + 0.5 * 0.31) * 2 = 0.71;
    // then 0.1, 0.2 and 0.3 set the colour and 0.7 gives kind 3; only a target goes on to read
    // 0.0, 0.25 and 0.5.
    random.push({0.5f, 0.5f, 0.5f, 0.5f, 0.1f, 0.2f, 0.3f, 0.7f, 0.0f, 0.25f, 0.5f});
    // Counting from here leaves out the five draws the constructor already made.
    long before = random.draws;
    parcel.reset();
    EXPECT_EQ(random.draws - before, c.draws);
    EXPECT_FLOAT_EQ(parcel.pos.x, c.x);
    EXPECT_FLOAT_EQ(parcel.pos.y, -100);
    EXPECT_FLOAT_EQ(parcel.getSize(), c.size);
    EXPECT_EQ(parcel.vel.x, 0.0f);
    EXPECT_FLOAT_EQ(parcel.vel.y, c.speed);
    EXPECT_EQ(parcel.color, ofColor(146, 131, 115, 255));
    EXPECT_EQ(parcel.getType(), 3);
    // A reset lets go of a carried parcel but keeps the target flag and the scale that were set
    // before it.
    EXPECT_FALSE(parcel.attached);
    EXPECT_EQ(parcel.target, c.target);
    EXPECT_EQ(parcel.scale, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParcelResetOrder,
    ::testing::Values(ResetOrderCase{"ordinary", false, 8, 512, 20, 0.71f},
                      // x = 102.4 + 0.25 * 819.2, size = 20 + 0.5 * 10, speed = 0.1 * 2
                      ResetOrderCase{"target", true, 11, 307.2f, 25, 0.2f}),
    RowName());

// Four different fractions: any two of x, y, size and speed drawn in each other's place show.
TEST_F(ParcelTest, ResetDrawsXThenYThenSizeThenSpeed) {
    Parcel parcel(1, 2, 3);
    // x is the fraction of 1024, y the fraction of -200, size 10 plus the fraction of 20 and speed
    // 0.2 plus the fraction of 0.31, giving 128, -50, 25 and 0.355 here.
    random.push({0.125f, 0.25f, 0.75f, 0.5f});
    parcel.reset();
    EXPECT_FLOAT_EQ(parcel.pos.x, 128.0f) << "a reset draws x first";
    EXPECT_FLOAT_EQ(parcel.pos.y, -50.0f) << "a reset draws y second";
    EXPECT_FLOAT_EQ(parcel.getSize(), 25.0f) << "a reset draws the size third";
    EXPECT_FLOAT_EQ(parcel.vel.y, 0.355f) << "a reset draws the speed fourth";
}

// Lower and upper ends of x, size and speed for one kind at one scale; y and the colour have the
// same ends in every row and are written out in the test.
struct RangeCase {
    const char* name;
    bool target;
    float scale;
    float xLow, xHigh, sizeLow, sizeHigh, speedLow, speedHigh;  // speed before the scale
};

using ParcelResetRanges = GameObjectParamTest<RangeCase>;

// Every draw at the lowest fraction gives the lower ends exactly; at the highest, the upper ends
// (the colour channels stop at 254).
TEST_P(ParcelResetRanges, ValuesSpanTheirRangesAtTheScale) {
    const RangeCase& c = GetParam();
    // With nothing pushed, every draw returns the fallback fraction, so all values sit at the same
    // end of their ranges together.
    for (float fraction : {0.0f, kAlmostOne}) {
        SCOPED_TRACE(fraction);
        random.fallback = fraction;
        Parcel parcel(1, 2, 3);
        parcel.target = c.target;
        parcel.scale = c.scale;
        parcel.reset();
        bool low = fraction == 0.0f;
        // The rows give speed before the scale, which reset applies: the ordinary upper end at
        // scale 2 is 0.51 * 2 = 1.02.
        float speedLow = c.speedLow * c.scale, speedHigh = c.speedHigh * c.scale;
        if (low) {
            EXPECT_FLOAT_EQ(parcel.pos.x, c.xLow);
            EXPECT_EQ(parcel.pos.y, 0.0f);
            EXPECT_FLOAT_EQ(parcel.getSize(), c.sizeLow);
            EXPECT_FLOAT_EQ(parcel.vel.y, speedLow);
            EXPECT_EQ(parcel.color, ofColor(100, 100, 100, 255));
            EXPECT_EQ(parcel.getType(), 0);
        } else {
            // The highest fraction stays below one, so the upper ends are approached rather than
            // reached and are checked within a tolerance.
            EXPECT_NEAR(parcel.pos.x, c.xHigh, 1e-3);
            EXPECT_NEAR(parcel.pos.y, -200.0f, 1e-3);
            EXPECT_NEAR(parcel.getSize(), c.sizeHigh, 1e-4);
            EXPECT_NEAR(parcel.vel.y, speedHigh, 1e-5);
            EXPECT_EQ(parcel.color, ofColor(254, 254, 254, 255));  // never 255
            EXPECT_EQ(parcel.getType(), 4);
        }
        EXPECT_EQ(parcel.vel.x, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParcelResetRanges,
    ::testing::Values(RangeCase{"ordinary_scale_1", false, 1, 0, 1024, 10, 30, 0.2f, 0.51f},
                      RangeCase{"ordinary_scale_2", false, 2, 0, 1024, 10, 30, 0.2f, 0.51f},
                      RangeCase{"target_scale_1", true, 1, 102.4f, 921.6f, 20, 30, 0.1f, 0.31f},
                      RangeCase{"target_scale_2", true, 2, 102.4f, 921.6f, 20, 30, 0.1f, 0.31f}),
    RowName());

TEST_F(ParcelTest, ConstructionIgnoresTheScaleAndSpansItsRanges) {
    // Construction speed is 0.101 plus the fraction whatever the scale, so the fastest parcel
    // moves at just under 1.101.
    random.fallback = 0;
    Parcel slowest(0, 0, 10);
    EXPECT_FLOAT_EQ(slowest.vel.y, 0.101f);
    EXPECT_EQ(slowest.color, ofColor(100, 100, 100, 255));
    random.fallback = kAlmostOne;
    Parcel fastest(0, 0, 10);
    EXPECT_NEAR(fastest.vel.y, 1.101f, 1e-5);
    EXPECT_EQ(fastest.color, ofColor(254, 254, 254, 255));
    EXPECT_EQ(fastest.getType(), 4);
}

struct KindCase {
    float fraction;
    int type;
};

using ParcelKind = GameObjectParamTest<KindCase>;

TEST_P(ParcelKind, RandomKindIsTruncatedFromOneDraw) {
    Parcel parcel(0, 0, 10);
    random.push(GetParam().fraction);
    long before = random.draws;
    parcel.randomizeType();
    EXPECT_EQ(random.draws - before, 1);
    EXPECT_EQ(parcel.getType(), GetParam().type);
}

// 0.3 times five is 1.5, giving kind 1, and 0.9 gives 4.5 and kind 4; a fraction below one never
// reaches kind 5.
INSTANTIATE_TEST_SUITE_P(Fractions, ParcelKind,
    ::testing::Values(KindCase{0.0f, 0}, KindCase{0.1f, 0}, KindCase{0.3f, 1}, KindCase{0.5f, 2},
                      KindCase{0.7f, 3}, KindCase{0.9f, 4}, KindCase{kAlmostOne, 4}));

// Each row sets the carry state, scale, position and velocity of a parcel, the ship position
// passed to update, and the velocity update must leave.
struct HomingCase {
    const char* name;
    bool attached;
    float scale;
    ofVec2f pos, shipPos, vel, expectedVel;
};

using ParcelHoming = GameObjectParamTest<HomingCase>;

TEST_P(ParcelHoming, CarriedParcelStepsTowardsTheShipOthersKeepFalling) {
    const HomingCase& c = GetParam();
    Parcel parcel(c.pos.x, c.pos.y, 10);
    parcel.attached = c.attached;
    parcel.scale = c.scale;
    parcel.vel = c.vel;
    const ofVec2f ship = c.shipPos;
    parcel.update(ship);
    EXPECT_NEAR(parcel.vel.x, c.expectedVel.x, 1e-6);
    EXPECT_NEAR(parcel.vel.y, c.expectedVel.y, 1e-6);
    EXPECT_NEAR(parcel.pos.x, c.pos.x + c.expectedVel.x, 1e-5);
    EXPECT_NEAR(parcel.pos.y, c.pos.y + c.expectedVel.y, 1e-5);
    // Update reads the ship's position without moving it.
    EXPECT_EQ(ship, c.shipPos);
}

// A carried parcel steps 0.5101 times the scale along the unit direction to the ship: an offset of
// (3, 4) has length 5, so the step is 0.5101 * (0.6, 0.8) = (0.30606, 0.40808); a falling parcel
// keeps its velocity unscaled.
INSTANTIATE_TEST_SUITE_P(Cases, ParcelHoming,
    ::testing::Values(
        HomingCase{"falling_ignores_ship", false, 2, {100, 100}, {300, 50}, {0, 0.5f}, {0, 0.5f}},
        HomingCase{"carried_replaces_velocity", true, 1, {100, 100}, {103, 104}, {0, 5}, {0.30606f, 0.40808f}},
        HomingCase{"carried_at_scale_2", true, 2, {100, 100}, {97, 96}, {0, 5}, {-0.61212f, -0.81616f}},
        // a zero direction stays zero: no division by a zero length
        HomingCase{"carried_on_the_ship_stays", true, 1, {100, 100}, {100, 100}, {0, 5}, {0, 0}}),
    RowName());

TEST_F(ParcelTest, CarriedParcelOvershootsTheShipAndTurnsBack) {
    Parcel parcel(100, 100, 10);
    parcel.attached = true;
    const ofVec2f ship(100.25f, 100);
    parcel.update(ship);
    EXPECT_NEAR(parcel.pos.x, 100.5101f, 1e-5);  // the step is never shortened
    // The ship now lies 0.2601 to the left, so the full step of 0.5101 carries the parcel back
    // past it to 100.
    parcel.update(ship);
    EXPECT_NEAR(parcel.vel.x, -0.5101f, 1e-6);
    EXPECT_NEAR(parcel.pos.x, 100.0f, 1e-4);
    EXPECT_EQ(parcel.pos.y, 100.0f);
}

struct ShapeCase {
    const char* name;
    int type;
    int vertices;
    double stepDegrees;
    float innerRatio;  // radius of the odd vertices relative to the size (1 for polygons)
};

using ParcelShape = GameObjectParamTest<ShapeCase>;

TEST_P(ParcelShape, VerticesRunClockwiseFromAPointToTheRight) {
    const ShapeCase& c = GetParam();
    Parcel parcel(300, 200, 20);
    parcel.type = c.type;
    parcel.draw();

    // The draw must emit its one shape and no other command.
    ASSERT_EQ(renderer.commands.size(), 1u);
    auto shapes = renderer.commandsOf(ofRecordedCommand::Shape);
    ASSERT_EQ(shapes.size(), 1u);
    const ofRecordedCommand& shape = shapes[0];
    EXPECT_TRUE(shape.closed);
    EXPECT_EQ(shape.state.translation, ofVec3f(300, 200, 0));
    EXPECT_EQ(shape.state.style.color, parcel.color);
    // Vertices are relative to the parcel, whose position comes only from the translation, and
    // each shape starts at the size's distance along the positive x axis.
    ASSERT_EQ(int(shape.vertices.size()), c.vertices);
    EXPECT_EQ(shape.vertices[0], ofVec2f(20, 0));
    for (int i = 0; i < c.vertices; ++i) {
        SCOPED_TRACE(i);
        // y grows downwards, so increasing angles run clockwise on the screen
        double angle = i * c.stepDegrees * 3.141592653589793 / 180;
        // Stars alternate outer points at the size with inner ones at 0.4 of it, which is 8 for a
        // size of 20.
        double radius = 20 * (i % 2 == 0 ? 1.0 : c.innerRatio);
        EXPECT_NEAR(shape.vertices[i].x, radius * std::cos(angle), 1e-4);
        EXPECT_NEAR(shape.vertices[i].y, radius * std::sin(angle), 1e-4);
    }
}

// The step is 360 degrees over the vertex count: 60 for six vertices, 22.5 for sixteen.
INSTANTIATE_TEST_SUITE_P(Kinds, ParcelShape,
    ::testing::Values(ShapeCase{"hexagon", 1, 6, 60, 1},
                      ShapeCase{"four_pointed_star", 2, 8, 45, 0.4f},
                      ShapeCase{"diamond", 3, 4, 90, 1},
                      ShapeCase{"eight_pointed_star", 4, 16, 22.5, 0.4f}),
    RowName());

using ParcelCircle = GameObjectParamTest<int>;

// Kinds outside one to four, including the extreme ints, all fall back to a circle with the size
// as its radius at the parcel's own origin.
TEST_P(ParcelCircle, KindZeroAndEveryUnknownKindDrawACircle) {
    Parcel parcel(300, 200, 17);
    parcel.type = GetParam();
    parcel.draw();
    ASSERT_EQ(renderer.commands.size(), 1u);
    auto circles = renderer.commandsOf(ofRecordedCommand::Circle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].vertices.at(0), ofVec2f(0, 0));
    EXPECT_EQ(circles[0].radius, 17.0f);
    EXPECT_EQ(circles[0].state.translation, ofVec3f(300, 200, 0));
    EXPECT_EQ(circles[0].state.style.color, parcel.color);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParcelCircle, ::testing::Values(0, 5, 6, -1, INT_MIN, INT_MAX));

struct FillCase {
    const char* name;
    bool target;
    bool filledBefore;
};

using ParcelFill = GameObjectParamTest<FillCase>;

// Only the target is filled, whatever mode was in force; the mode and colour are left as the
// parcel set them, while the translation is popped.
TEST_P(ParcelFill, TargetIsFilledOthersOutlinedAndTheModeStays) {
    const FillCase& c = GetParam();
    // The mode in force before the draw must not decide the parcel's fill.
    c.filledBefore ? ofFill() : ofNoFill();
    Parcel parcel(300, 200, 20);
    parcel.target = c.target;
    parcel.type = 1;
    parcel.draw();
    auto shapes = renderer.commandsOf(ofRecordedCommand::Shape);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].state.style.filled, c.target);
    // Draw leaves its own fill mode and colour in force afterwards, while the translation returns
    // to the origin.
    EXPECT_EQ(ofGetFill(), c.target);
    EXPECT_EQ(ofGetStyle().color, parcel.color);
    EXPECT_EQ(ofGetDrawState().translation, ofVec3f(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, ParcelFill,
    ::testing::Values(FillCase{"target_after_outline", true, false},
                      FillCase{"target_after_filled", true, true},
                      FillCase{"ordinary_after_filled", false, true},
                      FillCase{"ordinary_after_outline", false, false}),
    RowName());

}  // namespace
