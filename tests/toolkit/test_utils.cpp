/*
 * Unit tests for the toolkit's small helpers: integer parsing and formatting, string splitting,
 * scripted random ranges, colour channels, range mapping, 2D vectors and the frame clock. Parsing
 * and splitting run from tables, where SCOPED_TRACE labels each failing row. Each random or clock
 * test first creates an ofTestBackends. Its random backend hands out the fractions pushed onto it
 * and counts the draws, and its clock moves only when advanced.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ofAppDriver.h"

TEST(ToInt, ReadsLikeAFormattedStreamRead) {
    struct Case { const char* text; int expected; const char* why; };
    // Inputs past the int range clamp to INT_MAX or INT_MIN instead of wrapping, even at 29
    // digits.
    const Case cases[] = {
        {"42", 42, "plain digits"},
        {"  \t\n17", 17, "leading white space is skipped"},
        {"\v\f\r5", 5, "every stream white space counts"},
        {"+8", 8, "plus sign"},
        {"-12", -12, "minus sign"},
        {"12abc", 12, "stops at the first non-digit"},
        {"007", 7, "leading zeros"},
        {"", 0, "empty"},
        {"   ", 0, "white space only"},
        {"-", 0, "a sign alone"},
        {"+-3", 0, "two signs"},
        {"abc", 0, "a letter first"},
        {" - 3", 0, "space between sign and digits"},
        {"2147483647", INT_MAX, "largest int"},
        {"2147483648", INT_MAX, "one past the largest clamps"},
        {"-2147483648", INT_MIN, "smallest int"},
        {"-2147483649", INT_MIN, "one past the smallest clamps"},
        {"99999999999999999999999999999", INT_MAX, "very long numbers clamp without overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ofToInt(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ToString, WritesDecimal) {
    EXPECT_EQ(ofToString(0), "0");
    EXPECT_EQ(ofToString(-15), "-15");
    // INT_MIN is the one int whose magnitude does not fit in an int.
    EXPECT_EQ(ofToString(INT_MIN), "-2147483648");
}

TEST(SplitString, KeepsEmptyPiecesWhenAsked) {
    using V = std::vector<std::string>;
    struct Case { const char* text; V keepAll; V dropEmpty; };
    const Case cases[] = {
        {"12 10:00:00 Mon", V{"12", "10:00:00", "Mon"}, V{"12", "10:00:00", "Mon"}},
        {"", V{""}, V{}},
        {" 5", V{"", "5"}, V{"5"}},
        {"nospace", V{"nospace"}, V{"nospace"}},
        {"a  b ", V{"a", "", "b", ""}, V{"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // With the third argument false, every separator splits: "a  b " gives "a", "", "b", "".
        // With it true, the empty pieces are dropped.
        EXPECT_EQ(ofSplitString(c.text, " ", false, false), c.keepAll);
        EXPECT_EQ(ofSplitString(c.text, " ", true, false), c.dropEmpty);
    }
    // The fourth argument trims the spaces around each piece before it is kept.
    EXPECT_EQ(ofSplitString(" a , b ", ",", false, true), (V{"a", "b"}));
}

TEST(Random, RunsFromTheSmallerBoundWhicheverComesFirst) {
    ofTestBackends backends;
    struct Case { float a, b, fraction, expected; };
    // The range runs from the smaller bound: for 30 and -30 at 0.25, -30 + 0.25 × 60 = -15.
    const Case cases[] = {
        {0.1f, 0.06f, 0.0f, 0.06f},
        {0.06f, 0.1f, 0.0f, 0.06f},
        {-30, 30, 0.5f, 0.0f},
        {30, -30, 0.25f, -15.0f},
        {10, 30, 0.5f, 20.0f},
    };
    for (const Case& c : cases) {
        backends.random->push(c.fraction);
        EXPECT_FLOAT_EQ(ofRandom(c.a, c.b), c.expected) << c.a << ", " << c.b;
    }
}

TEST(Random, NeverReachesTheUpperBound) {
    ofTestBackends backends;
    const float almostOne = 0.99999994f;  // the largest float below 1
    for (float bound : {1.f, 5.f, 155.f, 6.2831855f, 255.f}) {
        // The largest fraction scaled by the bound must still land strictly below it.
        backends.random->push(almostOne);
        EXPECT_LT(ofRandom(bound), bound);
        backends.random->push(almostOne);
        EXPECT_LT(ofRandom(0.101f, 1.101f), 1.101f);
    }
    backends.random->push(0.5f);
    EXPECT_FLOAT_EQ(ofRandom(200), 100);
    // Five bounds with two calls each, plus the last call, make 11: every call takes exactly one
    // number.
    EXPECT_EQ(backends.random->draws, 11);
}

// The game's rules fix how many numbers each step draws, so a range that has shrunk to one value
// (a window 0 pixels wide) must still take its number: the draws after it stay in step.
TEST(Random, EqualBoundsStillTakeOneNumberAndGiveTheBound) {
    ofTestBackends backends;
    const struct { float a, b; } cases[] = {{0, 0}, {5, 5}, {-3, -3}, {102.4f, 102.4f}};
    for (float fraction : {0.0f, 0.5f, 0.99999994f}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.a) + " at " + std::to_string(fraction));
            backends.random->push(fraction);
            const long before = backends.random->draws;
            EXPECT_EQ(ofRandom(c.a, c.b), c.a);
            // Even an empty range consumes exactly one scripted number.
            EXPECT_EQ(backends.random->draws - before, 1);
        }
        backends.random->push(fraction);
        EXPECT_EQ(ofRandom(0), 0.0f) << "a bound of 0";
        // An empty script shows that ofRandom(0) consumed the pushed fraction.
        EXPECT_TRUE(backends.random->script.empty()) << "its number was taken";
    }
}

TEST(Color, FloatChannelsTruncateTowardZero) {
    ofColor c(254.9f, 100.99f, 0.5f);
    // Alpha left out defaults to 255; 254.9 becomes 254 and 0.5 becomes 0.
    EXPECT_EQ(c, ofColor(254, 100, 0, 255));
    EXPECT_EQ(ofColor(1, 2, 3, 150.7f).a, 150);
}

TEST(Map, MapsWithoutClampingAndGuardsAnEmptyRange) {
    // Arguments are value, input range, output range. 50 of 0..100 onto 4..0 gives 2, and 150 runs
    // on to -2 unless the clamp flag holds it at 0.
    EXPECT_FLOAT_EQ(ofMap(0, 0, 100, 4, 0), 4);
    EXPECT_FLOAT_EQ(ofMap(50, 0, 100, 4, 0), 2);
    EXPECT_FLOAT_EQ(ofMap(150, 0, 100, 4, 0), -2);
    EXPECT_FLOAT_EQ(ofMap(150, 0, 100, 4, 0, true), 0);
    // An input range of zero width returns the output start.
    EXPECT_FLOAT_EQ(ofMap(3, 1, 1, 7, 9), 7);
}

TEST(Vec2, NormalizeLeavesZeroAtZero) {
    // A zero vector has no direction, and normalizing leaves it at zero.
    EXPECT_EQ(ofVec2f(0, 0).getNormalized(), ofVec2f(0, 0));
    ofVec2f v(3, 4);
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    // The points are 3 apart in x and 4 in y, so 5 apart.
    EXPECT_FLOAT_EQ(ofVec2f(1, 1).distance(ofVec2f(4, 5)), 5);
}

TEST(Clock, ElapsedAndLastFrameTimeFollowTheDrivenClock) {
    ofTestBackends backends;
    backends.clock->advance(0.25);
    EXPECT_FLOAT_EQ(ofGetElapsedTimef(), 0.25f);
    ofMarkFrameStart();
    backends.clock->advance(1.0 / 60);
    ofMarkFrameStart();
    // The last frame time is the span between the two ofMarkFrameStart calls, here 1/60 s.
    EXPECT_DOUBLE_EQ(ofGetLastFrameTime(), 1.0 / 60);
}
