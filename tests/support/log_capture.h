/*
 * Installs a log sink for as long as the object lives and keeps the text of each line, not its
 * level, for searching afterwards.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"

// Collects the log lines written while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        engine::setLogSink([this](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogCapture() { engine::setLogSink({}); }
    // The sink holds this object's address, so it must stay where it was made.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const std::string& part) const { return count(part) > 0; }
    // How many lines hold part.
    int count(const std::string& part) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
};
