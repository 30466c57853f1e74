// The application's per-frame costs on the test backends: one update of a busy play state, one
// draw of the play screen, and one paused frame's score table over a long score log.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "ofApp.h"
#include "ofAppDriver.h"

namespace {

// Random numbers as in play, but the same in every run.
class SeededRandom : public ofRandomSource {
public:
    float nextFraction() override { return std::uniform_real_distribution<float>(0, 1)(engine_); }

private:
    std::mt19937 engine_{12345};
};

// The game set up on the real font and playing, with recording off so that drawing costs only
// itself. The scene holds still so that every iteration does the same work: eight parcels of one
// kind carried at the ship (the pick-up path and 28 touching pairs, none losing a point), the
// target and three free parcels parked apart, three start bursts kept alive by the frozen clock.
struct PlayingGame {
    PlayingGame() : driver(TOLVANE_DATA_DIR) {
        ofSetRandomSource(std::make_shared<SeededRandom>());
        driver.setup();
        driver.press(' ');
        driver.backends.renderer->keep = false;
        const int carried[] = {0, 1, 2, 4, 5, 6, 7, 11};
        for (int i = 0; i < 8; ++i) {
            Parcel& parcel = app().parcels[std::size_t(carried[i])];
            parcel.pos = app().ship.getPosition() + ofVec2f(float(i), 0);
            parcel.type = 1;
            parcel.attached = true;
        }
        const int parked[] = {3, 8, 9, 10};
        for (int i = 0; i < 4; ++i) {
            Parcel& parcel = app().parcels[std::size_t(parked[i])];
            parcel.pos = ofVec2f(100.0f + 200.0f * float(i), 100);
            parcel.vel = ofVec2f(0, 0);
            parcel.type = 2 + i % 3;
        }
    }
    ofApp& app() { return driver.app(); }
    ofAppDriver<ofApp> driver;
};

void BM_Update(benchmark::State& state) {
    PlayingGame game;
    for (auto _ : state) game.app().update();
    state.counters["carried"] = double(std::count_if(game.app().parcels.begin(), game.app().parcels.end(),
                                                     [](const Parcel& p) { return p.attached; }));
    state.counters["bursts"] = double(game.app().bursts.size());
}
BENCHMARK(BM_Update)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_Draw(benchmark::State& state) {
    PlayingGame game;
    for (auto _ : state) game.app().draw();
}
BENCHMARK(BM_Draw)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_DrawScoresAfterFirstSort(benchmark::State& state) {
    PlayingGame game;
    ofApp& app = game.app();
    for (int i = 0; i < 100000; ++i)
        app.scores.push_back(std::to_string((i * 7919) % 100000) + " 12:34:56 Mon Dec 14 2026");
    app.paused = true;
    app.drawScores();  // the first sort
    for (auto _ : state) app.drawScores();
}
BENCHMARK(BM_DrawScoresAfterFirstSort)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
