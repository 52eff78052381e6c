/*
 * Builds sprites and batch nodes and sets their texture, frame, visible rectangle and content
 * size. The sprite factories run an init method through one helper, and the inits by file or frame
 * name pass on to setters that look the art up in the shared caches. Missing art does not fail an
 * init: it is recorded in the sprite, while a false result comes from Node::init. Textures and
 * frames are reference counted, and the destructors give up what is held.
 */
#include "engine/scene/sprite.h"

#include "engine/base/log.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture.h"

namespace engine {

namespace {
// The object joins autorelease only after its init succeeds; a failed one has no other owner yet,
// so it is deleted at once and the caller gets null.
template <class F>
Sprite* build(F init) {
    auto* s = new Sprite();
    if (init(s)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}
}  // namespace

Sprite* Sprite::create() {
    return build([](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const std::string& file) {
    return build([&](Sprite* s) { return s->initWithFile(file); });
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return build([&](Sprite* s) { return s->initWithFile(file, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return build([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return build([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return build([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return build([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::Sprite() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Sprite::~Sprite() {
    safeRelease(texture_);
    safeRelease(frame_);
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect::ZERO);
}

bool Sprite::initWithFile(const std::string& file) {
    if (!Node::init()) return false;
    setTexture(file);
    return true;
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    if (!Node::init()) return false;
    setTexture(file);
    // Must follow setTexture, which sets the rectangle to the whole texture and would overwrite
    // the one asked for.
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    Rect r = texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
    return initWithTexture(texture, r);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!Node::init()) return false;
    assignRetained(texture_, texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!Node::init()) return false;
    if (!frame) {
        markMissing("");
        return true;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    if (!Node::init()) return false;
    setSpriteFrame(name);
    return true;
}

// Only the record changes: texture, frame and rectangle stay, so a sprite that already showed
// something keeps it.
void Sprite::markMissing(const std::string& what) {
    artMissing_ = true;
    requestedArt_ = what;
}

void Sprite::setTexture(const std::string& file) {
    requestedArt_ = file;
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    // A placeholder counts as missing although it is a usable texture with a size.
    artMissing_ = !t || t->isPlaceholder();
    if (!t) logf(LogLevel::Warning, "Sprite: no art for '%s'", file.c_str());
    safeRelease(frame_);
    assignRetained(texture_, t);
    setTextureRect(t ? Rect(Vec2::ZERO, t->getContentSize()) : Rect::ZERO);
}

void Sprite::setTexture(Texture2D* texture) {
    assignRetained(texture_, texture);
    // A rectangle chosen earlier survives a texture swap; only a zero-sized one grows to the whole
    // texture.
    if (texture && textureRect_.size == Size::ZERO)
        setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Retained before the old frame is released, so setting the frame already held cannot destroy
    // it midway.
    frame->retain();
    safeRelease(frame_);
    frame_ = frame;
    artMissing_ = false;
    assignRetained(texture_, frame->getTexture());
    textureRect_ = frame->getRect();
    // The node takes the untrimmed size, which is why setTextureRect is not called: a 30 by 20
    // rectangle cut from a 40 by 40 picture still gives a 40 by 40 node.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) {
        logf(LogLevel::Warning, "Sprite: no sprite frame '%s'", name.c_str());
        markMissing(name);
        return;
    }
    setSpriteFrame(f);
    requestedArt_ = name;
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, std::size_t capacity) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    // A null texture is passed on and does not stop the node from being made.
    return createWithTexture(t, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, std::size_t capacity) {
    auto* b = new SpriteBatchNode();
    if (b->initWithTexture(texture, capacity)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

SpriteBatchNode::~SpriteBatchNode() {
    safeRelease(texture_);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, std::size_t capacity) {
    if (!Node::init()) return false;
    assignRetained(texture_, texture);
    capacity_ = capacity;
    return true;
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    assignRetained(texture_, texture);
}

}  // namespace engine
