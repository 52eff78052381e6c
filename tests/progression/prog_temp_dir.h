#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A fresh folder for one test, removed with everything in it afterwards.
class ProgTempDir {
public:
    ProgTempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zavel_prog_XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        path_ = made ? std::string(made) + "/" : std::string();
    }
    ~ProgTempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ProgTempDir(const ProgTempDir&) = delete;
    ProgTempDir& operator=(const ProgTempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

    static void write(const std::string& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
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
        std::string file = path_ + "tool.py";
        write(file, script);
        std::string cmd = "python3 '" + file + "' '" + path_ + "'";
        return std::system(cmd.c_str());
    }

private:
    std::string path_;
};
