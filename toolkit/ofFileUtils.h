#pragma once
// Files: the data folder, whole-file byte buffers with line splitting, and folder listings.

#include <string>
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

private:
    std::string bytes_;
};

// Reads a whole regular file (binary: no translation of line ends). Anything else gives an empty
// buffer and no report.
ofBuffer ofBufferFromFile(const std::string& path, bool binary = true);

// Replaces a file's contents with the buffer's bytes, without ever losing the old contents: the
// bytes go to a temporary file beside it, every write, the flush and the close are checked, then
// it is synced and renamed over the old file and the folder synced. Creates a missing folder. On
// any failure the old file is intact, the temporary is removed, one error line names the file,
// and the result is false.
bool ofBufferToFile(const std::string& path, const ofBuffer& buffer, bool binary = true);

// A folder listing with an extension filter.
class ofDirectory {
public:
    ofDirectory() = default;
    explicit ofDirectory(const std::string& path) : path_(path) {}

    // Allows an extension (without dot); matching ignores letter case. None allowed: all files.
    void allowExt(const std::string& extension);
    // Lists the folder's files with an allowed extension, in the platform's order (not sorted).
    // A missing folder gives an empty list and one error line. Returns the count.
    std::size_t listDir();
    std::size_t size() const { return files_.size(); }
    // The absolute path of the i-th listed file.
    const std::string& getPath(std::size_t i) const { return files_.at(i); }

private:
    std::string path_;
    std::vector<std::string> extensions_;
    std::vector<std::string> files_;
};
