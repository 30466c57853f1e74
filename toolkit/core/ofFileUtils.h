#pragma once
// Files: the data folder, whole-file byte buffers with line splitting, and folder listings.

#include <string>
#include <string_view>
#include <vector>

// "data/" beside the executable, whatever the working directory (set it for tests).
void ofSetDataPathRoot(const std::string& root);
std::string ofGetDataPathRoot();
// A relative path becomes a path in the data folder; an absolute path is returned unchanged.
std::string ofToDataPath(const std::string& path);

// A run of bytes, kept as they are.
class ofBuffer {
public:
    ofBuffer() = default;
    explicit ofBuffer(std::string bytes) : bytes_(std::move(bytes)) {}

    void append(const std::string& bytes) { bytes_ += bytes; }
    const std::string& getText() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

    // The lines, cut at each line feed. One carriage return ending a line is not part of it; a
    // final line feed yields no extra empty line; a last line without one is kept.
    std::vector<std::string> getLines() const;
    // Calls visit(line) for each line as getLines cuts them, with views into the buffer: a long
    // text is read without a copy of every line.
    template <typename Visit>
    void forEachLine(Visit visit) const {
        const std::string_view bytes(bytes_);
        for (std::size_t start = 0; start < bytes.size();) {
            std::size_t end = bytes.find('\n', start);
            const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
            if (end == std::string_view::npos) end = bytes.size();
            if (end > start && bytes[end - 1] == '\r') --end;
            visit(bytes.substr(start, end - start));
            start = next;
        }
    }

private:
    std::string bytes_;
};

// Reads a whole file (a relative name is in the data folder), links followed, when it is a
// regular file. A pipe, device or folder in its place is refused without being waited on, so no
// data file can hold the program up. On failure the result is false and `error` says why.
bool ofReadFile(const std::string& path, std::string& bytes, std::string& error);

// Opens a file for reading by a path already made absolute or relative to the working folder (as
// ofWhyNotARegularFile takes it), links followed, when it is a regular file, refusing a pipe,
// device or folder without being waited on, like ofReadFile. Returns the descriptor, which the
// caller closes, or -1 with `error` saying why.
int ofOpenRegularFile(const std::string& path, std::string& error);

// Why a path (already made absolute or relative to the working folder) names no regular file once
// links are followed, found without opening it; empty when it does.
std::string ofWhyNotARegularFile(const std::string& path);

// Reads a whole regular file (binary: no translation of line ends). Anything else gives an empty
// buffer and no report.
ofBuffer ofBufferFromFile(const std::string& path, bool binary = true);

// Replaces a file's contents with the buffer's bytes without losing what it held. A link is
// followed: the file it leads to is written and the link stays. A save killed at any moment
// leaves the file as it was or holding the new contents, never torn. Normally the bytes go to one
// fixed temporary beside the file (".<name>.saving"; a killed save leaves at most that one, and
// the next save takes it over; one with a second name is removed, not written into), are synced,
// and the temporary is renamed over the file. Where that would change what the file is (it has a
// second name, or an owner or group that the temporary cannot be given) or no temporary can be
// made beside it (a locked folder), the file itself is written, at its end only: the buffer taken
// as lines, those the file lacks are added in one write after its own lines, which keep their
// bytes and order (room reserved first without changing the file's length, then synced; two such
// saves at once take turns). A file that exists but cannot be read keeps its bytes, which no
// reader can have seen: the whole buffer is added to its end. A missing folder is created;
// anything but a regular file is refused. On failure one error line names the file, the result
// is false and the old contents are intact.
bool ofBufferToFile(const std::string& path, const ofBuffer& buffer, bool binary = true);

// A folder listing with an extension filter.
class ofDirectory {
public:
    ofDirectory() = default;
    explicit ofDirectory(const std::string& path) : path_(path) {}

    // Allows an extension (without dot); matching ignores letter case. None allowed: all files.
    void allowExt(const std::string& extension);
    // Lists the folder's files with an allowed extension, in the platform's order (not sorted).
    // A missing folder gives an empty list and one error line; a listing that fails part-way
    // keeps the files found so far and logs one line. Never throws. Returns the count.
    std::size_t listDir();
    std::size_t size() const { return files_.size(); }
    // The absolute path of the i-th listed file.
    const std::string& getPath(std::size_t i) const { return files_.at(i); }

private:
    std::string path_;
    std::vector<std::string> extensions_;
    std::vector<std::string> files_;
};
