// The score log: read at start, shown sorted under the pause overlay, rewritten on quitting. Its
// lines come from outside, so any bytes must survive the round trip unchanged.

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>

#include "app_fixture.h"

namespace {

// The rows of the score table: the texts drawn after the pause overlay's last line.
std::vector<std::string> tableRows(const ofRecordingRenderer& renderer) {
    const std::vector<std::string> texts = drawnTexts(renderer);
    const auto overlayEnd = std::find(texts.begin(), texts.end(), "S = toggle sfx");
    if (overlayEnd == texts.end()) return {};
    return {overlayEnd + 1, texts.end()};
}

std::vector<std::string> withoutEmpty(std::vector<std::string> lines) {
    lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    return bytes;
}

bool sortedByKey(const std::vector<std::string>& entries) {
    return std::is_sorted(entries.begin(), entries.end(),
                          [](const std::string& a, const std::string& b) { return referenceKey(a) > referenceKey(b); });
}

std::vector<std::string> sortedCopy(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// score, space, then the 24-character local time stamp "%H:%M:%S %a %b %d %Y".
const std::regex entryPattern(
    R"(-?[0-9]+ [0-2][0-9]:[0-5][0-9]:[0-6][0-9] (Sun|Mon|Tue|Wed|Thu|Fri|Sat) )"
    R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-3][0-9] [0-9]{4})");

void pauseInPlay(GameFixture& game) {
    game.app().gameStarted = 1;
    game.app().paused = true;
}

std::vector<std::string> numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(std::to_string((i * 7919) % count) + " entry " + std::to_string(i));
    return lines;
}

// Sets the time zone until it goes, then puts the one before back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

// The log's stamp of the moment t in a zone `offset` seconds east of UTC, shifted by hand rather
// than by the C run time's zone rules.
std::string stampAt(std::time_t t, long offset) {
    const std::time_t shifted = t + offset;
    std::tm utc{};
    gmtime_r(&shifted, &utc);
    char text[100];
    std::strftime(text, sizeof text, "%H:%M:%S %a %b %d %Y", &utc);
    return text;
}

}  // namespace

TEST(ScoreLog, EveryFixtureLoadsShowsSortedAndWritesBackUnchanged) {
    const std::string nul("2 a\0b\n1 c\0\n", 11);
    const std::string longLine = "6 " + std::string(100000, 'x');
    const std::vector<std::string> many = numbered(100000);
    const struct {
        const char* name;
        std::optional<std::string> file;
        std::vector<std::string> entries;
    } cases[] = {
        {"missing", std::nullopt, {}},
        {"empty", "", {}},
        {"line feeds", "5 a\n3 b\n", {"5 a", "3 b"}},
        {"carriage returns before line feeds are dropped", "5 a\r\n3 b\r\n", {"5 a", "3 b"}},
        {"only one carriage return is dropped", "5 a\r\r\n3\rb\n", {"5 a\r", "3\rb"}},
        {"blank first line is an empty entry", "\n7 x\n", {"", "7 x"}},
        {"blank lines in between", "1 a\n\n\n2 b\n", {"1 a", "", "", "2 b"}},
        {"no final line feed", "4 a\n9 b", {"4 a", "9 b"}},
        {"no final line feed after a carriage return", "4 a\n9 b\r", {"4 a", "9 b"}},
        {"twelve entries", joinLines(numbered(12)), numbered(12)},
        {"negative and equal keys", "-5 a\n3 b\n3 c\n0 d\n-5 e\n", {"-5 a", "3 b", "3 c", "0 d", "-5 e"}},
        {"garbage first fields",
         "abc 9\n12abc x\n 50 leading space\n+7 y\n- 4\n99999999999 big\n-99999999999 small\n\t8 tab\nnospace\n",
         {"abc 9", "12abc x", " 50 leading space", "+7 y", "- 4", "99999999999 big", "-99999999999 small",
          "\t8 tab", "nospace"}},
        {"invalid UTF-8", "3 \xff\xfe bad\n1 \xc3\x28\n\xe2\x82 2\n", {"3 \xff\xfe bad", "1 \xc3\x28", "\xe2\x82 2"}},
        {"NUL bytes", nul, {std::string("2 a\0b", 5), std::string("1 c\0", 4)}},
        {"a very long line", "1 short\n" + longLine + "\n", {"1 short", longLine}},
        {"100,000 lines", joinLines(many), many},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture game(true);
        if (c.file) game.data.write("scores.txt", *c.file);
        game.driver.setup();
        ofApp& app = game.app();
        ASSERT_EQ(app.scores, c.entries) << "loaded";

        pauseInPlay(game);
        game.driver.step();
        EXPECT_EQ(sortedCopy(app.scores), sortedCopy(c.entries)) << "sorting keeps every entry";
        EXPECT_TRUE(sortedByKey(app.scores)) << "greatest key first";
        const std::vector<std::string> shown(app.scores.begin(),
                                             app.scores.begin() + std::min<std::ptrdiff_t>(10, app.scores.size()));
        EXPECT_EQ(withoutEmpty(tableRows(*game.backends().renderer)), withoutEmpty(shown)) << "the ten best rows";

        const std::vector<std::string> beforeQuit = app.scores;
        game.driver.press(OF_KEY_ESC);
        EXPECT_FALSE(game.driver.loop.isRunning());
        ASSERT_EQ(app.scores.size(), beforeQuit.size() + 1);
        EXPECT_TRUE(std::equal(beforeQuit.begin(), beforeQuit.end(), app.scores.begin())) << "new entry last";
        EXPECT_TRUE(std::regex_match(app.scores.back(), entryPattern)) << app.scores.back();
        EXPECT_EQ(game.data.read("scores.txt"), joinLines(app.scores)) << "written back byte for byte";
    }
}

TEST(ScoreLog, KeysReadTheFirstFieldLikeAnIntStreamRead) {
    // Distinct keys, so the sorted order is fully determined.
    const std::vector<std::string> expected = {
        "99999999999 clamped to the largest int", "2147483647 largest", "12abc digits then letters",
        "\t8 leading tab", "+7 plus sign", "1 one", "-1 minus one", "-2147483648 smallest",
    };
    const std::vector<std::string> zeroKeys = {"abc letter first", " leading space", "- sign alone", ""};
    GameFixture game(true);
    std::vector<std::string> file = {"1 one", "-1 minus one", "abc letter first", "12abc digits then letters",
                                     "+7 plus sign", "2147483647 largest", "-2147483648 smallest",
                                     " leading space", "\t8 leading tab", "- sign alone", "",
                                     "99999999999 clamped to the largest int"};
    game.data.write("scores.txt", joinLines(file));
    game.driver.setup();
    game.app().drawScores();
    const std::vector<std::string>& sorted = game.app().scores;
    ASSERT_EQ(sorted.size(), 12u);
    // Both ends of the int range compare equal to the clamped out-of-range keys.
    EXPECT_TRUE(sorted[0] == expected[0] || sorted[0] == expected[1]);
    EXPECT_TRUE(sorted[1] == expected[0] || sorted[1] == expected[1]);
    EXPECT_EQ(std::vector<std::string>(sorted.begin() + 2, sorted.begin() + 6),
              std::vector<std::string>(expected.begin() + 2, expected.begin() + 6));
    EXPECT_EQ(sortedCopy({sorted.begin() + 6, sorted.begin() + 10}), sortedCopy(zeroKeys));
    EXPECT_EQ(sorted[10], "-1 minus one");
    EXPECT_EQ(sorted[11], "-2147483648 smallest");
}

TEST(ScoreLog, RowsAreCentredOneUnderAnotherFrom40Down) {
    for (int width : {1024, 1023}) {
        SCOPED_TRACE(width);
        GameFixture game(true);
        game.backends().window->width = width;
        game.data.write("scores.txt", joinLines(numbered(12)));
        game.driver.setup();
        game.app().drawScores();
        const auto rows = game.backends().renderer->commandsOf(ofRecordedCommand::Text);
        ASSERT_EQ(rows.size(), 10u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            const float rowWidth = game.app().smallFont.getStringBoundingBox(rows[i].text, 0, 0, true).getWidth();
            EXPECT_EQ(rows[i].text, game.app().scores[i]);
            EXPECT_EQ(rows[i].fontSize, 12);
            EXPECT_EQ(rows[i].y, float(40 + 20 * int(i)));
            EXPECT_EQ(rows[i].x, float(width / 2) - rowWidth / 2);
            EXPECT_EQ(rows[i].state.style.color, ofColor(255, 255, 255, 255));
        }
        EXPECT_EQ(rows.back().text.substr(0, 2), "2 ") << "keys 11 down to 2";
    }
}

TEST(ScoreLog, QuittingFromTheStartScreenKeepsTheOrderReadWithTheNewEntryLast) {
    GameFixture game;
    game.data.write("scores.txt", "1 a\r\n5 b\n3 c");
    game.driver.setup();
    game.app().score = 99;
    game.driver.press(OF_KEY_ESC);
    game.driver.step();
    game.driver.press(OF_KEY_ESC);
    const std::string written = game.data.read("scores.txt");
    ASSERT_EQ(written.substr(0, 12), "1 a\n5 b\n3 c\n");
    EXPECT_TRUE(std::regex_match(written.substr(12, written.size() - 13), entryPattern)) << written;
    EXPECT_EQ(written.substr(12, 3), "99 ");
    EXPECT_EQ(written.back(), '\n');
}

TEST(ScoreLog, TimeStampIsTheLocalTimeOnThe24HourClock) {
    // A zone half an hour off the hour, chosen so that it is afternoon there now: a stamp in UTC
    // has other minutes, one on the 12-hour clock another hour.
    const std::time_t before = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&before, &utc);
    const int hours = (15 - utc.tm_hour + 24) % 24;
    const long offset = hours * 3600L + 1800L;
    const std::string zone = "TST-" + std::to_string(hours) + ":30";  // POSIX: east of UTC is negative
    const ScopedTimeZone local(zone);
    GameFixture game;
    game.driver.setup();
    game.app().score = 42;
    game.driver.press(OF_KEY_ESC);
    game.driver.press(OF_KEY_ESC);
    const std::time_t after = std::time(nullptr);
    const std::string written = game.data.read("scores.txt");
    bool matched = false;
    for (std::time_t t = before; t <= after; ++t) matched = matched || written == "42 " + stampAt(t, offset) + "\n";
    EXPECT_TRUE(matched) << "the stamp is the local time (TZ=" << zone << ", there " << stampAt(before, offset)
                         << ") with a 24-hour clock; written: " << written;
}

TEST(ScoreLog, AfterTheTableWasShownTheListIsWrittenSortedWithTheNewEntryLast) {
    GameFixture game;
    game.data.write("scores.txt", "1 a\n5 b\n3 c\n");
    game.driver.setup();
    pauseInPlay(game);
    game.driver.step();
    game.app().score = -3;  // negative scores are possible while paused, and written as they are
    game.driver.press(OF_KEY_ESC);
    const std::string written = game.data.read("scores.txt");
    ASSERT_EQ(written.substr(0, 12), "5 b\n3 c\n1 a\n");
    EXPECT_EQ(written.substr(12, 3), "-3 ");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 4);
}

TEST(ScoreLog, FirstQuitCreatesAMissingDataFolder) {
    ofTempDataFolder data;
    const std::string folder = data.path() + "/nested/data";
    ofAppDriver<ofApp> driver(folder);
    driver.setup();
    EXPECT_TRUE(driver.app().scores.empty());
    driver.press(OF_KEY_ESC);
    driver.press(OF_KEY_ESC);
    std::ifstream in(folder + "/scores.txt", std::ios::binary);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_TRUE(std::regex_match(line, entryPattern)) << line;
    EXPECT_FALSE(std::getline(in, line)) << "exactly one line";
}

// Ways to make the rewrite fail after the old log was read.
enum class Failure { ReadOnlyFolder, FileSizeLimit };

// Sets or clears a folder's immutable flag: the way to make a folder read-only even for root.
bool setImmutable(const std::string& folder, bool on) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
}

class ScoreLogSaveFailure : public ::testing::TestWithParam<Failure> {
protected:
    void TearDown() override { restoreWrites(); }

    // Returns false when writes into the folder cannot be made to fail this way here.
    bool breakWrites(const std::string& folder) {
        folder_ = folder;
        if (GetParam() == Failure::ReadOnlyFolder) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
            // Root writes into read-only folders; an immutable one stops it too.
            immutable_ = geteuid() == 0 && setImmutable(folder, true);
            const std::string probe = folder + "/probe";
            if (!std::ofstream(probe)) return true;
            std::filesystem::remove(probe);
            return false;
        }
        // Writing past the limit fails with EFBIG once the signal is ignored.
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &oldLimit_);
        rlimit small = oldLimit_;
        small.rlim_cur = 16;
        limited_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
        return limited_;
    }

    void restoreWrites() {
        if (limited_) setrlimit(RLIMIT_FSIZE, &oldLimit_);
        if (immutable_) setImmutable(folder_, false);
        limited_ = immutable_ = false;
    }

private:
    std::string folder_;
    rlimit oldLimit_{};
    bool limited_ = false;
    bool immutable_ = false;
};

TEST_P(ScoreLogSaveFailure, KeepsTheOldLogAndStillEndsWithStatusZero) {
    const std::string old = "12 00:00:01 Mon Jan 05 2026\n7 00:00:02 Tue Jan 06 2026\n";
    GameFixture game;
    game.data.write("scores.txt", old);
    game.driver.setup();
    if (!breakWrites(game.data.path())) GTEST_SKIP() << "writes cannot be made to fail this way here";
    game.driver.press(OF_KEY_ESC);
    game.driver.press(OF_KEY_ESC);
    restoreWrites();
    EXPECT_FALSE(game.driver.loop.isRunning());
    EXPECT_EQ(game.driver.loop.status(), 0);
    EXPECT_EQ(game.data.read("scores.txt"), old);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(game.data.path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"scores.txt"}) << "no temporary file left behind";
    const auto& log = game.backends().log;
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find("scores.txt") != std::string::npos; }),
              1);
}

INSTANTIATE_TEST_SUITE_P(Ways, ScoreLogSaveFailure,
                         ::testing::Values(Failure::ReadOnlyFolder, Failure::FileSizeLimit),
                         [](const auto& info) {
                             return info.param == Failure::ReadOnlyFolder ? "ReadOnlyFolder" : "FileSizeLimit";
                         });
