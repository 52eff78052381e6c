#pragma once

#include <functional>
#include <string>

#include "engine/scene/node.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
class Event;
}  // namespace engine

namespace engine::ui {

class ScrollView;

// The base of every UI widget: a node that can take touches through the
// engine's dispatcher, with a custom size, an optional percent position and a
// deep clone.
//
// Hit rule: a widget takes a touch when it and every ancestor are visible, it
// is touch-enabled, enabled and running, and the point lies inside its world
// box and inside every clipping ancestor. The dispatcher asks the widget drawn
// on top first; a swallowing widget (the default) keeps the touch from those
// below, including the battle layer when the widget is drawn above it.
class Widget : public Node {
public:
    // The phases a touch callback sees: began, moved, ended (released inside the
    // widget it began on) and cancelled (released outside it, cancelled by the
    // system, or taken over by a scroll view).
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    enum class PositionType { ABSOLUTE, PERCENT };

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // -- touches ------------------------------------------------------------------
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    // A disabled widget takes no touches (and buttons show their disabled picture).
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Replaces the callback; an empty function clears it.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    const TouchCallback& getTouchEventListener() const { return touchCallback_; }
    // Calls the callback with this widget and the phase, as a touch would
    // (the tutorial replays a tap on the real button this way). Nothing without one.
    void dispatchTouchEvent(TouchEventType type);

    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }
    // True while a touch that began here is down over the widget.
    bool isHighlighted() const { return highlighted_; }

    // The point (world space) lies inside the widget's box.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The point lies inside every clipping ancestor.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // The whole hit rule above, for a touch starting at the point.
    bool canTakeTouchAt(const Vec2& worldPoint) const;

    // -- size and position ----------------------------------------------------------
    // True: the widget's size follows its picture or text (the default of images
    // and texts). False: it keeps the custom size set with setContentSize.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    // The size last asked for with setContentSize (or the picture's size when
    // none was ever asked for).
    const Size& getCustomSize() const { return customSize_; }
    // Size of the picture or text the widget shows; its content size otherwise.
    virtual Size getVirtualRendererSize() const { return getContentSize(); }

    void setPosition(const Vec2& p) override;
    using Node::setPosition;
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return positionType_; }
    // Fractions of the parent's content size; used when the type is PERCENT.
    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent() const { return positionPercent_; }
    // World position of the anchor point.
    Vec2 getWorldPosition() const;

    // Layouts and scroll views are containers; plain widgets are not.
    virtual bool isLayoutContainer() const { return false; }
    // True for containers that clip their children (drawing and touches).
    virtual bool clipsChildren() const { return false; }

    // -- clone ------------------------------------------------------------------------
    // A deep copy of the widget and its widget children: type, properties, names,
    // tags, sizes, visibility, pictures and texts. Not copied: callbacks, user
    // data, actions, timers and non-widget children. Autoreleased.
    Widget* clone() const;

    // -- touch handlers (the dispatcher calls them) -----------------------------------
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // A scroll view ancestor took the touch over: the widget hears "cancelled" now
    // and nothing more of this touch.
    void cancelTouchForScroll(ScrollView* by);

    void onEnter() override;

    // Public for createObject; use create().
    Widget() = default;

protected:
    // A fresh widget of the same class; clone() copies everything into it.
    virtual Widget* createCloneInstance() const;
    // Copies the class's own properties from `model` (same class).
    virtual void copySpecialProperties(const Widget* model);
    // Adds clones of the model's widget children.
    virtual void copyClonedWidgetChildren(const Widget* model);
    void copyProperties(const Widget* model);

    // Called when the content size changed.
    virtual void onSizeChanged();
    void onChildAdded(Node* child) override;
    // Sets the content size from the renderer size when adapting to content.
    void updateContentSizeFromRenderer();

    // Hands the phase to scroll-view ancestors, which may take the touch over.
    void propagateTouchToScrollViews(TouchEventType type, const Vec2& point);
    void callTouchCallback(TouchEventType type);

    bool customSizeSet_ = false;

private:
    // The first steps of ENDED and CANCELED: notes where the touch ended and drops the
    // highlight; a touch a scroll view took is handed back to it (then true, and the widget
    // hears nothing).
    bool endTakenTouch(TouchEventType type, const Vec2& point);
    void refreshPercentPosition();
    void updatePercentFromPosition();

    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool ignoreSize_ = false;
    EventListenerTouchOneByOne* touchListener_ = nullptr;
    TouchCallback touchCallback_;
    ScrollView* touchTakenBy_ = nullptr;
    Vec2 touchBeganPosition_, touchMovePosition_, touchEndPosition_;
    Size customSize_;
    PositionType positionType_ = PositionType::ABSOLUTE;
    Vec2 positionPercent_;
};

// Finds the first widget named `name` among the descendants of `parent`
// (depth first, in child order); null when there is none. Names repeat across
// a window, so always search under the right parent.
Widget* findWidget(const Node* parent, const std::string& name);
template <class T>
T* findWidget(const Node* parent, const std::string& name) {
    return dynamic_cast<T*>(findWidget(parent, name));
}
// The same by tag.
Widget* findWidgetByTag(const Node* parent, int tag);

}  // namespace engine::ui
