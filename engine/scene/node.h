#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scheduler/scheduler.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Scene;
class Touch;

// The scene-graph node: a transform, children ordered by z-order, and the actions,
// timers and input listeners that belong to it.
//
// Life cycle: a node is "running" while it is part of the running scene. onEnter
// resumes its actions, timers and listeners; onExit pauses them; cleanup() drops
// its actions and timers for good. Actions and timers started on a node that is
// not running wait until it enters.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();

    // -- children ---------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Direct children only; null when absent.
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
    // In draw order once sorted (sortAllChildren); arrival order before that.
    const Vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    virtual void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    // Orders children by local z-order; equal z-orders keep their arrival order.
    virtual void sortAllChildren();
    // The scene this node is in (walking up the parents), or null.
    Scene* getScene() const;

    // -- identity -----------------------------------------------------------------
    int getTag() const { return tag_; }
    virtual void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    virtual void setName(const std::string& name) { name_ = name; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    Ref* getUserObject() const { return userObject_; }
    // Retained until replaced or the node goes away.
    void setUserObject(Ref* object) { assignRetained(userObject_, object); }
    int getUserInt() const { return userInt_; }
    void setUserInt(int value) { userInt_ = value; }

    // -- z-order --------------------------------------------------------------------
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Draw and touch order across the whole scene: a higher global z-order is drawn
    // later (on top), whatever the tree says. Default 0.
    virtual void setGlobalZOrder(float z) { globalZOrder_ = z; }
    float getGlobalZOrder() const { return globalZOrder_; }
    // A node whose subtree keeps its global z-orders to itself: the subtree is drawn (and
    // touched) as one block, placed among the rest by the node's own place in the tree and
    // its own global z-order; inside the block global z-orders order only the subtree's own
    // nodes (the node itself counting as 0 there). A window is such a block, so what one
    // window lifts with a global z-order stays under the windows opened over it. Default off.
    void setGlobalZScope(bool on) { globalZScope_ = on; }
    bool isGlobalZScope() const { return globalZScope_; }
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // -- transform ------------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void getPosition(float* x, float* y) const;
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Position as a share of the parent's content size (0..1 each way).
    void setNormalizedPosition(const Vec2& p);
    virtual void setAnchorPoint(const Vec2& p);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }
    // Layers and scenes place their bottom-left corner at the position.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    // The x scale; read it only when both scales agree.
    float getScale() const { return scaleX_; }
    // A negative x scale mirrors the node.
    virtual void setScaleX(float s) { scaleX_ = s; }
    virtual void setScaleY(float s) { scaleY_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    // Points relative to the node's bottom-left corner.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // A touch's location in this node's space (relative to the bottom-left corner,
    // or to the anchor point for the AR form).
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // -- look -----------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Visible and every ancestor visible: what drawing sees.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    // After the parents' opacity, when they cascade it.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    // Off by default: a node's opacity and colour reach its children only when it asks.
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // -- life cycle -----------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExitTransitionDidStart() {}
    virtual void onExit();
    // Drops the actions and timers of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // Called at the end of onEnter and at the start of onExit (for wrappers that
    // must hear about entering and leaving without subclassing).
    void setOnEnterCallback(std::function<void()> fn) { onEnterCallback_ = std::move(fn); }
    void setOnExitCallback(std::function<void()> fn) { onExitCallback_ = std::move(fn); }
    // Freezes this node's actions, timers and touch listeners (not its children's).
    virtual void pause();
    virtual void resume();

    // -- actions --------------------------------------------------------------------
    // Nothing runs at once: the action first steps on the next pass of the action
    // manager. Returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // -- timers ---------------------------------------------------------------------
    // update(dt) every frame.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    void schedule(SchedulerFunc callback, const std::string& key) { schedule(std::move(callback), 0, key); }
    void schedule(SchedulerFunc callback, float interval, const std::string& key) {
        schedule(std::move(callback), interval, kRepeatForever, 0, key);
    }
    void schedule(SchedulerFunc callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(SchedulerFunc callback, float delay, const std::string& key);
    // Member-function forms: schedule(&MainScene::gameLoop, 0.016f).
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        schedule([self, method](float dt) { (self->*method)(dt); }, interval, repeat, delay,
                 detail::memberKey(method));
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        schedule(method, 0, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unschedule(detail::memberKey(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return isScheduled(detail::memberKey(method));
    }
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // Draw order of the subtree: children below z 0 first, then the node, then the
    // rest (each group by z-order and arrival). Appends to out.
    void collectPaintOrder(std::vector<Node*>& out);

    Node();
    ~Node() override;

protected:
    virtual void onChildAdded(Node* child) { (void)child; }
    void setParent(Node* parent) { parent_ = parent; }

private:
    bool canAdopt(Node* child) const;
    void insertChild(Node* child, int z);
    void detachChild(Node* child, long index, bool cleanup);

    Node* parent_ = nullptr;
    Vector<Node*> children_;
    bool reorderDirty_ = false;
    int localZOrder_ = 0;
    float globalZOrder_ = 0;
    bool globalZScope_ = false;
    uint64_t orderOfArrival_ = 0;

    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;
    int userInt_ = 0;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;

    bool visible_ = true;
    uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    Color3B realColor_ = Color3B::WHITE, displayedColor_ = Color3B::WHITE;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    bool running_ = false;
    bool paused_ = false;
    std::function<void()> onEnterCallback_;
    std::function<void()> onExitCallback_;

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;
};

// The nodes of a tree in the order they are drawn: paint order (collectPaintOrder),
// then by global z-order, keeping that order among equals, each global z scope
// (setGlobalZScope) ordered within itself and kept together. With visibleOnly,
// hidden nodes and everything below them are left out. Touch priority uses the
// same order (reversed: drawn on top first), so drawing and input agree.
void collectDrawOrder(Node* root, std::vector<Node*>& out, bool visibleOnly);

}  // namespace engine
