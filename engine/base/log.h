#pragma once

#include <cstdarg>
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// Messages below this level are dropped. Default: Info.
void setLogLevel(LogLevel level);
LogLevel logLevel();
// Parses "debug", "info", "warning", "error", "off"; false when the name is unknown.
bool parseLogLevel(std::string_view name, LogLevel* out);

// Where finished lines go (default: stderr). Tests install a sink to read the log;
// pass an empty function to restore stderr.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void setLogSink(LogSink sink);

// printf-style logging. The format is always a literal of ours: text from outside
// (tables, saves, typed input) goes in as an argument ("%s"), never as the format.
void logf(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void vlogf(LogLevel level, const char* format, va_list args) __attribute__((format(printf, 2, 0)));
// Shorthand for logf(LogLevel::Info, ...), the game's usual banner log.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs a finished text as it stands.
void logText(LogLevel level, std::string_view text);

}  // namespace engine
