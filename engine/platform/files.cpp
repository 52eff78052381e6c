/*
 * Finds data files below an ordered list of search roots, works out the folder for saved data, and
 * reads whole files or makes folders at paths given outright. A relative name must pass isSafeName
 * in fullPathFor before candidatePaths joins it to the roots and the first regular file is picked;
 * that path then goes to readBytesAt, which does the reading. The folder settings sit in one
 * mutex-guarded State and are copied out, so the lock is not held during file access. A lookup
 * uses the roots and base of that moment, so set them before the first one.
 */
#include "engine/platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "engine/base/log.h"
#include "engine/director/application.h"

namespace engine::files {

namespace {

struct State {
    std::mutex mutex;
    // Empty means no override, and writableFolder falls back to the default.
    std::string writableOverride;
    std::vector<std::string> roots;
    std::string base;
};

// Built on first use, so it is ready even for a call made during static initialisation.
State& state() {
    static State s;
    return s;
}

std::string withSlash(std::string_view folder) {
    std::string s(folder);
    // "" stays "": turning it into "/" would make an unset folder mean the filesystem root.
    if (!s.empty() && s.back() != '/') s.push_back('/');
    return s;
}

bool isAbsolute(std::string_view p) {
    return !p.empty() && p.front() == '/';
}

// Reads a whole open descriptor; false on a read error.
bool readAll(int fd, std::vector<std::uint8_t>* out) {
    out->clear();
    struct stat st {};
    // The size is only a hint to save regrowth; the loop still reads to the end, as the file may
    // change length meanwhile.
    if (fstat(fd, &st) == 0 && st.st_size > 0) out->reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            // A signal arrived before any data did, so the read is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        out->insert(out->end(), buf, buf + n);
    }
}

// Where a name would be below each search root, in search order (the base folder alone when
// no roots are set). Whether the files are there is the caller's to ask.
std::vector<std::string> candidatePaths(std::string_view name) {
    std::vector<std::string> roots;
    std::string base;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        roots = state().roots;
        base = state().base;
    }
    // One empty root stands in, so the loop below yields base + name.
    if (roots.empty()) roots.emplace_back();
    std::vector<std::string> paths;
    paths.reserve(roots.size());
    for (const auto& root : roots) {
        // With base "/opt/game/", root "assert/" and name "datas/msg.txt" the path is
        // "/opt/game/assert/datas/msg.txt"; an absolute root ignores the base.
        std::string path = isAbsolute(root) ? root : base + root;
        path.append(name);
        paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace

const char* readStatusName(ReadStatus status) {
    switch (status) {
        case ReadStatus::Ok:
            return "ok";
        case ReadStatus::Missing:
            return "missing";
        case ReadStatus::Unreadable:
            return "unreadable";
    }
    return "?";
}

std::string defaultWritableFolder() {
    const std::string name = Application::gameName();
    if (name.empty()) return "";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && isAbsolute(xdg)) return withSlash(xdg) + name + "/";
    const char* home = std::getenv("HOME");
    if (home && isAbsolute(home)) return withSlash(home) + ".local/share/" + name + "/";
    return "";
}

void setWritableFolder(std::string_view folder) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().writableOverride = withSlash(folder);
}

std::string writableFolder() {
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (!state().writableOverride.empty()) return state().writableOverride;
    }
    // Reached with the lock released, and worked out anew on each call, so a game name set later
    // still takes effect.
    return defaultWritableFolder();
}

void setSearchPaths(const std::vector<std::string>& roots) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().roots.clear();
    for (const auto& r : roots) {
        // An empty root is dropped here; if none remain, lookups use the base folder alone.
        if (!r.empty()) state().roots.push_back(withSlash(r));
    }
}

std::vector<std::string> searchPaths() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().roots;
}

void setResourceBase(std::string_view folder) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().base = withSlash(folder);
}

std::string resourceBase() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().base;
}

bool isSafeName(std::string_view name) {
    if (name.empty() || isAbsolute(name)) return false;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Compares whole components: "a/../b" is refused at its second one, while "a..b" passes
    // because the dots are only part of a name.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string fullPathFor(std::string_view name) {
    if (!isSafeName(name)) {
        std::string shown(name.substr(0, name.find('\0')));
        logf(LogLevel::Warning, "files: refused the name '%s' (absolute or leaving the search roots)",
             shown.c_str());
        return "";
    }
    for (std::string& path : candidatePaths(name))
        if (fileExists(path)) return path;
    return "";
}

std::vector<std::string> allPathsFor(std::string_view name) {
    std::vector<std::string> found;
    std::string first = fullPathFor(name);  // refuses (and logs) an unsafe name
    if (first.empty()) return found;
    // Starts again from the first root, so the path already found is listed too, ahead of the ones
    // it hides.
    for (std::string& path : candidatePaths(name))
        if (fileExists(path)) found.push_back(std::move(path));
    return found;
}

std::string readText(std::string_view name) {
    std::string path = fullPathFor(name);
    if (path.empty()) return "";
    return readTextAt(path);
}

bool readBytes(std::string_view name, std::vector<std::uint8_t>* out) {
    // Cleared here as well, because a refused or missing name returns before readBytesAt would do
    // it.
    out->clear();
    std::string path = fullPathFor(name);
    if (path.empty()) return false;
    return readBytesAt(path, out) == ReadStatus::Ok;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool dirExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

ReadStatus readBytesAt(const std::string& path, std::vector<std::uint8_t>* out) {
    out->clear();
    // O_NONBLOCK: a FIFO or device in place of a file must not hang the game.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        int err = errno;
        // ENOTDIR means a parent in the path is not a folder, so nothing can exist there. Both
        // cases count as plain absence and are not logged.
        if (err == ENOENT || err == ENOTDIR) return ReadStatus::Missing;
        logf(LogLevel::Warning, "files: cannot open '%s': %s", path.c_str(), std::strerror(err));
        return ReadStatus::Unreadable;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file tested is the file read. A folder can be
    // opened read-only without error and is turned away here.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        logf(LogLevel::Warning, "files: '%s' is not a regular file", path.c_str());
        return ReadStatus::Unreadable;
    }
    bool ok = readAll(fd, out);
    // Taken before close, which may overwrite errno.
    int err = errno;
    ::close(fd);
    if (!ok) {
        // Drops what arrived before the error, so a failed read cannot pass for a short file.
        out->clear();
        logf(LogLevel::Warning, "files: cannot read '%s': %s", path.c_str(), std::strerror(err));
        return ReadStatus::Unreadable;
    }
    return ReadStatus::Ok;
}

std::string readTextAt(const std::string& path, ReadStatus* status) {
    std::vector<std::uint8_t> bytes;
    ReadStatus s = readBytesAt(path, &bytes);
    if (status) *status = s;
    // An empty file and a failed read both give ""; only the status tells them apart.
    return std::string(bytes.begin(), bytes.end());
}

bool makeDir(const std::string& path) {
    if (path.empty()) return false;
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    int err = errno;
    // Covers a folder that something else made after the caller looked; a regular file of that
    // name still fails.
    if (err == EEXIST && dirExists(path)) return true;
    logf(LogLevel::Warning, "files: cannot make the folder '%s': %s", path.c_str(), std::strerror(err));
    return false;
}

bool makeDirs(const std::string& path) {
    if (path.empty()) return false;
    if (dirExists(path)) return true;
    std::string prefix;
    std::size_t pos = 0;
    while (pos < path.size()) {
        // Searching from pos + 1 steps over the slash at pos, so "/a/b" gives the prefixes "/a"
        // and then "/a/b".
        std::size_t next = path.find('/', pos + 1);
        if (next == std::string::npos) next = path.size();
        prefix = path.substr(0, next);
        pos = next;
        if (prefix.empty() || prefix == "/" || dirExists(prefix)) continue;
        if (!makeDir(prefix)) return false;
    }
    return dirExists(path);
}

void resetForTests() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().writableOverride.clear();
    state().roots.clear();
    state().base.clear();
}

}  // namespace engine::files
