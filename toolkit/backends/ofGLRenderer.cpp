// OpenGL 2.1 renderer, immediate mode, drawing in the application's coordinates (ofGetWidth by
// ofGetHeight, y growing downwards) scaled to whatever size the window's framebuffer has.
// Implements: clearing with the viewport and projection of the current window; shapes (outlines as
// line loops or strips, fills through the GLU tessellator, so concave shapes fill correctly);
// circles; lines; texts from a font's glyph atlas, uploaded once per font as an alpha texture, with
// quads for the glyphs in the world the window shows only.
// Does not: antialias lines or shapes, use depth, or apply any transformation but translation.

#include "ofGLRenderer.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>

#include "ofLog.h"
#include "ofTrueTypeFont.h"
#include "ofWindow.h"

namespace {

using TessVertex = std::array<GLdouble, 3>;

// Enough segments that a circle's edge strays from the true circle by at most a fifth of a pixel,
// and few for the tiny circles of particles and stars.
int circleSegments(float radius) {
    const float wanted = 3.14159265f * std::sqrt(std::fabs(radius) / 0.4f);
    if (!(wanted >= 8)) return 8;  // also a radius that is not a number
    return int(std::ceil(std::min(wanted, 256.f)));
}

class ofGLRenderer : public ofRendererBackend {
public:
    explicit ofGLRenderer(std::weak_ptr<const ofGLSurface> surface) : surface_(std::move(surface)) {
        glEnable(GL_BLEND);
        // The destination alpha adds up towards 1 instead of being overwritten, so the window's
        // pixels stay opaque whatever translucent colours are drawn.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        tess_ = gluNewTess();
        gluTessNormal(tess_, 0, 0, 1);
        gluTessCallback(tess_, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(glBegin));
        gluTessCallback(tess_, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(glVertex3dv));
        gluTessCallback(tess_, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(glEnd));
        gluTessCallback(tess_, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(combine));
        gluTessCallback(tess_, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(tessError));
    }
    ~ofGLRenderer() override { gluDeleteTess(tess_); }

    void clear(const ofColor& background) override {
        const auto surface = surface_.lock();
        if (!surface) return;
        // The whole framebuffer shows the application's whole world, so a window resized under it
        // shows the same picture, stretched.
        glViewport(0, 0, surface->framebufferWidth, surface->framebufferHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, ofGetWidth(), ofGetHeight(), 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(background.r / 255.f, background.g / 255.f, background.b / 255.f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void drawShape(const std::vector<ofVec2f>& vertices, bool closed, const ofDrawState& state) override {
        apply(state);
        if (state.style.filled) {
            fill(vertices);
            return;
        }
        glBegin(closed ? GL_LINE_LOOP : GL_LINE_STRIP);
        for (const ofVec2f& v : vertices) glVertex2f(v.x, v.y);
        glEnd();
    }

    void drawCircle(float x, float y, float radius, const ofDrawState& state) override {
        apply(state);
        const int segments = circleSegments(radius);
        glBegin(state.style.filled ? GL_TRIANGLE_FAN : GL_LINE_LOOP);
        for (int i = 0; i < segments; ++i) {
            const float angle = 2 * 3.14159265f * float(i) / float(segments);
            glVertex2f(x + std::cos(angle) * radius, y + std::sin(angle) * radius);
        }
        glEnd();
    }

    void drawLine(const ofVec2f& from, const ofVec2f& to, const ofDrawState& state) override {
        apply(state);
        glBegin(GL_LINES);
        glVertex2f(from.x, from.y);
        glVertex2f(to.x, to.y);
        glEnd();
    }

    void drawText(const ofTrueTypeFont& font, const std::string& text, float x, float y,
                  const ofDrawState& state) override {
        const auto surface = surface_.lock();
        if (!font.isLoaded() || !surface) return;
        // Only the glyphs that reach into the world the window shows are built: a text may be far
        // wider. The world is the application's size, as in clear()'s projection, not the
        // window's present one: a resized window shows the whole world, scaled.
        const ofVec3f& t = state.translation;
        const ofRectangle world(-t.x, -t.y, float(ofGetWidth()), float(ofGetHeight()));
        const std::vector<ofGlyphQuad> quads = font.layout(text, x, y, world);
        if (quads.empty()) return;
        apply(state);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textureFor(font));
        glBegin(GL_QUADS);
        for (const ofGlyphQuad& q : quads) {
            glTexCoord2f(q.u0, q.v0); glVertex2f(q.x0, q.y0);
            glTexCoord2f(q.u1, q.v0); glVertex2f(q.x1, q.y0);
            glTexCoord2f(q.u1, q.v1); glVertex2f(q.x1, q.y1);
            glTexCoord2f(q.u0, q.v1); glVertex2f(q.x0, q.y1);
        }
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }

    void releaseFont(const ofTrueTypeFont& font) override {
        const auto found = textures_.find(font.getAtlasId());
        if (found == textures_.end()) return;
        if (!surface_.expired()) glDeleteTextures(1, &found->second);
        textures_.erase(found);
    }

private:
    // The state's colour, line width and translation.
    static void apply(const ofDrawState& state) {
        const ofColor& c = state.style.color;
        glColor4ub(c.r, c.g, c.b, c.a);
        glLineWidth(state.style.lineWidth);
        glLoadIdentity();
        glTranslatef(state.translation.x, state.translation.y, state.translation.z);
    }

    void fill(const std::vector<ofVec2f>& vertices) {
        const bool finite = std::all_of(vertices.begin(), vertices.end(), [](const ofVec2f& v) {
            return std::isfinite(v.x) && std::isfinite(v.y);
        });
        if (!finite) return;  // the tessellator's behaviour on such input is undefined
        // The tessellator keeps these pointers until the polygon ends: the storage must not move.
        tessVertices_.assign(vertices.size(), TessVertex{});
        gluTessBeginPolygon(tess_, this);
        gluTessBeginContour(tess_);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            tessVertices_[i] = {vertices[i].x, vertices[i].y, 0};
            gluTessVertex(tess_, tessVertices_[i].data(), tessVertices_[i].data());
        }
        gluTessEndContour(tess_);
        gluTessEndPolygon(tess_);
        combined_.clear();
    }

    // A new vertex where edges cross; a deque keeps earlier ones in place as it grows.
    static void GLAPIENTRY combine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* self) {
        auto& combined = static_cast<ofGLRenderer*>(self)->combined_;
        combined.push_back({coords[0], coords[1], coords[2]});
        *out = combined.back().data();
    }

    static void GLAPIENTRY tessError(GLenum error) {
        ofLogError("ofGLRenderer") << "filling a shape: "
                                   << reinterpret_cast<const char*>(gluErrorString(error));
    }

    GLuint textureFor(const ofTrueTypeFont& font) {
        const auto found = textures_.find(font.getAtlasId());
        if (found != textures_.end()) return found->second;
        const ofFontAtlas& atlas = font.getAtlas();
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // atlas rows are tightly packed bytes
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, atlas.width, atlas.height, 0, GL_ALPHA,
                     GL_UNSIGNED_BYTE, atlas.pixels.data());
        textures_[font.getAtlasId()] = texture;
        return texture;
    }

    std::weak_ptr<const ofGLSurface> surface_;
    GLUtesselator* tess_ = nullptr;
    std::vector<TessVertex> tessVertices_;
    std::deque<TessVertex> combined_;
    std::map<std::uint64_t, GLuint> textures_;  // atlas id -> texture
};

}  // namespace

std::shared_ptr<ofRendererBackend> ofCreateGLRenderer(std::weak_ptr<const ofGLSurface> surface) {
    return std::make_shared<ofGLRenderer>(std::move(surface));
}
