#pragma once
// The test clock.

#include "ofUtils.h"

// A clock that moves only when told.
class ofDrivenClock : public ofClockBackend {
public:
    double now() override { return time; }
    void advance(double seconds) { time += seconds; }
    double time = 0;
};
