/*
 * Gives scene nodes touch handling, a choice between measured and custom size, positions relative
 * to the parent, and cloning. Touches arrive through a listener the widget owns, are offered to
 * the scroll views among its ancestors, and then reach the touch callback unless a scroll view has
 * taken them over. Size changes end in onSizeChanged, which places percent-positioned children
 * again. Cloning creates an instance through a virtual method, copies properties and then clones
 * the child widgets. Two free functions search a subtree by name or tag.
 */
#include "engine/ui/widget.h"

#include "engine/input/event.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/ui/scroll_view.h"

namespace engine::ui {

Widget* Widget::create() {
    return createObject<Widget>();
}

bool Widget::init() {
    return Node::init();
}

Widget::~Widget() {
    // The listener's lambdas capture this widget as a bare pointer, so the listener must leave the
    // dispatcher before the widget is gone.
    if (touchListener_) {
        if (EventDispatcher* d = getEventDispatcher()) d->removeEventListener(touchListener_);
        touchListener_->release();
        touchListener_ = nullptr;
    }
    safeRelease(touchTakenBy_);
}

// -- touches ------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    // Repeating the current state does nothing, so a widget never registers a second listener.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    EventDispatcher* dispatcher = getEventDispatcher();
    if (enabled) {
        touchListener_ = EventListenerTouchOneByOne::create();
        // This reference belongs to the widget and is balanced by the release on disabling or in
        // the destructor.
        touchListener_->retain();
        touchListener_->setSwallowTouches(swallow_);
        touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        if (dispatcher) dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
    } else if (touchListener_) {
        if (dispatcher) dispatcher->removeEventListener(touchListener_);
        touchListener_->release();
        touchListener_ = nullptr;
        // With the listener gone, no end of touch would come to clear the highlight.
        highlighted_ = false;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    callTouchCallback(type);
}

void Widget::callTouchCallback(TouchEventType type) {
    if (!touchCallback_) return;
    // A callback may replace or clear itself (or close the window): call a copy.
    TouchCallback callback = touchCallback_;
    // The callback may remove the widget from its parent; the extra reference keeps it alive until
    // the call returns.
    retain();
    callback(this, type);
    release();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Testing in the widget's own space lets the plain rectangle from (0, 0) hold under any
    // position, scale or rotation.
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        // The qualified call bypasses overrides of hitTest, so clipping follows the ancestor's
        // content box and not a touch area of its own.
        if (w && w->clipsChildren() && !w->Widget::hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::canTakeTouchAt(const Vec2& worldPoint) const {
    // Every condition must hold: a visible, enabled widget still refuses a point that a clipping
    // ancestor hides.
    return isRunning() && touchEnabled_ && enabled_ && isVisibleInTree() && hitTest(worldPoint) &&
           isClippingParentContainsPoint(worldPoint);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    highlighted_ = false;
    // Drops a scroll view kept from an earlier touch, so that this touch starts with no taker.
    safeRelease(touchTakenBy_);
    Vec2 p = touch->getLocation();
    if (!canTakeTouchAt(p)) return false;
    touchBeganPosition_ = touchMovePosition_ = touchEndPosition_ = p;
    highlighted_ = true;
    // Both the scroll views and the callback run outside code that may remove this widget, so it
    // is held across the two calls.
    retain();
    propagateTouchToScrollViews(TouchEventType::BEGAN, p);
    callTouchCallback(TouchEventType::BEGAN);
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    Vec2 p = touch->getLocation();
    touchMovePosition_ = p;
    // After a takeover, moves go straight to the scroll view and the widget's own callback stays
    // silent.
    if (touchTakenBy_) {
        touchTakenBy_->handleTakenTouch(TouchEventType::MOVED, p);
        return;
    }
    retain();
    propagateTouchToScrollViews(TouchEventType::MOVED, p);
    // Asked again because the propagation just above may have handed the touch over. Otherwise the
    // highlight follows the finger, going off outside the widget and on again inside.
    if (!touchTakenBy_) {
        highlighted_ = hitTest(p) && isClippingParentContainsPoint(p);
        callTouchCallback(TouchEventType::MOVED);
    }
    release();
}

bool Widget::endTakenTouch(TouchEventType type, const Vec2& point) {
    touchEndPosition_ = point;
    highlighted_ = false;
    if (!touchTakenBy_) return false;
    ScrollView* view = touchTakenBy_;
    // The field is cleared before the view is called, so code run by the view already finds the
    // touch finished. The local pointer carries the reference until the release below. Returning
    // true tells the caller to send no callback of its own, since CANCELED went out at the
    // takeover.
    touchTakenBy_ = nullptr;
    view->handleTakenTouch(type, point);
    view->release();
    return true;
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    Vec2 p = touch->getLocation();
    if (endTakenTouch(TouchEventType::ENDED, p)) return;
    retain();
    propagateTouchToScrollViews(TouchEventType::ENDED, p);
    bool inside = hitTest(p) && isClippingParentContainsPoint(p);
    // Lifting the finger outside the widget, or where an ancestor clips it, counts as CANCELED, so
    // ENDED can be treated as a click.
    callTouchCallback(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    Vec2 p = touch->getLocation();
    if (endTakenTouch(TouchEventType::CANCELED, p)) return;
    retain();
    propagateTouchToScrollViews(TouchEventType::CANCELED, p);
    callTouchCallback(TouchEventType::CANCELED);
    release();
}

void Widget::propagateTouchToScrollViews(TouchEventType type, const Vec2& point) {
    // Goes from the nearest ancestor outwards and stops as soon as one view has taken the touch
    // through cancelTouchForScroll.
    for (Node* n = getParent(); n && !touchTakenBy_; n = n->getParent()) {
        if (auto* view = dynamic_cast<ScrollView*>(n)) view->interceptTouchEvent(type, this, point);
    }
}

void Widget::cancelTouchForScroll(ScrollView* by) {
    // The first taker keeps the touch, which also limits the widget to one CANCELED per takeover.
    if (touchTakenBy_) return;
    assignRetained(touchTakenBy_, by);
    highlighted_ = false;
    callTouchCallback(TouchEventType::CANCELED);
}

// -- size and position ----------------------------------------------------------------

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    // The custom size applies only when one was set and content adaptation isn't ignoring it; in
    // the other cases the measured size does.
    if (ignore || !customSizeSet_) {
        Node::setContentSize(getVirtualRendererSize());
    } else {
        Node::setContentSize(customSize_);
    }
    onSizeChanged();
}

void Widget::setContentSize(const Size& size) {
    // Remembered even while it is ignored. With a measured size of 100x24, setting 200x50 leaves
    // 100x24 in place until ignoreContentAdaptWithSize(false) brings in 200x50.
    customSize_ = size;
    customSizeSet_ = true;
    if (ignoreSize_) {
        Node::setContentSize(getVirtualRendererSize());
    } else {
        Node::setContentSize(size);
    }
    onSizeChanged();
}

void Widget::updateContentSizeFromRenderer() {
    Size r = getVirtualRendererSize();
    // Without a size set by the caller, the stored one follows the measurement.
    if (!customSizeSet_) customSize_ = r;
    if (ignoreSize_ || !customSizeSet_) {
        Node::setContentSize(r);
    } else {
        Node::setContentSize(customSize_);
    }
    onSizeChanged();
}

void Widget::onSizeChanged() {
    for (Node* child : getChildren()) {
        // Children with another position type return early and stay where they are.
        if (auto* w = dynamic_cast<Widget*>(child)) w->refreshPercentPosition();
    }
}

void Widget::onChildAdded(Node* child) {
    Node::onChildAdded(child);
    if (auto* w = dynamic_cast<Widget*>(child)) {
        // A percent child is placed from its stored fractions; for the others the fractions are
        // worked out from the position, as there was no parent to measure against before.
        if (w->positionType_ == PositionType::PERCENT) {
            w->refreshPercentPosition();
        } else {
            w->updatePercentFromPosition();
        }
    }
}

void Widget::onEnter() {
    Node::onEnter();
    // A parent that is a plain Node doesn't announce size changes through onSizeChanged, so the
    // position is worked out again on entering.
    refreshPercentPosition();
}

void Widget::setPosition(const Vec2& p) {
    Node::setPosition(p);
    updatePercentFromPosition();
}

void Widget::updatePercentFromPosition() {
    Node* parent = getParent();
    if (!parent) return;
    const Size& ps = parent->getContentSize();
    const Vec2& p = getPosition();
    // An axis on which the parent has no size keeps its old fraction, which avoids dividing by
    // zero. At x = 50 in a parent 200 wide the fraction is 0.25.
    if (ps.width > 0) positionPercent_.x = p.x / ps.width;
    if (ps.height > 0) positionPercent_.y = p.y / ps.height;
}

void Widget::setPositionType(PositionType type) {
    positionType_ = type;
    refreshPercentPosition();
}

void Widget::setPositionPercent(const Vec2& percent) {
    positionPercent_ = percent;
    refreshPercentPosition();
}

void Widget::refreshPercentPosition() {
    if (positionType_ != PositionType::PERCENT) return;
    Node* parent = getParent();
    if (!parent) return;
    const Size& ps = parent->getContentSize();
    // Calls Node's version because Widget::setPosition would derive the fractions again from the
    // result. A fraction of 0.25 in a parent 400 wide gives x = 100.
    Node::setPosition(Vec2(positionPercent_.x * ps.width, positionPercent_.y * ps.height));
}

Vec2 Widget::getWorldPosition() const {
    // The zero vector is taken relative to the anchor, so the result is where the anchor point
    // lies in the world.
    return convertToWorldSpaceAR(Vec2::ZERO);
}

// -- clone ----------------------------------------------------------------------------

Widget* Widget::createCloneInstance() const {
    return Widget::create();
}

void Widget::copySpecialProperties(const Widget*) {}

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copyProperties(this);
    // Children come last, so percent positions are worked out against the copy's final size.
    copy->copyClonedWidgetChildren(this);
    return copy;
}

void Widget::copyProperties(const Widget* model) {
    // Runs first so that whatever size or position a subclass sets on the way is overwritten by
    // the model's values below.
    copySpecialProperties(model);
    setName(model->getName());
    setTag(model->getTag());
    setLocalZOrder(model->getLocalZOrder());
    setGlobalZOrder(model->getGlobalZOrder());
    setGlobalZScope(model->isGlobalZScope());
    setAnchorPoint(model->getAnchorPoint());
    setIgnoreAnchorPointForPosition(model->isIgnoreAnchorPointForPosition());
    // Bypasses Widget::setPosition, as the fractions are copied as they stand just below.
    Node::setPosition(model->getPosition());
    positionType_ = model->positionType_;
    positionPercent_ = model->positionPercent_;
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    setVisible(model->isVisible());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setOpacity(model->getOpacity());
    setColor(model->getColor());
    ignoreSize_ = model->ignoreSize_;
    customSize_ = model->customSize_;
    customSizeSet_ = model->customSizeSet_;
    // The model's current size is taken over without measuring again, whichever of the two sizes
    // it came from.
    Node::setContentSize(model->getContentSize());
    setSwallowTouches(model->swallow_);
    setEnabled(model->enabled_);
    // Adds or removes the copy's own listener as needed, since init may already have enabled
    // touches. The touch callback isn't copied.
    setTouchEnabled(model->touchEnabled_);
}

void Widget::copyClonedWidgetChildren(const Widget* model) {
    for (Node* child : model->getChildren()) {
        auto* w = dynamic_cast<Widget*>(child);
        // A child that isn't a Widget is left out together with everything below it.
        if (!w) continue;
        if (Widget* copy = w->clone()) addChild(copy, w->getLocalZOrder());
    }
}

// -- lookup ---------------------------------------------------------------------------

Widget* findWidget(const Node* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (Node* child : parent->getChildren()) {
        auto* w = dynamic_cast<Widget*>(child);
        if (w && w->getName() == name) return w;
        // Depth first: a child's whole subtree is searched before its next sibling, and the first
        // match wins when names repeat. The search also passes through nodes that aren't widgets,
        // but never tests the starting node itself.
        if (Widget* found = findWidget(child, name)) return found;
    }
    return nullptr;
}

Widget* findWidgetByTag(const Node* parent, int tag) {
    if (!parent) return nullptr;
    for (Node* child : parent->getChildren()) {
        auto* w = dynamic_cast<Widget*>(child);
        if (w && w->getTag() == tag) return w;
        // Same order as findWidget, so with duplicate tags a deep match under an earlier sibling
        // beats a direct child further on.
        if (Widget* found = findWidgetByTag(child, tag)) return found;
    }
    return nullptr;
}

}  // namespace engine::ui
