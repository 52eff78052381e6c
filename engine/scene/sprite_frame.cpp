/*
 * Makes sprite frames and keeps them by name in one shared cache. Each name holds its own
 * reference to its frame, taken on adding and given back on replacing or removing. Sheets go
 * through the installed loader or else the engine's own reader, which fills the cache it is
 * handed, and a sheet that loaded is remembered so that it is not read twice.
 */
#include "engine/scene/sprite_frame.h"

#include "engine/anim/sprite_sheet_loader.h"
#include "engine/scene/texture.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    Texture2D* t = TextureCache::getInstance()->addImage(textureFile);
    if (!t) return nullptr;
    return createWithTexture(t, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // Describes an untrimmed, unrotated frame, so the original size equals the rectangle's size.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* f = new SpriteFrame();
    f->setTexture(texture);
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() {
    safeRelease(texture_);
}

void SpriteFrame::setTexture(Texture2D* texture) {
    assignRetained(texture_, texture);
}

SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(texture_, rect_, rotated_, offset_, originalSize_);
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        if (it->second == frame) return;
        // The name's reference moves from the old frame to the new one; a sprite still holding the
        // old frame keeps it alive.
        frame->retain();
        it->second->release();
        it->second = frame;
        return;
    }
    frame->retain();
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

// The record of loaded sheets is left alone, so asking for an already loaded sheet again does not
// bring the frame back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    it->second->release();
    frames_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [n, f] : frames_) f->release();
    frames_.clear();
    loaded_.clear();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile) {
    if (isSpriteFramesWithFileLoaded(sheetFile)) return true;
    // Our own sheet format unless a test or backend installed another reader.
    bool ok = loader_ ? loader_(sheetFile, *this) : anim::loadSheetFile(sheetFile, *this);
    // A failure is not recorded here, which leaves a later call free to try again.
    if (!ok) return false;
    loaded_.insert(sheetFile);
    return true;
}

}  // namespace engine
