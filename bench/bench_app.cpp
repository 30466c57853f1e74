// The application's costs on the test backends: one update of a busy play state, one draw of the
// play screen, reading a long score log, one paused frame's score table over logs of any length,
// and one very long line measured and laid out as the score table does.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// Times the n-th of n reads of a log in a fresh child process, the list emptied between reads,
// so that no other benchmark's use of the heap bears on it. Seconds, or a negative number when
// the child did not read every line.
double timeNthReadInAFreshProcess(ofApp& app, int n, std::size_t lines) {
    int channel[2];
    if (::pipe(channel) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        double seconds = -1;
        for (int i = 0; i < n; ++i) {
            app.scores.clear();
            const auto start = std::chrono::steady_clock::now();
            app.loadScores();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        if (app.scores.size() != lines) seconds = -1;
        ::_exit(::write(channel[1], &seconds, sizeof seconds) == sizeof seconds ? 0 : 1);
    }
    ::close(channel[1]);
    double seconds = -1;
    if (child < 0 || ::read(channel[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
    ::close(channel[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return seconds;
}

// Reading a 1,000,000-line log (29 MB) from the page cache: the third read in a fresh process,
// once the allocator holds the memory, so that the figure is the reading's own work. (The first
// read of a process also pays the system for about 100 MB of new pages; in a forked child that
// includes copying the pages it shares with the benchmark, so it is not timed here.)
void BM_LoadScores(benchmark::State& state) {
    const int lines = 1000000;
    ofTempDataFolder folder;
    folder.write("scores.txt", scoreLog(lines));
    ofAppDriver<ofApp> driver(folder.path());
    for (auto _ : state) {
        const double seconds = timeNthReadInAFreshProcess(driver.app(), 3, lines);
        if (seconds < 0) state.SkipWithError("the child did not read the log");
        state.SetIterationTime(seconds);
    }
    state.SetLabel("goal: at most 150 ms");
}
BENCHMARK(BM_LoadScores)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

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
