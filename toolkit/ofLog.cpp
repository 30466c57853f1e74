/*
 * Routes log messages: one below the current threshold (notice until changed) is dropped;
 * otherwise it goes to the installed sink if there is one, else as one line to stderr with the
 * level's name and, when given, the module.
 */
#include "ofLog.h"

#include <cstdio>

namespace {

ofLogSink& sink() {
    static ofLogSink s;
    return s;
}

ofLogLevel& threshold() {
    static ofLogLevel level = OF_LOG_NOTICE;
    return level;
}

const char* levelName(ofLogLevel level) {
    switch (level) {
    case OF_LOG_VERBOSE: return "verbose";
    case OF_LOG_NOTICE: return "notice";
    case OF_LOG_WARNING: return "warning";
    case OF_LOG_ERROR: return "error";
    case OF_LOG_FATAL_ERROR: return "fatal error";
    }
    // A value outside the named levels is printed as notice.
    return "notice";
}

}  // namespace

void ofSetLogSink(ofLogSink s) { sink() = std::move(s); }

void ofSetLogLevel(ofLogLevel level) { threshold() = level; }

void ofLog(ofLogLevel level, const std::string& module, const std::string& message) {
    if (level < threshold()) return;
    if (sink()) {
        sink()(level, module, message);
        return;
    }
    if (module.empty())
        std::fprintf(stderr, "[%s] %s\n", levelName(level), message.c_str());
    else
        std::fprintf(stderr, "[%s] %s: %s\n", levelName(level), module.c_str(), message.c_str());
}
