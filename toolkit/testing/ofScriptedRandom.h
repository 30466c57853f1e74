#pragma once
// The test random backend.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>

#include "ofUtils.h"

// Random fractions from a script; then the fallback when one is set, else a fixed pseudo-random
// sequence (a constant would make a loop that redraws until the value changes spin forever).
// Counts every draw.
class ofScriptedRandom : public ofRandomBackend {
public:
    float nextFraction() override;
    // Queues fractions in [0, 1) to be returned next, in order.
    void push(std::initializer_list<float> fractions);
    void push(float fraction);
    std::deque<float> script;
    long draws = 0;
    std::optional<float> fallback;
    std::uint32_t sequence = 12345;
};
