#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

class Texture2D;

// A rectangle of a texture, as packed in a sprite sheet: rect is in the texture's
// pixels, originalSize the untrimmed size, offset the trim offset.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& r) { rect_ = r; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& s) { originalSize_ = s; }
    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

// Sprite frames by name. Sheets are read in our own format (engine/anim,
// docs/animation-format.md) unless setSheetLoader installs another reader.
class SpriteFrameCache {
public:
    using SheetLoader = std::function<bool(const std::string& sheetFile, SpriteFrameCache& cache)>;

    static SpriteFrameCache* getInstance();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when there is no frame of that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return getSpriteFrameByName(name) != nullptr; }
    void removeSpriteFrameByName(const std::string& name);
    // Drops every frame and forgets which sheets were loaded.
    void removeSpriteFrames();
    std::size_t frameCount() const { return frames_.size(); }

    // Loads a sheet once through the installed loader; false without a loader or when it fails.
    bool addSpriteFramesWithFile(const std::string& sheetFile);
    bool isSpriteFramesWithFileLoaded(const std::string& sheetFile) const {
        return loaded_.count(sheetFile) != 0;
    }
    void markSheetLoaded(const std::string& sheetFile) { loaded_.insert(sheetFile); }
    void setSheetLoader(SheetLoader loader) { loader_ = std::move(loader); }

private:
    SpriteFrameCache() = default;
    std::map<std::string, SpriteFrame*> frames_;
    std::set<std::string> loaded_;
    SheetLoader loader_;
};

}  // namespace engine
