/*
 * Connects the animation code to the engine's file reading, sprites and director queue through
 * three free functions.
 */
#include "engine/anim/anim_platform.h"

#include <cstdint>
#include <vector>

#include "engine/director/director.h"
#include "engine/platform/files.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"

namespace engine::anim {

std::optional<std::string> readAnimAsset(const std::string& name) {
    std::vector<std::uint8_t> bytes;
    // A failed read gives nullopt, while an empty file gives an empty string.
    if (!files::readBytes(name, &bytes)) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

Node* makeDisplayNode(const std::string& name) {
    if (name.empty()) return nullptr;
    // A cached frame wins over an image file of the same name.
    if (SpriteFrameCache::getInstance()->hasSpriteFrame(name)) {
        if (Sprite* s = Sprite::createWithSpriteFrameName(name)) return s;
    }
    return Sprite::create(name);
}

void postToNextFrame(std::function<void()> fn) {
    Director::getInstance()->post(std::move(fn));
}

}  // namespace engine::anim
