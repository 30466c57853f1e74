#pragma once
// TrueType text: glyphs rendered once into an atlas at load, measured and drawn with the metrics
// the font reports. Text is UTF-8; invalid bytes never throw or crash. Defined in font/ (the
// toolkit_font target), which rasterises the glyphs with FreeType.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ofVectorMath.h"

// One glyph placed by a layout: screen rectangle and atlas texture coordinates.
struct ofGlyphQuad {
    float x0, y0, x1, y1;  // screen, y down
    float u0, v0, u1, v1;  // atlas, 0..1
};

// The glyph bitmap atlas: 8-bit coverage, one byte a pixel, rows of `width` bytes.
struct ofFontAtlas {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

class ofTrueTypeFont {
public:
    ofTrueTypeFont();
    ~ofTrueTypeFont();
    ofTrueTypeFont(const ofTrueTypeFont&) = delete;
    ofTrueTypeFont& operator=(const ofTrueTypeFont&) = delete;
    ofTrueTypeFont(ofTrueTypeFont&&) noexcept;
    ofTrueTypeFont& operator=(ofTrueTypeFont&&) noexcept;

    // Loads a font file (relative names are in the data folder) at a size in points. Full
    // character set: codes 32-255, otherwise 32-127. dpi 0 means 96. Logs and returns false on
    // failure, leaving the font empty. No outlines are kept, whatever makeContours says.
    bool load(const std::string& filename, int fontSize, bool antialiased = true,
              bool fullCharacterSet = true, bool makeContours = false, float simplifyAmount = 0.3f,
              int dpi = 0);
    bool isLoaded() const;
    int getSize() const;

    // Draws text with the pen at x on the baseline y, in the current colour, always filled. An
    // empty font draws nothing and logs nothing (a failed load logged once).
    void drawString(const std::string& text, float x, float y) const;
    // The bounding box of a one-line text: width from the pen start to the rightmost glyph edge;
    // each glyph's top counted at baseline - its full height, its bottom at its real lower edge.
    ofRectangle getStringBoundingBox(const std::string& text, float x, float y, bool vflip = true) const;

    // For renderers: the glyph atlas, an id that is unique for the life of the program, and the
    // quads of a text laid out from (x, y): all of them, or only those that reach into the visible
    // rectangle (the others are passed over, their advances still counted).
    const ofFontAtlas& getAtlas() const;
    std::uint64_t getAtlasId() const;
    std::vector<ofGlyphQuad> layout(const std::string& text, float x, float y) const;
    std::vector<ofGlyphQuad> layout(const std::string& text, float x, float y, const ofRectangle& visible) const;

private:
    // Tells the current renderer to drop this font's atlas, and empties the font.
    void releaseAtlas();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};
