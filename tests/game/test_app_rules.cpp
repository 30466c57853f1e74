// Start-up and the rules of one frame: pick-up, scoring, losing points, levels, the wall bounce
// drop, the target's kind on respawn and the tether timer.

#include <climits>
#include <functional>

#include "app_fixture.h"
#include "row_name.h"

namespace {

// The game after setup with its parcels parked: a scene in which nothing happens by itself.
struct RulesTest : ::testing::Test {
    void SetUp() override {
        game.driver.setup();
        parkParcels(app());
    }
    ofApp& app() { return game.app(); }
    Parcel& parcel(int i) { return app().parcels[std::size_t(i)]; }
    Parcel& target() { return parcel(3); }
    GameFixture game;
};

// Parameterised form of the fixture: every row gets a game of its own.
template <typename Case>
struct RulesParamTest : RulesTest, ::testing::WithParamInterface<Case> {};

// ofRandom(lo, hi) for a scripted fraction, as the toolkit scales it.
float scaled(float lo, float hi, float fraction) { return lo + fraction * (hi - lo); }

}  // namespace

TEST(AppSetup, SpeedScaleFollowsTheScreenInWholeMultiplesOf1024) {
    const struct { int screenWidth; float scale; } cases[] = {
        {800, 1}, {1024, 1}, {1025, 1}, {1920, 1}, {2047, 1}, {2048, 2},
        {2560, 2}, {3840, 3}, {5120, 5}, {0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        GameFixture game;
        game.backends().window->screenWidth = c.screenWidth;
        game.driver.setup();
        EXPECT_EQ(game.app().scale, c.scale);
    }
}

TEST(AppSetup, StartsInTheStartStateWithTwelveParcelsAndTwoHundredStars) {
    GameFixture game;
    game.driver.setup();
    ofApp& app = game.app();
    EXPECT_EQ(app.level, 1);
    EXPECT_EQ(app.levelUpScore, 10);
    EXPECT_EQ(app.score, 0);
    EXPECT_EQ(app.carriedType, -1);
    EXPECT_FALSE(app.carrying);
    EXPECT_FALSE(app.paused);
    EXPECT_EQ(app.gameStarted, 0);
    EXPECT_EQ(app.tetherTimer, 0.0f) << "nothing but the value-initialisation sets it";
    EXPECT_TRUE(app.sound.effectsEnabled);
    EXPECT_TRUE(app.sound.musicEnabled);
    EXPECT_EQ(app.ship.getPosition(), ofVec2f(512, 718));
    EXPECT_EQ(ofGetBackgroundColor(), ofColor(0, 0, 0, 255));
    ASSERT_EQ(app.parcels.size(), 12u);
    for (std::size_t i = 0; i < app.parcels.size(); ++i) EXPECT_EQ(app.parcels[i].target, i == 3) << i;
    EXPECT_EQ(app.stars.size(), 200u);
    EXPECT_TRUE(app.scores.empty());
}

TEST(AppSetup, DrawsEachParcelsPlaceThenEachStarsValuesInOrder) {
    GameFixture game;
    ofScriptedRandom& random = *game.backends().random;
    // First parcel: x, then size, then y; then its own five draws.
    random.push({0.25f, 0.75f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    for (int i = 0; i < 11 * 8; ++i) random.push(0.5f);
    // First star: speed, depth, y, x, then the colour's family (3: light blue).
    random.push({0.5f, 0.25f, 0.5f, 0.75f, 0.7f});
    game.driver.setup();
    const Parcel& first = game.app().parcels[0];
    EXPECT_EQ(first.pos, ofVec2f(256, -100));
    EXPECT_EQ(first.size, 25.0f);
    const Star& star = game.app().stars[0];
    EXPECT_EQ(star.speed, scaled(0.06f, 0.1f, 0.5f));
    EXPECT_EQ(star.pos, ofVec3f(768, -500 + 0.5f * 1268, 25));
    EXPECT_EQ(star.color, ofColor(173, 216, 230, 255));
}

// Setup and every respawn take a fixed count of numbers; in a window 0 pixels wide the ranges
// across it shrink to one value, and each still takes its number.
TEST(AppSetup, AZeroWideWindowTakesAsManyRandomNumbersAsAWideOne) {
    const struct {
        const char* name;
        bool afterSetup;
        std::function<void(GameFixture&)> act;
        long draws;
    } cases[] = {
        {"setup: 8 per parcel, 5 per star", false, [](GameFixture& g) { g.driver.setup(); }, 12 * 8 + 200 * 5},
        {"ordinary parcel respawn", true, [](GameFixture& g) { g.app().parcels[0].reset(); }, 8},
        {"target respawn", true, [](GameFixture& g) { g.app().parcels[3].reset(); }, 11},
        {"star respawn", true, [](GameFixture& g) { g.app().stars[0].reset(); }, 3},
    };
    for (int width : {1024, 0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", width " + std::to_string(width));
            GameFixture game;
            game.backends().window->width = width;
            ofScriptedRandom& random = *game.backends().random;
            random.fallback = 0.7f;  // a star colour of one draw
            if (c.afterSetup) game.driver.setup();
            const long before = random.draws;
            c.act(game);
            EXPECT_EQ(random.draws - before, c.draws);
        }
    }
}

TEST(AppSetup, EscapeReachesTheGameInsteadOfEndingTheLoop) {
    GameFixture game;
    game.driver.setup();
    game.driver.press(OF_KEY_ESC);
    EXPECT_TRUE(game.driver.loop.isRunning());
    EXPECT_TRUE(game.app().paused);
}

TEST(AppStarColor, FamilyAndChannelsComeFromTheDrawsInOrder) {
    const struct {
        const char* name;
        std::vector<float> fractions;
        ofColor color;
        long draws;
    } cases[] = {
        // name                       fractions                     colour                       draws
        {"light blue",                {0.6f},                       ofColor(173, 216, 230, 255), 1},
        {"deep blue",                 {0.8f},                       ofColor(30, 144, 255, 255),  1},
        // Blue is drawn first, then green, then red; 254.997 truncates to 254.
        {"random",                    {0.1f, 0.2f, 0.4f, 0.99999f}, ofColor(254, 102, 51, 255),  4},
        {"random, last of the three", {0.59f, 0, 0, 0},             ofColor(0, 0, 0, 255),       4},
    };
    GameFixture game;
    game.driver.setup();
    ofScriptedRandom& random = *game.backends().random;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (float f : c.fractions) random.push(f);
        const long before = random.draws;
        EXPECT_EQ(game.app().randomStarColor(), c.color);
        EXPECT_EQ(random.draws - before, c.draws);
    }
}

TEST(AppBursts, RemovingFinishedBurstsKeepsTheOthersInOrder) {
    GameFixture game;
    game.driver.setup();
    auto& bursts = game.app().bursts;
    bursts.emplace_back(1.0f, 1.0f, ofColor(10, 0, 0));
    bursts.emplace_back(2.0f, 2.0f, ofColor(20, 0, 0));
    bursts.emplace_back(3.0f, 3.0f, ofColor(30, 0, 0));
    bursts.emplace_back(4.0f, 4.0f, ofColor(40, 0, 0));
    bursts[1].particles.clear();
    bursts[3].particles.clear();
    game.app().removeFinishedBursts();
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_EQ(bursts[0].color, ofColor(10, 0, 0));
    EXPECT_EQ(bursts[1].color, ofColor(30, 0, 0));
    EXPECT_EQ(bursts[1].particles.size(), 100u);
}

TEST(AppBursts, UnpausedFramesAgeAndRemoveBurstsOnEitherScreenPausedOnesDoNot) {
    const struct { const char* name; int started; bool paused; bool aged; } cases[] = {
        // name                   started paused aged
        {"start screen",          0,      false, true},
        {"playing",               1,      false, true},
        {"start screen, paused",  0,      true,  false},
        {"paused",                1,      true,  false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture game;
        game.driver.setup();
        ofApp& app = game.app();
        parkParcels(app);
        app.gameStarted = c.started;
        app.paused = c.paused;
        // Made at time 0: one burst outlives a half-second frame, the other's last particle ends in it.
        app.bursts.emplace_back(100.0f, 100.0f, ofColor(10, 0, 0));
        app.bursts.emplace_back(200.0f, 200.0f, ofColor(20, 0, 0));
        app.bursts[0].particles = {Particle{ofVec2f(100, 100), ofVec2f(10, 0), 5.0f}};
        app.bursts[1].particles = {Particle{ofVec2f(200, 200), ofVec2f(0, 0), 0.25f}};
        game.driver.step(0.5);
        ASSERT_EQ(app.bursts.size(), c.aged ? 1u : 2u)
            << "every unpaused frame, start screen included, ages the bursts and removes the finished ones; "
               "a paused frame leaves them";
        const Particle& kept = app.bursts[0].particles.at(0);
        EXPECT_EQ(kept.pos, c.aged ? ofVec2f(105, 100) : ofVec2f(100, 100));
        EXPECT_EQ(kept.life, c.aged ? 4.5f : 5.0f);
    }
}

TEST(AppMusic, MusicStepRunsInEveryFramePausedOrNot) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "not paused");
        GameFixture game;
        game.data.write("music/only.mp3", "");
        game.driver.setup();
        ASSERT_EQ(game.plays("only.mp3"), 1) << "the first track starts at set-up";
        game.app().paused = paused;
        game.backends().sound->finish("only.mp3");
        game.driver.step();
        EXPECT_EQ(game.plays("only.mp3"), 2)
            << "the music step runs first in every frame, paused or not: an ended track is followed at once";
    }
}

namespace {

// An event of one frame and the file it must be heard from. The files are written out here rather
// than taken from the effects' table, so that two files swapped in that table fail.
struct EffectFileCase {
    const char* name;
    std::function<void(ofApp&)> scene;
    const char* file;
};

void PrintTo(const EffectFileCase& c, std::ostream* os) { *os << c.name << " -> " << c.file; }

const EffectFileCase effectFileCases[] = {
    {"pick_up", [](ofApp& a) { place(a.parcels[0], 512, 718, 1); }, "good_1.wav"},
    {"score_added",
     [](ofApp& a) {
         place(a.parcels[3], 300, 300, 2, false, 20);
         place(a.parcels[0], 300, 320, 2);
     },
     "good_2.wav"},
    {"score_removed",
     [](ofApp& a) {
         place(a.parcels[0], 300, 300, 1, true);
         place(a.parcels[1], 300, 315, 2);
     },
     "score_removed.wav"},
    {"level_up", [](ofApp& a) { a.score = 10; }, "good_5.wav"},
    {"ship_bounce", [](ofApp& a) { a.ship.pos = ofVec2f(5, 400); }, "good_4.wav"},
};

using RulesEffectFile = RulesParamTest<EffectFileCase>;

}  // namespace

TEST_P(RulesEffectFile, EachEventIsHeardFromItsOwnFile) {
    const EffectFileCase& c = GetParam();
    c.scene(app());
    game.driver.step();
    EXPECT_EQ(game.backends().sound->playLog, std::vector<std::string>{c.file});
}

INSTANTIATE_TEST_SUITE_P(Cases, RulesEffectFile, ::testing::ValuesIn(effectFileCases), RowName());

TEST_F(RulesTest, PausedFrameMovesNothing) {
    place(parcel(0), 100, 100, 1);
    parcel(0).vel = ofVec2f(0, 1);
    app().ship.vel = ofVec2f(2, 0);
    app().score = -4;
    app().paused = true;
    const ofVec3f star = app().stars[0].pos;
    game.driver.steps(3);
    EXPECT_EQ(parcel(0).pos, ofVec2f(100, 100));
    EXPECT_EQ(app().ship.getPosition(), ofVec2f(512, 718));
    EXPECT_EQ(app().stars[0].pos, star);
    EXPECT_EQ(app().score, -4) << "the floor waits for the next unpaused frame";
}

TEST(AppRules, CarriedParcelTouchingAnotherKindShowsMinusOneThatFrameAndZeroAfter) {
    GameFixture game(true);
    game.driver.setup();
    ofApp& app = game.app();
    parkParcels(app);
    app.gameStarted = 1;
    place(app.parcels[0], 512, 690, 1, true);
    place(app.parcels[1], 512, 675, 2);
    const auto scoreShown = [&] {
        const auto texts = drawnTexts(*game.backends().renderer);
        game.backends().renderer->commands.clear();
        return texts.size() == 2 ? texts[1] : std::string("no score text");
    };
    game.driver.step();
    EXPECT_EQ(app.score, -1);
    EXPECT_EQ(scoreShown(), "Score: -1") << "no floor between the contact and this frame's drawing";
    EXPECT_FALSE(app.parcels[0].attached);
    EXPECT_LT(app.parcels[0].getPosition().y, 1.0f) << "respawned above the window";
    EXPECT_EQ(app.parcels[1].getPosition(), ofVec2f(512, 675)) << "an uncarried parcel loses nothing";
    EXPECT_EQ(game.plays(effect::kScoreRemoved), 1);
    game.driver.step();
    EXPECT_EQ(app.score, 0);
    EXPECT_EQ(scoreShown(), "Score: 0");
}

namespace {

// A parcel placed for a contact.
struct PlacedParcel {
    int index, type;
    bool carried;
};

struct ContactCase {
    const char* name;
    PlacedParcel first, second;
    int score;
    long added, removed;
    std::size_t bursts;
    float apart = 15;  // the distance between the two: sizes 10 + 10 touch below 20
};

// first, second: {parcel index, kind, carried}; the target is parcel 3.
const ContactCase contactCases[] = {
    // name                                               first          second         score added removed bursts
    {"two_carried_of_different_kinds_both_lose",          {0, 1, true},  {1, 2, true},  -2,   0,    2,      0},
    {"one_carried_of_another_kind_loses",                 {0, 1, true},  {1, 2, false}, -1,   0,    1,      0},
    {"carried_parcel_against_the_target_of_another_kind", {3, 1, false}, {5, 2, true},  -1,   0,    1,      0},
    {"same_kind_neither_the_target_nothing",              {0, 2, true},  {1, 2, true},  0,    0,    0,      0},
    {"different_kinds_neither_carried_nothing",           {0, 1, false}, {1, 2, false}, 0,    0,    0,      0},
    {"uncarried_parcel_drifting_into_the_target_scores",  {3, 4, false}, {5, 4, false}, 1,    1,    0,      1},
    {"carried_parcel_on_the_target_scores",               {2, 0, true},  {3, 0, false}, 1,    1,    0,      1},
    // Neither carried, so neither homes in on the ship: they are still 20 apart when tested.
    {"exactly_the_sum_of_the_radii_apart_is_no_contact",  {3, 4, false}, {5, 4, false}, 0,    0,    0,      0, 20},
};

using RulesContact = RulesParamTest<ContactCase>;

}  // namespace

TEST_P(RulesContact, OutcomesByKindCarriedAndTarget) {
    const ContactCase& c = GetParam();
    // Away from the ship, one straight under the other, so that the distance is exactly `apart`.
    place(parcel(c.first.index), 300, 300, c.first.type, c.first.carried);
    place(parcel(c.second.index), 300, 300 + c.apart, c.second.type, c.second.carried);
    const ofVec2f targetBefore = target().getPosition();
    const int targetType = target().type;
    game.driver.step();
    EXPECT_EQ(app().score, c.score);
    EXPECT_EQ(game.plays(effect::kScoreAdded), c.added);
    EXPECT_EQ(game.plays(effect::kScoreRemoved), c.removed);
    EXPECT_EQ(app().bursts.size(), c.bursts);
    EXPECT_EQ(target().getPosition(), targetBefore) << "the target stays on every contact";
    EXPECT_EQ(target().type, targetType);
}

INSTANTIATE_TEST_SUITE_P(Cases, RulesContact, ::testing::ValuesIn(contactCases), RowName());

TEST_F(RulesTest, TwoParcelsScoringOnTheTargetInOneFrameEachMakeABurst) {
    place(target(), 300, 300, 2, false, 20);
    place(parcel(0), 300, 320, 2);
    place(parcel(1), 320, 300, 2);
    parcel(0).color = ofColor(101, 102, 103);
    parcel(1).color = ofColor(201, 202, 203);
    game.driver.step();
    EXPECT_EQ(app().score, 2);
    EXPECT_EQ(game.plays(effect::kScoreAdded), 2);
    ASSERT_EQ(app().bursts.size(), 2u);
    // Each burst is made where its parcel was before the respawn, in its colour, not yet aged.
    EXPECT_EQ(app().bursts[0].color, ofColor(101, 102, 103));
    EXPECT_EQ(app().bursts[1].color, ofColor(201, 202, 203));
    for (const Particle& particle : app().bursts[0].particles) EXPECT_EQ(particle.pos, ofVec2f(300, 320));
    for (const Particle& particle : app().bursts[1].particles) EXPECT_EQ(particle.pos, ofVec2f(320, 300));
    EXPECT_EQ(target().getPosition(), ofVec2f(300, 300));
    EXPECT_EQ(target().type, 2);
}

TEST_F(RulesTest, ParcelResetInThePairLoopScoresAtItsNewPlace) {
    // With every fraction 0.5 a respawned ordinary parcel lands at (512, -100) as kind 2.
    place(target(), 512, -100, 2, false, 20);
    place(parcel(0), 300, 300, 1, true);
    place(parcel(1), 300, 315, 3);
    game.driver.step();
    EXPECT_EQ(app().score, 0) << "-1 for the contact, +1 on the target at the new place";
    EXPECT_EQ(game.plays(effect::kScoreRemoved), 1);
    EXPECT_EQ(game.plays(effect::kScoreAdded), 1);
    ASSERT_EQ(app().bursts.size(), 1u);
    EXPECT_EQ(app().bursts[0].particles[0].pos, ofVec2f(512, -100));
}

namespace {

struct LevelCase {
    const char* name;
    int score, threshold, frames;
    int level, nextThreshold, levelUps, finalScore;
};

// The score and threshold set before the frames; the level, threshold, level-up effects played
// and score after them.
const LevelCase levelCases[] = {
    // name                                     score       threshold   frames level threshold   level-ups score
    {"below_the_threshold",                     9,          10,         1,     1,    10,         0,        9},
    {"exactly_the_threshold",                   10,         10,         1,     2,    20,         1,        10},
    {"25_needs_two_frames",                     25,         10,         1,     2,    20,         1,        25},
    {"25_over_two_frames",                      25,         10,         2,     3,    40,         2,        25},
    {"25_settles_at_40",                        25,         10,         5,     3,    40,         2,        25},
    {"negative_score_floored_before_the_check", -3,         10,         1,     1,    10,         0,        0},
    {"last_doubling_that_fits",                 INT_MAX,    1073741823, 1,     2,    2147483646, 1,        INT_MAX},
    {"undoublable_threshold_stops_at_int_max",  INT_MAX,    1342177280, 1,     2,    INT_MAX,    1,        INT_MAX},
    {"2_to_the_30th_cannot_double_either",      1073741824, 1073741824, 1,     2,    INT_MAX,    1,        1073741824},
    {"score_below_int_max_levels_up_once",      2000000000, 1342177280, 3,     2,    INT_MAX,    1,        2000000000},
};

using RulesLevel = RulesParamTest<LevelCase>;

}  // namespace

TEST_P(RulesLevel, RisesOncePerFrameAtDoublingThresholdsWithoutOverflow) {
    const LevelCase& c = GetParam();
    app().score = c.score;
    app().levelUpScore = c.threshold;
    game.driver.steps(c.frames);
    EXPECT_EQ(app().level, c.level);
    EXPECT_EQ(app().levelUpScore, c.nextThreshold);
    EXPECT_EQ(game.plays(effect::kLevelUp), c.levelUps);
    EXPECT_EQ(app().score, c.finalScore);
}

INSTANTIATE_TEST_SUITE_P(Cases, RulesLevel, ::testing::ValuesIn(levelCases), RowName());

TEST_F(RulesTest, PointReachingTheThresholdRaisesTheLevelNextFrame) {
    app().score = 9;
    place(target(), 300, 300, 2, false, 20);
    place(parcel(0), 300, 320, 2);
    game.driver.step();
    EXPECT_EQ(app().score, 10);
    EXPECT_EQ(app().level, 1);
    game.driver.step();
    EXPECT_EQ(app().level, 2);
    EXPECT_EQ(game.plays(effect::kLevelUp), 1);
}

TEST_F(RulesTest, PickUpSetsTheCarriedStateAndPlaysOnlyWhenNew) {
    place(parcel(1), 512, 718, 4);
    game.driver.step();
    EXPECT_TRUE(parcel(1).attached);
    EXPECT_TRUE(app().carrying);
    EXPECT_EQ(app().carriedType, 4);
    EXPECT_EQ(game.plays(effect::kPickUp), 1);
    game.driver.step();
    EXPECT_TRUE(parcel(1).attached);
    EXPECT_EQ(game.plays(effect::kPickUp), 1) << "a parcel already carried is picked up silently";
}

TEST_F(RulesTest, TargetWithinReachIsNeverPickedUp) {
    place(target(), 512, 718, 2, false, 20);
    game.driver.step();
    EXPECT_FALSE(target().attached);
    EXPECT_FALSE(app().carrying);
    EXPECT_EQ(game.plays(effect::kPickUp), 0);
    EXPECT_EQ(app().tetherTimer, 0.0f);
}

TEST_F(RulesTest, PickUpReachIsTheRadiusPlusHalfOfOnePercentOfTheHeight) {
    // Reach: size 10 + 7.68 / 2 = 13.84, strictly greater than the distance. The parcel sits at
    // x = 0 and the ship the distance to its right, so that the distance measured is the one given:
    // 13.84f is the reach to the last bit.
    const struct { float distance; bool picked; } cases[] = {{13.8f, true}, {13.84f, false}, {13.9f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        parkParcels(app());
        app().ship.pos = ofVec2f(c.distance, 718);
        place(parcel(0), 0, 718, 1);
        game.driver.step();
        EXPECT_EQ(parcel(0).attached, c.picked);
    }
}

TEST_F(RulesTest, PickUpReachIsMeasuredFromWhereTheShipMovedThisFrame) {
    app().ship.vel = ofVec2f(10, 0);  // eases to 9.95: the ship ends its move at x = 521.95
    place(parcel(0), 530, 718, 1);
    game.driver.step();
    EXPECT_TRUE(parcel(0).attached)
        << "the ship moves before the parcels: 8.05 from its new place is in reach, 18 from the old is not";
}

TEST_F(RulesTest, SnapshotNamesTheFirstCarriedParcelInIndexOrder) {
    place(parcel(5), 100, 100, 1, true);
    place(parcel(2), 200, 100, 4, true);
    game.driver.step();
    EXPECT_TRUE(app().carrying);
    EXPECT_EQ(app().carriedType, 4);
    parcel(5).attached = false;
    parcel(2).attached = false;
    game.driver.step();
    EXPECT_FALSE(app().carrying);
    EXPECT_EQ(app().carriedType, 4) << "the kind stays when nothing is carried";
}

TEST_F(RulesTest, RespawningTargetTakesTheRecordedCarriedKind) {
    // With every fraction 0.5 the target's own respawn draws kind 2.
    const struct {
        const char* name;
        bool carrying;
        int inReach;  // index of a parcel at the ship this frame, or -1
        int inReachType;
        int targetType;
        bool inReachCarried = false;  // the parcel in reach was carried already
        bool lostTheFrameBefore = false;  // a carried parcel of kind 1 lost a point in the frame before
    } cases[] = {
        // name                                                            carrying in reach its kind target carried lost
        {"stale kind of a parcel no longer carried",                       true,    -1,      0,       4},
        {"a parcel before the target found in reach this frame",           true,    1,       1,       1},
        {"every parcel in reach records its kind, not only a new pick-up", true,    1,       1,       1,     true},
        {"a parcel after the target does not count yet",                   true,    5,       0,       4},
        {"nothing carried at the last snapshot",                           false,   -1,      0,       2},
        {"in reach but nothing carried at the last snapshot",              false,   1,       1,       2},
        // The snapshot comes before the pair loop, so the parcel it names is already gone.
        {"a parcel reset in the last frame's pair loop still counts",      false,   -1,      0,       1,     false,  true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        parkParcels(app());
        app().carrying = c.carrying;
        app().carriedType = 4;
        if (c.lostTheFrameBefore) {
            place(parcel(0), 300, 300, 1, true);
            place(parcel(1), 300, 315, 0);
            game.driver.step();
            ASSERT_FALSE(parcel(0).attached) << "reset by the contact";
        }
        if (c.inReach >= 0) place(parcel(c.inReach), 512, 718, c.inReachType, c.inReachCarried);
        place(target(), 300, 869, 3, false, 20);
        game.driver.step();
        EXPECT_LT(target().getPosition().y, 1.0f) << "respawned";
        EXPECT_EQ(target().type, c.targetType);
    }
}

TEST_F(RulesTest, WallBounceDropsTheFirstParcelStillCarriedAfterItsContacts) {
    app().scale = 2;
    app().ship.pos = ofVec2f(5, 400);
    // Parcel 0 is carried but loses a point against parcel 4, so parcel 1 is the one dropped.
    place(parcel(0), 300, 300, 1, true);
    place(parcel(4), 300, 315, 2);
    place(parcel(1), 100, 100, 1, true);
    place(parcel(2), 150, 100, 1, true);
    game.driver.step();
    EXPECT_FALSE(parcel(0).attached);
    EXPECT_FALSE(parcel(1).attached);
    EXPECT_TRUE(parcel(2).attached);
    EXPECT_EQ(parcel(1).vel, ofVec2f(0, scaled(0.1f, 0.31f, 0.5f))) << "not multiplied by the scale";
    EXPECT_FALSE(app().ship.bounced);
    EXPECT_EQ(game.plays(effect::kShipBounce), 1);
    EXPECT_EQ(game.plays(effect::kScoreRemoved), 1);
}

TEST_F(RulesTest, WallBounceWithNothingCarriedPlaysOnce) {
    app().ship.pos = ofVec2f(5, 400);
    game.driver.step();
    EXPECT_FALSE(app().ship.bounced);
    EXPECT_EQ(game.plays(effect::kShipBounce), 1);
    game.driver.step();
    EXPECT_EQ(game.plays(effect::kShipBounce), 2) << "still in the band: bounces again";
}

TEST_F(RulesTest, WallBounceDropsTheLastParcelToo) {
    app().ship.pos = ofVec2f(5, 400);
    place(parcel(11), 100, 100, 1, true);
    game.driver.step();
    EXPECT_FALSE(parcel(11).attached) << "the bounce drop follows every parcel's contact tests, the last one's too";
    EXPECT_EQ(game.plays(effect::kShipBounce), 1);
}

TEST_F(RulesTest, TetherTimerIsOneLessTheLastFrameAndOnlyChangesWithAParcelInReach) {
    const struct { double frame; } cases[] = {{1.0 / 60.0}, {0.25}, {1.0}, {1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        parkParcels(app());
        place(parcel(0), 512, 718, 1);
        game.driver.step(c.frame);
        EXPECT_EQ(app().tetherTimer, float(1.0 - c.frame));
        // Out of reach: nothing lowers it, whatever the frame lasts.
        parkParcels(app());
        game.driver.step(0.5);
        EXPECT_EQ(app().tetherTimer, float(1.0 - c.frame));
    }
}

TEST_F(RulesTest, NoTetherTimeBeforeTheFirstPickUp) {
    game.driver.steps(30);
    EXPECT_EQ(app().tetherTimer, 0.0f);
}

TEST_F(RulesTest, ParcelsBelowTheWindowRespawnStrictlyPast100Pixels) {
    const struct { float y; bool respawns; } cases[] = {{868, false}, {868.01f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        parkParcels(app());
        place(parcel(7), 700, c.y, 1);
        game.driver.step();
        EXPECT_EQ(parcel(7).getPosition().y < 0, c.respawns);
    }
}

// The ship, the parcels and the stars are made at scale 1 and the screen's scale reaches them only
// by the copy before each move, so the first frame shows whether it comes first.
TEST(AppRules, SpeedScaleIsCopiedIntoShipParcelsAndStarsBeforeTheyMove) {
    GameFixture game;
    game.backends().window->screenWidth = 2048;
    game.driver.setup();
    ofApp& app = game.app();
    ASSERT_EQ(app.scale, 2.0f);
    parkParcels(app);
    app.ship.targetVel = ofVec2f(200, 0);  // eased by 0.005 of the gap per unit of scale
    place(app.parcels[0], 514, 400, 1, true);  // carried, straight above where the ship moves to
    const ofVec3f star = app.stars[0].pos;
    game.driver.step();
    EXPECT_EQ(app.ship.getPosition(), ofVec2f(514, 718)) << "2 pixels, not 1";
    EXPECT_EQ(app.parcels[0].getPosition(), ofVec2f(514, 400 + 2 * 0.5101f)) << "a homing step twice as long";
    EXPECT_EQ(app.stars[0].pos.y, star.y + 2 * app.stars[0].speed);
    EXPECT_EQ(app.ship.scale, 2.0f);
    for (const Parcel& p : app.parcels) EXPECT_EQ(p.scale, 2.0f);
    for (const Star& s : app.stars) EXPECT_EQ(s.scale, 2.0f);
}
