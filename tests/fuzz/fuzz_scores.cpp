// Fuzzes the score log with arbitrary bytes as "scores.txt": the game loads it, draws the score
// table into the recording renderer, saves it with a new entry and the file is read back. Every
// line must survive byte for byte (less the one carriage return ending a line that reading drops),
// the table must show the ten greatest keys first, and the new entry must be the last line, in its
// exact format. Any difference aborts, which libFuzzer reports with the input that caused it.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ofApp.h"
#include "ofAppDriver.h"

namespace fs = std::filesystem;

namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_scores: %s\n", what);
    std::abort();
}

// The lines a reader of the log must see, worked out here independently of the toolkit.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The key the table sorts by: the first space-separated field read as a stream reads an int.
long long keyOf(const std::string& entry) {
    const std::string field = entry.substr(0, entry.find(' '));
    std::size_t i = field.find_first_not_of("\t\n\v\f\r");
    if (i == std::string::npos) return 0;
    const bool negative = field[i] == '-';
    if (field[i] == '-' || field[i] == '+') ++i;
    long long value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (field[i] - '0'), 1LL << 40);
    value = negative ? -value : value;
    return std::clamp<long long>(value, INT_MIN, INT_MAX);
}

// Whether `word` is one of the three-letter words run together in `words`.
bool isOneOf(const std::string& words, const std::string& word) {
    const std::size_t at = words.find(word);
    return at != std::string::npos && at % 3 == 0;
}

// "<score> HH:MM:SS Www Mmm DD YYYY"
bool isEntryFor(int score, const std::string& entry) {
    const std::string prefix = std::to_string(score) + " ";
    if (entry.compare(0, prefix.size(), prefix) != 0 || entry.size() != prefix.size() + 24) return false;
    const std::string stamp = entry.substr(prefix.size());
    const std::string shape = "99:99:99 AAA AAA 99 9999";
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const unsigned char c = stamp[i];
        const bool fits = shape[i] == '9' ? std::isdigit(c) != 0 : shape[i] == 'A' ? std::isalpha(c) != 0 : c == shape[i];
        if (!fits) return false;
    }
    return isOneOf("SunMonTueWedThuFriSat", stamp.substr(9, 3)) &&
           isOneOf("JanFebMarAprMayJunJulAugSepOctNovDec", stamp.substr(13, 3));
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One game for the whole run, set up once with the real font in a data folder of its own (in
// memory when /dev/shm is there, since every save syncs the file); each input only replaces the
// score list. The folder goes at exit.
struct Harness {
    fs::path folder;
    ofAppDriver<ofApp>* driver = nullptr;
};
Harness harness;

void removeFolder() { fs::remove_all(harness.folder); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path base = access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "tolvane-fuzz-scores-XXXXXX").string();
    require(mkdtemp(pattern.data()) != nullptr, "cannot make a data folder");
    harness.folder = pattern;
    std::atexit(removeFolder);
    fs::copy_file(fs::path(TOLVANE_DATA_DIR) / "Montserrat-Bold.ttf", harness.folder / "Montserrat-Bold.ttf");
    harness.driver = new ofAppDriver<ofApp>(harness.folder.string());
    harness.driver->setup();
    require(harness.driver->app().smallFont.isLoaded(), "the font did not load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ofApp& app = harness.driver->app();
    ofRecordingRenderer& renderer = *harness.driver->backends.renderer;
    { std::ofstream(harness.folder / "scores.txt", std::ios::binary) << bytes; }

    app.scores.clear();
    app.loadScores();
    const std::vector<std::string> expected = linesOf(bytes);
    require(app.scores == expected, "loading changed, lost or added a line");

    renderer.commands.clear();
    app.drawScores();
    std::vector<std::string> sortedIn = app.scores, sortedOut = expected;
    std::sort(sortedIn.begin(), sortedIn.end());
    std::sort(sortedOut.begin(), sortedOut.end());
    require(sortedIn == sortedOut, "the table's sort changed, lost or added a line");
    for (std::size_t i = 1; i < app.scores.size(); ++i)
        require(keyOf(app.scores[i - 1]) >= keyOf(app.scores[i]), "the table is not greatest key first");
    std::vector<std::string> rows;
    for (const ofRecordedCommand& c : renderer.commandsOf(ofRecordedCommand::Text)) rows.push_back(c.text);
    const std::size_t shown = std::min<std::size_t>(10, app.scores.size());
    require(rows == std::vector<std::string>(app.scores.begin(), app.scores.begin() + shown),
            "the table does not show the first ten entries as stored");

    // Any score, negative and extreme ones included, taken from the input's first bytes.
    std::int32_t score = 0;
    std::memcpy(&score, data, std::min<std::size_t>(size, sizeof score));
    app.score = score;
    const std::vector<std::string> table = app.scores;
    app.saveScores();
    const std::string written = readFile(harness.folder / "scores.txt");
    require(!written.empty() && written.back() == '\n', "the log does not end with a line feed");
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < written.size();) {
        const std::size_t end = written.find('\n', start);
        lines.push_back(written.substr(start, end - start));
        start = end + 1;
    }
    require(lines.size() == table.size() + 1, "the saved log lost or added a line");
    require(std::equal(table.begin(), table.end(), lines.begin()), "a saved line differs from the table's");
    require(isEntryFor(score, lines.back()), "the new entry is not \"<score> HH:MM:SS Www Mmm DD YYYY\"");
    return 0;
}
