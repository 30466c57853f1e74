/*
 * Tests the sound manager against recording sound and scripted random backends in a temporary data
 * folder. Effects load from the effect table, play by exact name and follow their own switch's
 * volume, while mp3 files in the music folder become tracks. The first listed track starts during
 * load with no draw. After that, an update whose current track has ended draws truncate(fraction ×
 * track count) and draws again while the result is the track that just ended. Helpers create music
 * files, repeat the manager's listing to map indices to names, and filter the play log down to
 * music so that expected orders can be compared.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>

#include "SoundManager.h"
#include "ofAppDriver.h"
#include "ofTempDataFolder.h"
#include "row_name.h"

namespace fs = std::filesystem;

namespace {

// The scripted random source, failing the test instead of hanging when a draw loop runs away.
class BoundedRandom : public ofScriptedRandom {
public:
    // Once the recorded draw count reaches 1000, each further draw throws, so a loop that keeps
    // redrawing fails the test with an exception instead of never returning; below that the
    // scripted fraction is returned unchanged.
    float nextFraction() override {
        if (draws >= 1000) throw std::runtime_error("more than 1000 random draws");
        return ofScriptedRandom::nextFraction();
    }
};

// A data folder of its own with a "music" folder of empty files (the recording backend reads no
// file; the folder listing only needs the names), and the test backends installed on it.
class SoundManagerTest : public ::testing::Test {
protected:
    // Installs the bounded source for the whole test; the playlist cases push their fractions onto
    // it before load.
    void SetUp() override { ofSetRandomBackend(random_); }

    // Creates the music folder first, then one empty file per name; streaming an empty string only
    // forces each file to exist.
    void addMusic(std::initializer_list<const char*> names) {
        fs::create_directories(root / "music");
        for (const char* name : names) std::ofstream(root / "music" / name) << "";
    }
    // The music files in the order the manager lists them (the platform's, unsorted).
    std::vector<std::string> listed() {
        // Uses the same folder and mp3 filter as the manager, so index i here names the file
        // behind track i; the order is whatever the platform's listing gives, which is why no test
        // hard-codes it.
        ofDirectory dir("music");
        dir.allowExt("mp3");
        dir.listDir();
        std::vector<std::string> names;
        for (std::size_t i = 0; i < dir.size(); ++i) names.push_back(fs::path(dir.getPath(i)).filename().string());
        return names;
    }
    // The file names played so far that are music, in order.
    std::vector<std::string> musicPlays() {
        std::vector<std::string> plays;
        // Effects are the .wav entries, so everything else in the log counts as music, kept in
        // play order.
        for (const std::string& name : sound().playLog)
            if (fs::path(name).extension() != ".wav") plays.push_back(name);
        return plays;
    }
    // Ends the track now sounding, then runs the frame's music step.
    void endCurrentTrackAndUpdate() {
        // Needs at least one music play in the log, since back() on an empty vector is undefined;
        // finishing the last played file marks the current track as ended for the update that
        // follows.
        sound().finish(musicPlays().back());
        manager.update();
    }

    ofRecordingSound& sound() { return *backends.sound; }
    ofScriptedRandom& random() { return *random_; }

    // Declaration order matters: the folder exists before the backends are built on its path, and
    // the manager is built after and destroyed before the backends, so its players are freed while
    // the recording backend is still installed.
    ofTempDataFolder folder;
    const fs::path root = folder.path();
    ofTestBackends backends{folder.path()};
    SoundManager manager;

private:
    // Held by shared_ptr because the same object is handed to ofSetRandomBackend in SetUp and read
    // back through random().
    std::shared_ptr<BoundedRandom> random_ = std::make_shared<BoundedRandom>();
};

// Before load nothing is loaded and both switches are off; previousTrack -1 means no track has
// been current before the first.
TEST_F(SoundManagerTest, StartsEmptyWithNoTrackBeforeTheFirst) {
    EXPECT_TRUE(manager.effects.empty());
    EXPECT_TRUE(manager.tracks.empty());
    EXPECT_EQ(manager.currentTrack, 0);
    EXPECT_EQ(manager.previousTrack, -1);
    EXPECT_FALSE(manager.effectsEnabled);
    EXPECT_FALSE(manager.musicEnabled);
}

// Compares effect names as sets, then checks that the backend's records, taken in id order, follow
// the table order one by one, each path being the table's file under the data folder.
TEST_F(SoundManagerTest, LoadsTheFiveEffectsInTableOrderAtHalfVolume) {
    manager.load();
    std::set<std::string> names, tableNames;
    for (const auto& [name, player] : manager.effects) names.insert(name);
    for (const SoundEffect& row : effect::kAll) tableNames.insert(row.name);
    EXPECT_EQ(names, tableNames);

    std::vector<std::string> loads;
    for (const auto& [id, s] : sound().sounds) {
        loads.push_back(s.path);
        EXPECT_FLOAT_EQ(s.volume, 0.5f) << s.path;
    }
    ASSERT_EQ(loads.size(), std::size(effect::kAll));
    for (std::size_t i = 0; i < loads.size(); ++i) EXPECT_EQ(loads[i], (root / effect::kAll[i].file).string());
    // The switches belong to the key handler.
    EXPECT_FALSE(manager.effectsEnabled);
    EXPECT_FALSE(manager.musicEnabled);
}

TEST_F(SoundManagerTest, PlaysEachEffectFromItsOwnFile) {
    manager.load();
    for (const auto& [name, file] : effect::kAll) {
        SCOPED_TRACE(name);
        manager.play(name);
        ASSERT_FALSE(sound().playLog.empty());
        EXPECT_EQ(sound().playLog.back(), file);
        EXPECT_FLOAT_EQ(sound().find(file)->volume, 0.5f);
    }
}

// Names match only exactly: a different case, a trailing space, a file name or a near miss all
// play nothing, and the effect map keeps its five entries, so looking up an unknown name must not
// insert one.
TEST_F(SoundManagerTest, UnknownOrMiscasedEffectNamesPlayNothingAndAddNothing) {
    manager.load();
    for (const char* name : {"", "Pick_up", "PICK_UP", "pickup", "pick_up ", "good_1.wav", "score"}) {
        SCOPED_TRACE(name);
        manager.play(name);
        EXPECT_TRUE(sound().playLog.empty());
        EXPECT_EQ(manager.effects.size(), 5u);
    }
}

// Playing the same effect twice counts two plays on one player, not a second player, and a
// different effect keeps sounding alongside it.
TEST_F(SoundManagerTest, SameEffectRestartsAndOthersSoundAlongside) {
    manager.load();
    manager.play(effect::kPickUp.name);
    manager.play(effect::kPickUp.name);
    manager.play(effect::kShipBounce.name);
    EXPECT_EQ(sound().find(effect::kPickUp.file)->plays, 2);
    EXPECT_TRUE(sound().find(effect::kPickUp.file)->playing);
    EXPECT_TRUE(sound().find(effect::kShipBounce.file)->playing);
}

TEST_F(SoundManagerTest, SwitchesSetOnlyTheirOwnVolumes) {
    addMusic({"a.mp3", "b.mp3"});
    manager.load();
    manager.play(effect::kLevelUp.name);
    // Each step sets both switches; a disabled side reads 0, otherwise effects read 0.5 and tracks
    // 1.0, whatever the other switch says.
    struct Step { bool effectsOn, musicOn; float effectVolume, trackVolume; };
    const Step steps[] = {
        {false, true, 0.0f, 1.0f}, {false, false, 0.0f, 0.0f}, {true, false, 0.5f, 0.0f}, {true, true, 0.5f, 1.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "effects " << step.effectsOn << ", music " << step.musicOn);
        manager.setEffectsEnabled(step.effectsOn);
        manager.setMusicEnabled(step.musicOn);
        for (const SoundEffect& row : effect::kAll)
            EXPECT_FLOAT_EQ(manager.effects.at(row.name).getVolume(), step.effectVolume);
        for (const ofSoundPlayer& track : manager.tracks) EXPECT_FLOAT_EQ(track.getVolume(), step.trackVolume);
        // Applied at once to what is sounding, and nothing is stopped.
        EXPECT_FLOAT_EQ(sound().find(effect::kLevelUp.file)->volume, step.effectVolume);
        // musicPlays().front() is the track started during load, which is still sounding.
        EXPECT_FLOAT_EQ(sound().find(musicPlays().front())->volume, step.trackVolume);
        EXPECT_TRUE(sound().find(effect::kLevelUp.file)->playing);
        EXPECT_TRUE(sound().find(musicPlays().front())->playing);
    }
}

// A muted effect is still played, at volume 0, so the play log holds it exactly once.
TEST_F(SoundManagerTest, MutedEffectsStillPlaySilently) {
    manager.load();
    manager.setEffectsEnabled(false);
    manager.play(effect::kScoreRemoved.name);
    EXPECT_EQ(sound().playLog, std::vector<std::string>{effect::kScoreRemoved.file});
    EXPECT_FLOAT_EQ(sound().find(effect::kScoreRemoved.file)->volume, 0.0f);
}

TEST_F(SoundManagerTest, ListsMp3FilesInAnyCaseAsTracksAtFullVolumeWithoutLooping) {
    // Only the three names whose extension is mp3 in some case count: "mp3" has no extension,
    // "four.mp3.bak" ends in .bak, and folder.mp3 below is a directory.
    addMusic({"one.mp3", "TWO.MP3", "three.Mp3", "cover.png", "notes.txt", "mp3", "four.mp3.bak"});
    fs::create_directories(root / "music" / "folder.mp3");
    manager.load();
    EXPECT_EQ(manager.tracks.size(), 3u);
    for (const ofSoundPlayer& track : manager.tracks) {
        EXPECT_TRUE(track.isLoaded());
        EXPECT_FLOAT_EQ(track.getVolume(), 1.0f);
    }
    // Looks up each record by bare file name; none may loop, so that each track can end and let
    // the playlist move on.
    for (const std::string& name : listed()) EXPECT_FALSE(sound().find(name)->loop) << name;
}

TEST_F(SoundManagerTest, FirstListedTrackStartsDuringLoad) {
    addMusic({"a.mp3", "b.mp3", "c.mp3"});
    manager.load();
    // Load plays index 0 of the listing without drawing and leaves previousTrack at -1.
    EXPECT_EQ(musicPlays(), std::vector<std::string>{listed().front()});
    EXPECT_EQ(manager.currentTrack, 0);
    EXPECT_EQ(manager.previousTrack, -1);
    EXPECT_EQ(random().draws, 0);
}

TEST_F(SoundManagerTest, TrackStillPlayingIsLeftAlone) {
    addMusic({"a.mp3", "b.mp3"});
    manager.load();
    // While the current track is still playing, updates neither draw nor play anything.
    for (int frame = 0; frame < 10; ++frame) manager.update();
    EXPECT_EQ(musicPlays().size(), 1u);
    EXPECT_EQ(random().draws, 0);
}

// The playlist as the scripted random numbers steer it.
struct PlaylistCase {
    const char* name;
    std::vector<const char*> files;
    std::vector<float> fractions;
    std::vector<int> order;  // indices into the listing, the first from load
    // The total number of fractions drawn, redraws included.
    long draws;
};

// Lets gtest print a case by its name instead of its bytes in failure messages.
void PrintTo(const PlaylistCase& c, std::ostream* os) { *os << c.name; }

class PlaylistTest : public SoundManagerTest, public ::testing::WithParamInterface<PlaylistCase> {};

TEST_P(PlaylistTest, NextTrackIsDrawnAmongTheOthers) {
    const PlaylistCase& c = GetParam();
    fs::create_directories(root / "music");
    // Writes the files directly, as addMusic does, and pushes every fraction before load so that
    // the updates take them in order.
    for (const char* file : c.files) std::ofstream(root / "music" / file) << "";
    for (float f : c.fractions) random().push(f);
    manager.load();
    // One ended track and update per entry after the first, which came from load.
    for (std::size_t i = 1; i < c.order.size(); ++i) endCurrentTrackAndUpdate();

    const std::vector<std::string> names = listed();
    std::vector<std::string> expected;
    for (int index : c.order) expected.push_back(names[index]);
    EXPECT_EQ(musicPlays(), expected);
    EXPECT_EQ(random().draws, c.draws);
    EXPECT_EQ(manager.currentTrack, c.order.back());
    // Every case has at least two entries, so order.size() - 2 is a valid index.
    EXPECT_EQ(manager.previousTrack, c.order[c.order.size() - 2]);
}

// With two tracks: 0.2 → 0, redraw 0.9 → 1; 0.4 → 0; 0.1 → 0, redraw 0.6 → 1, five draws. With
// three: 0.1 → 0, redraw 0.5 → 1; 0.4 → 1, redraw 0.9 → 2; 0.7 → 2, redraw 0.0 → 0, six draws. A
// single track repeats with no draw.
INSTANTIATE_TEST_SUITE_P(
    SoundManager, PlaylistTest,
    ::testing::Values(
        PlaylistCase{"OneTrackRepeatsWithoutADraw", {"solo.mp3"}, {}, {0, 0, 0, 0}, 0},
        // 0.2 * 2 = 0.4 -> 0, the track that just ended: drawn again.
        PlaylistCase{"TwoTracksAlternate", {"a.mp3", "b.mp3"}, {0.2f, 0.9f, 0.4f, 0.1f, 0.6f}, {0, 1, 0, 1}, 5},
        PlaylistCase{"ThreeTracksRedrawTheTrackJustEnded",
                     {"a.mp3", "b.mp3", "c.mp3"},
                     {0.1f, 0.5f, 0.4f, 0.9f, 0.7f, 0.0f},
                     {0, 1, 2, 0},
                     6},
        // 0.99999994 * 4 truncates to 3: the top of the range is the last track.
        PlaylistCase{"FourTracksDrawsTruncate",
                     {"a.mp3", "b.mp3", "c.mp3", "d.mp3"},
                     {0.74f, 0.99999994f, 0.25f, 0.5f},
                     {0, 2, 3, 1, 2},
                     4}),
    RowName());

// A track that fails to load stays in the list, unloaded. The draw 0.5 × 3 → 1 makes the broken
// track current without playing it; the next update records it as previous and draws 0.9 × 3 → 2,
// which does play.
TEST_F(SoundManagerTest, UnloadableTrackIsPassedOverInTheFrameAfterItBecomesCurrent) {
    addMusic({"a.mp3", "b.mp3", "c.mp3"});
    const std::vector<std::string> names = listed();
    sound().failingFiles = {names[1]};
    random().push({0.5f, 0.9f});  // 1 (the broken one), then 2
    manager.load();
    EXPECT_EQ(manager.tracks.size(), 3u);
    EXPECT_FALSE(manager.tracks[1].isLoaded());

    endCurrentTrackAndUpdate();
    EXPECT_EQ(manager.currentTrack, 1);
    EXPECT_EQ(musicPlays(), std::vector<std::string>{names[0]});

    manager.update();
    EXPECT_EQ(manager.previousTrack, 1);
    EXPECT_EQ(manager.currentTrack, 2);
    EXPECT_EQ(musicPlays(), (std::vector<std::string>{names[0], names[2]}));
}

// With a single track there is nothing to draw among, so each update only retries track 0: it
// becomes its own previous track, and no play is logged because it never loads.
TEST_F(SoundManagerTest, OnlyTrackUnloadableIsTriedEveryFrameWithoutDrawing) {
    addMusic({"broken.mp3"});
    sound().failingFiles = {"broken.mp3"};
    manager.load();
    for (int frame = 0; frame < 5; ++frame) manager.update();
    EXPECT_EQ(manager.currentTrack, 0);
    EXPECT_EQ(manager.previousTrack, 0);
    EXPECT_TRUE(musicPlays().empty());
    EXPECT_EQ(random().draws, 0);
}

// Runs twice on one data folder: first with no music folder, then addMusic creates one holding
// only a text file. A fresh manager and a cleared log each time isolate that run's log lines;
// updates with no tracks must draw nothing, and effects still play.
TEST_F(SoundManagerTest, NoMusicFolderOrNoMp3MeansNoMusicAndEffectsStillWork) {
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder without mp3 files" : "no music folder");
        if (folder) addMusic({"readme.txt"});
        SoundManager fresh;
        backends.log.clear();
        fresh.load();
        EXPECT_TRUE(fresh.tracks.empty());
        EXPECT_EQ(backends.log.size(), folder ? 0u : 1u);  // the listing's own error line
        for (int frame = 0; frame < 3; ++frame) fresh.update();
        fresh.setMusicEnabled(false);
        fresh.play(effect::kPickUp.name);
        EXPECT_EQ(sound().playLog.back(), effect::kPickUp.file);
        EXPECT_EQ(random().draws, 0);
    }
}

TEST_F(SoundManagerTest, MutedMusicKeepsAdvancingAndComesBackAtOnce) {
    addMusic({"a.mp3", "b.mp3"});
    // 0.9 × 2 → 1 picks the second listed track once the first ends.
    random().push(0.9f);
    manager.load();
    // Muting does not stop the playlist: the next track starts at volume 0, and unmuting raises it
    // to 1.0 at once without playing it again, so the music play count stays at 2.
    manager.setMusicEnabled(false);
    endCurrentTrackAndUpdate();

    const std::string second = listed()[1];
    EXPECT_EQ(musicPlays().back(), second);
    EXPECT_TRUE(sound().find(second)->playing);
    EXPECT_FLOAT_EQ(sound().find(second)->volume, 0.0f);

    manager.setMusicEnabled(true);
    EXPECT_FLOAT_EQ(sound().find(second)->volume, 1.0f);
    EXPECT_EQ(musicPlays().size(), 2u);
}

TEST_F(SoundManagerTest, DestroyingTheManagerFreesEveryPlayer) {
    addMusic({"a.mp3"});
    {
        SoundManager scoped;
        scoped.load();
    }
    // Five effects plus one track make six records, and leaving the scope must unload every one of
    // them.
    ASSERT_EQ(sound().sounds.size(), 6u);
    for (const auto& [id, s] : sound().sounds) EXPECT_TRUE(s.unloaded) << s.path;
}

}  // namespace
