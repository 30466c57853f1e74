#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ofAppDriver.h"
#include "ofTempDataFolder.h"

namespace fs = std::filesystem;

namespace {

// A fresh data folder per test, removed afterwards.
class FilesTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& bytes) { folder.write(name, bytes); }
    std::string read(const std::string& name) { return ofBufferFromFile(name).getText(); }

    ofTempDataFolder folder;
    const fs::path root = folder.path();
    ofTestBackends backends{folder.path()};
};

}  // namespace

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
    EXPECT_EQ(ofToDataPath("scores.txt"), root.string() + "/scores.txt");
    EXPECT_EQ(ofToDataPath("/etc/hostname"), "/etc/hostname");
}

TEST_F(FilesTest, ReadingAnythingButARegularFileGivesAnEmptyBuffer) {
    fs::create_directories(root / "folder.txt");
    EXPECT_EQ(ofBufferFromFile("missing.txt").size(), 0u);
    EXPECT_EQ(ofBufferFromFile("folder.txt").size(), 0u);
    write("bytes.bin", std::string("\r\n\0\xff", 4));
    EXPECT_EQ(read("bytes.bin"), std::string("\r\n\0\xff", 4));
    EXPECT_TRUE(backends.log.empty());
}

TEST_F(FilesTest, WritingReplacesTheFileAndCreatesItsFolder) {
    write("scores.txt", "old contents that are longer\n");
    ASSERT_TRUE(ofBufferToFile("scores.txt", ofBuffer("new\n")));
    EXPECT_EQ(read("scores.txt"), "new\n");
    ASSERT_TRUE(ofBufferToFile("deeper/still/file.txt", ofBuffer("x")));
    EXPECT_EQ(read("deeper/still/file.txt"), "x");
    // No temporary file is left beside the log.
    int entries = 0;
    for (auto& e : fs::directory_iterator(root)) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, AFailedWriteKeepsTheOldFileAndNamesIt) {
    if (::geteuid() == 0) {
        // root ignores permissions; a folder in the file's place fails the rename instead.
        fs::create_directories(root / "scores.txt" / "inside");
        EXPECT_FALSE(ofBufferToFile("scores.txt", ofBuffer("new\n")));
        EXPECT_TRUE(fs::is_directory(root / "scores.txt" / "inside"));
    } else {
        write("scores.txt", "old\n");
        fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(ofBufferToFile("scores.txt", ofBuffer("new\n")));
        fs::permissions(root, fs::perms::owner_all);
        EXPECT_EQ(read("scores.txt"), "old\n");
    }
    ASSERT_EQ(backends.log.size(), 1u);
    EXPECT_NE(backends.log[0].find("scores.txt"), std::string::npos);
    for (auto& e : fs::directory_iterator(root))
        EXPECT_EQ(e.path().filename().string().rfind(".scores.txt", 0), std::string::npos) << "temporary left";
}

namespace {

// Root passes every permission test; the child of a death test drops that override to meet the
// permissions a player meets.
void dropRootPermissionOverride() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    ::syscall(SYS_capget, &header, data);
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) data[cap / 32].effective &= ~(1u << (cap % 32));
    ::syscall(SYS_capset, &header, data);
}

}  // namespace

TEST_F(FilesTest, AFileThatMayNotBeWrittenIsKeptThoughItsFolderMayBe) {
    struct Case { fs::perms mode; const char* why; };
    const Case cases[] = {
        {fs::perms::owner_read, "read-only"},
        {fs::perms::none, "unreadable, so its lines never loaded: replacing it would lose them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        write("scores.txt", "old\n");
        fs::permissions(root / "scores.txt", c.mode);
        EXPECT_EXIT(
            {
                dropRootPermissionOverride();
                const bool saved = ofBufferToFile("scores.txt", ofBuffer("new\n"));
                const bool named = backends.log.size() == 1 && backends.log[0].find("scores.txt") != std::string::npos;
                std::exit(!saved && named ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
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
    ASSERT_EQ(dir.listDir(), 3u);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < dir.size(); ++i) {
        EXPECT_TRUE(fs::path(dir.getPath(i)).is_absolute());
        names.push_back(fs::path(dir.getPath(i)).filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B.MP3", "a.mp3", "c.Mp3"}));
}

TEST_F(FilesTest, AMissingFolderListsNothingAndLogsOneLine) {
    ofDirectory dir("music");
    dir.allowExt("mp3");
    EXPECT_EQ(dir.listDir(), 0u);
    EXPECT_EQ(backends.log.size(), 1u);
}
