/*
 * Tests the main loop through ofAppDriver and ofRunApp. setup runs once, and each frame calls
 * update, clears, calls draw and presents the window. Escape, ofExit and a window close end the
 * loop with a status, and sounds loaded in setup are whole before the first frame. HookRecorder
 * logs hook calls by name so that tests can compare the exact order.
 */
#include <gtest/gtest.h>

#include "ofAppDriver.h"

namespace {

// Records the order in which the loop calls its hooks.
class HookRecorder : public ofBaseApp {
public:
    void setup() override { calls.push_back("setup"); }
    void update() override { calls.push_back("update"); }
    void draw() override {
        calls.push_back("draw");
        // Each draw adds one Circle after the frame's Clear, so frames can be counted in the
        // renderer's record.
        ofDrawCircle(0, 0, 1);
    }
    void keyPressed(int key) override { calls.push_back("press " + std::to_string(key)); }
    void keyReleased(int key) override { calls.push_back("release " + std::to_string(key)); }
    std::vector<std::string> calls;
};

}  // namespace

TEST(MainLoop, RunsSetupOnceThenUpdateClearDrawPresentPerFrame) {
    ofAppDriver<HookRecorder> driver;
    driver.setup();
    driver.steps(2);
    EXPECT_EQ(driver.app().calls, (std::vector<std::string>{"setup", "update", "draw", "update", "draw"}));
    const auto& c = driver.backends.renderer->commands;
    // Two frames, each a Clear then a Circle, give four commands.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].kind, ofRecordedCommand::Clear);
    EXPECT_EQ(c[1].kind, ofRecordedCommand::Circle);
    EXPECT_EQ(driver.backends.window->presented, 2);
}

TEST(MainLoop, ClearsToTheBackgroundColour) {
    ofAppDriver<HookRecorder> driver;
    ofSetBackgroundColor(0, 0, 0, 255);
    driver.step();
    EXPECT_EQ(driver.backends.renderer->commands[0].background, ofColor(0, 0, 0, 255));
}

TEST(MainLoop, EscapeQuitsUnlessTurnedOff) {
    {
        ofAppDriver<HookRecorder> driver;
        // With escape quitting on, a single press stops the loop.
        driver.press(OF_KEY_ESC);
        EXPECT_FALSE(driver.loop.isRunning());
    }
    ofAppDriver<HookRecorder> driver;
    ofSetEscapeQuitsApp(false);
    driver.press(OF_KEY_ESC);
    driver.release(OF_KEY_ESC);
    EXPECT_TRUE(driver.loop.isRunning());
    // With quitting off, escape reaches the app as ordinary key 27 for both press and release.
    EXPECT_EQ(driver.app().calls, (std::vector<std::string>{"press 27", "release 27"}));
}

TEST(MainLoop, ExitEndsTheLoopBeforeTheNextFrameWithItsStatus) {
    ofAppDriver<HookRecorder> driver;
    driver.step();
    ofExit(3);
    driver.step();
    EXPECT_FALSE(driver.loop.isRunning());
    EXPECT_EQ(driver.loop.status(), 3);
    // Only the first step's update and draw ran; setup was never called in this test.
    EXPECT_EQ(driver.app().calls.size(), 2u);  // the frame after ofExit did not run
}

TEST(MainLoop, ClosingTheWindowEndsTheLoopWithStatusZero) {
    ofAppDriver<HookRecorder> driver;
    driver.backends.window->setShouldClose();
    driver.step();
    EXPECT_FALSE(driver.loop.isRunning());
    EXPECT_EQ(driver.loop.status(), 0);
    // The close was seen before any hook of the step ran.
    EXPECT_TRUE(driver.app().calls.empty());
}

TEST(MainLoop, RunAppCallsExitOnceAfterTheLastFrame) {
    // The app is destroyed inside ofRunApp, so it reports into a list that outlives it.
    struct ExitRecorder : ofBaseApp {
        explicit ExitRecorder(std::vector<std::string>& calls) : calls(calls) {}
        void update() override {
            calls.push_back("update");
            // Exits on the second update; ofRunApp then returns 4, and exit runs once after that.
            if (calls.size() == 2) ofExit(4);
        }
        void exit() override { calls.push_back("exit"); }
        std::vector<std::string>& calls;
    };
    ofTestBackends backends;
    std::vector<std::string> calls;
    EXPECT_EQ(ofRunApp(std::make_shared<ExitRecorder>(calls)), 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "update", "exit"}));
}

TEST(MainLoop, LastFrameTimeIsTheDurationOfTheStep) {
    ofAppDriver<HookRecorder> driver;
    driver.setup();
    // The step's argument, in seconds, becomes ofGetLastFrameTime.
    driver.step(0.5);
    EXPECT_DOUBLE_EQ(ofGetLastFrameTime(), 0.5);
    driver.step(1.0 / 30);
    EXPECT_DOUBLE_EQ(ofGetLastFrameTime(), 1.0 / 30);
}

TEST(Window, SizesComeFromTheWindowBackend) {
    ofTestBackends backends;
    backends.window->width = 1025;
    backends.window->screenWidth = 0;
    EXPECT_EQ(ofGetWidth(), 1025);
    // The untouched height keeps the backend's value of 768, and a screen width of 0 is passed
    // through as given.
    EXPECT_EQ(ofGetHeight(), 768);
    EXPECT_EQ(ofGetScreenWidth(), 0);
    ofHideCursor();
    EXPECT_FALSE(backends.window->cursorVisible);
    ofShowCursor();
    EXPECT_TRUE(backends.window->cursorVisible);
}

// Sounds may still be decoding when setup returns: the loop has every one whole before the frame.
TEST(MainLoop, EverySoundLoadedInSetupIsWholeBeforeTheFirstFrame) {
    struct LoadsInSetup : ofBaseApp {
        void setup() override { effect.load("effect.wav"); }
        void update() override { pendingAtUpdate.push_back(sound->pendingLoads); }
        ofSoundPlayer effect;
        std::shared_ptr<ofRecordingSound> sound;
        std::vector<int> pendingAtUpdate;
    };
    ofAppDriver<LoadsInSetup> driver;
    // Set before setup, because update reads sound every frame.
    driver.app().sound = driver.backends.sound;
    driver.setup();
    // The load is still pending after setup, yet both updates see 0 pending, so the loop finished
    // it before the first frame.
    EXPECT_EQ(driver.backends.sound->pendingLoads, 1);
    driver.steps(2);
    EXPECT_EQ(driver.app().pendingAtUpdate, (std::vector<int>{0, 0}));
}
