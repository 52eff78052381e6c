#pragma once

// Running one of the built programs (the desktop host, the play-through player) as a shell
// would, for the tests that drive the real program from outside, and reading back a section
// of a save file it left.

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include <json/json.h>

#include "engine/platform/json.h"
#include "engine/platform/plist_dict.h"

// How a program ended: its exit code (-1 when it did not exit by itself) and what it wrote to
// stdout and stderr together.
struct ProgramRun {
    int status = -1;
    std::string output;
};

namespace programrun {

// The text as one shell word.
inline std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the program to its end with the arguments, each one word; `env` ("NAME=value ...",
// "env -u NAME", or empty) goes before it on the command line.
inline ProgramRun run(const std::string& program, const std::vector<std::string>& args,
                      const std::string& env = "") {
    std::string cmd = env.empty() ? quote(program) : env + " " + quote(program);
    for (const std::string& a : args) cmd += " " + quote(a);
    cmd += " 2>&1";
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// One section of a save file as JSON, read with the engine's property-list and JSON readers; a
// null value when the file or the section is missing or does not parse.
inline Json::Value saveSection(const std::string& file, const char* key) {
    engine::plist::DictStatus status = engine::plist::DictStatus::Missing;
    engine::plist::Dict dict = engine::plist::readDict(file, &status);
    Json::Value value;
    if (status == engine::plist::DictStatus::Ok && dict.count(key)) engine::json::parse(dict[key], &value);
    return value;
}

}  // namespace programrun
