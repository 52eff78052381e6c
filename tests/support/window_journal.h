#pragma once

// One journal of what a test's windows and the window events saw, in order ("OPEN 14",
// "post 91 3"), for the tests that follow windows opening and closing.

#include <string>
#include <vector>

#include "core/event_center.h"

namespace windowjournal {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Writes the named window events into the journal while it listens.
struct EventLog {
    void listen() {
        EventCenter* center = EventCenter::GetSingleton();
        center->addEventListener(EventCenter::kOpenWindow, this, EventCenter::WindowCallback([](int id) {
                                     journal().push_back("OPEN " + std::to_string(id));
                                 }));
        center->addEventListener(EventCenter::kCloseWindow, this, EventCenter::WindowCallback([](int id) {
                                     journal().push_back("CLOSE " + std::to_string(id));
                                 }));
    }
    ~EventLog() { EventCenter::GetSingleton()->removeEventListener(this, nullptr); }
};

// Only the journal lines that start with one of the prefixes.
inline std::vector<std::string> only(const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (const std::string& line : journal()) {
        for (const std::string& p : prefixes) {
            if (line.rfind(p, 0) == 0) {
                out.push_back(line);
                break;
            }
        }
    }
    return out;
}

}  // namespace windowjournal
