#include "ofApp.h"

#include <algorithm>
#include <climits>
#include <ctime>

namespace {

constexpr const char* kFontFile = "Montserrat-Bold.ttf";
constexpr const char* kScoreFile = "scores.txt";
constexpr int kParcelCount = 12;
constexpr int kTargetIndex = 3;
constexpr int kStarCount = 200;
// Stars fall 0.06 to 0.1 pixels per frame and start up to this far above the top.
constexpr float kStarSpeed[] = {0.1f, 0.06f};
constexpr float kStarRise = 500;
constexpr int kStartBursts = 3;
constexpr float kStartBurstSpread = 30;  // the start bursts land this far around the ship
constexpr double kReachPerHeight = 0.01;  // the ship's pick-up reach, per window height
constexpr int kFallOut = 100;  // a parcel resets once this far below the bottom edge
constexpr float kDropSpeed[] = {0.1f, 0.31f};  // a parcel dropped by a bounce, unscaled
constexpr std::size_t kScoreRows = 10;
constexpr int kFirstLevelUp = 10;    // the score of the first level-up; each next one doubles it
constexpr float kTetherTime = 1.0f;  // the tether timer at a pick-up, in seconds, less one frame
constexpr int kScaleWidth = 1024;    // screens up to this wide play at speed scale 1

// Whole multiples of kScaleWidth only: a 1920-pixel screen plays at the same speed as a 1024 one.
float speedScale(int screenWidth) {
    if (screenWidth <= kScaleWidth) return 1.0f;
    return float(screenWidth / kScaleWidth);
}

bool isSoundKey(int key) {
    return key == 's' || key == 'S' || key == 'm' || key == 'M';
}

// The number a score line starts with: its text before the first space read as an int. A view,
// not a split, because the table may sort a huge list.
int scoreKey(const std::string& entry) {
    const std::string_view text(entry);
    return ofToInt(text.substr(0, text.find(' ')));
}

// Draws a line of text centred on the window, its box's middle raised to the middle plus offset.
void drawCentred(const ofTrueTypeFont& font, const std::string& text, float offset) {
    const ofRectangle bounds = font.getStringBoundingBox(text, 0, 0, true);
    const float y = float(ofGetHeight() / 2) - bounds.getHeight() / 2 + offset;
    const float x = float(ofGetWidth() / 2) - bounds.getWidth() / 2;
    font.drawString(text, x, y);
}

}  // namespace

void ofApp::setup() {
    scale = speedScale(ofGetScreenWidth());
    ofSetBackgroundColor(0, 0, 0, 255);
    sound.load();
    sound.effectsEnabled = true;
    sound.musicEnabled = true;
    gameStarted = 0;
    smallFont.load(kFontFile, 12, true, true, false, 0.3f, 0);
    mediumFont.load(kFontFile, 24, true, true, false, 0.3f, 0);
    largeFont.load(kFontFile, 48, true, true, false, 0.3f, 0);
    ship = Ship(float(ofGetWidth() / 2), float(ofGetHeight() - Ship::kStartHeight));
    // Escape pauses, and quits only from the pause, so the loop must not quit on it by itself.
    ofSetEscapeQuitsApp(false);
    paused = false;
    level = 1;
    levelUpScore = kFirstLevelUp;
    score = 0;
    carriedType = -1;
    carrying = false;
    // Each draw is its own statement: the order of the random numbers is part of the game.
    for (int i = 0; i < kParcelCount; ++i) {
        const float x = ofRandom(0, float(ofGetWidth()));
        const float size = ofRandom(Parcel::kMinSize, Parcel::kMaxSize);
        const float y = -ofRandom(Parcel::kMaxRise);
        parcels.emplace_back(x, y, size);
        if (i == kTargetIndex) parcels.back().target = true;
    }
    for (int i = 0; i < kStarCount; ++i) {
        // The bounds are given high first on purpose: the draw is the same either way round.
        const float speed = ofRandom(kStarSpeed[0], kStarSpeed[1]);
        const float z = ofRandom(Star::kMaxDepth);
        const float y = ofRandom(-kStarRise, float(ofGetWindowHeight()));
        const float x = ofRandom(float(ofGetWidth()));
        const ofColor color = randomStarColor();
        stars.emplace_back(x, y, z, speed, color);
    }
    loadScores();
}

void ofApp::update() {
    sound.update();
    if (paused) return;
    ship.scale = scale;
    ship.update();
    const float reach = float(ofGetHeight() * kReachPerHeight);
    if (score < 0) score = 0;
    checkLevelUp();
    for (ParticleBurst& burst : bursts) burst.update();
    removeFinishedBursts();
    for (Parcel& parcel : parcels) moveParcel(parcel, reach);
    snapshotCarried();
    // Read afresh for every pair: a parcel reset by an earlier pair is tested at its new place.
    for (std::size_t i = 0; i < parcels.size(); ++i) {
        for (std::size_t j = i + 1; j < parcels.size(); ++j) testContact(parcels[i], parcels[j]);
        dropAfterBounce(parcels[i]);
    }
    if (ship.bounced) {
        sound.play(effect::kShipBounce.name);
        ship.bounced = false;
    }
    for (Star& star : stars) {
        star.scale = scale;
        star.update();
    }
}

void ofApp::moveParcel(Parcel& parcel, float reach) {
    const ofVec2f shipPos = ship.getPosition();
    parcel.scale = scale;
    parcel.update(shipPos);
    const float distance = shipPos.distance(parcel.getPosition());
    if (parcel.getSize() + reach / 2.0f > distance && !parcel.target) {
        if (!parcel.attached) sound.play(effect::kPickUp.name);
        parcel.attached = true;
        carriedType = parcel.type;
        // A second less the last frame's duration: above 0, so every pick-up shows its tether.
        tetherTimer = float(kTetherTime - ofGetLastFrameTime());
    }
    if (parcel.getPosition().y > float(ofGetHeight() + kFallOut)) {
        parcel.reset();
        // The target takes the kind last recorded as carried, even if that parcel is gone since.
        if (parcel.target && carrying) parcel.type = carriedType;
    }
}

void ofApp::snapshotCarried() {
    carrying = false;
    const auto carried = std::find_if(parcels.begin(), parcels.end(),
                                      [](const Parcel& parcel) { return parcel.attached; });
    if (carried == parcels.end()) return;
    carriedType = carried->type;
    carrying = true;
}

void ofApp::testContact(Parcel& first, Parcel& second) {
    const float distance = first.getPosition().distance(second.getPosition());
    if (!(first.getSize() + second.getSize() > distance)) return;
    if (first.getType() == second.getType()) {
        if (first.target && !second.target) {
            scoreOnTarget(second);
        } else if (second.target && !first.target) {
            scoreOnTarget(first);
        }
        return;
    }
    if (!first.target && first.attached) losePoint(first);
    if (!second.target && second.attached) losePoint(second);
}

void ofApp::scoreOnTarget(Parcel& parcel) {
    ++score;
    const ofVec2f pos = parcel.getPosition();
    bursts.emplace_back(pos.x, pos.y, parcel.color);
    parcel.reset();
    sound.play(effect::kScoreAdded.name);
}

void ofApp::losePoint(Parcel& parcel) {
    --score;
    parcel.reset();
    sound.play(effect::kScoreRemoved.name);
}

// Clearing the flag makes this the only drop of the frame.
void ofApp::dropAfterBounce(Parcel& parcel) {
    if (!ship.bounced || !parcel.attached) return;
    parcel.attached = false;
    parcel.vel = ofVec2f(0, ofRandom(kDropSpeed[0], kDropSpeed[1]));
    ship.bounced = false;
    sound.play(effect::kShipBounce.name);
}

void ofApp::checkLevelUp() {
    if (score < levelUpScore) return;
    // Doubling saturates at the largest int instead of overflowing.
    levelUpScore = levelUpScore <= INT_MAX / 2 ? levelUpScore * 2 : INT_MAX;
    ++level;
    sound.play(effect::kLevelUp.name);
}

void ofApp::removeFinishedBursts() {
    bursts.erase(std::remove_if(bursts.begin(), bursts.end(),
                                [](const ParticleBurst& burst) { return burst.isFinished(); }),
                 bursts.end());
}

ofColor ofApp::randomStarColor() {
    const int k = int(ofRandom(5));
    if (k == 3) return ofColor(173, 216, 230, 255);
    if (k == 4) return ofColor(30, 144, 255, 255);
    const float blue = ofRandom(255);
    const float green = ofRandom(255);
    const float red = ofRandom(255);
    return ofColor(red, green, blue);
}

void ofApp::draw() {
    for (Star& star : stars) star.draw();
    if (gameStarted == 0) {
        drawTitle();
        return;
    }
    for (ParticleBurst& burst : bursts) burst.draw();
    ship.draw();
    for (Parcel& parcel : parcels) {
        parcel.draw();
        if (tetherTimer > 0 && parcel.attached) drawTether(parcel);
    }
    ofSetColor(255);
    smallFont.drawString("Level: " + ofToString(level), float(ofGetWidth() - 100), 20);
    smallFont.drawString("Score: " + ofToString(score), 10, 20);
    if (!paused) return;
    drawPauseOverlay();
    drawScores();
}

void ofApp::drawTether(const Parcel& parcel) {
    ofSetColor(parcel.color, 150);
    ofSetLineWidth(1);
    ofDrawLine(ship.getPosition(), parcel.getPosition());
}

void ofApp::drawTitle() {
    ofSetColor(255);
    const std::string titleText = "tolvane";
    const ofRectangle titleBounds = largeFont.getStringBoundingBox(titleText, 0, 0, true);
    // The title alone is centred on the exact half of the width.
    const float titleY = float(ofGetHeight() / 2) - titleBounds.getHeight() / 2 - 50;
    const float titleX = (float(ofGetWidth()) - titleBounds.getWidth()) / 2;
    largeFont.drawString(titleText, titleX, titleY);
    drawCentred(smallFont, "space key start", 30);
    drawCentred(smallFont, "ESC to quit", 60);
    drawCentred(smallFont, "M = toggle music", 90);
    drawCentred(smallFont, "S = toggle sfx", 120);
}

void ofApp::drawPauseOverlay() {
    ofSetColor(255);
    drawCentred(mediumFont, "Game Paused", -10);
    drawCentred(smallFont, "Hit ESC again to quit", 30);
    drawCentred(smallFont, "space key continue game", 60);
    drawCentred(smallFont, "M = toggle music", 90);
    drawCentred(smallFont, "S = toggle sfx", 120);
}

void ofApp::keyPressed(int key) {
    if (key == OF_KEY_ESC) {
        if (!paused) {
            paused = true;
            ofShowCursor();
        } else {
            saveScores();
            ofExit(0);
        }
    } else if (paused) {
        if (!isSoundKey(key)) {
            paused = false;
            ofHideCursor();
        }
    } else if (gameStarted == 0) {
        spawnStartBursts();
        gameStarted = 1;
    } else {
        ship.keyPressed(key);
    }
    if (key == 's' || key == 'S') {
        sound.effectsEnabled = !sound.effectsEnabled;
        sound.setEffectsEnabled(sound.effectsEnabled);
    }
    if (key == 'm' || key == 'M') {
        sound.musicEnabled = !sound.musicEnabled;
        sound.setMusicEnabled(sound.musicEnabled);
    }
}

void ofApp::keyReleased(int key) {
    ship.keyReleased(key);
}

void ofApp::spawnStartBursts() {
    for (int i = 0; i < kStartBursts; ++i) {
        const float y = ofRandom(-kStartBurstSpread, kStartBurstSpread) + ship.getPosition().y;
        const float x = ofRandom(-kStartBurstSpread, kStartBurstSpread) + ship.getPosition().x;
        bursts.emplace_back(x, y, ofColor(255, 255, 255, 255));
    }
}

void ofApp::loadScores() {
    const ofBuffer buffer = ofBufferFromFile(kScoreFile, true);
    const std::string& bytes = buffer.getText();
    // Room for every line at once: a log may hold a million of them.
    scores.reserve(scores.size() + std::size_t(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    buffer.forEachLine([this](std::string_view line) { scores.emplace_back(line); });
    scoresSorted_ = false;
}

void ofApp::saveScores() {
    const std::time_t currentTime = std::time(nullptr);
    std::tm local{};
    localtime_r(&currentTime, &local);
    char timestamp[100];
    std::strftime(timestamp, sizeof timestamp, "%H:%M:%S %a %b %d %Y", &local);
    const std::string scoreEntry = ofToString(score) + " " + timestamp;
    scores.push_back(scoreEntry);
    scoresSorted_ = false;
    ofBuffer buffer;
    for (const std::string& entry : scores) {
        buffer.append(entry);
        buffer.append("\n");
    }
    // The toolkit keeps every old entry, whichever way it has to write the log, and logs a failure.
    ofBufferToFile(kScoreFile, buffer, true);
}

void ofApp::drawScores() {
    // Once sorted the list stays sorted until it changes; the order among equal keys is free.
    if (!scoresSorted_) {
        std::sort(scores.begin(), scores.end(),
                  [](const std::string& a, const std::string& b) { return scoreKey(a) > scoreKey(b); });
        scoresSorted_ = true;
    }
    ofSetColor(255);
    const std::size_t rows = std::min(kScoreRows, scores.size());
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string& scoreText = scores[i];
        const ofRectangle scoreBounds = smallFont.getStringBoundingBox(scoreText, 0, 0, true);
        const float y = float(40 + 20 * int(i));
        const float x = float(ofGetWidth() / 2) - scoreBounds.getWidth() / 2;
        smallFont.drawString(scoreText, x, y);
    }
}

// The game takes no mouse input and ignores window changes, drops and messages.
void ofApp::windowResized(int /*w*/, int /*h*/) {}
void ofApp::mouseMoved(int /*x*/, int /*y*/) {}
void ofApp::mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
void ofApp::mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
void ofApp::mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}
void ofApp::mouseEntered(int /*x*/, int /*y*/) {}
void ofApp::mouseExited(int /*x*/, int /*y*/) {}
void ofApp::dragEvent(ofDragInfo /*dragInfo*/) {}
void ofApp::gotMessage(ofMessage /*msg*/) {}
