/*
 * Tests the toolkit's data-folder file functions on a temporary folder per test. It covers
 * splitting buffers into lines, resolving relative paths, saving by replacement or, for a file
 * with a second hard link, by appending in place, and refusing to read or save anything but a
 * regular file. It also checks listing a directory by extension and a listing that fails part-way,
 * through a readdir defined here that forwards to the C library's until a countdown runs out. Log
 * lines are checked through the test backends built on the same folder.
 */
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "ofAppDriver.h"
#include "ofPlayerPermissions.h"
#include "ofTempDataFolder.h"

namespace fs = std::filesystem;

namespace {

// A fresh data folder per test, removed afterwards.
class FilesTest : public ::testing::Test {
protected:
    // Both helpers take names relative to the data folder; read goes through ofBufferFromFile
    // itself.
    void write(const std::string& name, const std::string& bytes) { folder.write(name, bytes); }
    std::string read(const std::string& name) { return ofBufferFromFile(name).getText(); }

    ofTempDataFolder folder;
    const fs::path root = folder.path();
    ofTestBackends backends{folder.path()};
};

}  // namespace

// Lines are cut at each line feed and lose one carriage return at their end, and a final line feed
// adds no empty line.
TEST(BufferLines, CutsAtLineFeedsAndDropsOneTrailingCarriageReturn) {
    using V = std::vector<std::string>;
    struct Case { std::string bytes; V lines; const char* why; };
    const Case cases[] = {
        {"", V{}, "empty buffer: no line"},
        {"a\nb\n", V{"a", "b"}, "final line feed adds no empty line"},
        {"a\nb", V{"a", "b"}, "last line without a line feed is kept"},
        {"a\r\nb\r\n", V{"a", "b"}, "CRLF"},
        {"a\r\r\n", V{"a\r"}, "only one carriage return is dropped"},
        {"a\rb\n", V{"a\rb"}, "an inner carriage return stays"},
        {"a\r", V{"a"}, "a carriage return as the last byte"},
        {"\nx\n", V{"", "x"}, "a leading line feed gives an empty first line"},
        {"x\n\n\ny\n", V{"x", "", "", "y"}, "blank lines are kept"},
        {"\n", V{""}, "one line feed: one empty line"},
        {std::string("n\0ul\n", 5), V{std::string("n\0ul", 4)}, "NUL bytes stay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ofBuffer(c.bytes).getLines(), c.lines);
    }
}

TEST_F(FilesTest, RelativePathsAreInTheDataFolderAbsoluteOnesUnchanged) {
    // A relative name is joined to the data folder with a slash.
    EXPECT_EQ(ofToDataPath("scores.txt"), root.string() + "/scores.txt");
    EXPECT_EQ(ofToDataPath("/etc/hostname"), "/etc/hostname");
}

TEST_F(FilesTest, WritingReplacesTheFileAndCreatesItsFolder) {
    write("scores.txt", "old contents that are longer\n");
    ASSERT_TRUE(ofBufferToFile("scores.txt", ofBuffer("new\n")));
    EXPECT_EQ(read("scores.txt"), "new\n");
    ASSERT_TRUE(ofBufferToFile("deeper/still/file.txt", ofBuffer("x")));
    EXPECT_EQ(read("deeper/still/file.txt"), "x");
    // No temporary file is left beside the log.
    int entries = 0;
    // Counts only regular files directly in the folder, so the deeper directory is not counted and
    // the single file must be scores.txt.
    for (auto& e : fs::directory_iterator(root)) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
}

// A file with a second name is written in place, where a save killed part-way must tear nothing:
// its bytes stay as they are and only the lines it lacks are added at its end.
TEST_F(FilesTest, SavingIntoTheFileItselfAddsOnlyTheLinesItLacksAtItsEnd) {
    // Lines are counted with repeats: with b and a held and a, b, c, d wanted, only "c\nd\n" is
    // appended; with two a held and three wanted, one a is added.
    struct Case { const char* why; std::string before; std::string buffer; std::string after; };
    const Case cases[] = {
        {"new lines after the old ones, which keep their order", "b\na\n", "a\nb\nc\nd\n", "b\na\nc\nd\n"},
        {"a last line without a line feed gets one first", "a\nb", "a\nb\nc\n", "a\nb\nc\n"},
        {"carriage returns stay as they were: a line matches as a reader cuts it", "a\r\nb\r\r\n",
         "a\nb\r\nc\n", "a\r\nb\r\r\nc\n"},
        {"a line wanted more often than held is added as often as it lacks", "a\na\n", "a\na\na\nb\nb\n",
         "a\na\na\nb\nb\n"},
        {"blank lines count like any other", "\n5 a\n", "\n5 a\n\n", "\n5 a\n\n"},
        {"a line that another save added stays", "x\na\n", "a\nc\n", "x\na\nc\n"},
        {"nothing lacking: nothing written", "b\na\n", "a\nb\n", "b\na\n"},
        {"an empty file gets every line", "", "a\nb\n", "a\nb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        write("scores.txt", c.before);
        // The second name is removed before linking again, because create_hard_link fails on a
        // name that already exists.
        fs::remove(root / "second-name.txt");
        fs::create_hard_link(root / "scores.txt", root / "second-name.txt");
        ASSERT_TRUE(ofBufferToFile("scores.txt", ofBuffer(c.buffer)));
        EXPECT_EQ(read("scores.txt"), c.after);
        // A link count of 2 after saving shows the bytes went into the same file rather than into
        // a new file under scores.txt.
        EXPECT_EQ(fs::hard_link_count(root / "scores.txt"), 2u) << "still one file under both names";
    }
    EXPECT_TRUE(backends.log.empty());
}

// A sound file is opened by the path the player already resolved. With a relative data folder (the
// fallback where the program cannot find its own path) a second resolution would look for it in
// data/data/.
TEST_F(FilesTest, AResolvedPathIsOpenedAsItIs) {
    write("sound.wav", "RIFF");
    const fs::path workingFolder = fs::current_path();
    // Moving the working folder to the data folder's parent and naming the data folder relatively
    // makes ofToDataPath return a relative path that resolves correctly only once.
    fs::current_path(root.parent_path());
    ofSetDataPathRoot(root.filename().string());
    const std::string resolved = ofToDataPath("sound.wav");
    std::string error;
    const int fd = ofOpenRegularFile(resolved, error);
    const std::string whyNot = ofWhyNotARegularFile(resolved);
    // Both settings are restored before the checks, so later tests run with the absolute data
    // folder and the original working folder.
    ofSetDataPathRoot(root.string());
    fs::current_path(workingFolder);
    EXPECT_GE(fd, 0) << resolved << ": " << error;
    if (fd >= 0) ::close(fd);
    EXPECT_EQ(whyNot, "") << "both take the path as given";
}

// What a directory holds but for the given name: temporaries a save left behind.
std::vector<std::string> othersIn(const fs::path& folder, const std::string& name) {
    std::vector<std::string> others;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != name) others.push_back(e.path().filename().string());
    return others;
}

TEST_F(FilesTest, ReadingRefusesAnythingButARegularFileWithoutWaitingOnIt) {
    // The bytes hold a CRLF, a NUL and 0xff, so any text translation or stop at NUL would show.
    const std::string binary("\r\n\0\xff", 4);
    write("bytes.bin", binary);
    fs::create_symlink("bytes.bin", root / "link.bin");
    fs::create_symlink("/dev/zero", root / "endless.bin");
    fs::create_directories(root / "folder.bin");
    ASSERT_EQ(::mkfifo((root / "pipe.bin").c_str(), 0644), 0);
    // A pipe with a writer that never writes: reading it would wait for ever.
    ASSERT_EQ(::mkfifo((root / "busy.bin").c_str(), 0644), 0);
    // The reader is opened first because a non-blocking open for writing fails while nobody has
    // the pipe open for reading; both stay open to the end, so busy.bin has a writer during every
    // read.
    const int reader = ::open((root / "busy.bin").c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open((root / "busy.bin").c_str(), O_WRONLY | O_NONBLOCK);
    struct Case { const char* name; std::optional<std::string> bytes; const char* error; };
    const Case cases[] = {
        {"bytes.bin", binary, "every byte as it is"},
        {"link.bin", binary, "a link is followed"},
        {"missing.bin", std::nullopt, "No such file or directory"},
        {"folder.bin", std::nullopt, "it is not a regular file"},
        {"pipe.bin", std::nullopt, "it is not a regular file"},
        {"busy.bin", std::nullopt, "it is not a regular file"},
        {"endless.bin", std::nullopt, "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // bytes start as "stale" so that each refusal must be seen to clear them to an empty
        // string.
        std::string bytes = "stale", error;
        EXPECT_EQ(ofReadFile(c.name, bytes, error), c.bytes.has_value());
        EXPECT_EQ(bytes, c.bytes.value_or(""));
        if (!c.bytes) {
            EXPECT_EQ(error, c.error);
        }
        // ofBufferFromFile gives the same bytes, or empty text on any refusal.
        EXPECT_EQ(ofBufferFromFile(c.name).getText(), c.bytes.value_or(""));
    }
    // Neither ofReadFile nor ofBufferFromFile logs these refusals; the reason reaches the caller
    // through error.
    EXPECT_TRUE(backends.log.empty());
    ::close(writer);
    ::close(reader);
}

TEST_F(FilesTest, SavingRefusesAnythingButARegularFileAndKeepsIt) {
    struct Case {
        const char* why;
        void (*make)(const fs::path&);
        bool withReader;
        bool (*stillThere)(const fs::path&);
    };
    // Captureless lambdas, so they convert to the function pointers the Case fields hold.
    const auto isFolder = [](const fs::path& p) { return fs::is_directory(p / "inside"); };
    // symlink_status checks the entry itself, not what a link points to.
    const auto isPipe = [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); };
    const auto makePipe = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); };
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, false, isFolder},
        {"a pipe nobody reads", makePipe, false, isPipe},
        {"a pipe with a reader: replacing it would take the reader's data away", makePipe, true, isPipe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path file = root / "scores.txt";
        // remove_all clears whatever the previous case left under the name, a folder or a pipe.
        fs::remove_all(file);
        c.make(file);
        // Opened without blocking, since a blocking open of a pipe for reading would wait for a
        // writer.
        const int reader = c.withReader ? ::open(file.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        backends.log.clear();
        EXPECT_FALSE(ofBufferToFile("scores.txt", ofBuffer("new\n")));
        if (reader >= 0) ::close(reader);
        EXPECT_TRUE(c.stillThere(file));
        ASSERT_EQ(backends.log.size(), 1u);
        EXPECT_NE(backends.log[0].find("scores.txt"), std::string::npos);
        // A refused save leaves only the original entry, with no temporary beside it.
        EXPECT_TRUE(othersIn(root, "scores.txt").empty()) << "temporary left";
    }
}

TEST_F(FilesTest, AFileThatMayNotBeWrittenIsKeptThoughItsFolderMayBe) {
    struct Case { fs::perms mode; const char* why; };
    const Case cases[] = {
        {fs::perms::owner_read, "read-only"},
        {fs::perms::none, "neither readable nor writable: replacing it would lose lines that never loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        write("scores.txt", "old\n");
        fs::permissions(root / "scores.txt", c.mode);
        // EXPECT_EXIT runs the block in a child process, so dropping the permission override
        // affects only that process; the child exits 0 only if the save failed and exactly one log
        // line names the file.
        EXPECT_EXIT(
            {
                ofDropPermissionOverride();
                const bool saved = ofBufferToFile("scores.txt", ofBuffer("new\n"));
                const bool named = backends.log.size() == 1 && backends.log[0].find("scores.txt") != std::string::npos;
                std::exit(!saved && named ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        // Restoring owner permissions lets the parent read the file back and lets the temporary
        // folder be removed.
        fs::permissions(root / "scores.txt", fs::perms::owner_all);
        EXPECT_EQ(read("scores.txt"), "old\n");
    }
}

TEST_F(FilesTest, DirectoryListsAllowedExtensionsInAnyCase) {
    write("music/a.mp3", "");
    write("music/B.MP3", "");
    write("music/c.Mp3", "");
    write("music/notes.txt", "");
    write("music/mp3", "");
    fs::create_directories(root / "music" / "folder.mp3");
    ofDirectory dir("music");
    dir.allowExt("mp3");
    // The directory folder.mp3 and the file named just mp3 are left out, which leaves three.
    ASSERT_EQ(dir.listDir(), 3u);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < dir.size(); ++i) {
        EXPECT_TRUE(fs::path(dir.getPath(i)).is_absolute());
        names.push_back(fs::path(dir.getPath(i)).filename().string());
    }
    // Sorted because the listing keeps the platform's order; in byte order the uppercase "B.MP3"
    // comes before "a.mp3".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B.MP3", "a.mp3", "c.Mp3"}));
}

TEST_F(FilesTest, AMissingFolderListsNothingAndLogsOneLine) {
    ofDirectory dir("music");
    dir.allowExt("mp3");
    // A missing folder yields zero entries and exactly one log line.
    EXPECT_EQ(dir.listDir(), 0u);
    EXPECT_EQ(backends.log.size(), 1u);
}

namespace {

// Makes the folder listing's reads fail part-way: from the given call on, readdir reports an I/O
// error. Defined here, it stands in for the C library's readdir in this program.
int readdirCallsBeforeFailing = -1;

}  // namespace

extern "C" dirent* readdir(DIR* dir) {
    using Readdir = dirent* (*)(DIR*);
    // RTLD_NEXT finds the next readdir after this one, the C library's, and the pointer is looked
    // up once and kept.
    static const auto next = reinterpret_cast<Readdir>(::dlsym(RTLD_NEXT, "readdir"));
    // The counter is -1 for never failing and 0 for failing every call with EIO; a positive value
    // forwards that many more calls before the failures start.
    if (readdirCallsBeforeFailing == 0) {
        errno = EIO;
        return nullptr;
    }
    if (readdirCallsBeforeFailing > 0) --readdirCallsBeforeFailing;
    return next(dir);
}

TEST_F(FilesTest, AListingThatFailsPartWayKeepsWhatItFoundLogsOneLineAndNeverThrows) {
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"}) write(std::string("music/") + name, "");
    ofDirectory dir("music");
    dir.allowExt("mp3");
    readdirCallsBeforeFailing = 4;  // ".", "..", and two of the files, in any order
    std::size_t listed = 0;
    EXPECT_NO_THROW(listed = dir.listDir());
    // Reset straight after listing, before the ASSERT below can end the test early, so later
    // listings in this program read normally.
    readdirCallsBeforeFailing = -1;
    // At most two mp3 names can have been read before the failure, fewer if the forwarded calls
    // returned other entries first, and the directory's size must match what listDir returned.
    EXPECT_LE(listed, 2u);
    EXPECT_EQ(dir.size(), listed);
    ASSERT_EQ(backends.log.size(), 1u);
    EXPECT_NE(backends.log[0].find("music"), std::string::npos) << backends.log[0];
}
