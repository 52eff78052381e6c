// Touches reach widgets through the engine's real dispatcher and hit testing.

#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "ui_test_support.h"

using namespace engine;
using namespace engine::ui;
using ui_test::PhaseLog;

namespace {

// A touchable box at (x, y) of w x h, anchored at its lower-left corner.
Widget* box(Node* parent, float x, float y, float w, float h, PhaseLog* log, int z = 0) {
    // The zero anchor makes (x, y) the lower-left corner, so the hit area runs from x to x + w and
    // from y to y + h. A null log leaves the widget without a callback, yet it still takes
    // touches.
    Widget* b = Widget::create();
    b->setAnchorPoint(Vec2::ZERO);
    b->setContentSize(Size(w, h));
    b->setPosition(Vec2(x, y));
    b->setTouchEnabled(true);
    if (log) b->addTouchEventListener(log->callback());
    parent->addChild(b, z);
    return b;
}

// The empty subclass only gives these tests a group name of their own; the scene, the runner and
// the touch helpers are inherited from SceneTest.
class WidgetTouch : public ui_test::SceneTest {};

}  // namespace

// PhaseLog stores phases as numbers: 0 began, 1 moved, 2 ended, 3 cancelled. The box spans 100 to
// 200 in x and 100 to 150 in y, and every position below is chosen against those edges.
TEST_F(WidgetTouch, PhasesEndedInsideCancelledOutside) {
    PhaseLog log;
    Widget* b = box(scene, 100, 100, 100, 50, &log);

    // A tap has no move between press and release, so phase 1 is missing from the log.
    EXPECT_TRUE(tap(150, 120));
    EXPECT_EQ(log.phases, (std::vector<int>{0, 2}));
    EXPECT_EQ(b->getTouchBeganPosition(), Vec2(150, 120));
    EXPECT_EQ(b->getTouchEndPosition(), Vec2(150, 120));

    log.phases.clear();
    EXPECT_TRUE(down(110, 110));
    EXPECT_TRUE(b->isHighlighted());
    move(400, 400);  // dragged off: still the widget's touch
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(b->getTouchMovePosition(), Vec2(400, 400));
    up(400, 400);
    EXPECT_EQ(log.phases, (std::vector<int>{0, 1, 3}));

    log.phases.clear();
    down(110, 110);
    move(500, 500);
    // Only the release position chooses between ended and cancelled. (190, 140) is inside the box,
    // so the excursion to (500, 500) leaves no trace but the moved phase.
    up(190, 140);  // dragged back in before release
    EXPECT_EQ(log.phases, (std::vector<int>{0, 1, 2}));

    log.phases.clear();
    // 99 misses the left edge by one unit and must log nothing, so the two phases checked below
    // come from the corner tap alone.
    EXPECT_FALSE(tap(99, 120));  // just outside the box
    EXPECT_TRUE(tap(200, 150));  // the edge counts as inside
    EXPECT_EQ(log.phases, (std::vector<int>{0, 2}));

    log.phases.clear();
    down(150, 120);
    // The position is inside the box, but a cancelled touch reports 3 wherever it happens.
    runner->touchCancel(Vec2(150, 120));
    EXPECT_EQ(log.phases, (std::vector<int>{0, 3}));
}

TEST_F(WidgetTouch, ClearedCallbackAndReplayedPhases) {
    PhaseLog log;
    Widget* b = box(scene, 0, 0, 100, 100, &log);
    // Dispatching by hand runs the callback with no touch behind it, so a lone 2 is logged without
    // a 0 before it.
    b->dispatchTouchEvent(Widget::TouchEventType::ENDED);
    EXPECT_EQ(log.phases, (std::vector<int>{2}));
    b->addTouchEventListener(nullptr);
    EXPECT_TRUE(tap(50, 50));  // still takes (and swallows) the touch, calls nothing
    b->dispatchTouchEvent(Widget::TouchEventType::ENDED);
    EXPECT_EQ(log.phases, (std::vector<int>{2}));
}

TEST_F(WidgetTouch, HiddenDisabledUntouchableOrDetachedWidgetsTakeNoTouch) {
    PhaseLog log;
    Layout* parent = Layout::create();
    scene->addChild(parent);
    Widget* b = box(parent, 0, 0, 100, 100, &log);

    struct Case {
        const char* what;
        std::function<void()> breakIt, mendIt;
    };
    // Each mendIt has to undo its breakIt completely, because the next case starts from the same
    // widget and expects it to work.
    std::vector<Case> cases = {
        {"hidden", [&] { b->setVisible(false); }, [&] { b->setVisible(true); }},
        {"hidden parent", [&] { parent->setVisible(false); }, [&] { parent->setVisible(true); }},
        {"disabled", [&] { b->setEnabled(false); }, [&] { b->setEnabled(true); }},
        {"touch off", [&] { b->setTouchEnabled(false); }, [&] { b->setTouchEnabled(true); }},
        {"not in the scene",
         [&] {
             // The parent's reference goes away with the removal, so the test holds its own until
             // addChild has taken a new one. Releasing before that could destroy the widget.
             b->retain();
             b->removeFromParentAndCleanup(false);
         },
         [&] {
             parent->addChild(b);
             b->release();
         }},
    };
    for (auto& c : cases) {
        c.breakIt();
        EXPECT_FALSE(tap(50, 50)) << c.what;
        c.mendIt();
        EXPECT_TRUE(tap(50, 50)) << c.what;
    }
    // Five mended taps log began and ended, ten phases in all. A broken tap that still reached the
    // callback would push the count higher.
    EXPECT_EQ(log.phases.size(), 2 * cases.size());
}

// The clipping layout is the box's grandparent, not its parent, so the hit test has to look at
// ancestors further up. The layout covers 100 to 200 on both axes: 190 is inside it and 240 is
// not, while the box itself contains both points.
TEST_F(WidgetTouch, ClippingAncestorsLimitTheHitArea) {
    PhaseLog log;
    Layout* clip = Layout::create();
    clip->setContentSize(Size(100, 100));
    clip->setPosition(Vec2(100, 100));
    scene->addChild(clip);
    Widget* inner = Widget::create();
    inner->setContentSize(Size(50, 50));
    clip->addChild(inner);
    box(inner, 50, 50, 200, 200, &log);  // sticks out of the clipping layout

    EXPECT_TRUE(tap(240, 240));  // outside the layout: no clipping yet
    clip->setClippingEnabled(true);
    EXPECT_FALSE(tap(240, 240));
    EXPECT_TRUE(tap(190, 190));
    EXPECT_EQ(log.phases, (std::vector<int>{0, 2, 0, 2}));

    // Released outside the clip counts as outside.
    log.phases.clear();
    // The release point is still within the box's own rectangle. It is the clip that turns the
    // release into a cancel.
    down(190, 190);
    up(240, 240);
    EXPECT_EQ(log.phases, (std::vector<int>{0, 3}));
}

TEST_F(WidgetTouch, TopWidgetFirstAndSwallowing) {
    PhaseLog below, above;
    // The lower box covers 0 to 200 and the upper one 50 to 150, so a tap at (100, 100) lies in
    // both and only order and swallowing decide who hears it.
    box(scene, 0, 0, 200, 200, &below, 1);
    Widget* top = box(scene, 50, 50, 100, 100, &above, 2);

    tap(100, 100);
    EXPECT_EQ(above.phases, (std::vector<int>{0, 2}));
    EXPECT_TRUE(below.phases.empty());

    top->setSwallowTouches(false);
    tap(100, 100);
    EXPECT_EQ(below.phases, (std::vector<int>{0, 2}));

    // Drawn order decides, not creation order.
    top->setSwallowTouches(true);
    // Order 0 puts this box under the other one, which has order 1. The other box now gets the
    // touch first and swallows it.
    top->setLocalZOrder(0);
    above.phases.clear();
    below.phases.clear();
    tap(100, 100);
    EXPECT_EQ(below.phases, (std::vector<int>{0, 2}));
    EXPECT_TRUE(above.phases.empty());
}

TEST_F(WidgetTouch, WidgetsAboveTheBattleLayerGetTouchesBeforeIt) {
    // The HUD's root layout holds the battle layer at z 8 and its button layer at z 11.
    Layout* root = Layout::create();
    root->setContentSize(Size(1280, 720));
    scene->addChild(root);
    Layer* battle = Layer::create();
    root->addChild(battle, 8);
    int battleTouches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing on nothing behind the battle layer
    // would get it. The counter therefore shows whether the touch got this far.
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++battleTouches;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, battle);
    Layout* uiLayer = Layout::create();
    root->addChild(uiLayer, 11);
    PhaseLog button;
    box(uiLayer, 240, 20, 100, 70, &button);

    tap(290, 50);
    EXPECT_EQ(button.phases, (std::vector<int>{0, 2}));
    EXPECT_EQ(battleTouches, 0);
    // This point is outside the button, which spans 240 to 340 by 20 to 90, so the touch falls
    // through to the battle layer.
    tap(700, 400);
    EXPECT_EQ(battleTouches, 1);
}

TEST_F(WidgetTouch, CallbackMayRemoveItsOwnWidget) {
    Widget* b = box(scene, 0, 0, 100, 100, nullptr);
    int calls = 0;
    // The removal happens while the dispatcher is still delivering this very touch. Afterwards b
    // may point at a destroyed widget, so the rest of the test goes through taps and never uses it
    // again.
    b->addTouchEventListener([&](Ref* sender, Widget::TouchEventType t) {
        ++calls;
        if (t == Widget::TouchEventType::ENDED) static_cast<Widget*>(sender)->removeFromParent();
    });
    EXPECT_TRUE(tap(50, 50));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(tap(50, 50));
    // One more frame lets work put off until later run with the widget gone.
    runner->step();
}

TEST_F(WidgetTouch, ScrollViewTakesOverADragThatBeganOnAChild) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(300, 300));
    view->setPosition(Vec2(100, 100));
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setInnerContainerSize(Size(300, 900));
    // With inertia off the container rests exactly where the finger leaves it, which the exact
    // positions below rely on.
    view->setInertiaScrollEnabled(false);
    scene->addChild(view);
    // The offset for the top is the view's height less the inner height: 300 - 900 = -600. Offset
    // 0 shows the bottom.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));  // shows the top

    PhaseLog button;
    Button* b = Button::create();
    // This has to come before setContentSize, or the button would take its size from its content
    // instead of the given one.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(Size(100, 100));
    // On screen this is y 100 - 600 + 750 = 250, where the presses below land.
    b->setPosition(Vec2(150, 750));  // near the top of the inner container
    b->addTouchEventListener(button.callback());
    view->addChild(b);
    EXPECT_EQ(view->getChildrenCount(), 1u);
    int scrolling = 0;
    view->addEventListener([&](Ref*, ScrollView::EventType t) {
        if (t == ScrollView::EventType::SCROLLING) ++scrolling;
    });

    // A small wobble stays the button's.
    down(250, 250);
    move(252, 245);
    EXPECT_EQ(button.phases, (std::vector<int>{0, 1}));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
    // Past the threshold along the scroll direction: cancelled, and the view drags.
    move(252, 270);
    EXPECT_EQ(button.phases, (std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(view->isDragging());
    // The drag counts from the press at 250, not from the wobble at 245: 270 - 250 = 20, giving
    // -580. Counting from the last move would give -575.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -580));
    move(252, 300);
    up(252, 300);
    // After the cancel the button hears nothing more of this touch, neither moves nor the release.
    EXPECT_EQ(button.phases, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -550));
    EXPECT_GE(scrolling, 2);

    // Across the scroll direction nothing is taken over.
    button.phases.clear();
    down(250, 250);
    // The move is 40 across but only 2 along the scroll direction, so the button keeps the touch
    // and gets its ended phase.
    move(290, 252);
    up(250, 250);
    EXPECT_EQ(button.phases, (std::vector<int>{0, 1, 2}));

    // A drag on the view's empty part scrolls too, clamped at the ends without bounce.
    down(120, 120);
    // The drag of 780 would take the container from -550 to 230, so it stops at 0.
    move(120, 900);
    up(120, 900);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(WidgetTouch, ScrolledChildIsHitWhereItIsShownAndClippedByTheView) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(300, 100));
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    view->setInnerContainerSize(Size(900, 100));
    scene->addChild(view);
    PhaseLog log;
    box(view, 400, 0, 100, 100, &log);  // off to the right

    // The box lies at 400 to 500 and contains this point, but the view ends at 300 and clips it.
    EXPECT_FALSE(tap(450, 50));  // outside the view
    view->jumpToPercentHorizontal(100);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-600, 0));
    EXPECT_FALSE(tap(450, 50));
    // At offset -300 the box shows at 400 - 300 = 100 up to 200, so 150 now hits it.
    view->jumpToPosition(Vec2(-300, 0));
    EXPECT_TRUE(tap(150, 50));
    EXPECT_EQ(log.phases, (std::vector<int>{0, 2}));
}

TEST_F(WidgetTouch, TakeOverReachesDeepDescendantsAndNeedsATouchableView) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(400, 400));
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    view->setInnerContainerSize(Size(1200, 400));
    view->setInertiaScrollEnabled(false);
    scene->addChild(view);
    Layout* card = Layout::create();  // a shop card holding its buttons
    card->setContentSize(Size(300, 300));
    card->setPosition(Vec2(50, 50));
    view->addChild(card);
    PhaseLog log;
    box(card, 50, 50, 100, 100, &log);

    down(150, 150);
    move(170, 150);
    up(170, 150);
    // There is no moved phase: the first move already passes the threshold, and the view cancels
    // the touch instead of passing that move on.
    EXPECT_EQ(log.phases, (std::vector<int>{0, 3}));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));  // clamped at the left end
    down(150, 150);
    move(120, 150);
    up(120, 150);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-30, 0));

    // A view that takes no touches leaves its children's touches alone.
    log.phases.clear();
    view->setTouchEnabled(false);
    down(130, 150);
    // The box has scrolled 30 to the left and shows at 70 to 170, so this move leaves it and the
    // release at 130 is back inside.
    move(60, 150);
    up(130, 150);
    EXPECT_EQ(log.phases, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-30, 0));
}
