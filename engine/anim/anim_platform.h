#pragma once

// What the animation module needs of the rest of the engine, in one place.

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Node;
}

namespace engine::anim {

// The bytes of an asset named as the tables name it (resolved through the
// search paths); nothing when it is missing, unreadable or refused.
std::optional<std::string> readAnimAsset(const std::string& name);

// A picture for a bone: the sprite frame of that name, else the image file of
// that name (a placeholder when the art is missing); null when neither can be made.
Node* makeDisplayNode(const std::string& name);

// Runs `fn` during the next frame's posted step.
void postToNextFrame(std::function<void()> fn);

}  // namespace engine::anim
