#pragma once
#include "ofMain.h"

// One falling parcel of five kinds; the target parcel is drawn filled, a carried one homes in.
class Parcel {
public:
    // An ordinary parcel's radius range, and how far above the top edge it may start: shared by
    // a reset and the application's first placement.
    static constexpr float kMinSize = 10;
    static constexpr float kMaxSize = 30;
    static constexpr float kMaxRise = 200;

    Parcel(float x, float y, float size);

    void update(const ofVec2f& shipPos);
    void reset();
    void draw();
    ofVec2f getPosition() const;
    float getSize() const;
    int getType() const;
    void randomizeType();
    void drawPolygon(int sides, float radius);
    void drawStar(int points, float innerRadius, float outerRadius);

    int type;
    bool attached;
    bool target;
    ofVec2f pos;
    ofColor color;
    ofVec2f vel;
    float scale;
    float size;
};
