/*
 * Actions that change their node in a single call. Each create() stores its arguments and hands
 * the new object to the autorelease pool, and each clone() calls create() again with those
 * arguments, so a copy has not fired yet. ActionInstant calls execute() with target_ set.
 */
#include "engine/action/actions_instant.h"

#include "engine/scene/node.h"

namespace engine {

namespace {
template <class T>
T* pooled(T* a) {
    // The pool takes over the reference from new, so a caller that wants to keep the action must
    // retain it.
    a->autorelease();
    return a;
}
}  // namespace

Show* Show::create() {
    return pooled(new Show());
}
Show* Show::clone() const {
    return create();
}
void Show::execute() {
    target_->setVisible(true);
}

Hide* Hide::create() {
    return pooled(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
void Hide::execute() {
    target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return pooled(new ToggleVisibility());
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
void ToggleVisibility::execute() {
    target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->position_ = position;
    return pooled(a);
}
Place* Place::clone() const {
    return create(position_);
}
void Place::execute() {
    target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->cleanup_ = cleanup;
    return pooled(a);
}
RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}
void RemoveSelf::execute() {
    // With clean-up this can stop the action itself and clear target_, so nothing may use the
    // target afterwards.
    target_->removeFromParentAndCleanup(cleanup_);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    return pooled(a);
}
CallFunc* CallFunc::clone() const {
    // Copies the function object; whatever it captured by pointer or reference is shared with the
    // original.
    return create(fn_);
}
void CallFunc::execute() {
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = new CallFuncN();
    a->fn_ = std::move(fn);
    return pooled(a);
}
CallFuncN* CallFuncN::clone() const {
    return create(fn_);
}
void CallFuncN::execute() {
    if (fn_) fn_(target_);
}

}  // namespace engine
