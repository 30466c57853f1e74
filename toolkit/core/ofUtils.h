#pragma once
// Utilities: random numbers, the two clocks, text conversions and range mapping.
// Random numbers and time come from swappable backends so tests can script and drive them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A source of uniform random fractions in [0, 1).
class ofRandomBackend {
public:
    virtual ~ofRandomBackend() = default;
    virtual float nextFraction() = 0;
};

// A monotonic clock in seconds from an arbitrary origin.
class ofClockBackend {
public:
    virtual ~ofClockBackend() = default;
    virtual double now() = 0;
};

// Installs the random backend. nullptr restores the toolkit's device-free default: a pseudo-random
// engine seeded from the system.
void ofSetRandomBackend(std::shared_ptr<ofRandomBackend> backend);
// Installs the clock and restarts the elapsed time at zero. nullptr restores the toolkit's
// device-free default: the system's monotonic clock.
void ofSetClockBackend(std::shared_ptr<ofClockBackend> backend);

// A float in [0, max).
float ofRandom(float max);
// A float from the smaller bound up to, not including, the larger, whichever is given first;
// the bound itself when both are equal. Every call takes exactly one number from the backend.
float ofRandom(float a, float b);

// Seconds since the program (or the last ofSetClockBackend) started, read now, as a float.
float ofGetElapsedTimef();
// Duration of the last complete frame in seconds, as the main loop measured it.
double ofGetLastFrameTime();
// Called by the main loop once per frame, at the start of its update, to measure frame durations.
void ofMarkFrameStart();

// An int in decimal: a minus sign when negative, no padding.
std::string ofToString(int value);
// Reads an int as a formatted stream read does: leading white space, optional sign, digits up to
// the first non-digit. No digit gives 0; values beyond the 32-bit range clamp to its ends.
int ofToInt(std::string_view text);
// The pieces between delimiters, in order; empty pieces dropped and pieces trimmed when asked.
std::vector<std::string> ofSplitString(const std::string& source, const std::string& delimiter,
                                       bool ignoreEmpty = false, bool trim = false);
// Maps value from [inMin, inMax] onto [outMin, outMax] in float; an input range narrower than
// float epsilon gives outMin.
float ofMap(float value, float inMin, float inMax, float outMin, float outMax, bool clamp = false);
