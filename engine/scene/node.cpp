/*
 * Implements the scene tree: ownership of children, draw order, transforms, cascading colour and
 * opacity, and entering and leaving the running scene. Adding a child checks it, links it, brings
 * its displayed look up to date and, under a running parent, enters it at once. Timers, actions
 * and listeners live in managers taken from the Director, keyed by the node, so the node must
 * pause, resume and remove its entries there. Since callbacks may alter the tree, the life-cycle
 * walks go over retained copies of the child lists. Sorting is put off until an order is asked
 * for.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/action/action.h"
#include "engine/action/action_manager.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/event.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
// One counter for the whole process. Insertion and reordering both take a fresh number, so the
// latest one moved comes last among siblings of equal z-order.
uint64_t g_arrival = 0;

// A node's children held for a walk that they may change (a child's onEnter adds or removes
// siblings): retained, in lists kept with their room, one per nesting depth, so walking a
// warm scene allocates nothing.
class HeldChildren {
public:
    // Each node is retained so that a callback removing it from the tree cannot destroy it in
    // mid-walk.
    explicit HeldChildren(const Vector<Node*>& from) : list(take()) {
        list.reserve(from.size());
        for (Node* n : from) {
            n->retain();
            list.push_back(n);
        }
    }
    ~HeldChildren() {
        // Releasing may destroy a node and run further code. The depth drops only after that, so a
        // walk started from there takes a deeper list rather than this one.
        for (Node* n : list) n->release();
        list.clear();
        --depth();
    }
    HeldChildren(const HeldChildren&) = delete;
    HeldChildren& operator=(const HeldChildren&) = delete;
    std::vector<Node*>::const_iterator begin() const { return list.begin(); }
    std::vector<Node*>::const_iterator end() const { return list.end(); }

private:
    // Counts the walks open on this thread. Holders must end in reverse order of creation, as
    // local variables do, or two walks would share a list.
    static std::size_t& depth() {
        static thread_local std::size_t d = 0;
        return d;
    }
    static std::vector<Node*>& take() {
        static thread_local std::deque<std::vector<Node*>> lists;  // a deque: its lists never move
        // A list is added only when a walk goes deeper than any before it on this thread. A first
        // walk uses list 0, and a walk inside one of its callbacks uses list 1.
        if (lists.size() <= depth()) lists.emplace_back();
        return lists[depth()++];
    }
    std::vector<Node*>& list;
};
}

Node::Node() {
    // The managers are fetched once and kept as plain pointers, so they must outlive the node; the
    // destructor still calls two of them.
    Director* d = Director::getInstance();
    scheduler_ = d->getScheduler();
    actionManager_ = d->getActionManager();
    eventDispatcher_ = d->getEventDispatcher();
}

Node::~Node() {
    // Children were released with children_; their parent pointer must not dangle.
    for (Node* child : children_) child->parent_ = nullptr;
    // Timer callbacks may hold a bare pointer to this node, as the one for update does, so they
    // must go before the memory does.
    scheduler_->unscheduleAllForTarget(static_cast<Ref*>(this));
    eventDispatcher_->removeEventListenersForTarget(this, false);
    safeRelease(userObject_);
}

Node* Node::create() {
    return createObject<Node>();
}

bool Node::init() {
    return true;
}

// -- children -------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z-order the child already has. A null child passes through and is dropped by the
    // next overload.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int z) {
    if (!child) return;
    // Picks the overload that takes a name and writes the child's own name back, so both name and
    // tag survive.
    addChild(child, z, child->name_);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    // Tested before anything is written, so a refused child keeps its old tag, name and z-order.
    if (!canAdopt(child)) return;
    child->tag_ = tag;
    insertChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    if (!canAdopt(child)) return;
    child->name_ = name;
    insertChild(child, z);
}

// A child must be detached before it can move to another parent. The walk up from this node also
// catches adding a node to itself and adding its topmost ancestor, either of which would make the
// upward loops endless.
bool Node::canAdopt(Node* child) const {
    if (child->parent_) {
        logf(LogLevel::Error, "Node::addChild: child already has a parent");
        return false;
    }
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            logf(LogLevel::Error, "Node::addChild: a node cannot be its own descendant");
            return false;
        }
    }
    return true;
}

// Expects canAdopt to have passed. The links, order and displayed look are set before onChildAdded
// and onEnter, so both see a finished child. onEnter comes last because it may run callbacks that
// change the tree again, even removing this child.
void Node::insertChild(Node* child, int z) {
    children_.pushBack(child);
    child->localZOrder_ = z;
    child->orderOfArrival_ = ++g_arrival;
    child->parent_ = this;
    reorderDirty_ = true;
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    onChildAdded(child);
    if (running_) child->onEnter();
}

Node* Node::getChildByTag(int tag) const {
    // Untagged nodes carry this value, so a search for it would return some arbitrary untagged
    // child. With duplicate tags the first in the current list order wins, and sorting can change
    // which that is.
    if (tag == INVALID_TAG) return nullptr;
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost ancestor is not a Scene, as in a tree not yet attached to one. A Scene
    // at the top returns itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Exit comes before clean-up, and both run while the child is still linked, so its handlers can
// reach the parent. With cleanup false, its actions and timers stay, paused, for a later return.
void Node::detachChild(Node* child, long index, bool cleanup) {
    // Keep the child alive through its exit and clean-up.
    child->retain();
    if (running_ && child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have removed it already.
    index = children_.getIndex(child);
    // If the child has already gone, its parent pointer is left alone, since a handler may have
    // given it a new parent.
    if (index >= 0) {
        child->parent_ = nullptr;
        children_.erase(static_cast<std::size_t>(index));
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    // A null or a node that belongs to another parent is ignored.
    if (!child || child->parent_ != this) return;
    long index = children_.getIndex(child);
    if (index < 0) return;
    detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The list keeps its room for the next children (a pooled node dressed again).
    HeldChildren old(children_);
    // Emptied before the callbacks run, so a child added by an exit handler goes into the fresh
    // list and survives this call. The old children keep their parent pointer until they have
    // exited and been cleaned up.
    children_.clearKeepingRoom();
    for (Node* child : old) {
        if (running_ && child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
    // old releases the children here.
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    // A new number even when z stays the same: with A and B both at 0, reordering A to 0 puts it
    // after B.
    child->orderOfArrival_ = ++g_arrival;
    child->localZOrder_ = z;
    reorderDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    // Goes through the parent because its list has to be marked for sorting. Without a parent the
    // value just waits for addChild(child).
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    // Equal z-orders fall back to arrival, so the result does not depend on how earlier sorts left
    // the list.
    children_.stableSort([](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

void Node::collectPaintOrder(std::vector<Node*>& out) {
    sortAllChildren();
    std::size_t i = 0;
    // A reference to the live list, not a copy, so the children must not change during the walk.
    // The index carries on across both loops, with this node placed between negative and
    // non-negative children.
    const auto& kids = children_.raw();
    for (; i < kids.size() && kids[i]->localZOrder_ < 0; ++i) kids[i]->collectPaintOrder(out);
    out.push_back(this);
    for (; i < kids.size(); ++i) kids[i]->collectPaintOrder(out);
}

namespace {

struct DrawSlot {
    float globalZ;  // the key among its scope's nodes
    Node* node;
};

// Declared ahead because the two collecting functions call each other.
void collectScoped(Node* n, const Node* scope, bool visibleOnly, std::vector<DrawSlot>& out);

// A child's nodes: in its parent's scope, or, for a scope of its own, ordered within it and
// joined as one block at the child's own global z-order.
void collectChild(Node* child, const Node* scope, bool visibleOnly, std::vector<DrawSlot>& out) {
    if (!child->isGlobalZScope()) {
        collectScoped(child, scope, visibleOnly, out);
        return;
    }
    // Say a window has global z 5 and a child in it 100. Inside the block they sort as 0 and 100,
    // then both leave with key 5, so an outside node at 6 is still drawn over both.
    std::vector<DrawSlot> block;
    collectScoped(child, child, visibleOnly, block);
    std::stable_sort(block.begin(), block.end(),
                     [](const DrawSlot& a, const DrawSlot& b) { return a.globalZ < b.globalZ; });
    for (const DrawSlot& s : block) out.push_back({child->getGlobalZOrder(), s.node});
}

void collectScoped(Node* n, const Node* scope, bool visibleOnly, std::vector<DrawSlot>& out) {
    // Returning here drops the whole subtree, not just the node.
    if (visibleOnly && !n->isVisible()) return;
    n->sortAllChildren();
    const std::vector<Node*>& kids = n->getChildren().raw();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        collectChild(kids[i], scope, visibleOnly, out);
    // The scope's own node counts as 0, so a descendant with a negative global z-order is drawn
    // beneath it. At the outermost level scope is null and no node matches.
    out.push_back({n == scope ? 0.0f : n->getGlobalZOrder(), n});
    for (; i < kids.size(); ++i) collectChild(kids[i], scope, visibleOnly, out);
}

}  // namespace

// Replaces the contents of out, unlike collectPaintOrder, which appends. A null root or one hidden
// in its tree gives an empty list when visibleOnly is set; a null root does so in either case.
void collectDrawOrder(Node* root, std::vector<Node*>& out, bool visibleOnly) {
    out.clear();
    if (!root) return;
    // Hidden nodes leave out what hangs below them; a root under a hidden parent shows nothing.
    if (visibleOnly && !root->isVisibleInTree()) return;
    std::vector<DrawSlot> slots;
    // The root goes through collectChild so that a root with its own scope is ordered like such a
    // node deeper down.
    collectChild(root, nullptr, visibleOnly, slots);
    // Must be stable: nodes with equal keys, such as those left at the default 0, keep their paint
    // order, and a scope's block stays in its inner order.
    std::stable_sort(slots.begin(), slots.end(),
                     [](const DrawSlot& a, const DrawSlot& b) { return a.globalZ < b.globalZ; });
    out.reserve(slots.size());
    for (const DrawSlot& s : slots) out.push_back(s.node);
}

// -- transform --------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    position_ = p;
}

void Node::getPosition(float* x, float* y) const {
    if (x) *x = position_.x;
    if (y) *y = position_.y;
}

void Node::setNormalizedPosition(const Vec2& p) {
    // The share is turned into points now and not kept, so a later resize of the parent does not
    // move the node. Half and half in a 200 by 100 parent gives (100, 50); without a parent the
    // result is the origin.
    Size s = parent_ ? parent_->contentSize_ : Size::ZERO;
    setPosition(Vec2(p.x * s.width, p.y * s.height));
}

void Node::setAnchorPoint(const Vec2& p) {
    anchorPoint_ = p;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& s) {
    contentSize_ = s;
}

AffineTransform Node::getNodeToParentTransform() const {
    // translate(position) * rotate(-rotation) * scale * translate(-anchor)
    float rad = -degreesToRadians(rotation_);
    float c = std::cos(rad), s = std::sin(rad);
    // Without rotation the factors are set to exact values.
    if (rotation_ == 0) {
        c = 1;
        s = 0;
    }
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    Vec2 anchor = ignoreAnchor_ ? Vec2::ZERO : getAnchorPointInPoints();
    // Shifts the result so that the anchor lands on the position. A 100 by 40 node with a middle
    // anchor, scale 2 and position (200, 100) has its anchor at (50, 20), so tx is 200 - 100 = 100
    // and ty is 100 - 40 = 60.
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Worked out afresh on each call, so moves of an ancestor need no notice, but the cost grows
    // with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // In a 100 by 40 node with a middle anchor, the node point (50, 20) becomes (0, 0). The anchor
    // counts here even when it is ignored for positioning.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

Rect Node::getBoundingBox() const {
    // Covers this node's content size only; children that stick out are not included.
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// -- look ---------------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    // A parent that does not cascade counts as fully opaque.
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it cannot overflow, and the division rounds down: 200
    // under a parent at 128 gives 100. The node's own opacity stays untouched, so the displayed
    // one can be rebuilt when the parent changes.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    if (cascadeOpacity_)
        for (Node* c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& p) {
    // Each channel is scaled like opacity, so a white parent leaves the colour unchanged.
    displayedColor_ = Color3B(static_cast<uint8_t>(realColor_.r * p.r / 255),
                              static_cast<uint8_t>(realColor_.g * p.g / 255),
                              static_cast<uint8_t>(realColor_.b * p.b / 255));
    if (cascadeColor_)
        for (Node* c : children_) c->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (cascadeOpacity_ == on) return;
    cascadeOpacity_ = on;
    // Switching off passes 255 down, which removes this node's share from the children at once.
    for (Node* c : children_) c->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool on) {
    if (cascadeColor_ == on) return;
    cascadeColor_ = on;
    for (Node* c : children_) c->updateDisplayedColor(on ? displayedColor_ : Color3B::WHITE);
}

// -- life cycle ------------------------------------------------------------------------

void Node::onEnter() {
    if (running_) return;
    // Set before the children are walked, so a child added by a callback is entered by
    // insertChild. The check in the loop then keeps children from being entered twice and skips
    // those removed meanwhile.
    running_ = true;
    resume();
    // A child's onEnter may add or remove siblings: walk the children held as they were.
    HeldChildren kids(children_);
    for (Node* c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
    if (onEnterCallback_) onEnterCallback_();
}

void Node::onExit() {
    if (!running_) return;
    // The callback runs while the node still counts as running and nothing is paused yet. The flag
    // is cleared before the children leave, so one added during that walk is not entered.
    if (onExitCallback_) onExitCallback_();
    pause();
    running_ = false;
    HeldChildren kids(children_);
    for (Node* c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

// Runs whether or not the node is running. Event listeners are not dropped here; the destructor
// removes them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    HeldChildren kids(children_);
    for (Node* c : kids) c->cleanup();
}

void Node::pause() {
    // Remembered so that actions and timers added during the pause start paused as well. Entering
    // a scene calls resume and so clears it.
    paused_ = true;
    scheduler_->pauseTarget(static_cast<Ref*>(this));
    actionManager_->pauseTarget(this);
    eventDispatcher_->pauseEventListenersForTarget(this, false);
}

void Node::resume() {
    paused_ = false;
    scheduler_->resumeTarget(static_cast<Ref*>(this));
    actionManager_->resumeTarget(this);
    eventDispatcher_->resumeEventListenersForTarget(this, false);
}

// -- actions ------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Starts paused unless the node is running and not paused; resume, also called by onEnter,
    // lets it go.
    actionManager_->addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() {
    actionManager_->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actionManager_->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager_->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actionManager_->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager_->getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return actionManager_->getNumberOfRunningActionsInTarget(this);
}

// -- timers --------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds this node without retaining it and relies on the destructor to unschedule
    // it. The target is passed as a Ref pointer throughout, so later calls name the same one.
    scheduler_->scheduleUpdate([this](float dt) { update(dt); }, static_cast<Ref*>(this), priority,
                               !running_ || paused_);
}

void Node::unscheduleUpdate() {
    scheduler_->unscheduleUpdate(static_cast<Ref*>(this));
}

void Node::schedule(SchedulerFunc callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler_->schedule(std::move(callback), static_cast<Ref*>(this), interval, repeat, delay,
                         !running_ || paused_, key);
}

void Node::scheduleOnce(SchedulerFunc callback, float delay, const std::string& key) {
    // Interval 0 and repeat 0 leave a single call after the delay. The key is what unschedule
    // needs to cancel it before then.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler_->unschedule(key, static_cast<Ref*>(this));
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler_->isScheduled(key, static_cast<const Ref*>(this));
}

void Node::unscheduleAllCallbacks() {
    scheduler_->unscheduleAllForTarget(static_cast<Ref*>(this));
}

}  // namespace engine
