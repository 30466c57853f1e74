/*
 * Stands in for a font engine: every load logs one error naming the file and returns false, so a
 * font never counts as loaded, draws nothing, lays out no quads and measures as an empty box at
 * the given point.
 */
#include "ofTrueTypeFont.h"

#include "ofLog.h"

// Placeholder until the FreeType font lands: every load fails, so texts draw nothing.
struct ofTrueTypeFont::Impl {
    ofFontAtlas atlas;
};

// Impl is made up front so that getAtlas can hand out its empty atlas by reference.
ofTrueTypeFont::ofTrueTypeFont() : impl_(std::make_unique<Impl>()) {}
ofTrueTypeFont::~ofTrueTypeFont() = default;
ofTrueTypeFont::ofTrueTypeFont(ofTrueTypeFont&&) noexcept = default;
ofTrueTypeFont& ofTrueTypeFont::operator=(ofTrueTypeFont&&) noexcept = default;

bool ofTrueTypeFont::load(const std::string& filename, int, bool, bool, bool, float, int) {
    ofLogError("ofTrueTypeFont") << "no font engine yet: " << filename;
    return false;
}
bool ofTrueTypeFont::isLoaded() const { return false; }
int ofTrueTypeFont::getSize() const { return 0; }
void ofTrueTypeFont::drawString(const std::string&, float, float) const {}
ofRectangle ofTrueTypeFont::getStringBoundingBox(const std::string&, float x, float y, bool) const { return {x, y, 0, 0}; }
const ofFontAtlas& ofTrueTypeFont::getAtlas() const { return impl_->atlas; }
std::uint64_t ofTrueTypeFont::getAtlasId() const { return 0; }
std::vector<ofGlyphQuad> ofTrueTypeFont::layout(const std::string&, float, float) const { return {}; }
