/*
 * Answers what size a picture has, even when no file for it can be read. A manifest fills one
 * shared table of sizes by path plus a default size, and describe() then picks a size in a fixed
 * order: the PNG's own header, the table entry, the default. Manifests are best loaded before the
 * first describe(), since sizes are worked out on each call from the table as it stands and
 * earlier answers are not updated.
 */
#include "engine/ui/art_catalog.h"

#include <json/json.h>

#include <cmath>
#include <exception>
#include <memory>

#include "engine/base/log.h"
#include "engine/ui/asset_files.h"

namespace engine::ui {

namespace {

// Accepts exactly two finite numbers from 0 to 65536, both ends included, so [0, 65536] passes
// while [64], [-1, 5] and [true, 5] fail. The outputs are written only on success.
bool sizePair(const Json::Value& v, float* w, float* h) {
    if (!v.isArray() || v.size() != 2 || !v[0u].isNumeric() || !v[1u].isNumeric() || v[0u].isBool() ||
        v[1u].isBool())
        return false;
    double a = v[0u].asDouble(), b = v[1u].asDouble();
    if (!std::isfinite(a) || !std::isfinite(b) || a < 0 || b < 0 || a > 65536 || b > 65536) return false;
    *w = static_cast<float>(a);
    *h = static_cast<float>(b);
    return true;
}

}  // namespace

ArtCatalog& ArtCatalog::instance() {
    static ArtCatalog catalog;
    return catalog;
}

// Strict mode survives a clear; only the sizes return to their starting values.
void ArtCatalog::clear() {
    entries_.clear();
    defaultWidth_ = 64;
    defaultHeight_ = 64;
}

void ArtCatalog::setDefaultSize(float width, float height) {
    defaultWidth_ = width;
    defaultHeight_ = height;
}

void ArtCatalog::setEntry(std::string_view path, float width, float height) {
    entries_[std::string(path)] = {width, height};
}

bool ArtCatalog::hasEntry(std::string_view path) const {
    return entries_.find(path) != entries_.end();
}

bool ArtCatalog::loadManifest(std::string_view name) {
    std::string text;
    if (!readAsset(name, &text)) {
        logf(LogLevel::Error, "art manifest %.*s: missing", static_cast<int>(name.size()), name.data());
        return false;
    }
    return loadManifestText(text, name);
}

// Adds to what the catalog already holds: a path listed again replaces its old size, and other
// entries stay. A bad "default" stops before any art is read, whereas a bad art entry costs only
// itself.
bool ArtCatalog::loadManifestText(std::string_view text, std::string_view label) {
    const int ln = static_cast<int>(label.size());
    Json::Value top;
    try {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        // Nesting deeper than this makes the parser throw instead of returning false, which is one
        // reason for the catch below.
        builder["stackLimit"] = 32;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errs;
        if (!reader->parse(text.data(), text.data() + text.size(), &top, &errs)) {
            // The parser's report can span several lines; keeping the first holds the log to one.
            // Without a newline, nl is npos and substr takes it all.
            size_t nl = errs.find('\n');
            std::string first = errs.substr(0, nl);
            logf(LogLevel::Error, "art manifest %.*s: not JSON (%s)", ln, label.data(), first.c_str());
            return false;
        }
    } catch (const std::exception& e) {
        logf(LogLevel::Error, "art manifest %.*s: not JSON (%s)", ln, label.data(), e.what());
        return false;
    }
    if (!top.isObject()) {
        logf(LogLevel::Error, "art manifest %.*s: expected an object", ln, label.data());
        return false;
    }
    if (top.isMember("default")) {
        float w, h;
        if (!sizePair(top["default"], &w, &h)) {
            logf(LogLevel::Error, "art manifest %.*s: default: expected [width, height]", ln, label.data());
            return false;
        }
        setDefaultSize(w, h);
    }
    // On a non-const value, operator[] adds a null member for an absent key, so a manifest without
    // "art" passes as an empty one.
    const Json::Value& art = top["art"];
    if (!art.isNull() && !art.isObject()) {
        logf(LogLevel::Error, "art manifest %.*s: art: expected an object of path: [width, height]", ln,
             label.data());
        return false;
    }
    bool ok = true;
    if (art.isObject()) {
        for (const auto& path : art.getMemberNames()) {
            float w, h;
            if (!sizePair(art[path], &w, &h)) {
                logf(LogLevel::Error, "art manifest %.*s: art.%s: expected [width, height]", ln, label.data(),
                     path.c_str());
                // Loading goes on after a bad entry, so the good ones still count although the
                // result is false.
                ok = false;
                continue;
            }
            setEntry(path, w, h);
        }
    }
    return ok;
}

bool ArtCatalog::describe(std::string_view path, ArtInfo* out) const {
    ArtInfo info;
    if (!isSafeAssetName(path)) {
        logf(LogLevel::Error, "art %.*s: name refused (must stay inside the search paths)",
             static_cast<int>(path.size()), path.data());
        return false;
    }
    std::string bytes, resolved;
    // 24 bytes reach just past the height in a PNG header: 8 of signature, 4 of chunk length, 4 of
    // chunk type, then 4 each for width and height.
    bool haveFile = readAssetHead(path, 24, &bytes, &resolved);
    auto entry = entries_.find(path);
    int w = 0, h = 0;
    if (haveFile && readPngSize(bytes, &w, &h)) {
        info.source = ArtInfo::Source::File;
        info.width = static_cast<float>(w);
        // Having a file and knowing its size are separate questions. A readable JPEG listed as
        // [100, 50] reports 100 x 50 with source Manifest, yet still gets a resolvedPath and
        // passes strict mode.
        info.height = static_cast<float>(h);
    } else if (entry != entries_.end()) {
        info.source = ArtInfo::Source::Manifest;
        info.width = entry->second.first;
        info.height = entry->second.second;
    } else {
        info.source = ArtInfo::Source::Default;
        info.width = defaultWidth_;
        info.height = defaultHeight_;
    }
    if (haveFile) {
        info.resolvedPath = resolved;
    } else if (strict_) {
        logf(LogLevel::Error, "art %.*s: missing", static_cast<int>(path.size()), path.data());
        return false;
    }
    if (out) *out = info;
    return true;
}

bool readPngSize(std::string_view bytes, int* width, int* height) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24) return false;
    for (int i = 0; i < 8; ++i) {
        if (static_cast<unsigned char>(bytes[i]) != sig[i]) return false;
    }
    if (bytes.substr(12, 4) != "IHDR") return false;
    // PNG stores numbers with the high byte first: 00 00 01 40 gives 1 * 256 + 64 = 320. Going
    // through unsigned char stops bytes of 0x80 and above from being sign-extended into the higher
    // bits.
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 65536 || h > 65536) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

}  // namespace engine::ui
