/*
 * A scene node takes the director's window size at init, with a middle anchor that positioning
 * does not use.
 */
#include "engine/scene/scene.h"

#include "engine/director/director.h"

namespace engine {

Scene* Scene::create() {
    return createObject<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
