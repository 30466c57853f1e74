// Fuzzes text measuring and drawing with arbitrary bytes (invalid UTF-8, NUL bytes, control and
// Latin-1 characters) in the game's real font at two sizes, and in a font that did not load.
// Boxes and glyph quads must be finite and well formed, and drawing must hand the text on as it
// is; anything else aborts, which libFuzzer reports with the input that caused it.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ofAppDriver.h"
#include "ofTrueTypeFont.h"

namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_text: %s\n", what);
    std::abort();
}

bool finite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Set up once: the test backends (recording renderer, collected log) and the fonts.
struct Fonts {
    ofTestBackends backends;
    ofTrueTypeFont small, large, empty;
};
Fonts* fonts = nullptr;

void check(const ofTrueTypeFont& font, const std::string& text) {
    for (bool vflip : {true, false}) {
        const ofRectangle box = font.getStringBoundingBox(text, 0, 0, vflip);
        require(finite({box.x, box.y, box.width, box.height}), "a bounding box is not finite");
        // Only the width is bound to be positive: each glyph's top is counted a full glyph height
        // above the baseline, so a text of high, thin glyphs alone ("-") has a negative height.
        require(box.width >= 0, "a bounding box has a negative width");
    }
    const std::vector<ofGlyphQuad> quads = font.layout(text, 12.5f, 300);
    require(quads.size() <= text.size(), "more glyphs than bytes");
    for (const ofGlyphQuad& q : quads) {
        require(finite({q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1}), "a glyph quad is not finite");
        require(q.x0 <= q.x1 && q.y0 <= q.y1, "a glyph quad is turned inside out");
        for (float t : {q.u0, q.v0, q.u1, q.v1}) require(t >= 0 && t <= 1, "a glyph quad reads outside the atlas");
    }
    fonts->backends.renderer->commands.clear();
    font.drawString(text, 12.5f, 300);
    for (const ofRecordedCommand& c : fonts->backends.renderer->commands)
        require(c.kind == ofRecordedCommand::Text && c.text == text, "drawing changed the text");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fonts = new Fonts;
    const std::string file = std::string(TOLVANE_DATA_DIR) + "/Montserrat-Bold.ttf";
    require(fonts->small.load(file, 12, true, true, false, 0.3f, 0), "the 12-point font did not load");
    require(fonts->large.load(file, 48, true, true, false, 0.3f, 0), "the 48-point font did not load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    check(fonts->small, text);
    check(fonts->large, text);
    check(fonts->empty, text);
    fonts->backends.log.clear();
    return 0;
}
