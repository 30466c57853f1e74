#include "ofFileUtils.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "ofLog.h"

namespace fs = std::filesystem;

namespace {

// The data folder sits beside the executable, so a program finds its data from any working folder.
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

// Our own error number for a save or read that found something else than a regular file.
constexpr int kNotRegular = -1;

// The message of an error number; generic_category's, unlike strerror, may be read from any thread.
std::string errorText(int err) {
    return err == kNotRegular ? "it is not a regular file" : std::generic_category().message(err);
}

// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

bool isRegular(int fd) {
    struct stat st{};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

void clearNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK); }

// Opens a file, links followed, only when it is a regular file; `err` gets 0 or the reason. The
// open does not block, so a pipe or device in the file's place is refused instead of waiting for
// a peer (a pipe without a reader fails to open for writing with ENXIO).
Descriptor openRegular(const fs::path& file, int access, int& err) {
    Descriptor fd(::open(file.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    err = fd ? (isRegular(fd.get()) ? 0 : kNotRegular) : (errno == ENXIO ? kNotRegular : errno);
    if (err) return Descriptor();
    clearNonBlocking(fd.get());
    return fd;
}

// Reads to the end: the size the file has, plus whatever it has grown by meanwhile.
bool readAll(int fd, std::string& bytes) {
    struct stat st{};
    // One byte more than the size, so that the end shows without growing the string.
    bytes.resize(::fstat(fd, &st) == 0 ? std::size_t(st.st_size) + 1 : 4096);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(2 * bytes.size());
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += std::size_t(n);
    }
    bytes.resize(done);
    return true;
}

// Writes all bytes at an offset, retrying short writes and interruptions.
bool writeAll(int fd, const std::string& bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + off_t(done));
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

// The file a path leads to once the links in its last part are followed: the path itself when it
// is no link. After as many links as the system follows, opening it reports the loop.
fs::path followLinks(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) break;
        path = path.parent_path() / next;  // an absolute link target replaces the whole path
    }
    return path;
}

// The one temporary of a safe replace, beside the file.
fs::path temporaryFor(const fs::path& file) {
    return file.parent_path() / ("." + file.filename().string() + ".saving");
}

// Whether a descriptor is a regular file with no other name: emptying it touches nothing else.
bool isSoleRegular(int fd) {
    struct stat st{};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

// Opens the temporary empty and locked. What a killed save left under its name is taken over;
// anything there that cannot be (another account's file, a link, a pipe, a file with a second
// name, which emptying would empty too) is removed first. `err` is EWOULDBLOCK while another save
// holds it: a running save holds the lock, a killed one has let go of it, and one that finished
// meanwhile has renamed the locked file away from the name.
Descriptor openTemporary(const fs::path& temporary, int& err) {
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Descriptor fd(::open(temporary.c_str(), flags, 0600));
    if (!fd || !isSoleRegular(fd.get())) {
        fd = Descriptor();
        ::unlink(temporary.c_str());
        fd = Descriptor(::open(temporary.c_str(), flags | O_EXCL, 0600));
        err = errno;
        if (!fd) return fd;
    }
    struct stat held{}, named{};
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(fd.get(), &held) != 0 ||
        ::lstat(temporary.c_str(), &named) != 0 || held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
        err = EWOULDBLOCK;
        return Descriptor();
    }
    err = ::ftruncate(fd.get(), 0) == 0 ? 0 : errno;
    if (err) return Descriptor();
    clearNonBlocking(fd.get());
    return fd;
}

// Gives a temporary the permissions of the file it replaces, and its owner and group where they
// differ from the temporary's. False when they cannot be given: the file would change hands.
bool takePermissionsOf(int fd, const struct stat& old) {
    struct stat now{};
    if (::fstat(fd, &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    ::fchmod(fd, old.st_mode & 07777);  // after the change of owner, which clears set-id bits
    return true;
}

// How long a save into a file itself waits for another save of it to finish.
constexpr auto kSaveLockWait = std::chrono::seconds(2);
constexpr auto kSaveLockRetry = std::chrono::milliseconds(10);

// Takes the file's lock for a save into it, so that two saves do not both add what the file
// lacks. False while another save still holds it after the wait; a file system without locks is
// written without one.
bool lockForSave(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + kSaveLockWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kSaveLockRetry);
    }
    return true;
}

// The lines of `wanted` that a file holding `held` lacks, as the text to add at its end. The
// file's lines are cut as a reader cuts them (one carriage return before a line feed is not part
// of the line), the wanted ones at each line feed, so a line that kept a carriage return when it
// was read finds its own bytes. A wanted line is added each time it is wanted once more than the
// file holds it, in the wanted order; a file whose last line has no line feed gets one first.
std::string missingLines(const ofBuffer& held, std::string_view wanted) {
    std::unordered_map<std::string_view, std::size_t> counts;
    held.forEachLine([&counts](std::string_view line) { ++counts[line]; });
    const std::string& file = held.getText();
    std::string missing = file.empty() || file.back() == '\n' ? "" : "\n";
    for (std::size_t start = 0; start < wanted.size();) {
        const std::size_t end = std::min(wanted.find('\n', start), wanted.size());
        const std::string_view line = wanted.substr(start, end - start);
        const auto found = counts.find(line);
        if (found != counts.end() && found->second > 0) --found->second;
        else missing.append(line).append("\n");
        start = end + 1;
    }
    return missing;
}

// One save of a buffer: the file as named, the file itself once links are followed, the bytes.
struct Save {
    enum Outcome { Saved, Failed, NotBeside };

    fs::path named;
    fs::path target;
    const std::string& bytes;

    bool fail(const std::string& step, int err) const {
        ofLogError("ofBufferToFile") << "could not save " << named.string()
                                     << (target != named ? " (linked to " + target.string() + ")" : "") << ": "
                                     << step << ": " << errorText(err);
        return false;
    }
    Outcome failed(const std::string& step, int err) const {
        fail(step, err);
        return Failed;
    }

    // An existing regular file, open for writing, and for reading where it may be read. Where a
    // replace would change what it is (it has a second name, or an owner or group that a
    // temporary cannot be given) or no temporary can be made beside it (a locked folder), only its
    // end is written.
    bool update(int fd, bool readable) const {
        // Unreadable, its lines never loaded: replacing it would lose every one.
        if (!readable) return addToEnd(fd, false);
        struct stat old{};
        if (::fstat(fd, &old) != 0) return fail("reading its status", errno);
        if (old.st_nlink > 1) return addToEnd(fd, true);
        const Outcome outcome = replace(&old);
        return outcome == NotBeside ? addToEnd(fd, true) : outcome == Saved;
    }

    // Writes the temporary and renames it over the file (`old`: its status, or none for a new
    // file). NotBeside, with nothing changed or logged, when no temporary can be made beside the
    // file or given its owner; a new file has no other way, so then the save fails.
    Outcome replace(const struct stat* old) const {
        const fs::path temporary = temporaryFor(target);
        int err = 0;
        const Descriptor fd = openTemporary(temporary, err);
        if (!fd && err == EWOULDBLOCK) return failed("another save of it is under way", err);
        if (!fd) return old ? NotBeside : failed("creating a temporary file", err);
        if (old && !takePermissionsOf(fd.get(), *old)) {
            ::unlink(temporary.c_str());
            return NotBeside;
        }
        if (!old) ::fchmod(fd.get(), 0644);
        const char* step = nullptr;
        if (!writeAll(fd.get(), bytes, 0)) step = "writing";
        else if (::fsync(fd.get()) != 0) step = "syncing";
        // Renamed while still locked, so no other save can take the temporary over first.
        else if (::rename(temporary.c_str(), target.c_str()) != 0) step = "replacing the old file";
        if (step) {
            err = errno;
            ::unlink(temporary.c_str());
            return failed(step, err);
        }
        return syncFolder(target.parent_path()) ? Saved : failed("syncing its folder", errno);
    }

    // Writes into the file itself, where a save killed part-way must not leave it torn: no byte
    // already there is written over, and what is added goes in one write at the end. A file that
    // was read gets the lines it lacks; one that could not be read, whose lines the caller never
    // saw, gets all of them.
    bool addToEnd(int fd, bool readable) const {
        if (!lockForSave(fd)) return fail("another save of it is under way", EWOULDBLOCK);
        if (!readable) {
            struct stat st{};
            return ::fstat(fd, &st) == 0 ? appendAt(fd, st.st_size, bytes) : fail("reading its status", errno);
        }
        std::string held;
        if (!readAll(fd, held)) return fail("reading it", errno);
        const off_t end = off_t(held.size());
        return appendAt(fd, end, missingLines(ofBuffer(std::move(held)), bytes));
    }

    // Adds text at the file's end. Room is reserved first without changing the file's length, so
    // that a full disk fails before the file has changed; a write that fails part-way is cut off
    // again, so no half line stays.
    bool appendAt(int fd, off_t end, const std::string& text) const {
        if (text.empty()) return true;
        if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, end, off_t(text.size())) != 0 && errno != EOPNOTSUPP)
            return fail("making room for it", errno);
        if (!writeAll(fd, text, end)) {
            const int err = errno;
            ::ftruncate(fd, end);
            return fail("adding to it", err);
        }
        return ::fsync(fd) == 0 || fail("syncing", errno);
    }
};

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
    forEachLine([&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

bool ofReadFile(const std::string& path, std::string& bytes, std::string& error) {
    int err = 0;
    const Descriptor fd = openRegular(ofToDataPath(path), O_RDONLY, err);
    if (fd && readAll(fd.get(), bytes)) return true;
    error = errorText(fd ? errno : err);
    bytes.clear();
    return false;
}

std::string ofWhyNotARegularFile(const std::string& path) {
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0) return errorText(errno);
    return S_ISREG(status.st_mode) ? "" : errorText(kNotRegular);
}

int ofOpenRegularFile(const std::string& path, std::string& error) {
    int err = 0;
    Descriptor fd = openRegular(path, O_RDONLY, err);
    if (!fd) error = errorText(err);
    return fd.release();
}

ofBuffer ofBufferFromFile(const std::string& path, bool /*binary: POSIX never translates*/) {
    std::string bytes, error;
    return ofReadFile(path, bytes, error) ? ofBuffer(std::move(bytes)) : ofBuffer();
}

bool ofBufferToFile(const std::string& path, const ofBuffer& buffer, bool /*binary: POSIX never translates*/) {
    const fs::path named = ofToDataPath(path);
    const Save save{named, followLinks(named), buffer.getText()};
    std::error_code ec;
    if (!named.parent_path().empty()) fs::create_directories(named.parent_path(), ec);
    if (ec) return save.fail("creating its folder", ec.value());
    // Renaming over a file needs only its folder's permission: opening the file for writing first
    // keeps one that may not be written (read-only, immutable) as it is.
    int err = 0;
    Descriptor file = openRegular(save.target, O_RDWR, err);
    const bool readable = err != EACCES;
    if (!readable) file = openRegular(save.target, O_WRONLY, err);
    if (err == ENOENT) return save.replace(nullptr) == Save::Saved;
    if (!file) return save.fail("opening it for writing", err);
    return save.update(file.get(), readable);
}

void ofDirectory::allowExt(const std::string& extension) { extensions_.push_back(lowercase(extension)); }

std::size_t ofDirectory::listDir() {
    files_.clear();
    // The error-code forms throughout: a folder that fails part-way must not throw out of setup.
    std::error_code ec;
    const fs::path folder = fs::absolute(ofToDataPath(path_), ec);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) continue;
        std::string ext = lowercase(it->path().extension().string());
        if (!ext.empty()) ext.erase(0, 1);
        if (extensions_.empty() || std::find(extensions_.begin(), extensions_.end(), ext) != extensions_.end())
            files_.push_back(it->path().string());
    }
    if (ec) ofLogError("ofDirectory") << "could not list " << folder.string() << ": " << ec.message();
    return files_.size();
}
