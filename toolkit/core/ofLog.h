#pragma once
// Logging: one sink for every log line of the toolkit and its callers; tests may redirect it.

#include <functional>
#include <sstream>
#include <string>

enum ofLogLevel { OF_LOG_WARNING, OF_LOG_ERROR };

using ofLogSink = std::function<void(ofLogLevel level, const std::string& module, const std::string& message)>;

// Replaces the sink (an empty function restores the default, one line per message on stderr).
void ofSetLogSink(ofLogSink sink);
// Writes one message at a level, tagged with the module that wrote it.
void ofLog(ofLogLevel level, const std::string& module, const std::string& message);

// Stream form: ofLogError("ofTrueTypeFont") << "could not load " << path; the line is written when
// the temporary goes out of scope.
class ofLogLine {
public:
    ofLogLine(ofLogLevel level, std::string module) : level_(level), module_(std::move(module)) {}
    ofLogLine(const ofLogLine&) = delete;
    ofLogLine& operator=(const ofLogLine&) = delete;
    ~ofLogLine() { ofLog(level_, module_, text_.str()); }
    template <typename T>
    ofLogLine& operator<<(const T& value) { text_ << value; return *this; }

private:
    ofLogLevel level_;
    std::string module_;
    std::ostringstream text_;
};

inline ofLogLine ofLogWarning(const std::string& module = "") { return {OF_LOG_WARNING, module}; }
inline ofLogLine ofLogError(const std::string& module = "") { return {OF_LOG_ERROR, module}; }
