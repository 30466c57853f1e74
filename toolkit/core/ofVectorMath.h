#pragma once
// Value types of the toolkit: 2-D and 3-D float vectors, 8-bit colours and rectangles.
// All arithmetic is single precision, as motion rules written in float expect.

#include <cmath>
#include <cstdint>
#include <limits>

struct ofVec2f {
    float x = 0, y = 0;

    ofVec2f() = default;
    ofVec2f(float x_, float y_) : x(x_), y(y_) {}

    ofVec2f operator+(const ofVec2f& o) const { return {x + o.x, y + o.y}; }
    ofVec2f operator-(const ofVec2f& o) const { return {x - o.x, y - o.y}; }
    ofVec2f operator*(float f) const { return {x * f, y * f}; }
    ofVec2f operator*(const ofVec2f& o) const { return {x * o.x, y * o.y}; }
    ofVec2f& operator+=(const ofVec2f& o) { x += o.x; y += o.y; return *this; }
    ofVec2f& operator-=(const ofVec2f& o) { x -= o.x; y -= o.y; return *this; }
    ofVec2f& operator*=(float f) { x *= f; y *= f; return *this; }
    bool operator==(const ofVec2f& o) const { return x == o.x && y == o.y; }
    bool operator!=(const ofVec2f& o) const { return !(*this == o); }

    // Euclidean length in single precision.
    float length() const { return std::sqrt(x * x + y * y); }
    // Distance to another point in single precision.
    float distance(const ofVec2f& o) const { return (*this - o).length(); }
    // Divides by the length only when it is above zero, so a zero vector stays zero.
    ofVec2f& normalize() {
        float len = length();
        if (len > 0) { x /= len; y /= len; }
        return *this;
    }
    ofVec2f getNormalized() const { ofVec2f v = *this; return v.normalize(); }
};

struct ofVec3f {
    float x = 0, y = 0, z = 0;

    ofVec3f() = default;
    ofVec3f(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    ofVec3f operator+(const ofVec3f& o) const { return {x + o.x, y + o.y, z + o.z}; }
    ofVec3f operator-(const ofVec3f& o) const { return {x - o.x, y - o.y, z - o.z}; }
    ofVec3f& operator+=(const ofVec3f& o) { x += o.x; y += o.y; z += o.z; return *this; }
    bool operator==(const ofVec3f& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const ofVec3f& o) const { return !(*this == o); }
};

// A colour of four channels of type T; the 8-bit form, ofColor, is the one in use.
template <typename T>
struct ofColor_ {
    T r = limit(), g = limit(), b = limit(), a = limit();

    static constexpr float limit() { return float(std::numeric_limits<T>::max()); }

    ofColor_() = default;
    // Each float channel keeps its whole-number part, truncated toward zero and not clamped.
    ofColor_(float red, float green, float blue, float alpha = limit())
        : r(channel(red)), g(channel(green)), b(channel(blue)), a(channel(alpha)) {}
    // A grey level with an alpha.
    explicit ofColor_(float gray, float alpha = limit()) : ofColor_(gray, gray, gray, alpha) {}

    bool operator==(const ofColor_& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const ofColor_& o) const { return !(*this == o); }

private:
    // Truncate through a wide integer: converting an out-of-range float straight to an 8-bit
    // type would be undefined; through an integer it wraps like the 8-bit store it stands for.
    static T channel(float v) {
        if (!std::isfinite(v)) return T(0);
        return static_cast<T>(static_cast<long long>(v));
    }
};

using ofColor = ofColor_<unsigned char>;

struct ofRectangle {
    float x = 0, y = 0, width = 0, height = 0;

    ofRectangle() = default;
    ofRectangle(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    float getWidth() const { return width; }
    float getHeight() const { return height; }
};
