#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

// A picture by path with its pixel size. No pixels are kept here: drawing
// backends load them on their own. A placeholder stands in for art whose size
// could not be found.
class Texture2D : public Ref {
public:
    static Texture2D* create(const std::string& path, const Size& pixelSize, bool placeholder);

    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return static_cast<int>(pixelSize_.width); }
    int getPixelsHigh() const { return static_cast<int>(pixelSize_.height); }
    // In points (one point per pixel here).
    Size getContentSize() const { return pixelSize_; }
    bool isPlaceholder() const { return placeholder_; }
    // Backend data (a GPU texture, say); not owned.
    void* getBackendHandle() const { return backend_; }
    void setBackendHandle(void* handle) { backend_ = handle; }

private:
    Texture2D() = default;
    std::string path_;
    Size pixelSize_;
    bool placeholder_ = false;
    void* backend_ = nullptr;
};

// Textures by path, created on first use. The size of a new texture comes from
// the size provider: by default it reads the header of a PNG file at the path,
// and falls back to a placeholder of the default size when nothing is known.
class TextureCache {
public:
    // Fills *pixelSize and returns true when the provider knows the picture.
    using SizeProvider = std::function<bool(const std::string& path, Size* pixelSize)>;
    // Decides what addImage returns for art whose size nobody knows: return a
    // placeholder texture (the default), or null to refuse.
    using MissingArtHandler = std::function<bool(const std::string& path)>;

    static TextureCache* getInstance();

    // Never null unless the missing-art handler refuses; cached by path.
    Texture2D* addImage(const std::string& path);
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    std::size_t textureCount() const { return textures_.size(); }

    // Empty restores the default (PNG header, then placeholder).
    void setSizeProvider(SizeProvider provider) { provider_ = std::move(provider); }
    // Empty restores the default (accept, with a placeholder).
    void setMissingArtHandler(MissingArtHandler handler) { missing_ = std::move(handler); }
    void setDefaultSize(const Size& s) { defaultSize_ = s; }
    const Size& getDefaultSize() const { return defaultSize_; }

    // Reads width and height from a PNG file header; false when it is not one.
    static bool readPngSize(const std::string& path, Size* out);

private:
    TextureCache() = default;
    std::map<std::string, Texture2D*> textures_;
    SizeProvider provider_;
    MissingArtHandler missing_;
    Size defaultSize_{64, 64};
};

}  // namespace engine
