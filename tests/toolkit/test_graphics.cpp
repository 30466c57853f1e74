/*
 * Tests the global drawing state. Each recorded command carries the style and translation in force
 * when it was drawn. Colour setters fill in alpha according to their form. Push and pop restore
 * style and matrix, and shapes keep their vertices as given. Each test owns an ofTestBackends
 * whose recording renderer collects the commands.
 */
#include <gtest/gtest.h>

#include "ofAppDriver.h"

using Kind = ofRecordedCommand::Kind;

TEST(Graphics, StartsFilledWhiteAndKeepsStateUntilSetAgain) {
    ofTestBackends backends;
    ofDrawCircle(1, 2, 3);
    ofNoFill();
    ofSetColor(10, 20, 30);
    ofSetLineWidth(2);
    // Drawn after the three setters, so c[1] sees no fill and the new colour, while c[0] keeps the
    // initial filled white.
    ofDrawCircle(4, 5, 6);
    ofDrawLine({0, 0}, {1, 1});
    const auto& c = backends.renderer->commands;
    ASSERT_EQ(c.size(), 3u);
    EXPECT_TRUE(c[0].state.style.filled);
    EXPECT_EQ(c[0].state.style.color, ofColor(255, 255, 255, 255));
    EXPECT_FALSE(c[1].state.style.filled);
    EXPECT_EQ(c[1].state.style.color, ofColor(10, 20, 30, 255));
    EXPECT_EQ(c[2].kind, Kind::Line);
    EXPECT_FLOAT_EQ(c[2].state.style.lineWidth, 2);
}

TEST(Graphics, ColourForms) {
    ofTestBackends backends;
    struct Case { std::function<void()> set; ofColor expected; const char* why; };
    // A single grey value sets all three channels. Forms without alpha give 255, and a second
    // argument replaces a colour's own alpha.
    const Case cases[] = {
        {[] { ofSetColor(255); }, ofColor(255, 255, 255, 255), "grey"},
        {[] { ofSetColor(1, 2, 3); }, ofColor(1, 2, 3, 255), "rgb has alpha 255"},
        {[] { ofSetColor(ofColor(4, 5, 6, 7)); }, ofColor(4, 5, 6, 7), "a colour keeps its alpha"},
        {[] { ofSetColor(ofColor(4, 5, 6, 7), 150); }, ofColor(4, 5, 6, 150), "colour with a new alpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        c.set();
        EXPECT_EQ(ofGetStyle().color, c.expected);
    }
}

TEST(Graphics, StyleAndMatrixStacksRestoreWhatWasPushed) {
    ofTestBackends backends;
    ofSetColor(1, 2, 3);
    ofPushStyle();
    ofSetColor(9, 9, 9);
    ofNoFill();
    ofSetLineWidth(4);
    ofPopStyle();
    EXPECT_EQ(ofGetStyle().color, ofColor(1, 2, 3));
    EXPECT_TRUE(ofGetStyle().filled);
    // Pop returns to the state before the push: filled, with line width 1.
    EXPECT_FLOAT_EQ(ofGetStyle().lineWidth, 1);

    ofPushMatrix();
    ofTranslate(10, 20);
    ofPushMatrix();
    ofTranslate(1, 2, 3);
    // Nested translations add: (10, 20, 0) + (1, 2, 3) = (11, 22, 3).
    EXPECT_EQ(ofGetDrawState().translation, ofVec3f(11, 22, 3));
    ofPopMatrix();
    EXPECT_EQ(ofGetDrawState().translation, ofVec3f(10, 20, 0));
    ofPopMatrix();
    EXPECT_EQ(ofGetDrawState().translation, ofVec3f(0, 0, 0));
}

TEST(Graphics, ShapesCarryTheirVerticesAndCloseFlag) {
    ofTestBackends backends;
    ofTranslate(5, 6);
    ofBeginShape();
    ofVertex(-1, 1);
    ofVertex(0, -1);
    ofVertex(1, 1);
    ofEndShape(true);
    ofBeginShape();  // a new shape starts empty
    ofVertex(7, 7);
    ofEndShape();
    const auto& c = backends.renderer->commands;
    ASSERT_EQ(c.size(), 2u);
    // Vertices are stored untransformed; the translation is kept in the command's state instead.
    EXPECT_EQ(c[0].vertices, (std::vector<ofVec2f>{{-1, 1}, {0, -1}, {1, 1}}));
    EXPECT_TRUE(c[0].closed);
    EXPECT_EQ(c[0].state.translation, ofVec3f(5, 6, 0));
    EXPECT_EQ(c[1].vertices, (std::vector<ofVec2f>{{7, 7}}));
    EXPECT_FALSE(c[1].closed);
}
