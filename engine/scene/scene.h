#pragma once

#include "engine/scene/node.h"

namespace engine {

// The root of what is shown. Its content size is the visible size.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    Scene() = default;
};

}  // namespace engine
