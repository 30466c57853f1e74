#include <gtest/gtest.h>

#include <vector>

#include "ofWindow.h"

namespace {

// Two screens side by side, the primary one (listed first) on the left: 1920 + 2560 pixels wide.
const ofScreenArea primary{0, 0, 1920, 1080};
const ofScreenArea right{1920, 0, 2560, 1440};

}  // namespace

// The speed scale reads the screen that the window is on: the one whose area holds the window's
// centre. A screen's area starts at its position and runs up to, not including, its end.
TEST(ScreenWidth, IsThatOfTheScreenHoldingThePoint) {
    const struct {
        const char* name;
        std::vector<ofScreenArea> screens;
        int x, y;
        int width;
    } cases[] = {
        {"one screen", {primary}, 512, 384, 1920},
        {"on the primary of two", {primary, right}, 1000, 500, 1920},
        {"on the second of two", {primary, right}, 3000, 500, 2560},
        {"the second's first column", {primary, right}, 1920, 0, 2560},
        {"the primary's last column", {primary, right}, 1919, 1079, 1920},
        {"below the shorter screen, on none", {primary, right}, 100, 1200, 1920},
        {"below the shorter screen, on the taller", {primary, right}, 2000, 1200, 2560},
        {"left of every screen", {primary, right}, -10, 500, 1920},
        {"a screen at negative coordinates", {primary, {-1280, -200, 1280, 1024}}, -640, 300, 1280},
        {"mirrored screens: the first listed", {right, {1920, 0, 1280, 1024}}, 2000, 100, 2560},
        {"no screen", {}, 512, 384, 0},
        {"a primary without a video mode, off every screen", {{0, 0, 0, 0}, right}, 100, 100, 0},
        {"a primary without a video mode, on another", {{0, 0, 0, 0}, right}, 2000, 100, 2560},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ofScreenWidthAt(c.screens, c.x, c.y), c.width);
    }
}
