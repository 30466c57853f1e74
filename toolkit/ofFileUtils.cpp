#include "ofFileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ofLog.h"

namespace fs = std::filesystem;

namespace {

// The data folder sits beside the executable, so the game finds its data from any working folder.
std::string executableDataRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("data/") : (exe.parent_path() / "data").string() + "/";
}

std::string& dataRoot() {
    static std::string root = executableDataRoot();
    return root;
}

std::string lowercase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string errorText(int err) { return std::strerror(err); }

// Writes all bytes to fd, retrying short writes and interruptions.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// Flushes a folder's entry table, so a rename inside it survives a power cut.
bool syncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Whether the file could be opened for writing in place, or does not exist yet. Non-blocking, so
// that a pipe in the file's place fails instead of waiting for a reader.
bool writableOrMissing(const fs::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    ::close(fd);
    return true;
}

bool fail(const fs::path& target, const std::string& step, int err) {
    ofLogError("ofBufferToFile") << "could not save " << target.string() << ": " << step << ": " << errorText(err);
    return false;
}

}  // namespace

void ofSetDataPathRoot(const std::string& root) {
    dataRoot() = root.empty() || root.back() == '/' ? root : root + "/";
}

std::string ofGetDataPathRoot() { return dataRoot(); }

std::string ofToDataPath(const std::string& path) {
    if (fs::path(path).is_absolute()) return path;
    return dataRoot() + path;
}

std::vector<std::string> ofBuffer::getLines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes_.size()) {
        std::size_t end = bytes_.find('\n', start);
        std::size_t next = end == std::string::npos ? bytes_.size() : end + 1;
        if (end == std::string::npos) end = bytes_.size();
        if (end > start && bytes_[end - 1] == '\r') --end;
        lines.emplace_back(bytes_, start, end - start);
        start = next;
    }
    return lines;
}

ofBuffer ofBufferFromFile(const std::string& path, bool binary) {
    fs::path file = ofToDataPath(path);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return ofBuffer();
    std::ifstream in(file, binary ? std::ios::binary : std::ios::in);
    if (!in) return ofBuffer();
    return ofBuffer(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

bool ofBufferToFile(const std::string& path, const ofBuffer& buffer, bool /*binary: POSIX never translates*/) {
    const fs::path target = ofToDataPath(path);
    const fs::path folder = target.parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) return fail(target, "creating its folder", ec.value());

    // Renaming over the file needs only the folder's permission: without this test a file that
    // may not be written (read-only, immutable, or unreadable so that its lines never loaded)
    // would be replaced all the same, and what it held lost.
    if (!writableOrMissing(target)) return fail(target, "opening it for writing", errno);

    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) return fail(target, "creating a temporary file", errno);
    const fs::path temporary = pattern;

    // Keep the old file's permissions; mkstemp makes the temporary private to its owner.
    struct stat old{};
    if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    else ::fchmod(fd, 0644);

    const char* step = nullptr;
    if (!writeAll(fd, buffer.getText())) step = "writing";
    else if (::fsync(fd) != 0) step = "syncing";
    int err = errno;
    if (::close(fd) != 0 && !step) { step = "closing"; err = errno; }
    if (!step && ::rename(temporary.c_str(), target.c_str()) != 0) { step = "replacing the old file"; err = errno; }
    if (step) {
        ::unlink(temporary.c_str());
        return fail(target, step, err);
    }
    if (!syncFolder(folder)) return fail(target, "syncing its folder", errno);
    return true;
}

void ofDirectory::allowExt(const std::string& extension) { extensions_.push_back(lowercase(extension)); }

std::size_t ofDirectory::listDir() {
    files_.clear();
    const fs::path folder = fs::absolute(ofToDataPath(path_));
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        ofLogError("ofDirectory") << "could not list " << folder.string() << ": " << ec.message();
        return 0;
    }
    for (const auto& entry : it) {
        if (entry.is_directory(ec)) continue;
        std::string ext = lowercase(entry.path().extension().string());
        if (!ext.empty()) ext.erase(0, 1);
        if (extensions_.empty() || std::find(extensions_.begin(), extensions_.end(), ext) != extensions_.end())
            files_.push_back(entry.path().string());
    }
    return files_.size();
}
