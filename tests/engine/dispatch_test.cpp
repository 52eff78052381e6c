/*
 * Checks which listeners hear a touch, a key or a custom event, and in what order, including when
 * handlers change the listener set during a dispatch. Most touch tests build a small node tree,
 * attach logging listeners to it and push input through the headless runner. The handlers append
 * to a shared log in call order, so comparing the whole vector checks order, missing calls and
 * extra calls together. Tests that reuse the log clear it between phases, otherwise earlier
 * entries would fail the next comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// GoogleTest builds a new fixture for each test, so the log starts empty, while the Director is a
// singleton that outlives the fixture and has to be reset in TearDown. Tests add nodes and
// listeners only after SetUp has installed the scene and run one frame.
struct Dispatch : ::testing::Test {
    headless::Runner runner;
    Scene* scene = nullptr;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    std::vector<std::string> log;

    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        runner.step();
    }
    void TearDown() override { Director::getInstance()->reset(); }
    // A node with a one-by-one listener that logs every phase.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow,
                                       int fixedPriority = 0) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the claim flag are captured by value because the handler runs long after
        // listen() has returned. Capturing the fixture is enough to reach the log.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        // Zero means scene-graph order here, so a listener cannot be given fixed priority 0
        // through this helper. With any other value the node is not used, and callers may pass
        // nullptr.
        if (fixedPriority != 0) {
            dispatcher->addEventListenerWithFixedPriority(l, fixedPriority);
        } else {
            dispatcher->addEventListenerWithSceneGraphPriority(l, node);
        }
        return l;
    }
    Node* child(Node* parent, int z) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
};

// Scene-graph priority: the node drawn on top hears first.
TEST_F(Dispatch, TopmostNodeFirstAndSwallowStopsTheRest) {
    // The listeners are registered as low, high, highChild but expected as high, highChild, low,
    // so registration order alone cannot satisfy the test. The child's z of -1 counts only within
    // its parent: it still comes before low, whose z is 1.
    Node* low = child(scene, 1);
    Node* high = child(scene, 5);
    Node* highChild = child(high, -1);  // drawn before its parent
    listen(low, "low", true, false);
    listen(high, "high", true, false);
    listen(highChild, "highChild", true, false);
    EXPECT_TRUE(runner.touchDown(Vec2(10, 10)));
    EXPECT_EQ(log, (std::vector<std::string>{"high began", "highChild began", "low began"}));
    log.clear();
    runner.touchUp(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"high ended", "highChild ended", "low ended"}));

    // A swallowing claim keeps the touch from the listeners after it.
    Node* top = child(scene, 9);
    listen(top, "top", true, true);
    log.clear();
    runner.tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "top ended"}));
}

TEST_F(Dispatch, ClaimOnBeganDecidesWhoSeesTheRest) {
    Node* a = child(scene, 2);
    Node* b = child(scene, 1);
    listen(a, "a", false, true);  // does not claim: swallow does not apply
    listen(b, "b", true, false);
    EXPECT_TRUE(runner.touchDown(Vec2(0, 0)));
    runner.touchMove(Vec2(5, 0));
    runner.touchUp(Vec2(5, 0));
    // Returning false from began costs a the moved and ended phases of this touch, while b, which
    // claimed it, gets both.
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "b began", "b moved", "b ended"}));
}

// Fixed priorities below 0 come before the scene graph, above 0 after it; global
// z-order beats the tree.
TEST_F(Dispatch, FixedPrioritiesAndGlobalZOrder) {
    Node* a = child(scene, 10);
    Node* b = child(scene, 1);
    b->setGlobalZOrder(1);  // drawn after a despite its lower local z
    // Registered first but expected last: priority 5 puts it behind both scene-graph listeners,
    // and -3 comes before -1 among the negative ones.
    listen(nullptr, "after", true, false, 5);
    listen(nullptr, "first", true, false, -3);
    listen(nullptr, "second", true, false, -1);
    listen(a, "a", true, false);
    listen(b, "b", true, false);
    runner.touchDown(Vec2(0, 0));
    EXPECT_EQ(log,
              (std::vector<std::string>{"first began", "second began", "b began", "a began", "after began"}));
}

TEST_F(Dispatch, ListenersOfNodesOffStageOrPausedHearNothing) {
    Node* off = Node::create();
    // The node has no parent yet, so this reference keeps it alive until addChild; the release at
    // the end of the test balances it.
    off->retain();
    listen(off, "off", true, false);
    Node* paused = child(scene, 1);
    listen(paused, "paused", true, false);
    paused->pause();
    runner.touchDown(Vec2(0, 0));
    runner.touchUp(Vec2(0, 0));
    EXPECT_TRUE(log.empty());
    scene->addChild(off);
    paused->resume();
    runner.touchDown(Vec2(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"paused began", "off began"}));  // z 1 above z 0
    off->release();
}

// Re-entry: a handler that removes its own node keeps node and listener alive
// until it returns; later phases do not reach it.
TEST_F(Dispatch, HandlerMayRemoveItsOwnNode) {
    Node* n = child(scene, 1);
    n->setName("doomed");
    // Built by hand instead of through listen() because the handler has to remove its own node.
    auto* l = EventListenerTouchOneByOne::create();
    std::string seen;
    l->onTouchBegan = [&](Touch*, Event* e) {
        Node* self = e->getCurrentTarget();
        self->removeFromParent();  // the last reference, but the dispatch holds one
        seen = self->getName();    // still alive here
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { seen = "ended"; };
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    runner.touchDown(Vec2(0, 0));
    EXPECT_EQ(seen, "doomed");
    // Began returned true, so a listener still attached would get this phase and change seen to
    // "ended".
    runner.touchUp(Vec2(0, 0));
    EXPECT_EQ(seen, "doomed");
    EXPECT_EQ(dispatcher->listenerCount(), 0u);  // went with its node
}

// Re-entry: listeners added during a dispatch hear from the next one; removed
// ones hear nothing more; nested dispatches work.
TEST_F(Dispatch, AddRemoveAndNestDuringDispatch) {
    std::vector<std::string> got;
    EventListenerCustom* second = nullptr;
    EventListenerCustom* added = nullptr;
    EventListenerCustom* first = dispatcher->addCustomEventListener("ev", [&](EventCustom* e) {
        // The user data is a small integer carried in the pointer value, and nothing dereferences
        // it.
        got.push_back("first " + std::to_string(reinterpret_cast<intptr_t>(e->getUserData())));
        // The null check makes this branch run once. The handler captures second by reference, so
        // it sees the pointer assigned further down, before the first dispatch.
        if (!added) {
            added = dispatcher->addCustomEventListener("ev", [&](EventCustom*) { got.push_back("added"); });
            dispatcher->removeEventListener(second);
            // The nested dispatch finishes before this call returns, so "inner 7" is logged while
            // the "ev" dispatch is still under way.
            dispatcher->dispatchCustomEvent("inner", reinterpret_cast<void*>(7));
        }
    });
    second = dispatcher->addCustomEventListener("ev", [&](EventCustom*) { got.push_back("second"); });
    dispatcher->addCustomEventListener("inner", [&](EventCustom* e) {
        got.push_back("inner " + std::to_string(reinterpret_cast<intptr_t>(e->getUserData())));
        dispatcher->removeEventListener(first);  // removing the running listener
    });
    dispatcher->dispatchCustomEvent("ev", reinterpret_cast<void*>(3));
    EXPECT_EQ(got, (std::vector<std::string>{"first 3", "inner 7"}));
    got.clear();
    dispatcher->dispatchCustomEvent("ev", nullptr);
    // Only the listener added during the previous dispatch is left: first and second were both
    // removed in it.
    EXPECT_EQ(got, (std::vector<std::string>{"added"}));
    dispatcher->removeCustomEventListeners("ev");
    got.clear();
    dispatcher->dispatchCustomEvent("ev", nullptr);
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(dispatcher->hasEventListener("ev"));
}

TEST_F(Dispatch, TouchHandlerMayAddAndRemoveTouchListeners) {
    Node* a = child(scene, 2);
    Node* b = child(scene, 1);
    EventListenerTouchOneByOne* lb = listen(b, "b", true, false);
    auto* la = EventListenerTouchOneByOne::create();
    la->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("a began");
        // Clearing lb makes the swap happen on the first touch only; a second touch would
        // otherwise remove the listener again and add another "late".
        if (lb) {
            dispatcher->removeEventListener(lb);
            lb = nullptr;
            listen(a, "late", true, false);
        }
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(la, a);
    runner.touchDown(Vec2(0, 0));
    runner.touchUp(Vec2(0, 0));
    // Node b sits below a, so its listener is removed before its turn comes. The "late" listener
    // missed began, and so it gets no ended for this touch either.
    EXPECT_EQ(log, (std::vector<std::string>{"a began"}));
    log.clear();
    runner.touchDown(Vec2(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "late began"}));
}

TEST_F(Dispatch, BackKeyReachesTheKeyListener) {
    std::vector<std::string> keys;
    auto* k = EventListenerKeyboard::create();
    k->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        if (code == EventKeyboard::KeyCode::KEY_BACK) keys.push_back("back");
    };
    k->onKeyPressed = [&](EventKeyboard::KeyCode, Event*) { keys.push_back("down"); };
    dispatcher->addEventListenerWithSceneGraphPriority(k, scene);
    runner.pressBack();
    EXPECT_EQ(keys, (std::vector<std::string>{"down", "back"}));
    // Both names have the same value, so a handler that tests for KEY_BACK also reacts to Escape.
    EXPECT_EQ(EventKeyboard::KeyCode::KEY_ESCAPE, EventKeyboard::KeyCode::KEY_BACK);
}

TEST_F(Dispatch, TouchLocationsAndInputArriveInTheInputStep) {
    Node* n = child(scene, 1);
    Vec2 start, now, prev;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        // The touch must be claimed here, or onTouchMoved would not run and now and prev would
        // keep their initial values.
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) {
        now = t->getLocation();
        prev = t->getPreviousLocation();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    runner.touchDown(Vec2(100, 200));
    runner.touchMove(Vec2(110, 190));
    EXPECT_EQ(start, Vec2(100, 200));
    EXPECT_EQ(now, Vec2(110, 190));
    // With a single move, the previous location is the point where the touch began.
    EXPECT_EQ(prev, Vec2(100, 200));
}

}  // namespace
