// TrueType fonts through FreeType. At load every glyph of the character set is rendered once into
// one atlas; measuring and laying out text then need only the kept metrics. FreeType itself is
// not kept open. Outlines (contours) are not stored: nothing draws text as shapes.

#include "ofTrueTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <utf8.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <string_view>

#include "ofFileUtils.h"
#include "ofGraphics.h"
#include "ofLog.h"

namespace {

constexpr int kDefaultDpi = 96;
constexpr char32_t kFirstCode = 32;
constexpr int kPadding = 1;  // empty pixels around each glyph, so filtering never picks a neighbour

// One glyph's metrics in pixels (from FreeType's 26.6 fixed point) and its place in the atlas.
struct Glyph {
    float advance = 0;
    float bearingX = 0;  // pen position to the glyph's left edge
    float bearingY = 0;  // baseline up to the glyph's top edge
    float width = 0, height = 0;
    // The rendered bitmap: its offset from the pen on the baseline, its size and atlas place.
    int left = 0, top = 0, bitmapWidth = 0, bitmapHeight = 0, atlasX = 0, atlasY = 0;
    std::vector<unsigned char> bitmap;  // only until the atlas is built
};

float fromFixed(FT_Pos value) { return float(value) / 64.f; }

std::uint64_t nextAtlasId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// A bitmap row by row as 8-bit coverage; rows are `pitch` bytes apart, mono rows hold bits.
std::vector<unsigned char> coverage(const FT_Bitmap& bitmap) {
    std::vector<unsigned char> pixels(std::size_t(bitmap.width) * bitmap.rows);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* src = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
        unsigned char* dst = pixels.data() + std::size_t(row) * bitmap.width;
        for (unsigned col = 0; col < bitmap.width; ++col) {
            dst[col] = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                           ? ((src[col / 8] >> (7 - col % 8)) & 1) * 255
                           : src[col];
        }
    }
    return pixels;
}

Glyph renderGlyph(FT_Face face, char32_t code, bool antialiased) {
    Glyph glyph;
    // A character the font lacks (control characters among them) takes no room, as one outside
    // the character set does, instead of showing the font's placeholder box.
    if (FT_Get_Char_Index(face, code) == 0) return glyph;
    const FT_Int32 flags = FT_LOAD_RENDER | (antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Char(face, code, flags) != 0) return glyph;  // drawn as nothing
    const FT_GlyphSlot slot = face->glyph;
    glyph.advance = fromFixed(slot->metrics.horiAdvance);
    glyph.bearingX = fromFixed(slot->metrics.horiBearingX);
    glyph.bearingY = fromFixed(slot->metrics.horiBearingY);
    glyph.width = fromFixed(slot->metrics.width);
    glyph.height = fromFixed(slot->metrics.height);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.bitmapWidth = int(slot->bitmap.width);
    glyph.bitmapHeight = int(slot->bitmap.rows);
    glyph.bitmap = coverage(slot->bitmap);
    return glyph;
}

// Packs the glyphs in rows into an atlas about as wide as it is tall and copies their bitmaps in.
ofFontAtlas buildAtlas(std::vector<Glyph>& glyphs) {
    long area = 0;
    int widest = 0;
    for (const Glyph& g : glyphs) {
        area += long(g.bitmapWidth + 2 * kPadding) * (g.bitmapHeight + 2 * kPadding);
        widest = std::max(widest, g.bitmapWidth + 2 * kPadding);
    }
    ofFontAtlas atlas;
    atlas.width = std::max(widest, int(std::ceil(std::sqrt(double(area)))));
    int x = 0, y = 0, rowHeight = 0;
    for (Glyph& g : glyphs) {
        const int cellWidth = g.bitmapWidth + 2 * kPadding;
        if (x + cellWidth > atlas.width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        g.atlasX = x + kPadding;
        g.atlasY = y + kPadding;
        x += cellWidth;
        rowHeight = std::max(rowHeight, g.bitmapHeight + 2 * kPadding);
    }
    atlas.height = std::max(1, y + rowHeight);
    atlas.pixels.assign(std::size_t(atlas.width) * atlas.height, 0);
    for (Glyph& g : glyphs) {
        for (int row = 0; row < g.bitmapHeight; ++row) {
            std::copy_n(g.bitmap.begin() + std::ptrdiff_t(row) * g.bitmapWidth, g.bitmapWidth,
                        atlas.pixels.begin() + std::ptrdiff_t(g.atlasY + row) * atlas.width + g.atlasX);
        }
        g.bitmap = {};
    }
    return atlas;
}

// Decodes the code point at `it` and moves past it. An invalid sequence gives U+FFFD, which has no
// glyph, and is passed over as utfcpp's replace_invalid would: one byte for a bad lead, a cut-off
// sequence to the end, an overlong or out-of-range one with its trailing bytes.
char32_t nextCodePoint(const char*& it, const char* end) {
    utf8::uint32_t code = 0;
    switch (utf8::internal::validate_next(it, end, code)) {
    case utf8::internal::UTF8_OK: return code;
    case utf8::internal::NOT_ENOUGH_ROOM: it = end; break;
    case utf8::internal::INVALID_LEAD: ++it; break;
    default:
        for (++it; it != end && utf8::internal::is_trail(*it); ++it) {}
    }
    return 0xfffd;
}

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

}  // namespace

struct ofTrueTypeFont::Impl {
    int size = 0;
    std::vector<Glyph> glyphs;  // glyphs[i] is the glyph of code kFirstCode + i
    ofFontAtlas atlas;
    std::uint64_t atlasId = 0;
    // Whether no glyph moves the pen backwards, and the furthest any bitmap reaches left of its
    // pen: with both, no glyph after one whose pen is past a right edge can reach back over it.
    bool forward = true;
    float leftmostReach = 0;

    void findReaches() {
        for (const Glyph& g : glyphs) {
            forward = forward && g.advance >= 0;
            if (g.bitmapWidth > 0) leftmostReach = std::min(leftmostReach, float(g.left));
        }
    }

    // Calls visit(glyph, pen x, first byte, byte after) for each glyph of a text along the
    // baseline from x, until it returns false; code points without a glyph are skipped. Invalid
    // UTF-8 is passed over in place, never copied.
    template <typename Visit>
    void forEachGlyph(std::string_view text, float x, Visit visit) const {
        // Held in locals, so that the loop never reloads them: it may run over megabytes.
        const Glyph* const table = glyphs.data();
        const std::size_t count = glyphs.size();
        float pen = x;
        const char* const end = text.data() + text.size();
        for (const char* it = text.data(); it != end;) {
            const char* const start = it;
            // Plain ASCII, nearly all of any text, is decoded here; the rest is checked.
            const auto byte = static_cast<unsigned char>(*it);
            const char32_t code = byte < 0x80 ? (++it, byte) : nextCodePoint(it, end);
            const char32_t index = code - kFirstCode;  // wraps round below the first code
            if (index >= count) continue;
            if (!visit(table[index], pen, start, it)) return;
            pen += table[index].advance;
        }
    }
};

ofTrueTypeFont::ofTrueTypeFont() = default;

ofTrueTypeFont::~ofTrueTypeFont() { releaseAtlas(); }

ofTrueTypeFont::ofTrueTypeFont(ofTrueTypeFont&& other) noexcept = default;

ofTrueTypeFont& ofTrueTypeFont::operator=(ofTrueTypeFont&& other) noexcept {
    if (this != &other) {
        releaseAtlas();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

void ofTrueTypeFont::releaseAtlas() {
    if (!isLoaded()) return;
    if (ofRendererBackend* renderer = ofGetRendererBackend()) renderer->releaseFont(*this);
    impl_.reset();
}

bool ofTrueTypeFont::load(const std::string& filename, int fontSize, bool antialiased,
                          bool fullCharacterSet, bool /*makeContours*/, float /*simplifyAmount*/,
                          int dpi) {
    releaseAtlas();
    const std::string path = ofToDataPath(filename);
    auto fail = [&](const std::string& step) {
        ofLogError("ofTrueTypeFont") << "cannot load \"" << path << "\": " << step;
        return false;
    };
    if (fontSize <= 0 || dpi < 0) return fail("the size must be positive");

    // Read here rather than by FreeType, which would wait for ever on a pipe in the file's place.
    std::string bytes, error;
    if (!ofReadFile(filename, bytes, error)) return fail(error);
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) return fail("FreeType did not start");
    const std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Memory_Face(library.get(), reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0,
                           &rawFace) != 0) {
        return fail("the file is not a font");
    }
    const std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
    const FT_UInt resolution = FT_UInt(dpi == 0 ? kDefaultDpi : dpi);
    // Pixel size = points x dpi / 72; FreeType takes points in 26.6 fixed point.
    if (FT_Set_Char_Size(face.get(), 0, FT_F26Dot6(fontSize) * 64, resolution, resolution) != 0) {
        return fail("the font cannot be set to " + std::to_string(fontSize) + " points");
    }

    auto impl = std::make_unique<Impl>();
    impl->size = fontSize;
    const char32_t lastCode = fullCharacterSet ? 255 : 127;
    for (char32_t code = kFirstCode; code <= lastCode; ++code) {
        impl->glyphs.push_back(renderGlyph(face.get(), code, antialiased));
    }
    impl->atlas = buildAtlas(impl->glyphs);
    impl->atlasId = nextAtlasId();
    impl->findReaches();
    impl_ = std::move(impl);
    return true;
}

bool ofTrueTypeFont::isLoaded() const { return impl_ != nullptr; }

int ofTrueTypeFont::getSize() const { return impl_ ? impl_->size : 0; }

void ofTrueTypeFont::drawString(const std::string& text, float x, float y) const {
    // A font that failed to load was reported then; logging each text too would repeat it every frame.
    if (!isLoaded()) return;
    if (ofRendererBackend* renderer = ofGetRendererBackend()) {
        renderer->drawText(*this, text, x, y, ofGetDrawState());
    }
}

ofRectangle ofTrueTypeFont::getStringBoundingBox(const std::string& text, float x, float y,
                                                 bool vflip) const {
    if (!isLoaded()) return {x, y, 0, 0};
    float right = x;
    float top = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::lowest();
    bool any = false;
    impl_->forEachGlyph(text, x, [&](const Glyph& g, float pen, const char*, const char*) {
        any = true;
        right = std::max(right, pen + g.bearingX + g.width);
        // The top is counted a full glyph height above the baseline, also for descenders.
        top = std::min(top, y - g.height);
        bottom = std::max(bottom, y - g.bearingY + g.height);
        return true;
    });
    if (!any) return {x, y, 0, 0};
    ofRectangle box(x, top, right - x, bottom - top);
    // With y growing upwards the box is mirrored about the baseline.
    if (!vflip) box.y = 2 * y - (top + box.height);
    return box;
}

const ofFontAtlas& ofTrueTypeFont::getAtlas() const {
    static const ofFontAtlas empty;
    return impl_ ? impl_->atlas : empty;
}

std::uint64_t ofTrueTypeFont::getAtlasId() const { return impl_ ? impl_->atlasId : 0; }

std::vector<ofGlyphQuad> ofTrueTypeFont::layout(const std::string& text, float x, float y) const {
    const float far = std::numeric_limits<float>::max();
    return layout(text, x, y, ofRectangle(-far / 2, -far / 2, far, far));
}

std::vector<ofGlyphQuad> ofTrueTypeFont::layout(const std::string& text, float x, float y,
                                                const ofRectangle& visible) const {
    std::vector<ofGlyphQuad> quads;
    if (!isLoaded()) return quads;
    const float left = visible.x, right = visible.x + visible.width;
    const float top = visible.y, bottom = visible.y + visible.height;
    // First where the glyphs that reach across the visible columns lie, in a loop cheap enough
    // for a text far wider than the window (a pixel to spare for the rounding below), ending once
    // no later glyph can reach back; then the quads of those glyphs alone, the pen taken up where
    // it was.
    const char* from = nullptr;
    const char* to = nullptr;
    float penFrom = x;
    impl_->forEachGlyph(text, x, [&](const Glyph& g, float pen, const char* start, const char* next) {
        if (impl_->forward && pen + impl_->leftmostReach - 1 >= right) return false;
        const float glyphLeft = pen + float(g.left);
        if (g.bitmapWidth == 0 || glyphLeft - 1 >= right || glyphLeft + float(g.bitmapWidth) + 1 <= left) return true;
        if (!from) {
            from = start;
            penFrom = pen;
        }
        to = next;
        return true;
    });
    if (!from) return quads;
    const float atlasWidth = float(impl_->atlas.width), atlasHeight = float(impl_->atlas.height);
    // Whole pixels, so that each atlas pixel lands on one screen pixel.
    const float baseline = std::round(y);
    impl_->forEachGlyph({from, std::size_t(to - from)}, penFrom, [&](const Glyph& g, float pen, const char*, const char*) {
        if (g.bitmapWidth == 0 || g.bitmapHeight == 0) return true;
        const float x0 = std::round(pen) + float(g.left), y0 = baseline - float(g.top);
        const float x1 = x0 + float(g.bitmapWidth), y1 = y0 + float(g.bitmapHeight);
        if (x0 >= right || x1 <= left || y0 >= bottom || y1 <= top) return true;
        quads.push_back({x0, y0, x1, y1, float(g.atlasX) / atlasWidth, float(g.atlasY) / atlasHeight,
                         float(g.atlasX + g.bitmapWidth) / atlasWidth,
                         float(g.atlasY + g.bitmapHeight) / atlasHeight});
        return true;
    });
    return quads;
}
