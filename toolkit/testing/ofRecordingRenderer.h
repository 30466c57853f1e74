#pragma once
// The test renderer: keeps every drawing command, with the state in force, for a test to read.

#include <string>
#include <vector>

#include "ofRenderer.h"
#include "ofVectorMath.h"

// One drawing command as the renderer received it.
struct ofRecordedCommand {
    enum Kind { Clear, Shape, Circle, Line, Text };
    Kind kind;
    ofDrawState state;
    std::vector<ofVec2f> vertices;  // Shape: local vertices; Line: from, to; Circle: centre
    bool closed = false;            // Shape
    float radius = 0;               // Circle
    std::string text;               // Text
    int fontSize = 0;               // Text: the font's size in points
    float x = 0, y = 0;             // Text: pen start on the baseline
    ofColor background;             // Clear
};

class ofRecordingRenderer : public ofRendererBackend {
public:
    void clear(const ofColor& background) override;
    void drawShape(const std::vector<ofVec2f>& vertices, bool closed, const ofDrawState& state) override;
    void drawCircle(float x, float y, float radius, const ofDrawState& state) override;
    void drawLine(const ofVec2f& from, const ofVec2f& to, const ofDrawState& state) override;
    void drawText(const ofTrueTypeFont& font, const std::string& text, float x, float y,
                  const ofDrawState& state) override;

    // The recorded commands of one kind, in the order they were drawn.
    std::vector<ofRecordedCommand> commandsOf(ofRecordedCommand::Kind kind) const;

    std::vector<ofRecordedCommand> commands;
    // Keeps no commands while false: benchmarks measure drawing without the recording's growth.
    bool keep = true;
};
