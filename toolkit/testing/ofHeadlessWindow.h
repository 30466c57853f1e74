#pragma once
// The test window.

#include "ofWindow.h"

// A window without a display, nothing shown: 1024x768 and a screen 1920 wide unless a test sets
// them. A size set before setup is the application's window; one set after is a window resized under
// the running application.
class ofHeadlessWindow : public ofWindowBackend {
public:
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    int getWindowHeight() const override { return height; }
    int getScreenWidth() const override { return screenWidth; }
    void setCursorVisible(bool visible) override { cursorVisible = visible; }
    void pollEvents(const ofWindowEvents&) override {}
    void present() override { ++presented; }
    bool shouldClose() const override { return closeRequested; }
    void setShouldClose() override { closeRequested = true; }

    int width = 1024, height = 768, screenWidth = 1920;
    bool cursorVisible = true;
    bool closeRequested = false;
    int presented = 0;
};
