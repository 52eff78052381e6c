/*
 * Turns asset names into full paths through the platform's search roots and reads the files found
 * there. An empty path from the lookup means failure, and `resolved` is written only on success.
 */
#include "engine/ui/asset_files.h"

#include <cstdio>

#include "engine/platform/files.h"

namespace engine::ui {

bool isSafeAssetName(std::string_view name) {
    return files::isSafeName(name);
}

bool readAsset(std::string_view name, std::string* out, std::string* resolved) {
    if (out) out->clear();
    // fullPathFor logs a refused name.
    std::string path = files::fullPathFor(name);
    if (path.empty()) return false;
    files::ReadStatus status = files::ReadStatus::Ok;
    std::string text = files::readTextAt(path, &status);
    if (status != files::ReadStatus::Ok) return false;
    if (out) *out = std::move(text);
    if (resolved) *resolved = path;
    return true;
}

bool readAssetHead(std::string_view name, std::size_t bytes, std::string* out, std::string* resolved) {
    if (out) out->clear();
    std::string path = files::fullPathFor(name);
    if (path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string head(bytes, '\0');
    std::size_t n = std::fread(head.data(), 1, bytes, f);
    // A short read is fine at the end of the file, so only a stream error counts as failure.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) return false;
    // Drops the unread padding: a 10-byte file asked for 24 yields 10 bytes, which lets
    // readPngSize reject it by length.
    head.resize(n);
    if (out) *out = std::move(head);
    if (resolved) *resolved = path;
    return true;
}

bool assetExists(std::string_view name) {
    // Checking the name first keeps a refused one from reaching fullPathFor, which would log it.
    return files::isSafeName(name) && !files::fullPathFor(name).empty();
}

}  // namespace engine::ui
