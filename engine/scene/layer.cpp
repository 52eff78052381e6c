/*
 * Sets up containers that take the window size from the Director, and a coloured variant that can
 * be given its own size. The LayerColor factories funnel into the three-argument initWithColor,
 * which runs the plain layer's set-up and then adds colour, opacity and size.
 */
#include "engine/scene/layer.h"

#include "engine/director/director.h"

namespace engine {

Layer* Layer::create() {
    return createObject<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    // The middle anchor then has no effect on placement, but the anchor-relative conversions still
    // measure from it.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create() {
    auto* l = new LayerColor();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    if (l->initWithColor(color)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool LayerColor::init() {
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: LayerColor::init itself comes here, so a virtual init() would
    // recurse without end.
    if (!Layer::init()) return false;
    setColor(Color3B(color));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

}  // namespace engine
