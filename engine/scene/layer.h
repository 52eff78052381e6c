#pragma once

#include "engine/base/color.h"
#include "engine/scene/node.h"

namespace engine {

// A full-screen container whose bottom-left corner sits at its position.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    Layer() = default;
};

// A layer filled with one colour (drawn by the render backend).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);
    void changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
    void changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

    LayerColor() = default;
};

}  // namespace engine
