#pragma once
// Immediate-mode drawing: colour, fill mode, line width, style and translation stacks, shapes,
// circles and lines. The state persists across frames; nothing resets it between frames.

#include "ofRenderer.h"
#include "ofVectorMath.h"

// The colour the main loop clears the window to before each frame.
void ofSetBackgroundColor(int r, int g, int b, int a = 255);
ofColor ofGetBackgroundColor();

void ofSetColor(int gray);                          // grey level, alpha 255
void ofSetColor(int r, int g, int b, int a = 255);  // alpha 255 unless given
void ofSetColor(const ofColor& color);              // all four channels
void ofSetColor(const ofColor& color, int alpha);   // the colour's red, green, blue with this alpha

void ofFill();    // shapes and circles drawn filled (the starting mode)
void ofNoFill();  // shapes and circles drawn as outlines
bool ofGetFill();
void ofSetLineWidth(float width);

void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0);

void ofPushStyle();  // saves colour, fill mode and line width
void ofPopStyle();   // restores what the matching push saved
const ofStyle& ofGetStyle();

void ofBeginShape();                   // empties the current shape
void ofVertex(float x, float y);       // adds a vertex to the current shape
void ofEndShape(bool close = false);   // draws the current shape; close joins last to first

void ofDrawCircle(float x, float y, float radius);
void ofDrawCircle(const ofVec2f& centre, float radius);
void ofDrawLine(const ofVec2f& from, const ofVec2f& to);

// The state a drawing command is issued with now (used by the font).
ofDrawState ofGetDrawState();
// Restores the starting state: filled, white, line width 1, empty stacks. For a new main loop.
void ofResetDrawingState();
