/*
 * Hands out one shared texture object per path, holding a size and no pixels. A lookup miss asks
 * the size provider or, without one, reads the PNG header; when that gives no size, the
 * missing-art handler can refuse, and otherwise a placeholder is made. The cache holds a reference
 * to each texture until it is removed.
 */
#include "engine/scene/texture.h"

#include <cstdio>

namespace engine {

Texture2D* Texture2D::create(const std::string& path, const Size& pixelSize, bool placeholder) {
    auto* t = new Texture2D();
    t->path_ = path;
    t->pixelSize_ = pixelSize;
    t->placeholder_ = placeholder;
    t->autorelease();
    return t;
}

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

bool TextureCache::readPngSize(const std::string& path, Size* out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char h[24];
    std::size_t n = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The chunk type at byte 12, the width at 16 and the height at 20 all need the full 24 bytes.
    if (n < sizeof h) return false;
    for (int i = 0; i < 8; ++i)
        if (h[i] != kSig[i]) return false;
    if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return false;
    // Joins four bytes, highest first: 0, 0, 1, 64 gives 256 + 64 = 320.
    auto be32 = [&](int o) {
        return (static_cast<unsigned>(h[o]) << 24) | (static_cast<unsigned>(h[o + 1]) << 16) |
               (static_cast<unsigned>(h[o + 2]) << 8) | static_cast<unsigned>(h[o + 3]);
    };
    unsigned w = be32(16), ht = be32(20);
    if (w == 0 || ht == 0 || w > 65535 || ht > 65535) return false;
    if (out) *out = Size(static_cast<float>(w), static_cast<float>(ht));
    return true;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    if (Texture2D* t = getTextureForKey(path)) return t;
    Size size;
    bool known = provider_ ? provider_(path, &size) : readPngSize(path, &size);
    if (!known) {
        // A refusal is not cached, so the handler is asked again next time; a placeholder is
        // cached and returned until removed, even if the file appears later.
        if (missing_ && !missing_(path)) return nullptr;
        size = defaultSize_;
    }
    Texture2D* t = Texture2D::create(path, size, !known);
    // The cache's own reference, apart from the one autorelease will drop.
    t->retain();
    textures_[path] = t;
    return t;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& path) {
    auto it = textures_.find(path);
    if (it == textures_.end()) return;
    it->second->release();
    textures_.erase(it);
}

void TextureCache::removeAllTextures() {
    for (auto& [k, t] : textures_) t->release();
    textures_.clear();
}

}  // namespace engine
