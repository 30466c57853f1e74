#include "ofSoundPlayer.h"

#include <algorithm>

#include "ofFileUtils.h"
#include "ofLog.h"

namespace {

// The device-free default, also what plays when no audio device could be opened: every sound is
// silent and never playing. A missing file is still reported, so that a broken install shows on a
// machine without sound too.
class SilentSoundBackend : public ofSoundBackend {
public:
    SoundId load(const std::string& path) override {
        const std::string error = ofWhyNotARegularFile(path);
        if (error.empty()) return ++next_;
        ofLogError("ofSoundPlayer") << "could not load \"" << path << "\": " << error;
        return 0;
    }
    void waitForLoads() override {}
    bool isLoaded(SoundId id) override { return id != 0; }
    void unload(SoundId) override {}
    void play(SoundId, float, bool) override {}
    void setVolume(SoundId, float) override {}
    void setLoop(SoundId, bool) override {}
    bool isPlaying(SoundId) override { return false; }

private:
    SoundId next_ = 0;
};

std::shared_ptr<ofSoundBackend>& current() {
    static std::shared_ptr<ofSoundBackend> backend = std::make_shared<SilentSoundBackend>();
    return backend;
}

}  // namespace

void ofSetSoundBackend(std::shared_ptr<ofSoundBackend> backend) {
    current() = backend ? std::move(backend) : std::make_shared<SilentSoundBackend>();
}

void ofWaitForSoundLoads() { current()->waitForLoads(); }

// One player: the backend's sound and the settings every play uses. The backend is held so the
// sound is unloaded from the backend that loaded it, even if another is installed meanwhile.
struct ofSoundPlayer::Player {
    std::shared_ptr<ofSoundBackend> backend;
    ofSoundBackend::SoundId id = 0;
    float volume = 1;
    bool loop = false;

    ~Player() { unload(); }
    void unload() {
        if (id) backend->unload(id);
        id = 0;
    }
};

ofSoundPlayer::ofSoundPlayer() : player_(std::make_shared<Player>()) {}

bool ofSoundPlayer::load(const std::string& fileName, bool /*stream: sounds always load whole*/) {
    player_->unload();
    player_->backend = current();
    player_->id = player_->backend->load(ofToDataPath(fileName));
    return player_->id != 0;
}

bool ofSoundPlayer::isLoaded() const { return player_->id && player_->backend->isLoaded(player_->id); }

void ofSoundPlayer::play() {
    if (player_->id) player_->backend->play(player_->id, player_->volume, player_->loop);
}

void ofSoundPlayer::setVolume(float volume) {
    player_->volume = std::clamp(volume, 0.f, 1.f);
    if (player_->id) player_->backend->setVolume(player_->id, player_->volume);
}

float ofSoundPlayer::getVolume() const { return player_->volume; }

void ofSoundPlayer::setLoop(bool loop) {
    player_->loop = loop;
    if (player_->id) player_->backend->setLoop(player_->id, loop);
}

bool ofSoundPlayer::isPlaying() const { return player_->id && player_->backend->isPlaying(player_->id); }
