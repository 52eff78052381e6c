#pragma once

#include <string>

#include "engine/scene/node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// A node that shows a rectangle of a texture. Creating one from a file or a
// frame name always succeeds: when the art is missing the sprite is made without
// a texture (or with the cache's placeholder), remembers what it asked for
// (getRequestedArt) and reports isArtMissing().
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    Sprite();
    ~Sprite() override;
    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    virtual void setTexture(const std::string& file);
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    virtual void setSpriteFrame(SpriteFrame* frame);
    virtual void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(SpriteFrame* frame) const { return frame && frame == frame_; }

    void setFlippedX(bool f) { flippedX_ = f; }
    void setFlippedY(bool f) { flippedY_ = f; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // True when the last art asked for (file or frame name) was not found.
    bool isArtMissing() const { return artMissing_; }
    const std::string& getRequestedArt() const { return requestedArt_; }

private:
    void markMissing(const std::string& what);
    Texture2D* texture_ = nullptr;
    SpriteFrame* frame_ = nullptr;
    Rect textureRect_;
    bool flippedX_ = false, flippedY_ = false;
    bool artMissing_ = false;
    std::string requestedArt_;
};

// A node that groups sprites sharing one texture, so a backend can draw them in
// one batch. It holds children like any node.
class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create(const std::string& file, std::size_t capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, std::size_t capacity = 29);
    ~SpriteBatchNode() override;
    bool initWithTexture(Texture2D* texture, std::size_t capacity);
    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    std::size_t getCapacity() const { return capacity_; }

private:
    Texture2D* texture_ = nullptr;
    std::size_t capacity_ = 0;
};

}  // namespace engine
