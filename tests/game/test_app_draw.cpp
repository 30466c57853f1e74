// The two screens: what is drawn, in which order, with which texts, and where the centred lines go.

#include "app_fixture.h"

namespace {

using Kind = ofRecordedCommand::Kind;

// One letter per command, so that the order of a whole frame reads as one string.
std::string signature(const std::vector<ofRecordedCommand>& commands) {
    // Each command's kind value indexes the five-letter string, so the letters follow the order of
    // the kinds: a start-screen frame reads as one X, 200 C and five T.
    std::string s;
    for (const auto& c : commands) s += "XSCLT"[c.kind];
    return s;
}

// The game with its font, set up in a window of the given size, parcels parked, and the
// recording emptied so that a test sees only its own frame.
struct DrawTest : ::testing::Test {
    // The window's size is set before setup, which is what reads it; the defaults give the
    // 1024x768 window that the pixel positions below assume.
    void start(int width = 1024, int height = 768) {
        game.backends().window->width = width;
        game.backends().window->height = height;
        game.driver.setup();
        ASSERT_TRUE(app().smallFont.isLoaded()) << "the font from the build's data folder";
        parkParcels(app());
        for (Parcel& parcel : app().parcels) parcel.type = 1;  // six-sided shapes, one command each
        renderer().commands.clear();
    }
    ofApp& app() { return game.app(); }
    ofRecordingRenderer& renderer() { return *game.backends().renderer; }
    // The true argument is what the text-drawing tests pass; the font-less test at the end builds
    // its fixture without it.
    GameFixture game{true};
};

// Where a centred line must go by the centring rule, measured with a font of the same size.
struct Line {
    const char* text;
    int size;
    float offset;
    bool exactHalf;  // the title is centred on the exact half of the width
};

// Vertically the box is centred on the integer half of the height, then moved by the line's
// offset. Horizontally, in a 1023-wide window the halved whole number is 511 and the exact half
// 511.5, so the title lands half a pixel right of where the other rule puts it.
ofVec2f centred(const Line& line, int width, int height) {
    ofTrueTypeFont font;
    // The box must match the game's own measurement bit for bit, since positions are compared with
    // exact equality.
    font.load("Montserrat-Bold.ttf", line.size, true, true, false, 0.3f, 0);
    const ofRectangle box = font.getStringBoundingBox(line.text, 0, 0, true);
    const float y = float(height / 2) - box.getHeight() / 2 + line.offset;
    const float x = line.exactHalf ? (float(width) - box.getWidth()) / 2 : float(width / 2) - box.getWidth() / 2;
    return {x, y};
}

const Line titleLines[] = {
    {"tolvane", 48, -50, true},
    {"space key start", 12, 30, false},
    {"ESC to quit", 12, 60, false},
    {"M = toggle music", 12, 90, false},
    {"S = toggle sfx", 12, 120, false},
};

// The overlay shares the last two help lines with the title screen but has its own heading, quit
// and continue lines.
const Line pauseLines[] = {
    {"Game Paused", 24, -10, false},
    {"Hit ESC again to quit", 12, 30, false},
    {"space key continue game", 12, 60, false},
    {"M = toggle music", 12, 90, false},
    {"S = toggle sfx", 12, 120, false},
};

// first indexes the text-only commands, so on the pause screen it skips the level and score texts;
// the assertion stops the check before reading past the end.
void expectLines(const std::vector<ofRecordedCommand>& drawn, std::size_t first, const Line (&lines)[5],
                 int width, int height) {
    ASSERT_GE(drawn.size(), first + 5);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(lines[i].text);
        const ofRecordedCommand& text = drawn[first + i];
        EXPECT_EQ(text.text, lines[i].text);
        EXPECT_EQ(text.fontSize, lines[i].size);
        EXPECT_EQ(text.state.style.color, ofColor(255, 255, 255, 255));
        const ofVec2f at = centred(lines[i], width, height);
        // Exact equality: the game must reach x and y by the same float operations as centred, not
        // merely a close value.
        EXPECT_EQ(text.x, at.x);
        EXPECT_EQ(text.y, at.y);
    }
}

}  // namespace

// The start screen draws the same frame whether or not paused is set: a clear, the 200 stars
// filled, the five title lines, and no parcels.
TEST_F(DrawTest, StartScreenIsTheStarsThenTheTitleLinesAndNothingElse) {
    start();
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "not paused");
        app().paused = paused;
        renderer().commands.clear();
        game.driver.step();
        EXPECT_EQ(signature(renderer().commands), "X" + std::string(200, 'C') + "TTTTT");
        for (std::size_t i = 1; i <= 200; ++i) ASSERT_TRUE(renderer().commands[i].state.style.filled) << i;
    }
}

TEST(AppDraw, CentredLinesUseHalvedWholeNumbersButTheTitleTheExactHalf) {
    const struct { int width, height; } windows[] = {{1024, 768}, {1023, 767}, {801, 601}};
    for (const auto& w : windows) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        // A fresh game per size, since the size must be set before setup.
        GameFixture game(true);
        game.backends().window->width = w.width;
        game.backends().window->height = w.height;
        game.driver.setup();
        game.app().drawTitle();
        expectLines(game.backends().renderer->commandsOf(Kind::Text), 0, titleLines, w.width, w.height);

        game.backends().renderer->commands.clear();
        game.app().gameStarted = 1;
        game.app().paused = true;
        game.app().draw();
        const auto drawn = game.backends().renderer->commandsOf(Kind::Text);
        ASSERT_EQ(drawn.size(), 7u) << "level, score and the five overlay lines; no scores yet";
        expectLines(drawn, 2, pauseLines, w.width, w.height);
        // The level text is pinned 100 pixels from the right edge: 924 in a 1024 window.
        EXPECT_EQ(drawn[0].x, float(w.width - 100)) << "the level text is not centred";
    }
}

TEST_F(DrawTest, PlayScreenOrderWithATetherRightAfterItsParcel) {
    start();
    app().gameStarted = 1;
    app().bursts.emplace_back(50.0f, 60.0f, ofColor(1, 2, 3));
    app().tetherTimer = 0.5f;
    Parcel& carried = app().parcels[2];
    carried.attached = true;
    carried.color = ofColor(120, 130, 140);
    app().score = -1;
    app().level = 3;
    app().draw();
    const auto& commands = renderer().commands;
    // 200 stars, the burst's 100 particles, the ship, parcels 0 to 2, the tether, parcels 3 to 11,
    // then level and score. The line follows carried parcel 2 instead of coming after all parcels.
    EXPECT_EQ(signature(commands), std::string(200, 'C') + std::string(100, 'C') + "S" + "SSS" + "L" +
                                       std::string(9, 'S') + "TT");
    // Index 300 is the first command after the stars and the particles.
    const ofRecordedCommand& ship = commands[300];
    EXPECT_EQ(ship.vertices.size(), 3u);
    EXPECT_EQ(ship.state.style.color, ofColor(0, 255, 0));
    const ofRecordedCommand& tether = commands[304];
    // The tether takes the parcel's colour with alpha 150 and runs from the ship to the parcel.
    EXPECT_EQ(tether.state.style.color, ofColor(120, 130, 140, 150));
    EXPECT_EQ(tether.state.style.lineWidth, 1.0f);
    EXPECT_EQ(tether.vertices[0], app().ship.getPosition());
    EXPECT_EQ(tether.vertices[1], carried.getPosition());

    const auto drawn = renderer().commandsOf(Kind::Text);
    ASSERT_EQ(drawn.size(), 2u);
    // A score of -1 is drawn as it stands; drawing applies no floor.
    EXPECT_EQ(drawn[0].text, "Level: 3");
    EXPECT_EQ(drawn[0].x, 924.0f);
    EXPECT_EQ(drawn[0].y, 20.0f);
    EXPECT_EQ(drawn[1].text, "Score: -1");
    EXPECT_EQ(drawn[1].x, 10.0f);
    EXPECT_EQ(drawn[1].y, 20.0f);
    for (const ofRecordedCommand& text : drawn) {
        EXPECT_EQ(text.state.style.color, ofColor(255, 255, 255, 255));
        EXPECT_EQ(text.fontSize, 12) << text.text << ": the level and score texts use the 12-point font";
    }
}

TEST_F(DrawTest, TetherLinesNeedATimerAboveZeroAndACarriedParcel) {
    // Only a timer strictly above zero with parcel 7 carried draws a line; zero, a negative timer
    // or a free parcel draws none.
    const struct { float timer; bool attached; bool line; } cases[] = {
        {0.5f, true, true}, {0.0f, true, false}, {-0.5f, true, false}, {0.5f, false, false},
    };
    start();
    app().gameStarted = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.timer) + (c.attached ? " carried" : " free"));
        app().tetherTimer = c.timer;
        app().parcels[7].attached = c.attached;
        renderer().commands.clear();
        app().draw();
        EXPECT_EQ(signature(renderer().commands).find('L') != std::string::npos, c.line);
    }
}

TEST_F(DrawTest, PauseOverlayComesAfterTheHeadsUpTextsAndBeforeTheScoreTable) {
    start();
    // The table comes out with the second stored entry first.
    app().scores = {"3 c", "7 a"};
    app().gameStarted = 1;
    app().paused = true;
    app().draw();
    EXPECT_EQ(drawnTexts(renderer()),
              (std::vector<std::string>{"Level: 1", "Score: 0", "Game Paused", "Hit ESC again to quit",
                                        "space key continue game", "M = toggle music", "S = toggle sfx",
                                        "7 a", "3 c"}));
}

TEST_F(DrawTest, PlayObjectsAreFilledInTheFirstFrameOfPlayAndOutlinedFromTheSecond) {
    start();
    // Space on the start screen starts play and makes three bursts of 100 particles, which the
    // first frame draws.
    game.driver.press(' ');
    game.driver.step();
    const auto first = renderer().commands;
    renderer().commands.clear();
    game.driver.step();
    const auto second = renderer().commands;
    // After the clear: 200 stars, 300 particles of the start bursts, then the ship.
    for (std::size_t i = 1; i <= 501; ++i) {
        ASSERT_TRUE(first[i].state.style.filled) << i;
        ASSERT_FALSE(second[i].state.style.filled) << i;
    }
}

// The three fonts' loads each report the missing file once; the frames that would draw text, on
// every screen, add nothing to the log.
TEST(AppDrawWithoutFont, GameRunsDrawsNoTextAndReportsEachFontOnce) {
    GameFixture game;  // no font in the data folder
    // A score file gives the table something to draw, so an empty text list shows it too is
    // skipped without a font.
    game.data.write("scores.txt", "5 a\n");
    game.driver.setup();
    game.driver.steps(30);
    game.driver.press(' ');
    game.driver.steps(30);
    game.driver.press(OF_KEY_ESC);
    game.driver.steps(30);
    EXPECT_TRUE(drawnTexts(*game.backends().renderer).empty());
    // Escape only pauses from play, so the loop is still running.
    EXPECT_TRUE(game.driver.loop.isRunning());
    const auto& log = game.backends().log;
    // Counting by prefix and by file name shows no report is repeated by a draw call.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find("ofTrueTypeFont") == 0; }),
              3);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find("Montserrat-Bold.ttf") != std::string::npos; }),
              3);
}
