#pragma once
#include <string>
#include <vector>

#include "Parcel.h"
#include "ParticleBurst.h"
#include "Ship.h"
#include "SoundManager.h"
#include "Star.h"
#include "ofMain.h"

// The game: owns every game object by value and runs the rules, the screens and the keys.
// Its public members carry no initialisers: main value-initialises the object so they start at zero.
class ofApp : public ofBaseApp {
public:
    void setup() override;
    void update() override;
    void draw() override;
    void windowResized(int w, int h) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased(int x, int y, int button) override;
    void mouseEntered(int x, int y) override;
    void mouseExited(int x, int y) override;
    void dragEvent(ofDragInfo dragInfo) override;
    void gotMessage(ofMessage msg) override;

    void checkLevelUp();
    void loadScores();
    void saveScores();
    void drawScores();
    void spawnStartBursts();
    void drawTitle();
    ofColor randomStarColor();
    void removeFinishedBursts();

    int level;
    int levelUpScore;
    ofTrueTypeFont smallFont;
    int score;
    int carriedType;
    bool carrying;
    bool paused;
    std::vector<std::string> scores;
    std::vector<ParticleBurst> bursts;
    float tetherTimer;
    ofTrueTypeFont mediumFont;
    ofTrueTypeFont largeFont;
    SoundManager sound;
    int gameStarted;
    float scale;
    Ship ship;
    std::vector<Parcel> parcels;
    std::vector<Star> stars;

private:
    // The steps of one frame and of the score table, in the order update and draw call them.
    void moveParcel(Parcel& parcel, float reach);
    void snapshotCarried();
    void testContact(Parcel& first, Parcel& second);
    void scoreOnTarget(Parcel& parcel);
    void losePoint(Parcel& parcel);
    void dropAfterBounce(Parcel& parcel);
    void drawTether(const Parcel& parcel);
    void drawPauseOverlay();

    // Whether `scores` is in the table's order: only reading the log and adding an entry change
    // the list, so a paused frame after the first needs neither a sort nor a check.
    bool scoresSorted_ = false;
};
