#pragma once

// What the fuzz targets share.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/log.h"

namespace fuzz {

// Turns the log off for the rest of the run (the first call does it): nearly every input is
// broken on purpose, and a log line for each would bury the fuzzer's own output.
inline void quietLog() {
    static bool quiet = [] {
        engine::setLogLevel(engine::LogLevel::Off);
        return true;
    }();
    (void)quiet;
}

// The input as the contents of a text file. The INI and table readers take a one-line
// source for a file name; the game always hands over file contents, so the text always
// holds a line break.
inline std::string contentsText(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\n') == std::string::npos) text += '\n';
    return text;
}

}  // namespace fuzz
