// The application's costs on the test backends: one update of a busy play state, one draw of the
// play screen, reading a long score log, one paused frame's score table over logs of any length,
// and one very long line measured and laid out as the score table does.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "ofApp.h"
#include "ofAppDriver.h"
#include "ofTempDataFolder.h"

namespace {

// Random numbers as in play, but the same in every run.
class SeededRandom : public ofRandomBackend {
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
        ofSetRandomBackend(std::make_shared<SeededRandom>());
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

// A score log of `lines` entries in the game's own form, keys spread over the range.
std::string scoreLog(int lines) {
    std::string bytes;
    for (int i = 0; i < lines; ++i)
        bytes += std::to_string(7919LL * i % lines) + " 12:34:56 Mon Dec 14 2026\n";
    return bytes;
}

// Reading a 1,000,000-line log (29 MB) from the page cache, over and over in one process, so
// that its memory is reused.
void BM_LoadScores(benchmark::State& state) {
    ofTempDataFolder folder;
    folder.write("scores.txt", scoreLog(int(state.range(0))));
    ofAppDriver<ofApp> driver(folder.path());
    ofApp& app = driver.app();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string>().swap(app.scores);
        state.ResumeTiming();
        app.loadScores();
    }
    state.counters["lines"] = double(app.scores.size());
    state.SetLabel("goal: at most 150 ms");
}
BENCHMARK(BM_LoadScores)->Arg(1000000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The same read as start-up makes it: each in a fresh child process, whose every page of the
// buffer and the lines is new memory (the fork and the child's exit are counted too).
void BM_LoadScoresInAFreshProcess(benchmark::State& state) {
    ofTempDataFolder folder;
    folder.write("scores.txt", scoreLog(int(state.range(0))));
    ofAppDriver<ofApp> driver(folder.path());
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) {
            driver.app().loadScores();
            ::_exit(driver.app().scores.size() == std::size_t(state.range(0)) ? 0 : 1);
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child || status != 0) state.SkipWithError("the child did not read the log");
    }
    state.SetLabel("start-up's case: page faults for about 100 MB of new memory");
}
BENCHMARK(BM_LoadScoresInAFreshProcess)
    ->Arg(1000000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// A paused frame's score table once the list is sorted: its cost must not grow with the log.
void BM_DrawScoresAfterFirstSort(benchmark::State& state) {
    PlayingGame game;
    ofApp& app = game.app();
    std::vector<std::string>().swap(app.scores);
    for (std::int64_t i = 0; i < state.range(0); ++i)
        app.scores.push_back(std::to_string(7919 * i % state.range(0)) + " 12:34:56 Mon Dec 14 2026");
    app.paused = true;
    app.drawScores();  // the first sort
    for (auto _ : state) app.drawScores();
    state.SetLabel("goal: at most 50 us");
}
BENCHMARK(BM_DrawScoresAfterFirstSort)
    ->Arg(1000)->Arg(1000000)
    ->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// One 5 MB score line: measured, then laid out where the table centres it, as the OpenGL renderer
// draws it, in the 1024 by 768 window.
void BM_LongLineMeasuredAndDrawn(benchmark::State& state) {
    ofTestBackends backends(TOLVANE_DATA_DIR);
    ofTrueTypeFont font;
    font.load("Montserrat-Bold.ttf", 12, true, true, false, 0.3f, 0);
    std::string line = "7 ";
    while (line.size() < 5u * 1024 * 1024) line += "12:34:56 Mon Dec 14 2026 ";
    std::size_t quads = 0;
    for (auto _ : state) {
        const ofRectangle box = font.getStringBoundingBox(line, 0, 0, true);
        const float x = 512.0f - box.getWidth() / 2;
        quads = font.layout(line, x, 40, ofRectangle(0, 0, 1024, 768)).size();
        benchmark::DoNotOptimize(quads);
    }
    state.counters["quads"] = double(quads);
    state.SetLabel("goal: at most 20 ms");
}
BENCHMARK(BM_LongLineMeasuredAndDrawn)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
