/*
 * Tests the TrueType font against the game's data folder and the test backends: loading into a
 * glyph atlas, pixel size from points and dpi, the bounding-box rule, layout into atlas quads with
 * optional culling to a window, drawing as recorded text commands, failed loads with their log
 * lines, and atlas releases through the renderer. The fixture installs the backends and loads a
 * 12-point font before each test. The tests then inspect backends.log and
 * backends.renderer->commands.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>

#include "ofAppDriver.h"

namespace fs = std::filesystem;

namespace {

// A bare file name: the tests expect it to resolve inside the data folder the fixture's backends
// are given.
const std::string kFontFile = "Montserrat-Bold.ttf";

// The game's data folder with the test backends installed, and the small font of the game.
class Font : public ::testing::Test {
protected:
    // File names are looked up in TOLVANE_DATA_DIR; the backends also collect the log lines and
    // recorded draw commands the tests inspect.
    Font() : backends(TOLVANE_DATA_DIR) {}
    // A fatal assertion in SetUp skips the test body, so every test can use small as loaded.
    void SetUp() override { ASSERT_TRUE(small.load(kFontFile, 12)); }

    // True if any collected log line contains part as a substring; an empty log gives false.
    bool logged(const std::string& part) const {
        for (const std::string& line : backends.log) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // Declared before small, so small is destroyed first, while the backends it releases its atlas
    // into are still installed.
    ofTestBackends backends;
    ofTrueTypeFont small;
};

// Remembers which atlases were released, to check that the renderer's cache stays coherent.
class ReleaseRecorder : public ofRecordingRenderer {
public:
    // Appends the atlas id of every font the renderer is asked to release, in call order, so a
    // test can check which atlases went and how often.
    void releaseFont(const ofTrueTypeFont& font) override { released.push_back(font.getAtlasId()); }
    std::vector<std::uint64_t> released;
};

// Measured at the origin; the box width does not depend on the position, as
// BoundingBoxFollowsTheGlyphs checks.
float width(const ofTrueTypeFont& font, const std::string& text) {
    return font.getStringBoundingBox(text, 0, 0).width;
}

TEST_F(Font, LoadsFromTheDataFolderWithAnAtlas) {
    EXPECT_TRUE(small.isLoaded());
    EXPECT_EQ(small.getSize(), 12);
    // A loaded font has a nonzero atlas id; 0 is what a failed load leaves.
    EXPECT_GT(small.getAtlasId(), 0u);
    const ofFontAtlas& atlas = small.getAtlas();
    ASSERT_GT(atlas.width, 0);
    ASSERT_GT(atlas.height, 0);
    // One entry per pixel: width times height values.
    EXPECT_EQ(atlas.pixels.size(), std::size_t(atlas.width) * atlas.height);
    // If every pixel were zero, no glyph would have been drawn into the atlas.
    EXPECT_NE(std::count(atlas.pixels.begin(), atlas.pixels.end(), 0), long(atlas.pixels.size()))
        << "the glyphs were rendered into the atlas";
    EXPECT_TRUE(backends.log.empty());
}

TEST_F(Font, PixelSizeIsPointsTimesDpiOver72) {
    ofTrueTypeFont at24, at12dpi72, at12dpi96;
    ASSERT_TRUE(at24.load(kFontFile, 24));
    ASSERT_TRUE(at12dpi72.load(kFontFile, 12, true, true, false, 0.3f, 72));
    ASSERT_TRUE(at12dpi96.load(kFontFile, 12, true, true, false, 0.3f, 96));
    const std::string text = "Hamburgefonstiv";
    // Hinting rounds each glyph to whole pixels, so sizes compare within a few per cent.
    EXPECT_NEAR(width(at24, text) / width(small, text), 2.0, 0.08);
    // Pixel size is points × dpi / 72: 12 × 72 / 72 = 12 px against the default's 12 × 96 / 72 =
    // 16 px, a ratio of 0.75.
    EXPECT_NEAR(width(at12dpi72, text) / width(small, text), 0.75, 0.05);
    // small was loaded with the default dpi, so an exact match with dpi 96 shows the default
    // resolves to 96.
    EXPECT_EQ(width(at12dpi96, text), width(small, text)) << "dpi 0 means 96";
}

TEST_F(Font, BoundingBoxFollowsTheGlyphs) {
    const ofRectangle ac = small.getStringBoundingBox("ac", 0, 0);
    const ofRectangle gy = small.getStringBoundingBox("gy", 0, 0);
    EXPECT_GT(gy.height, ac.height) << "a descender makes a text taller";
    // y grows downwards from the baseline at 0, so a box starting above it has a negative y.
    EXPECT_LT(ac.y, 0) << "the box rises above the baseline";
    // y + height is the box's bottom; lying more than 2 px below the baseline shows that
    // descenders count.
    EXPECT_GT(gy.y + gy.height, 2) << "descenders reach below the baseline";
    EXPECT_NEAR(ac.y + ac.height, 0, 1.5) << "without descenders the box ends near the baseline";
    // A descender's top is counted a full glyph height above the baseline, above its real top.
    const ofRectangle g = small.getStringBoundingBox("g", 0, 0);
    const ofRectangle a = small.getStringBoundingBox("a", 0, 0);
    // g and a have about the same real top, yet g's box starts higher because g's whole height,
    // descender included, is counted above the baseline.
    EXPECT_LT(g.y, a.y);

    EXPECT_LT(width(small, "a"), width(small, "ab"));
    EXPECT_LT(width(small, "ab"), width(small, "abc"));
    // A space gets no quad, but the pen still moves by its advance.
    EXPECT_GT(width(small, "a b"), width(small, "ab")) << "the pen advances over a space";

    const ofRectangle moved = small.getStringBoundingBox("gy", 100, 50);
    // The box moves with the position: x becomes 100 because the box at the origin starts at x 0,
    // y shifts by 50, and the size is unchanged.
    EXPECT_FLOAT_EQ(moved.x, 100);
    EXPECT_FLOAT_EQ(moved.y, gy.y + 50);
    EXPECT_FLOAT_EQ(moved.width, gy.width);
    EXPECT_FLOAT_EQ(moved.height, gy.height);

    const ofRectangle empty = small.getStringBoundingBox("", 10, 20);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
}

// The box rule, checked against where the glyphs' bitmaps land: right edges and real bottoms as
// drawn, tops a full glyph height above the baseline. Bitmaps may differ from the outline metrics
// by a pixel, hence the tolerance; at 48 points a descender is far deeper than that.
TEST_F(Font, BoundingBoxCountsEachTopAFullGlyphHeightAboveTheBaseline) {
    ofTrueTypeFont large;
    ASSERT_TRUE(large.load(kFontFile, 48));
    // The strings cover descenders, none, capitals and spaces; each loop value is a std::string
    // made from a literal.
    for (const std::string text : {"g", "y", "a", "gy", "tolvane", "Hit ESC again to quit"}) {
        SCOPED_TRACE(text);
        float right = 0, top = 0, bottom = 0;
        // At the origin the baseline is y 0, so y1 is how far a bitmap reaches below it and y1 -
        // y0 is the glyph's full height.
        for (const ofGlyphQuad& q : large.layout(text, 0, 0)) {
            right = std::max(right, q.x1);
            // Each top is placed a full glyph height above the baseline: a g quad with y0 -28 and
            // y1 12 gives top -40, above its bitmap's real top.
            top = std::min(top, -(q.y1 - q.y0));
            bottom = std::max(bottom, q.y1);
        }
        const ofRectangle box = large.getStringBoundingBox(text, 0, 0);
        // The box starts exactly at the pen, whatever the first glyph's bearing.
        EXPECT_FLOAT_EQ(box.x, 0);
        EXPECT_NEAR(box.y, top, 1.5);
        EXPECT_NEAR(box.width, right, 1.5);
        EXPECT_NEAR(box.height, bottom - top, 2.5);
    }
}

// Text of any bytes is measured and laid out without throwing or reading out of bounds; what has
// no glyph takes no room.
TEST_F(Font, AnyBytesAreSafe) {
    // text must measure and lay out like sameWidthAs, so bytes that yield no glyph add neither
    // width nor quads.
    struct Case {
        std::string text;
        std::string sameWidthAs;
        const char* why;
    };
    // The cases are malformed UTF-8, a NUL kept by the explicit length, a character the font was
    // not loaded with, and control characters; the Latin-1 case compares with itself.
    const Case cases[] = {
        {"a\xff" "b", "ab", "invalid lead byte"},
        {"ab\xe2\x82", "ab", "sequence cut off at the end"},
        {"a\xc0\xaf" "b", "ab", "overlong encoding"},
        {"a\xed\xa0\x80" "b", "ab", "surrogate"},
        {std::string("a\0b", 3), "ab", "NUL byte"},
        {"a\xe2\x82\xac" "b", "ab", "a character beyond the loaded set"},
        {"a\xc3\xa9", "a\xc3\xa9", "a Latin-1 letter is in the full set"},
        {"\n\t\x7f\xc2\x80", "", "control characters, which the font has no glyph for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FLOAT_EQ(width(small, c.text), width(small, c.sameWidthAs));
        EXPECT_EQ(small.layout(c.text, 0, 0).size(), small.layout(c.sameWidthAs, 0, 0).size());
        // Drawing the same bytes must also complete; nothing about the result is inspected.
        small.drawString(c.text, 0, 0);
    }
    // é has a real glyph, so the Latin-1 case above does not pass by comparing zero with zero.
    EXPECT_GT(width(small, "\xc3\xa9"), 0);

    const std::string huge(1 << 20, 'a');
    // The pen step added by one more 'a'.
    const float advance = width(small, "aa") - width(small, "a");
    // Expected width is n - 1 advances plus one 'a', so 3 letters give 2 × advance + width("a").
    // Here n = 1048576, and the tolerance is 0.1 % of the measured total.
    EXPECT_NEAR(width(small, huge), float((1 << 20) - 1) * advance + width(small, "a"), 1e-3 * width(small, huge));
    EXPECT_EQ(small.layout(huge, 0, 0).size(), huge.size());
    std::string noise(1 << 16, '\0');
    // Fills the buffer with varied bytes computed from the index, the same on every run. The calls
    // below only have to return.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = char((i * 2654435761u) >> 13);
    small.getStringBoundingBox(noise, 0, 0);
    small.layout(noise, 0, 0);
}

TEST_F(Font, LayoutPlacesGlyphQuadsInTheAtlas) {
    const auto quads = small.layout("a b", 10, 40);
    // Three characters give two quads, because the space advances the pen without one.
    ASSERT_EQ(quads.size(), 2u) << "a space has no quad";
    for (const ofGlyphQuad& q : quads) {
        EXPECT_LT(q.x0, q.x1);
        EXPECT_LT(q.y0, q.y1);
        // With the baseline at y 40, every glyph's top lies above it.
        EXPECT_LT(q.y0, 40) << "glyphs stand on the baseline";
        for (float uv : {q.u0, q.v0, q.u1, q.v1}) {
            EXPECT_GE(uv, 0);
            EXPECT_LE(uv, 1);
        }
    }
    // The first glyph starts within 3 px of the pen at x 10, allowing for its side bearing.
    EXPECT_NEAR(quads[0].x0, 10, 3);
    EXPECT_GT(quads[1].x0, quads[0].x1);
}

// A text far wider than the window, drawn centred as the score table does: only the glyphs that
// reach into the window get quads, each where the whole layout puts it; measuring still counts all.
TEST_F(Font, GlyphsOutsideTheVisibleAreaAreMeasuredButNotBuilt) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "12:34:56 Mon Dec 14 \xc3\xa9t\xff ";
    const float width = small.getStringBoundingBox(text, 0, 0).width;
    // Centring on x 512 starts the text far left of 0; for example, a 200000 px text starts at
    // -99488.
    const float x = 512 - width / 2;
    const ofRectangle window(0, 0, 1024, 768);
    const std::vector<ofGlyphQuad> all = small.layout(text, x, 40);
    // Overlap with the window rectangle 0..1024 by 0..768. It is applied to the full layout to get
    // the reference list.
    const auto inWindow = [&](const ofGlyphQuad& q) { return q.x1 > 0 && q.x0 < 1024 && q.y1 > 0 && q.y0 < 768; };
    std::vector<ofGlyphQuad> expected;
    std::copy_if(all.begin(), all.end(), std::back_inserter(expected), inWindow);
    ASSERT_GT(expected.size(), 20u);
    // Fewer than a tenth of the quads are in view, so the windowed layout must skip most of the
    // text.
    ASSERT_LT(expected.size(), all.size() / 10);

    const std::vector<ofGlyphQuad> built = small.layout(text, x, 40, window);
    ASSERT_EQ(built.size(), expected.size());
    // The windowed layout must give the same quads in the same order, compared by position and
    // atlas coordinate.
    for (std::size_t i = 0; i < built.size(); ++i) {
        EXPECT_FLOAT_EQ(built[i].x0, expected[i].x0);
        EXPECT_FLOAT_EQ(built[i].y0, expected[i].y0);
        EXPECT_FLOAT_EQ(built[i].u0, expected[i].u0);
    }
    // With the baseline at y -100, every glyph lies above y 0, so nothing overlaps the window.
    EXPECT_TRUE(small.layout(text, x, -100, window).empty()) << "a line above the window builds nothing";
    EXPECT_EQ(small.getStringBoundingBox(text, 0, 0).width, width);
}

// drawString yields exactly one recorded Text command carrying the string, the font size, the
// position and the style active at the call.
TEST_F(Font, DrawStringSendsTheTextWithTheDrawingState) {
    ofSetColor(10, 20, 30, 40);
    ofNoFill();
    small.drawString("Score: 5", 10, 20);
    const auto& commands = backends.renderer->commands;
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, ofRecordedCommand::Text);
    EXPECT_EQ(commands[0].text, "Score: 5");
    EXPECT_EQ(commands[0].fontSize, 12);
    EXPECT_FLOAT_EQ(commands[0].x, 10);
    EXPECT_FLOAT_EQ(commands[0].y, 20);
    EXPECT_EQ(commands[0].state.style.color, ofColor(10, 20, 30, 40));
}

// A font that did not load was reported when it failed; drawing with it, every frame, adds nothing.
TEST_F(Font, EmptyFontDrawsNothingAndLogsNothing) {
    ofTrueTypeFont empty;
    // The failing load logs its line here; the log is then cleared so that only what drawing adds
    // is counted.
    EXPECT_FALSE(empty.load("missing.ttf", 12));
    backends.log.clear();
    // Drawn twice, like successive frames: neither call records a command or logs.
    empty.drawString("tolvane", 0, 0);
    empty.drawString("tolvane", 0, 0);
    EXPECT_TRUE(backends.renderer->commands.empty());
    EXPECT_TRUE(backends.log.empty());
    // An empty font measures every text as a zero-size box and lays out no quads.
    const ofRectangle box = empty.getStringBoundingBox("tolvane", 5, 6);
    EXPECT_EQ(box.width, 0);
    EXPECT_EQ(box.height, 0);
    EXPECT_TRUE(empty.layout("tolvane", 0, 0).empty());
}

TEST_F(Font, FailedLoadsLogTheFileAndLeaveTheFontEmpty) {
    // The pid in the name keeps test processes running at the same time from sharing the file.
    const fs::path garbage = fs::temp_directory_path() / ("tolvane-garbage-" + std::to_string(::getpid()) + ".ttf");
    std::ofstream(garbage) << "this is not a font";
    struct Case {
        std::string file;
        int size;
        std::string logPart;
    };
    // The cases are a missing file, a file of text, a directory given as the file, and sizes of
    // zero and below. logPart is what the one log line must contain.
    const Case cases[] = {
        {"missing.ttf", 12, "missing.ttf"},
        {garbage.string(), 12, garbage.filename().string()},
        {TOLVANE_DATA_DIR, 12, "data"},
        {kFontFile, 0, kFontFile},
        {kFontFile, -12, kFontFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " at " + std::to_string(c.size));
        backends.log.clear();
        ofTrueTypeFont font;
        // Starting from a loaded font means each failure must also empty a font that held an
        // atlas.
        ASSERT_TRUE(font.load(kFontFile, 12));
        EXPECT_FALSE(font.load(c.file, c.size));
        EXPECT_FALSE(font.isLoaded()) << "a failed load empties a loaded font";
        EXPECT_EQ(font.getAtlasId(), 0u);
        // Exactly one log line per failed load, naming the class and the file.
        ASSERT_EQ(backends.log.size(), 1u);
        EXPECT_TRUE(logged("ofTrueTypeFont")) << backends.log[0];
        EXPECT_TRUE(logged(c.logPart)) << backends.log[0];
    }
    fs::remove(garbage);
}

// Loading opens the file first and refuses what is no regular file, since FreeType would wait for
// ever on a pipe nobody writes to. Run in a child that an alarm ends if it hangs.
TEST_F(Font, APipeInTheFontsPlaceIsRefusedWithoutWaiting) {
    const fs::path pipe = fs::temp_directory_path() / ("tolvane-pipe-" + std::to_string(::getpid()) + ".ttf");
    // A FIFO with no writer, which blocks a reader in open().
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // EXPECT_EXIT runs the block in a child process. If load hangs, alarm(10) ends the child by
    // SIGALRM, which is not exit code 0. Code 0 means the load was refused with one log line
    // naming the pipe.
    EXPECT_EXIT(
        {
            ::alarm(10);
            backends.log.clear();
            ofTrueTypeFont font;
            const bool loaded = font.load(pipe.string(), 12);
            std::exit(!loaded && backends.log.size() == 1 && logged(pipe.filename().string()) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    fs::remove(pipe);
}

TEST_F(Font, RendererCacheStaysCoherentThroughLoadsMovesAndDestruction) {
    auto recorder = std::make_shared<ReleaseRecorder>();
    // The recorder becomes the renderer, so each release of an atlas is seen.
    ofSetRendererBackend(recorder);
    std::uint64_t first = 0, second = 0;
    {
        ofTrueTypeFont a;
        ASSERT_TRUE(a.load(kFontFile, 12));
        first = a.getAtlasId();
        ASSERT_TRUE(a.load(kFontFile, 12));
        second = a.getAtlasId();
        EXPECT_NE(first, second) << "each load gets a new atlas id";
        // Only first has been released so far: by the reload.
        EXPECT_EQ(recorder->released, std::vector<std::uint64_t>{first}) << "a reload drops the old atlas";

        // Move construction takes the atlas without releasing anything and leaves a unloaded.
        ofTrueTypeFont b(std::move(a));
        EXPECT_FALSE(a.isLoaded());
        EXPECT_EQ(b.getAtlasId(), second) << "a move keeps the atlas";

        ofTrueTypeFont c;
        ASSERT_TRUE(c.load(kFontFile, 24));
        const std::uint64_t third = c.getAtlasId();
        // Move assignment releases c's own atlas, third, and takes over second from b.
        c = std::move(b);
        EXPECT_EQ(recorder->released, (std::vector<std::uint64_t>{first, third}))
            << "the font moved over lets go of its own atlas only";
        EXPECT_EQ(c.getAtlasId(), second);
    }
    // Leaving the scope destroys c, b and a. Only c still holds an atlas, so the one added release
    // is second, making three.
    EXPECT_EQ(recorder->released.size(), 3u) << "destruction releases each atlas once";
    EXPECT_EQ(recorder->released.back(), second);
}

}  // namespace
