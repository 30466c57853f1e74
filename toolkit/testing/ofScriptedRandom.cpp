/*
 * Queued fractions come first, then the fallback, then an endless fixed sequence; each call counts
 * a draw.
 */
#include "ofScriptedRandom.h"

float ofScriptedRandom::nextFraction() {
    ++draws;
    if (script.empty()) {
        if (fallback) return *fallback;
        sequence = sequence * 1664525u + 1013904223u;  // a fixed LCG: the same run every time
        // The top 24 bits divided by 2^24 give a fraction in [0, 1).
        return float(sequence >> 8) / float(1u << 24);
    }
    float f = script.front();
    script.pop_front();
    return f;
}

void ofScriptedRandom::push(std::initializer_list<float> fractions) { script.insert(script.end(), fractions); }

void ofScriptedRandom::push(float fraction) { script.push_back(fraction); }
