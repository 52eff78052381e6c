/*
 * Takes the engine's log sink while the object lives. The sink holds the object's address, so it
 * must not be moved, and its end clears the sink.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/log.h"

// Collects the log lines written while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        engine::setLogSink([this](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogCapture() { engine::setLogSink({}); }
    bool contains(const std::string& part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};
