// The real OpenAL Soft backend, heard through OpenAL Soft's "wave" driver: instead of a sound card
// it writes what it mixes to a file, which the tests read back once the device has closed (the
// driver writes the file's header sizes on close). OpenAL Soft reads its configuration once per
// process, at first use, so these tests build into a program of their own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "SoundEffects.h"
#include "ofFileUtils.h"
#include "ofLog.h"
#include "ofOpenALSound.h"
#include "ofSoundPlayer.h"
#include "row_name.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kData = TOLVANE_DATA_DIR;
const std::string kPickUp = kData + "/" + effect::kPickUp.file;  // the shortest effect, about 0.15 s
const double kPickUpSeconds = 0.155;

// Loudest sample of one channel, as a fraction of full scale.
double peak(const ofDecodedSound& sound, int channel) {
    int loudest = 0;
    for (std::size_t i = channel; i < sound.samples.size(); i += sound.channels)
        loudest = std::max(loudest, std::abs(int(sound.samples[i])));
    return loudest / 32768.0;
}

// Seconds from the first to the last sample above a whisper.
double soundingSeconds(const ofDecodedSound& sound) {
    std::size_t first = sound.frames(), last = 0;
    for (std::size_t frame = 0; frame < sound.frames(); ++frame) {
        if (std::abs(int(sound.samples[frame * sound.channels])) < 100) continue;
        first = std::min(first, frame);
        last = frame;
    }
    return first > last ? 0.0 : double(last - first + 1) / sound.sampleRate;
}

ofDecodedSound decode(const std::string& path) {
    ofDecodedSound sound;
    EXPECT_TRUE(ofDecodeSoundFile(path, sound)) << path;
    return sound;
}

// Polls until the sound has ended; false if it still plays after `limit` seconds.
bool waitUntilEnded(ofSoundBackend& backend, ofSoundBackend::SoundId id, double limit = 2.0) {
    const auto until = Clock::now() + std::chrono::duration<double>(limit);
    while (backend.isPlaying(id)) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void sleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Writes a mono 16-bit WAV at 44.1 kHz: a 1 kHz tone of `frames` frames at half scale.
void writeTone(const std::string& path, std::uint32_t frames) {
    std::ofstream out(path, std::ios::binary);
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(char(value >> (8 * i)));
    };
    out << "RIFF";
    put(36 + 2 * frames, 4);
    out << "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(2 * 44100, 4), put(2, 2), put(16, 2);
    out << "data";
    put(2 * frames, 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        put(std::uint16_t(std::lrint(16000 * std::sin(2 * M_PI * 1000 * i / 44100.0))), 2);
}

class OpenALSoundTest : public ::testing::Test {
protected:
    // One configuration for the whole process: the wave driver writing into a folder of its own,
    // stereo 32-bit float at 44.1 kHz with nothing added (no dither, no limiter, no HRTF).
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("tolvane-openal-" + std::to_string(::getpid()));
        fs::create_directories(root / "capture");
        std::ofstream(root / "alsoft.conf") << "[general]\n"
                                               "drivers = wave\n"
                                               "channels = stereo\n"
                                               "sample-type = float32\n"
                                               "frequency = 44100\n"
                                               "hrtf = false\n"
                                               "dither = false\n"
                                               "output-limiter = false\n"
                                               "[wave]\n"
                                               "file = "
                                            << capturePath() << "\n";
        ::setenv("ALSOFT_CONF", (root / "alsoft.conf").c_str(), 1);
        ::unsetenv("ALSOFT_DRIVERS");
    }
    static void TearDownTestSuite() { fs::remove_all(root); }
    static std::string capturePath() { return (root / "capture" / "out.wav").string(); }

    void SetUp() override {
        ofSetLogSink([this](ofLogLevel level, const std::string& module, const std::string& message) {
            log.push_back({level, module + ": " + message});
        });
    }
    void TearDown() override { ofSetLogSink(nullptr); }

    // Opens the device, lets `use` use it, and closes it.
    static void withDevice(const std::function<void(ofSoundBackend&)>& use) {
        std::shared_ptr<ofSoundBackend> backend = ofCreateOpenALSoundBackend();
        ASSERT_TRUE(backend) << "the wave driver did not open";
        use(*backend);
    }
    // The same, returning everything the device mixed.
    static ofDecodedSound capture(const std::function<void(ofSoundBackend&)>& play) {
        withDevice(play);
        return decode(capturePath());
    }

    struct Line {
        ofLogLevel level;
        std::string text;
    };
    std::vector<Line> log;
    static fs::path root;
};

fs::path OpenALSoundTest::root;

struct LevelCase {
    const char* name;
    float volume;
    double gain;  // what the device plays it at
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class OpenALLevelTest : public OpenALSoundTest, public ::testing::WithParamInterface<LevelCase> {};

// A mono effect comes out at the asked gain on both sides, not panned down to about 0.6 a side.
TEST_P(OpenALLevelTest, PlaysAMonoEffectOnBothSidesAtItsVolume) {
    const double filePeak = peak(decode(kPickUp), 0);
    ASSERT_GT(filePeak, 0.5);
    const ofDecodedSound out = capture([this](ofSoundBackend& backend) {
        const auto id = backend.load(kPickUp);
        ASSERT_NE(id, 0u);
        backend.play(id, GetParam().volume, false);
        EXPECT_TRUE(backend.isPlaying(id));
        EXPECT_TRUE(waitUntilEnded(backend, id));
    });
    ASSERT_EQ(out.channels, 2);
    const double expected = GetParam().gain * filePeak;
    EXPECT_NEAR(peak(out, 0), expected, 0.02 * filePeak + 1e-4);
    EXPECT_NEAR(peak(out, 1), expected, 0.02 * filePeak + 1e-4);
    for (std::size_t frame = 0; frame < out.frames(); ++frame)
        ASSERT_LE(std::abs(out.samples[2 * frame] - out.samples[2 * frame + 1]), 1) << "frame " << frame;
}

INSTANTIATE_TEST_SUITE_P(OpenAL, OpenALLevelTest,
                         ::testing::Values(LevelCase{"Full", 1.0f, 1.0}, LevelCase{"Half", 0.5f, 0.5},
                                           LevelCase{"Silent", 0.0f, 0.0}, LevelCase{"AboveOneIsFull", 1.5f, 1.0},
                                           LevelCase{"BelowZeroIsSilent", -0.5f, 0.0}),
                         RowName());

TEST_F(OpenALSoundTest, IsPlayingWhileTheSoundLastsAlsoAtVolumeZero) {
    withDevice([](ofSoundBackend& backend) {
        const auto id = backend.load(kPickUp);
        EXPECT_FALSE(backend.isPlaying(id));
        const auto start = Clock::now();
        backend.play(id, 0.0f, false);
        EXPECT_TRUE(backend.isPlaying(id));
        EXPECT_TRUE(waitUntilEnded(backend, id));
        EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), 0.8 * kPickUpSeconds);
        EXPECT_FALSE(backend.isPlaying(id));
    });
}

TEST_F(OpenALSoundTest, PlayingAgainRestartsTheSoundingPlayFromTheStart) {
    double gap = 0;
    const ofDecodedSound out = capture([&gap](ofSoundBackend& backend) {
        const auto id = backend.load(kPickUp);
        const auto first = Clock::now();
        backend.play(id, 1.0f, false);
        sleepSeconds(0.1);
        backend.play(id, 1.0f, false);
        gap = std::chrono::duration<double>(Clock::now() - first).count();
        EXPECT_TRUE(waitUntilEnded(backend, id));
    });
    // Ignoring the second play would sound for the length of one play alone.
    const double heard = soundingSeconds(out);
    EXPECT_GT(heard, kPickUpSeconds + gap / 2);
    EXPECT_LT(heard, kPickUpSeconds + gap + 0.06);
    EXPECT_LE(peak(out, 0), peak(decode(kPickUp), 0) * 1.02);  // one voice: never two plays summed
}

TEST_F(OpenALSoundTest, VolumeAndLoopingApplyToASoundingPlayAtOnce) {
    const ofDecodedSound out = capture([](ofSoundBackend& backend) {
        const auto id = backend.load(kPickUp);
        backend.play(id, 0.0f, true);
        backend.setVolume(id, 0.5f);
        sleepSeconds(2.5 * kPickUpSeconds);
        EXPECT_TRUE(backend.isPlaying(id)) << "a looping sound plays on";
        backend.setLoop(id, false);
        EXPECT_TRUE(waitUntilEnded(backend, id, 1.0)) << "looping switched off: it ends";
    });
    EXPECT_NEAR(peak(out, 0), 0.5 * peak(decode(kPickUp), 0), 0.02);
    EXPECT_GT(soundingSeconds(out), 2 * kPickUpSeconds);
}

TEST_F(OpenALSoundTest, UnknownAndUnloadedSoundsAreSilentAndNeverPlaying) {
    withDevice([](ofSoundBackend& backend) {
        const auto id = backend.load(kPickUp);
        backend.play(id, 1.0f, true);
        backend.unload(id);
        const auto decoding = backend.load(kData + "/music/drift.mp3");
        backend.unload(decoding);  // most likely before its decoding has ended
        for (ofSoundBackend::SoundId unknown : {ofSoundBackend::SoundId(0), id, decoding, decoding + 100}) {
            backend.play(unknown, 1.0f, false);
            backend.setVolume(unknown, 1.0f);
            backend.setLoop(unknown, true);
            EXPECT_FALSE(backend.isPlaying(unknown));
            EXPECT_FALSE(backend.isLoaded(unknown));
            backend.unload(unknown);
        }
        backend.waitForLoads();
    });
}

// Opens the write end of a FIFO when a reader has waited on its read end for `seconds`: a reader
// blocked in open() then comes free (and reads an empty file), so a test fails instead of hanging.
class FifoWatchdog {
public:
    FifoWatchdog(const fs::path& fifo, double seconds)
        : thread_([this, fifo, seconds] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (done_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return finished_; })) return;
              fired = true;
              const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          }) {}
    ~FifoWatchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    std::atomic<bool> fired{false};

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

struct BadFileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// Every file that is no sound: no load, or a sound that never plays nor counts as loaded, and one
// error line naming it, from the load or from the wait for the loads. None may block: a FIFO in
// place of a sound would hold open() until a writer came.
TEST_F(OpenALSoundTest, FilesThatCannotBeLoadedGiveNoSoundAndOneErrorNamingThem) {
    const fs::path folder = root / "bad";
    fs::create_directories(folder);
    // A well-formed WAV header with no sample after it.
    const char header[] = "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0data\0\0\0\0";
    const BadFileCase cases[] = {
        {"missing.wav", [](const fs::path&) {}},
        {"text.wav", [](const fs::path& path) { std::ofstream(path) << "not a sound at all"; }},
        {"empty.wav", [&](const fs::path& path) { std::ofstream(path, std::ios::binary).write(header, sizeof header - 1); }},
        {"fifo.wav", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"link-to-fifo.mp3",
         [&](const fs::path& path) {
             ASSERT_EQ(::mkfifo((folder / "target-fifo").c_str(), 0600), 0);
             fs::create_symlink(folder / "target-fifo", path);
         }},
        {"folder.wav", [](const fs::path& path) { fs::create_directories(path); }},
    };
    withDevice([&](ofSoundBackend& backend) {
        for (const BadFileCase& c : cases) {
            SCOPED_TRACE(c.name);
            const fs::path path = folder / c.name;
            c.make(path);
            log.clear();
            ofSoundBackend::SoundId id;
            {
                FifoWatchdog watchdog(fs::is_symlink(path) ? fs::read_symlink(path) : path, 2.0);
                id = backend.load(path.string());
                backend.waitForLoads();
                EXPECT_FALSE(watchdog.fired) << "opening it blocked";
            }
            EXPECT_FALSE(backend.isLoaded(id));
            backend.play(id, 1.0f, false);
            EXPECT_FALSE(backend.isPlaying(id));
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].level, OF_LOG_ERROR);
            EXPECT_EQ(log[0].text.rfind("ofSoundPlayer: ", 0), 0u) << log[0].text;
            EXPECT_NE(log[0].text.find(path.string()), std::string::npos) << log[0].text;
        }
    });
}

// Files decoding side by side fail side by side: each is reported once, under its own name.
TEST_F(OpenALSoundTest, BadFilesLoadedTogetherAreEachReportedOnce) {
    const fs::path folder = root / "many-bad";
    fs::create_directories(folder);
    std::vector<std::string> paths;
    for (int i = 0; i < 16; ++i) {
        paths.push_back((folder / ("garbage-" + std::to_string(i) + ".mp3")).string());
        std::ofstream(paths.back()) << std::string(1000 + i, char('a' + i % 26));
    }
    withDevice([&](ofSoundBackend& backend) {
        for (const std::string& path : paths) backend.load(path);
        backend.waitForLoads();
    });
    ASSERT_EQ(log.size(), paths.size());
    for (const std::string& path : paths) {
        const auto naming = std::count_if(log.begin(), log.end(), [&](const Line& line) {
            return line.text.find("\"" + path + "\"") != std::string::npos;
        });
        EXPECT_EQ(naming, 1) << path;
    }
}

TEST_F(OpenALSoundTest, ALinkToASoundLoadsTheSound) {
    const fs::path link = root / "link.wav";
    fs::create_symlink(kPickUp, link);
    withDevice([&](ofSoundBackend& backend) {
        const auto id = backend.load(link.string());
        EXPECT_TRUE(backend.isLoaded(id));
        backend.play(id, 0.0f, false);
        EXPECT_TRUE(backend.isPlaying(id));
    });
    fs::remove(link);
    EXPECT_TRUE(log.empty());
}

// A sound holds one of the device's voices (OpenAL Soft has 256) only while it plays: a playlist
// of more tracks than that plays every one of them, and a sound that has ended gives its voice to
// the next.
TEST_F(OpenALSoundTest, MoreSoundsThanTheDeviceHasVoicesEachPlayInTurn) {
    const std::string blip = (root / "blip.wav").string();
    writeTone(blip, 4410);  // 0.1 s: long enough to be seen playing right after its play
    const int sounds = 300, batch = 100;
    withDevice([&](ofSoundBackend& backend) {
        std::vector<ofSoundBackend::SoundId> ids;
        for (int i = 0; i < sounds; ++i) ids.push_back(backend.load(blip));
        backend.waitForLoads();
        for (int first = 0; first < sounds; first += batch) {
            for (int i = first; i < first + batch; ++i) {
                backend.play(ids[i], 0.0f, false);
                ASSERT_TRUE(backend.isPlaying(ids[i])) << "sound " << i;
            }
            for (int i = first; i < first + batch; ++i) ASSERT_TRUE(waitUntilEnded(backend, ids[i]));
        }
    });
    EXPECT_TRUE(log.empty()) << log.front().text;
}

// More sounds at once than there are voices: the plays beyond them are refused, one error line
// each, and the others play on. (Nothing plays after: OpenAL Soft 1.19 may drop the first play
// after every voice of the device was in use at once, as it grows its voice array.)
TEST_F(OpenALSoundTest, WhenEveryVoiceSoundsAFurtherPlayIsRefused) {
    const std::string blip = (root / "blip.wav").string();
    writeTone(blip, 4410);
    const int sounds = 300;
    withDevice([&](ofSoundBackend& backend) {
        std::vector<ofSoundBackend::SoundId> ids;
        for (int i = 0; i < sounds; ++i) ids.push_back(backend.load(blip));
        int playing = 0;
        for (auto id : ids) {
            backend.play(id, 0.0f, true);
            playing += backend.isPlaying(id);
        }
        EXPECT_GE(playing, 64);
        EXPECT_LT(playing, sounds);
        EXPECT_EQ(log.size(), std::size_t(sounds - playing));
        for (const Line& line : log) EXPECT_NE(line.text.find(blip), std::string::npos) << line.text;

        for (auto id : ids) backend.setLoop(id, false);
        for (auto id : ids) ASSERT_TRUE(waitUntilEnded(backend, id));
    });
}

// Sounds still decoding when the device closes: the decoding stops and nothing is left over (the
// sanitized build checks for leaks and races).
TEST_F(OpenALSoundTest, ClosingTheDeviceWhileSoundsDecode) {
    withDevice([](ofSoundBackend& backend) {
        for (const char* name : {"drift.mp3", "courier.mp3", "low_orbit.mp3"}) backend.load(kData + "/music/" + name);
        backend.load(kPickUp);
    });
    EXPECT_TRUE(log.empty());
}

// Loading only starts the decoding; a sound's own play, or the wait for every load, finishes it.
TEST_F(OpenALSoundTest, EachSoundIsWholeOnceWaitedFor) {
    withDevice([](ofSoundBackend& backend) {
        const auto track = backend.load(kData + "/music/low_orbit.mp3");
        const auto effect = backend.load(kPickUp);
        backend.play(effect, 0.0f, false);
        EXPECT_TRUE(backend.isPlaying(effect));
        backend.waitForLoads();
        EXPECT_TRUE(backend.isLoaded(track));
        EXPECT_TRUE(backend.isLoaded(effect));
    });
}

// An MP3's frame count in its header is only an estimate: the whole track must come out.
TEST_F(OpenALSoundTest, MusicTracksDecodeWholeToTheirLength) {
    const std::pair<const char*, double> tracks[] = {
        {"drift.mp3", 60.0}, {"courier.mp3", 66.8}, {"low_orbit.mp3", 59.0}};
    for (const auto& [name, seconds] : tracks) {
        SCOPED_TRACE(name);
        const ofDecodedSound sound = decode(kData + "/music/" + name);
        EXPECT_EQ(sound.channels, 2);
        EXPECT_EQ(sound.sampleRate, 44100);
        EXPECT_NEAR(double(sound.frames()) / sound.sampleRate, seconds, 0.03);
        EXPECT_LT(std::max(peak(sound, 0), peak(sound, 1)), 0.999) << "clipped";
    }
}

// The effects as the game ships them: short mono blips, loud but unclipped, starting and ending
// in silence so that they never click.
TEST_F(OpenALSoundTest, EffectsAreShortCleanMonoBlips) {
    for (const auto& [name, file] : effect::kAll) {
        SCOPED_TRACE(name);
        const ofDecodedSound sound = decode(kData + "/" + file);
        EXPECT_EQ(sound.channels, 1);
        EXPECT_LE(double(sound.frames()) / sound.sampleRate, 1.0);
        EXPECT_GT(peak(sound, 0), 0.5);
        EXPECT_LT(peak(sound, 0), 0.999);
        EXPECT_LT(std::abs(sound.samples.front()), 100);
        EXPECT_LT(std::abs(sound.samples.back()), 100);
    }
}

TEST_F(OpenALSoundTest, TheProcessSharesOneDevice) {
    std::shared_ptr<ofSoundBackend> first = ofCreateOpenALSoundBackend();
    ASSERT_TRUE(first);
    EXPECT_EQ(ofCreateOpenALSoundBackend(), first);
    const auto id = first->load(kPickUp);
    first.reset();
    // Closed with its last owner, the device opens afresh: no sound of the old one is known.
    std::shared_ptr<ofSoundBackend> second = ofCreateOpenALSoundBackend();
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isPlaying(id));
    EXPECT_TRUE(log.empty());
}

TEST_F(OpenALSoundTest, WithoutADeviceOneWarningAndEverySoundIsSilent) {
    // The wave driver cannot open its file in a missing folder: no device.
    fs::remove_all(root / "capture");
    EXPECT_EQ(ofCreateOpenALSoundBackend(), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, OF_LOG_WARNING);

    log.clear();
    ofSetSoundBackend(ofCreateOpenALSoundBackend());  // none: the silent default stands in
    {
        ofSoundPlayer player;
        player.load(kPickUp);
        player.play();
        EXPECT_FALSE(player.isPlaying());
        player.setVolume(0.5f);
        player.play();
        EXPECT_FALSE(player.isPlaying());
    }
    EXPECT_EQ(log.size(), 1u);
    // A missing file is still named, device or not.
    log.clear();
    {
        ofSoundPlayer missing;
        EXPECT_FALSE(missing.load("no-such-effect.wav"));
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, OF_LOG_ERROR);
    EXPECT_NE(log[0].text.find("no-such-effect.wav"), std::string::npos);
    ofSetSoundBackend(nullptr);
    fs::create_directories(root / "capture");
}

}  // namespace
