/*
 * Holds the pictures of one bone as child nodes and shows at most one of them. The list displays_
 * and the child nodes are changed together, and each change of list or index ends in
 * updateVisibility(), which makes the visible picture match displayIndex_. Armature::applyPose()
 * drives both the position and the picture.
 */
#include "engine/anim/bone.h"

#include "engine/anim/anim_platform.h"

namespace engine::anim {

Bone* Bone::create(const std::string& boneName) {
    Bone* bone = new Bone();
    if (bone->init(boneName)) {
        bone->autorelease();
        return bone;
    }
    delete bone;
    return nullptr;
}

bool Bone::init(const std::string& boneName) {
    if (!Node::init()) return false;
    boneName_ = boneName;
    setName(boneName);
    // A bone's colour (changeBone) and the armature's fades reach its pictures.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

Node* Bone::createSkin(const std::string& name) {
    return makeDisplayNode(name);
}

Node* Bone::getDisplay(int index) const {
    if (index < 0 || index >= static_cast<int>(displays_.size())) return nullptr;
    return displays_.at(static_cast<size_t>(index));
}

// Replaces the picture at a valid index; with any other index, such as -1, it appends. The shown
// index does not change, so an appended picture stays hidden until it is chosen.
void Bone::addDisplay(Node* display, int index) {
    if (!display) return;
    if (index >= 0 && index < static_cast<int>(displays_.size())) {
        Node* old = displays_.at(static_cast<size_t>(index));
        if (old == display) return;
        // Keeps the new picture alive while the old one leaves the tree.
        display->retain();
        if (old->getParent() == this) removeChild(old, true);
        displays_.replace(static_cast<size_t>(index), display);
        display->release();
    } else {
        displays_.pushBack(display);
    }
    if (display->getParent() != this) {
        if (display->getParent()) display->removeFromParentAndCleanup(false);
        addChild(display);
    }
    // The bone may have been tinted or faded before this picture arrived.
    display->updateDisplayedColor(getDisplayedColor());
    display->updateDisplayedOpacity(getDisplayedOpacity());
    updateVisibility();
}

// An index past the end is refused and the current picture stays; -1 or less hides them all.
bool Bone::changeDisplayWithIndex(int index, bool force) {
    if (index >= static_cast<int>(displays_.size())) return false;
    if (index < -1) index = -1;
    if (index == displayIndex_ && !force) return true;
    displayIndex_ = index;
    updateVisibility();
    return true;
}

void Bone::removeDisplay(int index) {
    if (index < 0 || index >= static_cast<int>(displays_.size())) return;
    Node* d = displays_.at(static_cast<size_t>(index));
    // Done while the list still holds the picture, before erase() lets it go.
    if (d->getParent() == this) removeChild(d, true);
    displays_.erase(static_cast<size_t>(index));
    // Keeps the same picture shown: with 2 visible, removing 0 makes it 1, and removing 2 itself
    // leaves none.
    if (displayIndex_ == index)
        displayIndex_ = -1;
    else if (displayIndex_ > index)
        --displayIndex_;
    updateVisibility();
}

void Bone::updateVisibility() {
    for (size_t i = 0; i < displays_.size(); ++i)
        displays_.at(i)->setVisible(static_cast<int>(i) == displayIndex_);
}

// The origin shifts the position alone; Armature::init() sets it on root bones to the armature's
// anchor.
void Bone::applyPose(float x, float y, float rotation, float scaleX, float scaleY) {
    setPosition(originX_ + x, originY_ + y);
    setRotation(rotation);
    setScaleX(scaleX);
    setScaleY(scaleY);
}

}  // namespace engine::anim
