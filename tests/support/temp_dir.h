#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

// A fresh folder for one test, removed with everything in it afterwards. The prefix names
// the folder below the system's temporary folder ("<prefix>_XXXXXX").
class TempDir {
public:
    explicit TempDir(const char* prefix = "zavel_test") {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        char* made = ::mkdtemp(tmpl.data());
        path_ = made ? std::string(made) + "/" : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, ending with '/'; folder() is the same without it.
    const std::string& path() const { return path_; }
    std::string folder() const { return path_.empty() ? path_ : path_.substr(0, path_.size() - 1); }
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
