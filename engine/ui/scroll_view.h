#pragma once

#include <functional>

#include "engine/ui/layout.h"

namespace engine::ui {

// A clipping view onto a larger inner container that the finger drags. The
// view's children are the inner container's: addChild, removeChild, getChildren,
// getChildrenCount and the lookups by name and tag go to it (call them through a
// ScrollView pointer).
//
// A touch that began on a widget inside the view and then moves more than
// kTakeOverDistance along the scroll direction is taken over: the widget hears
// "cancelled" at once, and the rest of the touch drags the view.
class ScrollView : public Layout {
public:
    enum class Direction { NONE = 0, VERTICAL = 1, HORIZONTAL = 2, BOTH = 3 };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED,
    };
    using ScrollCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kTakeOverDistance = 10;

    static ScrollView* create();
    bool init() override;
    ~ScrollView() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    Layout* getInnerContainer() const { return inner_; }
    // Never smaller than the view. A vertical view keeps the inner container's top
    // where it was (a new view shows the top).
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    Vec2 getInnerContainerPosition() const;

    // Flinging: a release while moving keeps the container sliding, slowing down.
    void setInertiaScrollEnabled(bool enabled);
    bool isInertiaScrollEnabled() const { return inertia_; }
    // Dragging past the ends is allowed (at half speed) and springs back on release.
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }

    // Replaces the scroll callback; an empty function clears it. SCROLLING and
    // CONTAINER_MOVED come whenever the inner container has moved (by a drag, a
    // fling, an automatic scroll, or an action on the container).
    void addEventListener(ScrollCallback callback) { scrollCallback_ = std::move(callback); }

    // Automatic scrolling over `seconds` (attenuated: fast start, slow end), or at once.
    void scrollToPosition(const Vec2& innerPosition, float seconds, bool attenuated);
    void jumpToPosition(const Vec2& innerPosition);
    // 0 is the top (vertical) or the left (horizontal), 100 the bottom or the right.
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void scrollToTop(float seconds, bool attenuated) { scrollToPercentVertical(0, seconds, attenuated); }
    void scrollToBottom(float seconds, bool attenuated) { scrollToPercentVertical(100, seconds, attenuated); }
    void scrollToLeft(float seconds, bool attenuated) { scrollToPercentHorizontal(0, seconds, attenuated); }
    void scrollToRight(float seconds, bool attenuated) {
        scrollToPercentHorizontal(100, seconds, attenuated);
    }
    void jumpToTop() { jumpToPercentVertical(0); }
    void jumpToBottom() { jumpToPercentVertical(100); }
    void jumpToLeft() { jumpToPercentHorizontal(0); }
    void jumpToRight() { jumpToPercentHorizontal(100); }
    void stopAutoScroll();
    bool isAutoScrolling() const { return autoScrolling_; }
    bool isDragging() const { return dragging_; }
    bool isFlinging() const { return flinging_; }

    // -- children live in the inner container ------------------------------------------
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeChildByTag(int tag, bool cleanup = true) override;
    void removeChildByName(const std::string& name, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    const Vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const;
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T getChildByTag(int tag) const {
        return static_cast<T>(getChildByTag(tag));
    }
    template <class T>
    T getChildByName(const std::string& name) const {
        return static_cast<T>(getChildByName(name));
    }

    // -- touches ------------------------------------------------------------------------
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // A widget inside the view reports its touch; a long enough move takes it over.
    void interceptTouchEvent(TouchEventType type, Widget* sender, const Vec2& point);
    // The rest of a touch the view took over.
    void handleTakenTouch(TouchEventType type, const Vec2& point);

    void update(float dt) override;

    void onEnter() override;
    // A view that leaves the scene stops moving; it comes back at rest.
    void onExit() override;

    // Public for createObject; use create().
    ScrollView() = default;

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;

private:
    Vec2 minPosition() const;  // lowest x and y the inner container may take
    Vec2 clampPosition(const Vec2& p) const;
    Vec2 constrain(const Vec2& delta) const;
    void beginDrag(const Vec2& point);
    void dragTo(const Vec2& point);
    void endDrag(const Vec2& point);
    void moveInner(const Vec2& position);
    void notifyIfMoved();
    void fire(EventType type);

    Layout* inner_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    bool inertia_ = true;
    bool bounce_ = false;
    ScrollCallback scrollCallback_;

    bool pressed_ = false;
    bool dragging_ = false;
    Vec2 lastPoint_;
    float sinceLastMove_ = 0;
    struct Sample {
        Vec2 delta;
        float dt;
    };
    Sample samples_[5] = {};
    int sampleCount_ = 0;

    bool childTouch_ = false;
    Vec2 childTouchStart_;

    bool flinging_ = false;
    Vec2 velocity_;

    bool autoScrolling_ = false;
    Vec2 autoStart_, autoTarget_;
    float autoElapsed_ = 0, autoDuration_ = 0;
    bool autoAttenuated_ = false;

    Vec2 lastNotified_;
};

}  // namespace engine::ui
