#pragma once
// The seam between the drawing API and a device. ofGraphics decides all drawing state; a renderer
// only receives finished commands with the state in force, so what a test records is what the
// screen shows. Real backend: OpenGL (backends/). Test backend: recording (testing/).

#include <memory>
#include <string>
#include <vector>

#include "ofVectorMath.h"

class ofTrueTypeFont;

// The style that drawing calls use: colour, fill mode and line width.
struct ofStyle {
    ofColor color{255, 255, 255, 255};
    bool filled = true;
    float lineWidth = 1;
};

// Everything a command needs besides its geometry: the style and the current translation.
struct ofDrawState {
    ofStyle style;
    ofVec3f translation;
};

class ofRendererBackend {
public:
    virtual ~ofRendererBackend() = default;
    // Starts a frame: clears the drawing area to the background colour.
    virtual void clear(const ofColor& background) = 0;
    // A shape from vertices in local coordinates: a closed outline is a line loop, an open one a
    // line strip; a filled shape may be concave (it is tessellated, not hulled).
    virtual void drawShape(const std::vector<ofVec2f>& vertices, bool closed, const ofDrawState& state) = 0;
    // A circle centred at (x, y), local coordinates, filled or outlined as the state says.
    virtual void drawCircle(float x, float y, float radius, const ofDrawState& state) = 0;
    // A straight line in the state's colour and line width.
    virtual void drawLine(const ofVec2f& from, const ofVec2f& to, const ofDrawState& state) = 0;
    // A text with a loaded font, pen at x on the baseline y, always filled.
    virtual void drawText(const ofTrueTypeFont& font, const std::string& text, float x, float y,
                          const ofDrawState& state) = 0;
    // A font is going away: drop whatever was cached for its glyph atlas.
    virtual void releaseFont(const ofTrueTypeFont& /*font*/) {}
};

// Installs the renderer every drawing call goes to (the real one is installed by ofSetupOpenGL).
// nullptr restores the toolkit's device-free default: drawing is discarded.
void ofSetRendererBackend(std::shared_ptr<ofRendererBackend> renderer);
// The renderer in use, or nullptr while drawing is discarded.
ofRendererBackend* ofGetRendererBackend();
