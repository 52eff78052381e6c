/*
 * Moves an inner container beneath a clipping view by drag, fling or timed scroll. Touches arrive
 * through the view's own handlers, or through interceptTouchEvent while a child widget holds them;
 * both routes lead to beginDrag, dragTo and endDrag, and endDrag chooses between springing back,
 * flinging and resting. On each update a timed scroll takes precedence over a fling. Events come
 * from comparing the container's position with lastNotified_, so code that moves the container
 * silently must update that field too. init has to succeed first, because nearly all methods use
 * inner_ without a check.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/input/event.h"

namespace engine::ui {

namespace {
constexpr float kBounceBackSeconds = 0.3f;
constexpr float kMinFlingSpeed = 30.0f;  // units per second
// Lower than the starting speed, so even the slowest fling runs for a while: decaying from 30 to 5
// at 4 per second takes about 0.45 seconds.
constexpr float kStopFlingSpeed = 5.0f;
constexpr float kFlingDecayPerSecond = 4.0f;
constexpr float kHeldStillSeconds = 0.1f;  // a release after holding still does not fling
}  // namespace

ScrollView* ScrollView::create() {
    return createObject<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = Layout::create();
    if (!inner_) return false;
    // This reference keeps inner_ valid until the destructor, even after removeChild has taken the
    // container out of the view.
    inner_->retain();
    // Node's own add: this class's addChild forwards to the inner container.
    Node::addChild(inner_, 0, std::string());
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

ScrollView::~ScrollView() {
    safeRelease(inner_);
}

void ScrollView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
    // Taking the present position as the baseline means that moves made directly on the container
    // outside the scene raise no events at the next update.
    lastNotified_ = inner_->getPosition();
}

void ScrollView::onExit() {
    // The flags are dropped without firing, so a listener gets no SCROLLING_ENDED for a motion cut
    // short here.
    autoScrolling_ = false;
    flinging_ = false;
    dragging_ = false;
    pressed_ = false;
    childTouch_ = false;
    Layout::onExit();
}

// -- inner container -------------------------------------------------------------------

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // inner_ is null until init has created it, and a size change before that has nothing to
    // adjust.
    if (!inner_) return;
    const Size& view = getContentSize();
    const Size& in = inner_->getContentSize();
    if (in.width < view.width || in.height < view.height) {
        // Passing the current size back in raises whichever side has become shorter than the view.
        setInnerContainerSize(in);
    }
}

// y grows upwards, so the container must move down by as much as it grows for its top to stay put.
// With a view 100 high and a container 300 high at y -200, growing to 500 gives y -400, which is
// the new minimum and still shows the top.
void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    Size s(std::max(size.width, view.width), std::max(size.height, view.height));
    Size old = inner_->getContentSize();
    Vec2 pos = inner_->getPosition();
    inner_->setContentSize(s);
    // Keep the top edge where it was.
    pos.y -= s.height - old.height;
    inner_->setPosition(clampPosition(pos));
    // Moving the baseline along keeps a resize from firing scroll events.
    lastNotified_ = inner_->getPosition();
}

const Size& ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    // The position is taken without clamping. A timed scroll in progress overrides it at the next
    // update, since that computes from autoStart_.
    inner_->setPosition(position);
    notifyIfMoved();
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::setInertiaScrollEnabled(bool enabled) {
    inertia_ = enabled;
    if (!enabled) flinging_ = false;
}

Vec2 ScrollView::minPosition() const {
    const Size& view = getContentSize();
    const Size& in = inner_->getContentSize();
    // The container's position runs from this value up to 0 on each axis. A view 100 wide over a
    // container 300 wide gives -200. The cap at 0 keeps the lower bound from passing the upper
    // one, which std::clamp requires.
    return Vec2(std::min(0.0f, view.width - in.width), std::min(0.0f, view.height - in.height));
}

Vec2 ScrollView::clampPosition(const Vec2& p) const {
    Vec2 lo = minPosition();
    return Vec2(std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f));
}

Vec2 ScrollView::constrain(const Vec2& d) const {
    switch (direction_) {
        case Direction::VERTICAL:
            return Vec2(0, d.y);
        case Direction::HORIZONTAL:
            return Vec2(d.x, 0);
        case Direction::BOTH:
            return d;
        case Direction::NONE:
            break;
    }
    return Vec2::ZERO;
}

// -- automatic scrolling -----------------------------------------------------------------

void ScrollView::scrollToPosition(const Vec2& innerPosition, float seconds, bool attenuated) {
    flinging_ = false;
    // Written as a negation so that a NaN duration also jumps instead of starting a scroll that
    // could not finish.
    if (!(seconds > 0)) {
        jumpToPosition(innerPosition);
        return;
    }
    autoScrolling_ = true;
    autoStart_ = inner_->getPosition();
    // The target is not clamped, so a scroll can end outside the normal range if the caller asks
    // for it.
    autoTarget_ = innerPosition;
    autoElapsed_ = 0;
    autoDuration_ = seconds;
    autoAttenuated_ = attenuated;
}

void ScrollView::jumpToPosition(const Vec2& innerPosition) {
    stopAutoScroll();
    flinging_ = false;
    moveInner(innerPosition);
}

// x falls from 0 at the left end to lo.x at the right end: with lo.x -200, 25 percent gives -50.
static float percentToX(const Vec2& lo, float percent) {
    return lo.x * std::clamp(percent, 0.0f, 100.0f) / 100.0f;
}
// y runs the other way, because the top is shown at lo.y and the bottom at 0: with lo.y -200, 25
// percent gives -150.
static float percentToY(const Vec2& lo, float percent) {
    return lo.y - lo.y * std::clamp(percent, 0.0f, 100.0f) / 100.0f;
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    Vec2 p = inner_->getPosition();
    scrollToPosition(Vec2(p.x, percentToY(minPosition(), percent)), seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    Vec2 p = inner_->getPosition();
    scrollToPosition(Vec2(percentToX(minPosition(), percent), p.y), seconds, attenuated);
}

void ScrollView::jumpToPercentVertical(float percent) {
    Vec2 p = inner_->getPosition();
    jumpToPosition(Vec2(p.x, percentToY(minPosition(), percent)));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    Vec2 p = inner_->getPosition();
    jumpToPosition(Vec2(percentToX(minPosition(), percent), p.y));
}

void ScrollView::stopAutoScroll() {
    autoScrolling_ = false;
}

// -- moving and events -------------------------------------------------------------------

void ScrollView::moveInner(const Vec2& position) {
    inner_->setPosition(position);
    notifyIfMoved();
}

void ScrollView::notifyIfMoved() {
    Vec2 p = inner_->getPosition();
    if (p == lastNotified_) return;
    Vec2 before = lastNotified_;
    // Updated before any callback runs, so a callback that moves the container starts from the
    // right baseline and this move is not reported twice.
    lastNotified_ = p;
    // A callback may drop the last outside reference to the view; this one keeps it alive until
    // the remaining events have fired.
    retain();
    fire(EventType::SCROLLING);
    fire(EventType::CONTAINER_MOVED);
    Vec2 lo = minPosition();
    bool vertical = direction_ == Direction::VERTICAL || direction_ == Direction::BOTH;
    bool horizontal = direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH;
    // End events fire on arrival, not while resting there. With lo.y -200, moving from -190 to
    // -200 fires SCROLL_TO_TOP, and a further move to -205 does not repeat it.
    if (vertical && p.y <= lo.y && before.y > lo.y) fire(EventType::SCROLL_TO_TOP);
    if (vertical && p.y >= 0 && before.y < 0) fire(EventType::SCROLL_TO_BOTTOM);
    if (horizontal && p.x >= 0 && before.x < 0) fire(EventType::SCROLL_TO_LEFT);
    if (horizontal && p.x <= lo.x && before.x > lo.x) fire(EventType::SCROLL_TO_RIGHT);
    release();
}

void ScrollView::fire(EventType type) {
    if (!scrollCallback_) return;
    // Calling a copy lets the callback replace or clear scrollCallback_ without destroying the
    // function that is running.
    ScrollCallback callback = scrollCallback_;
    callback(this, type);
}

// -- dragging ------------------------------------------------------------------------------

void ScrollView::beginDrag(const Vec2& point) {
    stopAutoScroll();
    flinging_ = false;
    dragging_ = true;
    lastPoint_ = point;
    sinceLastMove_ = 0;
    // Dropping old samples makes the fling speed depend on this drag alone.
    sampleCount_ = 0;
    fire(EventType::SCROLLING_BEGAN);
}

void ScrollView::dragTo(const Vec2& point) {
    // The drag starts at the first move, so a plain tap fires no SCROLLING_BEGAN. lastPoint_ still
    // holds the press position here, so the first delta covers the whole way from the press.
    if (!dragging_) beginDrag(lastPoint_);
    Vec2 delta = constrain(point - lastPoint_);
    lastPoint_ = point;
    // A move wholly across the scroll direction ends here and leaves sinceLastMove_ running, so
    // for the fling it counts as holding still.
    if (delta.isZero()) return;
    Vec2 pos = inner_->getPosition();
    Vec2 next = pos + delta;
    if (bounce_) {
        // Past an end the container follows at half speed.
        Vec2 clamped = clampPosition(next);
        // The full step decides whether an end is passed, then half of it is applied: from y -2
        // with a delta of 6, the full step reaches 4, so y becomes 1.
        if (clamped != next) next = pos + delta * 0.5f;
    } else {
        next = clampPosition(next);
    }
    // Keep the last few moves for the fling speed.
    if (sampleCount_ == 5) {
        for (int i = 1; i < 5; ++i) samples_[i - 1] = samples_[i];
        sampleCount_ = 4;
    }
    // The sample holds the distance the container really moves, after halving or clamping, and the
    // time update has added up since the previous sample.
    samples_[sampleCount_++] = Sample{next - pos, sinceLastMove_};
    sinceLastMove_ = 0;
    moveInner(next);
}

void ScrollView::endDrag(const Vec2& point) {
    // The release point is handled as one more move. If it differs along the scroll direction, it
    // resets sinceLastMove_ and so allows a fling.
    if (dragging_) dragTo(point);
    bool wasDragging = dragging_;
    dragging_ = false;
    pressed_ = false;
    Vec2 pos = inner_->getPosition();
    Vec2 clamped = clampPosition(pos);
    // This check also runs without a drag, so a press that caught the container halfway through
    // springing back lets it finish on release. SCROLLING_ENDED then comes from update when the
    // timed scroll completes.
    if (clamped != pos) {
        scrollToPosition(clamped, kBounceBackSeconds, true);
        return;
    }
    if (inertia_ && wasDragging && sinceLastMove_ < kHeldStillSeconds && sampleCount_ > 0) {
        Vec2 sum;
        float time = 0;
        for (int i = 0; i < sampleCount_; ++i) {
            sum += samples_[i].delta;
            time += samples_[i].dt;
        }
        // Several moves within one frame can all carry a time of 0. The floor prevents a division
        // by zero and tames the speed: 10 units in no time count as 600 per second.
        time = std::max(time, 1.0f / 60.0f);
        Vec2 v = sum / time;
        if (v.length() >= kMinFlingSpeed) {
            velocity_ = v;
            flinging_ = true;
            return;
        }
    }
    if (wasDragging) fire(EventType::SCROLLING_ENDED);
}

void ScrollView::update(float dt) {
    sinceLastMove_ += dt;
    if (autoScrolling_) {
        autoElapsed_ += dt;
        float t = autoDuration_ > 0 ? std::min(1.0f, autoElapsed_ / autoDuration_) : 1.0f;
        // The attenuated curve covers half the way in the first tenth of the time, as 1 - 2^-1 is
        // 0.5. At t = 1 the formula would stop at 1 - 1/1024, so 1 is used there to land exactly
        // on the target.
        float f = autoAttenuated_ ? (t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t)) : t;
        moveInner(autoStart_ + (autoTarget_ - autoStart_) * f);
        // The flag is tested again because a callback run by moveInner may have stopped the
        // scroll.
        if (t >= 1.0f && autoScrolling_) {
            // Cleared before firing, so a callback can start a new scroll without having it
            // switched off afterwards.
            autoScrolling_ = false;
            retain();
            fire(EventType::AUTOSCROLL_ENDED);
            fire(EventType::SCROLLING_ENDED);
            release();
        }
    } else if (flinging_) {
        Vec2 pos = inner_->getPosition() + velocity_ * dt;
        // The exponential makes the slowdown depend on elapsed time and not on the number of
        // frames: after 0.25 seconds about 37 percent of the speed is left.
        velocity_ *= std::exp(-kFlingDecayPerSecond * dt);
        Vec2 clamped = clampPosition(pos);
        if (clamped != pos) {
            flinging_ = false;
            if (bounce_) {
                moveInner(pos);
                // No SCROLLING_ENDED here, because the timed scroll back fires it on completion.
                scrollToPosition(clamped, kBounceBackSeconds, true);
            } else {
                moveInner(clamped);
                fire(EventType::SCROLLING_ENDED);
            }
        } else {
            moveInner(pos);
            if (velocity_.length() < kStopFlingSpeed) {
                flinging_ = false;
                fire(EventType::SCROLLING_ENDED);
            }
        }
    }
    // The container may also have been moved by an action.
    notifyIfMoved();
}

// -- touches ----------------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    // A press halts a moving container at once, even if the finger then stays still.
    stopAutoScroll();
    flinging_ = false;
    pressed_ = true;
    dragging_ = false;
    lastPoint_ = touch->getLocation();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (pressed_ && direction_ != Direction::NONE) dragTo(touch->getLocation());
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    if (pressed_) endDrag(touch->getLocation());
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    if (pressed_) endDrag(touch->getLocation());
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, const Vec2& point) {
    // Touches on the view itself already come through its own onTouch handlers, so reports with
    // itself as sender are ignored.
    if (!isTouchEnabled() || direction_ == Direction::NONE || sender == this) return;
    switch (type) {
        case TouchEventType::BEGAN:
            stopAutoScroll();
            flinging_ = false;
            childTouch_ = true;
            childTouchStart_ = point;
            break;
        case TouchEventType::MOVED: {
            if (!childTouch_) return;
            Vec2 d = point - childTouchStart_;
            // Movement is measured along the scroll direction. In a vertical view a move of (30,
            // 8) counts as 8 and stays with the child, while (0, 12) is taken over.
            float distance = direction_ == Direction::VERTICAL     ? std::fabs(d.y)
                             : direction_ == Direction::HORIZONTAL ? std::fabs(d.x)
                                                                   : d.length();
            if (distance > kTakeOverDistance) {
                childTouch_ = false;
                sender->cancelTouchForScroll(this);
                pressed_ = true;
                // Starting from the child's original touch point lets the following dragTo apply
                // the whole distance at once, so the content catches up with the finger.
                beginDrag(childTouchStart_);
                dragTo(point);
            }
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            childTouch_ = false;
            break;
    }
}

void ScrollView::handleTakenTouch(TouchEventType type, const Vec2& point) {
    if (type == TouchEventType::MOVED) {
        dragTo(point);
    } else if (type == TouchEventType::ENDED || type == TouchEventType::CANCELED) {
        endDrag(point);
    }
}

// -- children -----------------------------------------------------------------------------------

void ScrollView::addChild(Node* child) {
    inner_->addChild(child);
}
void ScrollView::addChild(Node* child, int localZOrder) {
    inner_->addChild(child, localZOrder);
}
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // The container is a child of the view itself, so its own removal must go to the base class;
    // other nodes live inside the container.
    if (child == inner_) {
        Layout::removeChild(child, cleanup);
    } else {
        inner_->removeChild(child, cleanup);
    }
}

void ScrollView::removeChildByTag(int tag, bool cleanup) {
    inner_->removeChildByTag(tag, cleanup);
}
void ScrollView::removeChildByName(const std::string& name, bool cleanup) {
    inner_->removeChildByName(name, cleanup);
}
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    inner_->removeAllChildrenWithCleanup(cleanup);
}
const Vector<Node*>& ScrollView::getChildren() const {
    return inner_->getChildren();
}
std::size_t ScrollView::getChildrenCount() const {
    return inner_->getChildrenCount();
}
Node* ScrollView::getChildByTag(int tag) const {
    return inner_->getChildByTag(tag);
}
Node* ScrollView::getChildByName(const std::string& name) const {
    return inner_->getChildByName(name);
}

// -- clone ----------------------------------------------------------------------------------------

Widget* ScrollView::createCloneInstance() const {
    return ScrollView::create();
}

void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    auto* m = dynamic_cast<const ScrollView*>(model);
    if (!m) return;
    direction_ = m->direction_;
    inertia_ = m->inertia_;
    bounce_ = m->bounce_;
    // Size and position are taken from the model as they stand, without clamping. The scroll
    // callback and any touch or motion in progress are not copied here.
    inner_->setContentSize(m->inner_->getContentSize());
    inner_->setPosition(m->inner_->getPosition());
    lastNotified_ = inner_->getPosition();
}

void ScrollView::copyClonedWidgetChildren(const Widget* model) {
    auto* m = dynamic_cast<const ScrollView*>(model);
    if (!m) return;
    // The copy already made its own container in init, so just the contents are cloned. Children
    // that are not widgets are skipped.
    for (Node* child : m->inner_->getChildren()) {
        auto* w = dynamic_cast<Widget*>(child);
        if (!w) continue;
        if (Widget* copy = w->clone()) addChild(copy, w->getLocalZOrder());
    }
}

}  // namespace engine::ui
