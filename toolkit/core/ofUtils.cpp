/*
 * Holds the random and clock backends and the frame timing in one static built on first use, and
 * implements the random, timing and text helpers over it. Installing a clock restarts the
 * elapsed-time origin and the frame start from that clock. ofMarkFrameStart turns the time since
 * its previous call into the last frame duration. The text and mapping helpers touch no shared
 * state.
 */
#include "ofUtils.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <random>

namespace {

class EngineRandom : public ofRandomBackend {
public:
    float nextFraction() override { return std::uniform_real_distribution<float>(0.f, 1.f)(engine_); }

private:
    std::mt19937 engine_{std::random_device{}()};
};

class SystemClock : public ofClockBackend {
public:
    double now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

struct Devices {
    std::shared_ptr<ofRandomBackend> random = std::make_shared<EngineRandom>();
    std::shared_ptr<ofClockBackend> clock = std::make_shared<SystemClock>();
    // Members start in declaration order, so the clock exists before origin reads it.
    double origin = clock->now();
    double frameStart = origin;
    double lastFrameTime = 0;
};

Devices& devices() {
    static Devices d;
    return d;
}

// A fraction scaled onto [lo, hi); rounding can land on hi itself, which the range excludes.
// Equal bounds give lo, after a draw all the same: callers count on one number per call.
float scaled(float lo, float hi) {
    float v = lo + devices().random->nextFraction() * (hi - lo);
    // When rounding lands on hi, the result steps to the next float below it. With equal bounds
    // such as 2 and 2, v is 2 and nextafter returns 2, which max keeps.
    return v < hi ? v : std::max(lo, std::nextafter(hi, lo));
}

// The C locale's white space: space and the control codes from tab to carriage return.
bool isStreamSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void ofSetRandomBackend(std::shared_ptr<ofRandomBackend> backend) {
    devices().random = backend ? std::move(backend) : std::make_shared<EngineRandom>();
}

void ofSetClockBackend(std::shared_ptr<ofClockBackend> backend) {
    Devices& d = devices();
    d.clock = backend ? std::move(backend) : std::make_shared<SystemClock>();
    d.origin = d.frameStart = d.clock->now();
    d.lastFrameTime = 0;
}

float ofRandom(float max) { return ofRandom(0.f, max); }

// Ordering the bounds first makes ofRandom(5, 2) draw from [2, 5), just like ofRandom(2, 5).
float ofRandom(float a, float b) { return scaled(std::min(a, b), std::max(a, b)); }

float ofGetElapsedTimef() { return float(devices().clock->now() - devices().origin); }

double ofGetLastFrameTime() { return devices().lastFrameTime; }

void ofMarkFrameStart() {
    Devices& d = devices();
    double now = d.clock->now();
    // The first call measures from when the clock was installed or first read.
    d.lastFrameTime = now - d.frameStart;
    d.frameStart = now;
}

std::string ofToString(int value) { return std::to_string(value); }

int ofToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isStreamSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // A sign with no digit after it, such as "-", or no digit at all, gives 0.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return 0;
    // Accumulate as a magnitude that saturates just past the int range, so any length is safe.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min(limit, magnitude * 10 + (text[i] - '0'));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

std::vector<std::string> ofSplitString(const std::string& source, const std::string& delimiter,
                                       bool ignoreEmpty, bool trim) {
    std::vector<std::string> pieces;
    auto keep = [&](std::string piece) {
        if (trim) {
            std::size_t b = 0, e = piece.size();
            while (b < e && isStreamSpace(piece[b])) ++b;
            while (e > b && isStreamSpace(piece[e - 1])) --e;
            piece = piece.substr(b, e - b);
        }
        if (!(ignoreEmpty && piece.empty())) pieces.push_back(std::move(piece));
    };
    // An empty delimiter keeps the whole source as one piece, still trimmed or dropped as asked.
    if (delimiter.empty()) {
        keep(source);
        return pieces;
    }
    std::size_t start = 0;
    // Adjacent delimiters and a trailing one yield empty pieces, so "a,,b," split on "," gives
    // "a", "", "b", "".
    for (std::size_t at; (at = source.find(delimiter, start)) != std::string::npos;
         start = at + delimiter.size())
        keep(source.substr(start, at - start));
    keep(source.substr(start));
    return pieces;
}

float ofMap(float value, float inMin, float inMax, float outMin, float outMax, bool clamp) {
    if (std::fabs(inMin - inMax) < std::numeric_limits<float>::epsilon()) return outMin;
    float out = (value - inMin) / (inMax - inMin) * (outMax - outMin) + outMin;
    // Reversed output ranges clamp between their true ends: ofMap(15, 0, 10, 100, 0, true)
    // computes -50 and returns 0.
    if (clamp) out = outMax < outMin ? std::clamp(out, outMax, outMin) : std::clamp(out, outMin, outMax);
    return out;
}
