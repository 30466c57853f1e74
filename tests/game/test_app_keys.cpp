// The keys and the game states they move between: start, start paused, playing, paused, ended.

#include "app_fixture.h"

namespace {

// Four starting states written straight into two fields: Start is neither started nor paused,
// StartPaused is paused before play has begun.
enum class State { Start, StartPaused, Playing, Paused };

void enter(ofApp& app, State state) {
    app.gameStarted = state == State::Playing || state == State::Paused ? 1 : 0;
    app.paused = state == State::StartPaused || state == State::Paused;
}

const char* name(State state) {
    switch (state) {
        case State::Start: return "start";
        case State::StartPaused: return "start, paused";
        case State::Playing: return "playing";
        case State::Paused: return "paused";
    }
    // Only for a value outside the four enumerators.
    return "";
}

// Arrow keys set one component of the ship's requested velocity to plus or minus this value, as
// the LEFT and DOWN rows show.
const float requested = 3.001f;  // the ship's requested speed at scale 1

}  // namespace

// Read by state: from Start every key but escape starts play with three bursts, sound keys
// included, and no arrow steers. From a paused state escape quits, a sound key only flips its
// switch, and any other key resumes. In play escape pauses, and only play steers.
TEST(AppKeys, EachKeyInEachStateDoesWhatTheStateTableSays) {
    const struct {
        State from;
        int key;
        int started;
        bool paused;
        bool running;
        std::size_t bursts;
        ofVec2f shipRequest;
        bool effects, music;
    } cases[] = {
        // from              key           started paused running bursts ship request     effects music
        {State::Start,       OF_KEY_ESC,   0,      true,  true,   0,     {0, 0},          true,   true},
        {State::Start,       ' ',          1,      false, true,   3,     {0, 0},          true,   true},
        // An arrow key starts play without steering.
        {State::Start,       OF_KEY_LEFT,  1,      false, true,   3,     {0, 0},          true,   true},
        {State::Start,       'S',          1,      false, true,   3,     {0, 0},          false,  true},
        {State::Start,       'm',          1,      false, true,   3,     {0, 0},          true,   false},
        {State::StartPaused, OF_KEY_ESC,   0,      true,  false,  0,     {0, 0},          true,   true},
        {State::StartPaused, 's',          0,      true,  true,   0,     {0, 0},          false,  true},
        {State::StartPaused, 'M',          0,      true,  true,   0,     {0, 0},          true,   false},
        // Space resumes the paused start screen without starting play.
        {State::StartPaused, ' ',          0,      false, true,   0,     {0, 0},          true,   true},
        {State::StartPaused, OF_KEY_RIGHT, 0,      false, true,   0,     {0, 0},          true,   true},
        {State::Playing,     OF_KEY_ESC,   1,      true,  true,   0,     {0, 0},          true,   true},
        {State::Playing,     OF_KEY_LEFT,  1,      false, true,   0,     {-requested, 0}, true,   true},
        {State::Playing,     OF_KEY_DOWN,  1,      false, true,   0,     {0, requested},  true,   true},
        {State::Playing,     'x',          1,      false, true,   0,     {0, 0},          true,   true},
        {State::Playing,     'S',          1,      false, true,   0,     {0, 0},          false,  true},
        {State::Playing,     'M',          1,      false, true,   0,     {0, 0},          true,   false},
        {State::Paused,      OF_KEY_ESC,   1,      true,  false,  0,     {0, 0},          true,   true},
        {State::Paused,      'S',          1,      true,  true,   0,     {0, 0},          false,  true},
        {State::Paused,      'm',          1,      true,  true,   0,     {0, 0},          true,   false},
        // An arrow key resumes without steering.
        {State::Paused,      OF_KEY_UP,    1,      false, true,   0,     {0, 0},          true,   true},
        {State::Paused,      'q',          1,      false, true,   0,     {0, 0},          true,   true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(name(c.from)) + ", key " + std::to_string(c.key));
        GameFixture game;
        game.driver.setup();
        ofApp& app = game.app();
        // The state is written into the fields, not reached by keys, so each row tests one press.
        enter(app, c.from);
        // Paused states show the cursor; play hides it after the first resume.
        game.backends().window->cursorVisible = app.paused;
        game.driver.press(c.key);
        EXPECT_EQ(app.gameStarted, c.started);
        EXPECT_EQ(app.paused, c.paused);
        // Only escape from a paused state, started or not, ends the loop.
        EXPECT_EQ(game.driver.loop.isRunning(), c.running);
        EXPECT_EQ(game.backends().window->cursorVisible, c.paused) << "a pause shows it, a resume hides it";
        EXPECT_EQ(app.bursts.size(), c.bursts);
        // Compared exactly: a press sets the request outright.
        EXPECT_EQ(app.ship.targetVel, c.shipRequest);
        EXPECT_EQ(app.sound.effectsEnabled, c.effects);
        EXPECT_EQ(app.sound.musicEnabled, c.music);
        // Quitting ends the loop with status 0 and writes the score file even with a score of 0.
        if (!c.running) {
            EXPECT_EQ(game.driver.loop.status(), 0);
            EXPECT_TRUE(game.data.exists("scores.txt")) << "quitting writes the score log";
        }
    }
}

TEST(AppKeys, CursorShowsFromStartUpUntilTheFirstResume) {
    GameFixture game;
    const ofHeadlessWindow& window = *game.backends().window;
    game.driver.setup();
    game.driver.step();
    EXPECT_TRUE(window.cursorVisible) << "start-up leaves the cursor showing";
    // The taps start play and then steer; neither is a resume, so the cursor stays.
    game.driver.tap(' ');
    game.driver.tap(OF_KEY_LEFT);
    game.driver.step();
    EXPECT_TRUE(window.cursorVisible) << "only a resume hides the cursor: not the key that starts play";
    game.driver.press(OF_KEY_ESC);
    // Escape pauses play, then space resumes: the first resume.
    game.driver.press(' ');
    EXPECT_FALSE(window.cursorVisible) << "the first resume hides it";
}

TEST(AppKeys, EscapeTwiceOnTheStartScreenQuits) {
    GameFixture game;
    game.driver.setup();
    // The first escape pauses the start screen; the frame between leaves play unstarted and the
    // loop running.
    game.driver.press(OF_KEY_ESC);
    game.driver.step();
    EXPECT_TRUE(game.driver.loop.isRunning());
    EXPECT_EQ(game.app().gameStarted, 0);
    game.driver.press(OF_KEY_ESC);
    EXPECT_FALSE(game.driver.loop.isRunning());
    EXPECT_EQ(game.driver.loop.status(), 0);
    EXPECT_TRUE(game.data.exists("scores.txt"));
}

TEST(AppKeys, HeldEscapePausesThenItsRepeatQuits) {
    GameFixture game;
    game.driver.setup();
    game.driver.tap(' ');
    // A second escape press, as a key repeat would send, finds the game paused and so quits.
    game.driver.press(OF_KEY_ESC);
    EXPECT_TRUE(game.app().paused);
    EXPECT_TRUE(game.driver.loop.isRunning());
    game.driver.press(OF_KEY_ESC);
    EXPECT_FALSE(game.driver.loop.isRunning());
}

TEST(AppKeys, ReleasesReachTheShipInEveryStateEvenDuringAPause) {
    GameFixture game;
    game.driver.setup();
    ofApp& app = game.app();
    app.ship.targetVel = ofVec2f(requested, requested);
    // A release clears its axis in the start state too; only the y part goes, and x keeps its
    // value.
    game.driver.release(OF_KEY_UP);
    EXPECT_EQ(app.ship.targetVel, ofVec2f(requested, 0)) << "start state";

    game.driver.tap(' ');
    game.driver.press(OF_KEY_LEFT);
    EXPECT_EQ(app.ship.targetVel.x, -requested);
    game.driver.press(OF_KEY_ESC);
    // Released while paused, the ship's request still goes to 0, and the resume after does not
    // bring it back.
    game.driver.release(OF_KEY_LEFT);
    EXPECT_EQ(app.ship.targetVel.x, 0.0f) << "released while paused";
    game.driver.press(' ');
    EXPECT_FALSE(app.paused);
    EXPECT_EQ(app.ship.targetVel.x, 0.0f);
}

TEST(AppKeys, EachSoundKeyPressFlipsItsSwitch) {
    GameFixture game;
    // An empty file in the music folder is enough for a track to be loaded and played.
    game.data.write("music/track.mp3", "");
    game.driver.setup();
    ofApp& app = game.app();
    const ofRecordingSound::Sound* track = game.backends().sound->find("track.mp3");
    ASSERT_NE(track, nullptr);
    const struct { int key; bool effects, music; } presses[] = {
        {'m', true, false}, {'M', true, true}, {'s', false, true}, {'S', true, true}, {'S', false, true},
    };
    // Keys act regardless of case: m mutes music and M unmutes it, while two S presses in a row
    // flip effects back and forth.
    for (const auto& p : presses) {
        SCOPED_TRACE(p.key);
        game.driver.press(p.key);
        EXPECT_EQ(app.sound.effectsEnabled, p.effects);
        EXPECT_EQ(app.sound.musicEnabled, p.music);
        for (const auto& [effectName, player] : app.sound.effects)
            EXPECT_EQ(player.getVolume(), p.effects ? 0.5f : 0.0f) << effectName;
        EXPECT_EQ(track->volume, p.music ? 1.0f : 0.0f) << "the music switch mutes the track by its volume";
    }
}

TEST(AppKeys, StartBurstsAreWhiteAroundTheShipWithTheYOffsetDrawnFirst) {
    GameFixture game;
    game.driver.setup();
    ofScriptedRandom& random = *game.backends().random;
    // The offsets span -30 to 30: 0.0 gives -30 and 0.75 gives -30 + 0.75 * 60 = 15, so the first
    // burst sits at (512 + 15, 718 - 30).
    random.push({0.0f, 0.75f});  // dy = -30, then dx = +15
    const long before = random.draws;
    game.driver.press(' ');
    ofApp& app = game.app();
    ASSERT_EQ(app.bursts.size(), 3u);
    EXPECT_EQ(app.bursts[0].particles[0].pos, ofVec2f(527, 688));
    // The later offsets follow each burst's own draws: with every fraction 0.5 they are 0.
    EXPECT_EQ(app.bursts[1].particles[0].pos, ofVec2f(512, 718));
    EXPECT_EQ(app.bursts[2].particles[0].pos, ofVec2f(512, 718));
    for (const ParticleBurst& burst : app.bursts) EXPECT_EQ(burst.color, ofColor(255, 255, 255, 255));
    // Each burst draws its two offsets and then three numbers for each of its 100 particles.
    EXPECT_EQ(random.draws - before, 3 * (2 + 300));
    // A second space, now in play, makes no further bursts.
    game.driver.press(' ');
    EXPECT_EQ(app.bursts.size(), 3u) << "play starts once";
}

TEST(AppSmoke, ThousandsOfFramesWithKeysKeepTheGamesInvariants) {
    GameFixture game(true);
    game.backends().random->fallback.reset();  // the toolkit's fixed pseudo-random sequence
    game.driver.setup();
    ofApp& app = game.app();
    // A script of key events by frame: start, steer into the walls, pause, mute, resume.
    const struct { int frame; bool press; int key; } script[] = {
        {30, true, ' '},           {40, true, OF_KEY_LEFT},   {700, false, OF_KEY_LEFT},
        {710, true, OF_KEY_UP},    {720, true, OF_KEY_RIGHT}, {900, true, OF_KEY_ESC},
        {905, true, 'S'},          {910, true, 'M'},          {920, false, OF_KEY_UP},
        {930, true, 'x'},          {1500, false, OF_KEY_RIGHT}, {1510, true, OF_KEY_DOWN},
        {1800, false, OF_KEY_DOWN},
    };
    std::size_t next = 0;
    for (int frame = 0; frame < 2400; ++frame) {
        // Several events may share a frame; the script must be sorted by frame, as next only moves
        // on when the frame matches.
        for (; next < std::size(script) && script[next].frame == frame; ++next) {
            if (script[next].press) game.driver.press(script[next].key);
            else game.driver.release(script[next].key);
        }
        game.driver.step();
        ASSERT_EQ(app.parcels.size(), 12u);
        for (std::size_t i = 0; i < app.parcels.size(); ++i) {
            // Checked after every frame: twelve parcels, with only index 3 the target and kinds
            // from 0 to 4.
            ASSERT_EQ(app.parcels[i].target, i == 3);
            ASSERT_GE(app.parcels[i].type, 0);
            ASSERT_LE(app.parcels[i].type, 4);
        }
        ASSERT_FALSE(app.parcels[3].attached) << "the target is never carried";
        ASSERT_FALSE(app.ship.bounced) << "the flag never outlives a frame";
        // The threshold doubles with each level from 10: level 3 needs 10 << 2 = 40.
        ASSERT_EQ(app.levelUpScore, 10 << (app.level - 1));
        ASSERT_LE(app.tetherTimer, 1.0f);
        // A finished burst never survives the frame it finished in.
        for (const ParticleBurst& burst : app.bursts) ASSERT_FALSE(burst.isFinished());
        // Cleared each frame so that the recording of 2400 frames does not pile up.
        game.backends().renderer->commands.clear();
    }
    // Escape at 900 paused, S and M muted both while paused, and x at 930 resumed.
    EXPECT_TRUE(game.driver.loop.isRunning());
    EXPECT_EQ(app.gameStarted, 1);
    EXPECT_FALSE(app.paused);
    EXPECT_FALSE(app.sound.effectsEnabled);
    EXPECT_FALSE(app.sound.musicEnabled);
    EXPECT_GT(game.plays(effect::kShipBounce), 0) << "the ship reached a wall";
}
