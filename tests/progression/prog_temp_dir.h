#pragma once

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "support/temp_dir.h"

// A fresh folder for one progression test, with the look-ups the save-file tests need.
class ProgTempDir : public TempDir {
public:
    ProgTempDir() : TempDir("zavel_prog") {}

    static bool exists(const std::string& file) { return std::filesystem::exists(file); }

    // Names in folder that start with prefix.
    static std::vector<std::string> listStartingWith(const std::string& folder, const std::string& prefix) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    }

    // Runs a Python 3 script with this folder as its argument; its exit status.
    int python(const std::string& script) const {
        std::string file = path() + "tool.py";
        write(file, script);
        std::string cmd = "python3 '" + file + "' '" + path() + "'";
        return std::system(cmd.c_str());
    }
};
