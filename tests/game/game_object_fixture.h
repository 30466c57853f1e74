#pragma once
// A fixture for the game-object tests: the test backends (headless 1024x768 window, recording
// renderer, driven clock, scripted random source), which start from the toolkit's starting
// drawing state.

#include <gtest/gtest.h>

#include <cmath>

#include "ofAppDriver.h"

// The largest random fraction the source can give: the top end of every random range.
inline const float kAlmostOne = std::nextafter(1.0f, 0.0f);

class GameObjectTest : public ::testing::Test {
protected:
    ofTestBackends backends;
    ofRecordingRenderer& renderer = *backends.renderer;
    ofScriptedRandom& random = *backends.random;
    ofHeadlessWindow& window = *backends.window;
    ofDrivenClock& clock = *backends.clock;
};

// Parameterised form of the fixture.
template <typename Param>
class GameObjectParamTest : public GameObjectTest, public ::testing::WithParamInterface<Param> {};
