/*
 * Filters log messages by level and hands finished lines to an installed sink or to stderr. The
 * printf-style calls go through vlogf, which formats the text and passes it to logText, where the
 * output happens. The level is atomic and read without the lock; the sink is used and replaced
 * under it.
 */
#include "engine/base/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {

namespace {
std::atomic<LogLevel> g_level{LogLevel::Info};
// Built on first use, so logging also works while other static objects are still being
// constructed.
LogSink& sink() {
    static LogSink s;
    return s;
}
// Lines come from the main thread and from the save writer's thread: one at a time.
std::recursive_mutex& sinkMutex() {
    // Recursive because a sink may itself log: that call comes back on the same thread, and a
    // plain mutex would block it for good.
    static std::recursive_mutex m;
    return m;
}
const char* levelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warning: return "W";
        case LogLevel::Error: return "E";
        case LogLevel::Off: break;
    }
    return "?";
}
}  // namespace

void setLogLevel(LogLevel level) { g_level = level; }
LogLevel logLevel() { return g_level; }

bool parseLogLevel(std::string_view name, LogLevel* out) {
    static const struct {
        std::string_view name;
        LogLevel level;
    } kNames[] = {{"debug", LogLevel::Debug},
                  {"info", LogLevel::Info},
                  {"warning", LogLevel::Warning},
                  {"error", LogLevel::Error},
                  {"off", LogLevel::Off}};
    for (const auto& n : kNames) {
        // Case matters: "Info" matches nothing and leaves *out as it was.
        if (n.name == name) {
            if (out) *out = n.level;
            return true;
        }
    }
    return false;
}

void setLogSink(LogSink s) {
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    sink() = std::move(s);
}

void logText(LogLevel level, std::string_view text) {
    // The second test is needed when the threshold is Off: a message of level Off is not below it
    // and would pass the first.
    if (level < g_level || level == LogLevel::Off) return;
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    if (sink()) {
        sink()(level, text);
        return;
    }
    // A string_view need not end in a zero byte, so the length is given explicitly.
    std::fprintf(stderr, "[%s] %.*s\n", levelTag(level), static_cast<int>(text.size()), text.data());
}

void vlogf(LogLevel level, const char* format, va_list args) {
    if (level < g_level || level == LogLevel::Off) return;
    // The arguments are walked twice, once to measure and once to write, and a va_list cannot be
    // reused after the first walk.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return;
    std::string text(static_cast<size_t>(n), '\0');
    // The extra byte is for the terminator: "hp 12" measures 5, so 6 are allowed, and the last
    // lands on the string's own terminator.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    logText(level, text);
}

void logf(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlogf(level, format, args);
    va_end(args);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlogf(LogLevel::Info, format, args);
    va_end(args);
}

}  // namespace engine
