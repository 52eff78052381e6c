#include "engine/ui/asset_files.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/log.h"

namespace engine::ui {

namespace {

// Until the platform's search paths are wired in, assets come from the
// folder named by ZAVEL_ASSET_ROOT, else "assert/" below the working folder.
std::vector<std::string> roots() {
    std::vector<std::string> r;
    if (const char* env = std::getenv("ZAVEL_ASSET_ROOT"); env && *env) {
        std::string root(env);
        if (root.back() != '/') root += '/';
        r.push_back(root);
    }
    r.push_back("assert/");
    return r;
}

bool readWhole(const std::string& path, std::string* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (ok) *out = std::move(data);
    return ok;
}

}  // namespace

bool isSafeAssetName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool readAsset(std::string_view name, std::string* out, std::string* resolved) {
    if (out) out->clear();
    if (!isSafeAssetName(name)) {
        logf(LogLevel::Warning, "asset name refused (must stay inside the search paths): %.*s",
             static_cast<int>(name.size()), name.data());
        return false;
    }
    for (const std::string& root : roots()) {
        std::string path = root + std::string(name);
        std::string data;
        if (readWhole(path, &data)) {
            if (out) *out = std::move(data);
            if (resolved) *resolved = path;
            return true;
        }
    }
    return false;
}

bool assetExists(std::string_view name) {
    if (!isSafeAssetName(name)) return false;
    for (const std::string& root : roots()) {
        std::string path = root + std::string(name);
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            std::fclose(f);
            return true;
        }
    }
    return false;
}

}  // namespace engine::ui
