// The score log: read at start, shown sorted under the pause overlay, rewritten on quitting. Its
// lines come from outside, so any bytes must survive the round trip unchanged.

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>

#include "app_fixture.h"
#include "ofPlayerPermissions.h"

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
        "99999999999 clamped to the largest int", "2147483647 largest", "42", "12abc digits then letters",
        "\t8 leading tab", "+7 plus sign", "1 one", "-1 minus one", "-2147483648 smallest",
    };
    const std::vector<std::string> zeroKeys = {"abc letter first", " leading space", "- sign alone", ""};
    GameFixture game(true);
    std::vector<std::string> file = {"1 one", "-1 minus one", "abc letter first", "12abc digits then letters",
                                     "+7 plus sign", "2147483647 largest", "-2147483648 smallest",
                                     " leading space", "\t8 leading tab", "- sign alone", "",
                                     "99999999999 clamped to the largest int", "42"};
    game.data.write("scores.txt", joinLines(file));
    game.driver.setup();
    game.app().drawScores();
    const std::vector<std::string>& sorted = game.app().scores;
    ASSERT_EQ(sorted.size(), 13u);
    // Both ends of the int range compare equal to the clamped out-of-range keys.
    EXPECT_TRUE(sorted[0] == expected[0] || sorted[0] == expected[1]);
    EXPECT_TRUE(sorted[1] == expected[0] || sorted[1] == expected[1]);
    // A line without a space is all first field: "42" sorts as 42.
    EXPECT_EQ(std::vector<std::string>(sorted.begin() + 2, sorted.begin() + 7),
              std::vector<std::string>(expected.begin() + 2, expected.begin() + 7));
    EXPECT_EQ(sortedCopy({sorted.begin() + 7, sorted.begin() + 11}), sortedCopy(zeroKeys));
    EXPECT_EQ(sorted[11], "-1 minus one");
    EXPECT_EQ(sorted[12], "-2147483648 smallest");
}

// The list stays sorted from one paused frame to the next; it changes only when it is read and
// when an entry is added, and the next table sorts it again.
TEST(ScoreLog, TheTableSortsAgainAfterTheListChanged) {
    GameFixture game;
    game.data.write("scores.txt", "1 a\n5 b\n3 c\n");
    game.driver.setup();
    pauseInPlay(game);
    game.driver.step();
    ofApp& app = game.app();
    EXPECT_EQ(app.scores, (std::vector<std::string>{"5 b", "3 c", "1 a"}));
    game.driver.steps(3);
    EXPECT_EQ(app.scores, (std::vector<std::string>{"5 b", "3 c", "1 a"})) << "left as it was";

    game.data.write("scores.txt", "4 d\n9 e\n");
    app.loadScores();
    game.driver.step();
    EXPECT_EQ(app.scores, (std::vector<std::string>{"9 e", "5 b", "4 d", "3 c", "1 a"})) << "after a read";

    app.score = 7;
    app.saveScores();
    game.driver.step();
    ASSERT_EQ(app.scores.size(), 6u);
    EXPECT_EQ(app.scores[1].substr(0, 2), "7 ") << "after an entry was added";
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

namespace fs = std::filesystem;

// Everything under a folder, as paths relative to it, sorted.
std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files.push_back(entry.path().lexically_relative(folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

struct stat statusOf(const fs::path& file) {
    struct stat st{};
    ::stat(file.c_str(), &st);
    return st;
}

// A file beside the log that no save may write.
constexpr char kNotAScoreLog[] = "not a score log\n";

// Each way a save could lose entries, played as a player meets it: the game set up, its table
// shown and quit (Escape) in a child process that obeys permissions, as root's override dropped or
// as another user. The old log is out of order and ends lines with carriage returns, so that a
// replace (sorted, one carriage return dropped) and an addition at the end (the old bytes kept as
// they were) differ.
TEST(ScoreLog, NoSaveLosesAnEntry) {
    const std::string old = "7 09:00:01 Tue Dec 15 2026\n12 14:03:15 Mon Dec 14 2026\r\n3 x\r\r\n";
    const std::string rewritten = "12 14:03:15 Mon Dec 14 2026\n7 09:00:01 Tue Dec 15 2026\n3 x\r\n";
    const bool root = ::geteuid() == 0;
    enum Player { Owner, Nobody };
    struct Case {
        const char* name;
        void (*arrange)(const fs::path& data);
        const char* log;                  // where the log's bytes are, in the data folder
        bool appended;                    // the old bytes kept as they were, the new entry after them
        bool sameFile;                    // written in place: the same inode as before
        Player player;
        bool needsRoot;                   // to give files to other users
        std::vector<std::string> files;   // everything under the data folder afterwards
    };
    const Case cases[] = {
        {"scores.txt is a link: the file it leads to is replaced beside it and the link stays",
         [](const fs::path& data) {
             fs::create_directories(data / "elsewhere");
             fs::rename(data / "scores.txt", data / "elsewhere" / "real.txt");
             fs::create_symlink("elsewhere/real.txt", data / "scores.txt");
         },
         "elsewhere/real.txt", false, false, Owner, false, {"elsewhere", "elsewhere/real.txt", "scores.txt"}},
        {"the folder is locked but the log may be written: the new entry is added to its end",
         [](const fs::path& data) { fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec); },
         "scores.txt", true, true, Owner, false, {"scores.txt"}},
        {"the log may be written but not read: the new entry is added to its end",
         [](const fs::path& data) { fs::permissions(data / "scores.txt", fs::perms::owner_write); },
         "scores.txt", true, true, Owner, false, {"scores.txt"}},
        {"a killed save left its temporary: the next save takes it over",
         [](const fs::path& data) { std::ofstream(data / ".scores.txt.saving") << "12 14:03:15 Mon"; },
         "scores.txt", false, false, Owner, false, {"scores.txt"}},
        {"another account's save was killed: its temporary is removed",
         [](const fs::path& data) {
             std::ofstream(data / ".scores.txt.saving") << "12 14:03:15 Mon";
             ::chown((data / ".scores.txt.saving").c_str(), ofNobody - 1, ofNobody - 1);
             fs::permissions(data / ".scores.txt.saving", fs::perms::owner_read | fs::perms::owner_write);
         },
         "scores.txt", false, false, Owner, true, {"scores.txt"}},
        {"a file with a second name in the temporary's place is removed, not written into",
         [](const fs::path& data) {
             std::ofstream(data / "other.txt") << kNotAScoreLog;
             fs::create_hard_link(data / "other.txt", data / ".scores.txt.saving");
         },
         "scores.txt", false, false, Owner, false, {"other.txt", "scores.txt"}},
        {"the log has a second name: both keep naming it, the new entry added to its end",
         [](const fs::path& data) { fs::create_hard_link(data / "scores.txt", data / "backup.txt"); },
         "scores.txt", true, true, Owner, false, {"backup.txt", "scores.txt"}},
        {"the log belongs to another account in a shared folder: it keeps its owner and group and gets "
         "the new entry at its end",
         [](const fs::path& data) {
             ::chown((data / "scores.txt").c_str(), ofNobody - 1, ofNobody - 1);
             fs::permissions(data / "scores.txt", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                                      ~fs::perms::others_exec);
             fs::permissions(data, fs::perms::all);
         },
         "scores.txt", true, true, Nobody, true, {"scores.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) {
            std::cout << "skipped without root: " << c.name << "\n";
            continue;
        }
        GameFixture game;
        const fs::path data = game.data.path();
        game.data.write("scores.txt", old);
        c.arrange(data);
        const bool link = fs::is_symlink(data / "scores.txt");
        const struct stat before = statusOf(data / c.log);
        EXPECT_EXIT(
            {
                if (c.player == Nobody) ofBecomeUser(ofNobody, ofNobody);
                ofDropPermissionOverride();
                game.driver.setup();
                pauseInPlay(game);
                game.driver.step();
                game.driver.press(OF_KEY_ESC);
                const auto& log = game.backends().log;
                std::exit(int(std::count_if(log.begin(), log.end(), [](const std::string& line) {
                    return line.find("scores.txt") != std::string::npos;
                })));
            },
            ::testing::ExitedWithCode(0), "")
            << "the save logged an error";
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(data / c.log, fs::perms::owner_read, fs::perm_options::add);

        const std::string written = game.data.read(c.log);
        const std::string kept = c.appended ? old : rewritten;
        EXPECT_EQ(written.substr(0, kept.size()), kept);
        EXPECT_TRUE(written.size() > kept.size() &&
                    std::regex_match(written.substr(kept.size(), written.size() - kept.size() - 1), entryPattern) &&
                    written.back() == '\n')
            << "the new entry last: " << written;
        EXPECT_EQ(fs::is_symlink(data / "scores.txt"), link);
        const struct stat after = statusOf(data / c.log);
        if (c.sameFile) {
            EXPECT_EQ(after.st_ino, before.st_ino);
        }
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode | S_IRUSR, before.st_mode | S_IRUSR);
        EXPECT_EQ(filesUnder(data), c.files) << "nothing left beside the log";
        if (fs::exists(data / "other.txt")) {
            EXPECT_EQ(game.data.read("other.txt"), kNotAScoreLog);
        }
    }
}

// Ways to make the rewrite fail after the old log was read.
enum class Failure { ReadOnlyFolderAndLog, FileSizeLimit };

// Sets or clears a file's or folder's immutable flag: the way to make it read-only even for root.
bool setImmutable(const std::string& path, bool on) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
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
        if (GetParam() == Failure::ReadOnlyFolderAndLog) {
            // A folder that may not be written alone would not do: the log would be rewritten in place.
            const std::string log = folder + "/scores.txt";
            std::filesystem::permissions(log, std::filesystem::perms::owner_read);
            std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
            // Root writes into read-only files and folders; immutable ones stop it too.
            immutable_ = geteuid() == 0;
            if (immutable_ && !(setImmutable(log, true) && setImmutable(folder, true))) return false;
            const std::string probe = folder + "/probe";
            if (!std::ofstream(probe) && !std::ofstream(log, std::ios::app)) return true;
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
        if (immutable_) {
            setImmutable(folder_, false);
            setImmutable(folder_ + "/scores.txt", false);
        }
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
                         ::testing::Values(Failure::ReadOnlyFolderAndLog, Failure::FileSizeLimit),
                         [](const auto& info) {
                             return info.param == Failure::ReadOnlyFolderAndLog ? "ReadOnlyFolderAndLog" : "FileSizeLimit";
                         });
