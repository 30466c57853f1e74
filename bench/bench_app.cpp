// The application's per-frame costs on the test backends: one update of a busy play state, one
// draw of the play screen, and one paused frame's score table over a long score log.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "ofApp.h"
#include "ofAppDriver.h"

namespace {

// The game set up on the real font, playing, with recording off so that drawing costs only itself.
struct PlayingGame {
    PlayingGame() : driver(TOLVANE_DATA_DIR) {
        driver.setup();
        driver.press(' ');  // three live start bursts; the frozen clock keeps them alive
        driver.backends.renderer->keep = false;
        // Eight parcels of one kind carried at the ship: they stay carried and never lose a point.
        for (std::size_t i = 0; i < 8; ++i) {
            Parcel& parcel = app().parcels[i == 3 ? 11 : i];
            parcel.pos = app().ship.getPosition() + ofVec2f(float(i), 0);
            parcel.type = 1;
            parcel.attached = true;
        }
        app().parcels[3].type = 2;
        app().tetherTimer = 1;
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
