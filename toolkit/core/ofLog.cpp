/*
 * Sends each log message to the one replaceable sink. When that sink is empty, it writes one
 * stderr line tagged with the level.
 */
#include "ofLog.h"

#include <cstdio>

namespace {

ofLogSink& sink() {
    static ofLogSink s;
    return s;
}

// Any level other than a warning prints as "error".
const char* levelName(ofLogLevel level) {
    return level == OF_LOG_WARNING ? "warning" : "error";
}

}  // namespace

void ofSetLogSink(ofLogSink s) { sink() = std::move(s); }

void ofLog(ofLogLevel level, const std::string& module, const std::string& message) {
    if (sink()) {
        sink()(level, module, message);
        return;
    }
    // An empty module leaves out the "module: " prefix.
    if (module.empty())
        std::fprintf(stderr, "[%s] %s\n", levelName(level), message.c_str());
    else
        std::fprintf(stderr, "[%s] %s: %s\n", levelName(level), module.c_str(), message.c_str());
}
