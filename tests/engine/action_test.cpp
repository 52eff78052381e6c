#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/action/actions_ease.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

struct Actions : ::testing::Test {
    headless::Runner runner;
    Scene* scene = nullptr;
    Node* node = nullptr;
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        runner.step();
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override { Director::getInstance()->reset(); }
};

// Rule 4: runAction runs nothing at once; an interval action ends on the first
// pass where its time reaches its duration.
TEST_F(Actions, NothingRunsAtOnceAndIntervalEndsWhenTimeReachesDuration) {
    node->runAction(MoveTo::create(0.1f, Vec2(60, 0)));
    EXPECT_EQ(node->getPositionX(), 0);
    runner.step();
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);  // the first pass already counts
    runner.steps(4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runner.step();  // sixth frame: 6/60 = 0.1
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

// Rule 4: an instant action ends on its first pass, so DelayTime(0) + CallFunc
// fires on the next frame, and so does a bare CallFunc.
TEST_F(Actions, InstantStepsFireOnTheFirstPass) {
    int a = 0, b = 0;
    node->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++a; }), nullptr));
    node->runAction(CallFunc::create([&] { ++b; }));
    EXPECT_EQ(a + b, 0);
    runner.step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    runner.steps(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Rule 4: a sequence carries leftover time into its next step within a pass.
TEST_F(Actions, SequenceCarriesLeftoverTime) {
    int called = 0;
    node->runAction(Sequence::create(MoveBy::create(0.05f, Vec2(100, 0)), CallFunc::create([&] { ++called; }),
                                     MoveBy::create(0.05f, Vec2(0, 100)), nullptr));
    runner.step(0.04f);
    EXPECT_NEAR(node->getPositionX(), 80, 1e-3);
    EXPECT_EQ(called, 0);
    runner.step(0.04f);  // 0.08: first done, callback fired, second at 0.03 of 0.05
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_EQ(called, 1);
    EXPECT_NEAR(node->getPositionY(), 60, 1e-3);
    runner.step(0.04f);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Rule 4: an action started from a callback counts from the next pass.
TEST_F(Actions, ActionStartedFromACallbackCountsFromTheNextPass) {
    node->runAction(CallFunc::create([&] { node->runAction(MoveBy::create(0.1f, Vec2(60, 0))); }));
    runner.step();
    EXPECT_EQ(node->getPositionX(), 0);
    runner.step();
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
}

// Rule 5: actions on a node that is not running wait until it enters; onExit
// pauses them and onEnter resumes them.
TEST_F(Actions, WaitWhileNotRunningAndPauseAcrossExit) {
    Node* off = Node::create();
    off->retain();
    off->runAction(MoveBy::create(0.1f, Vec2(60, 0)));
    runner.steps(3);
    EXPECT_EQ(off->getPositionX(), 0);
    scene->addChild(off);
    runner.step();
    EXPECT_NEAR(off->getPositionX(), 10, 1e-3);
    off->removeFromParentAndCleanup(false);
    runner.steps(3);
    EXPECT_NEAR(off->getPositionX(), 10, 1e-3);
    scene->addChild(off);
    runner.step();
    EXPECT_NEAR(off->getPositionX(), 20, 1e-3);
    off->release();
}

// Rule 5: clean-up and stopAllActions drop actions at once, even from inside
// the node's own callback: a pending CallFunc never fires.
TEST_F(Actions, StopAllActionsCancelsPendingCallbacks) {
    int fired = 0;
    // Pending behind a delay.
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++fired; }), nullptr));
    runner.steps(2);
    node->stopAllActions();
    runner.steps(10);
    EXPECT_EQ(fired, 0);
    // From inside the node's own callback, with the next step in the same pass.
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++fired; }), nullptr));
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++fired; }), nullptr));
    Node* third = Node::create();
    scene->addChild(third);
    third->runAction(CallFunc::create([&] { other->stopAllActions(); }));
    runner.steps(10);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Removing itself with clean-up drops the rest of its sequence.
    node->retain();
    node->runAction(Sequence::create(RemoveSelf::create(), CallFunc::create([&] { ++fired; }), nullptr));
    runner.steps(2);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(Actions, CleanupFromAnotherCallbackDropsActions) {
    int fired = 0;
    Node* victim = Node::create();
    scene->addChild(victim);
    victim->runAction(
        Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++fired; }), nullptr));
    victim->schedule([&](float) { ++fired; }, "t");
    node->runAction(CallFunc::create([&] { victim->removeFromParent(); }));
    runner.steps(10);
    EXPECT_EQ(fired, 0);
}

TEST_F(Actions, TagsAndPerNodePause) {
    Action* a = MoveBy::create(1, Vec2(60, 0));
    a->setTag(7);
    node->runAction(a);
    Node* child = Node::create();
    node->addChild(child);
    child->runAction(MoveBy::create(1, Vec2(60, 0)));
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    node->pause();
    runner.steps(6);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_NEAR(child->getPositionX(), 6, 1e-3);  // only that node is frozen
    node->resume();
    runner.step();
    EXPECT_NEAR(node->getPositionX(), 1, 1e-3);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // clone() gives an independent copy.
    auto* seq =
        Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 10)), nullptr);
    node->runAction(seq->clone());
    child->runAction(seq->clone());
    runner.steps(12);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3);
}

// Rule 6: easing reshapes interval progress only; instant steps fire by linear
// time and the composite ends at its full duration.
TEST_F(Actions, EasedCompositeFiresInstantStepsByLinearTime) {
    int frameOfCallback = 0, frame = 0;
    node->runAction(EaseBounceOut::create(Sequence::create(
        RotateBy::create(1.0f, -90), CallFunc::create([&] { frameOfCallback = frame; }), nullptr)));
    float at30 = 0;
    for (frame = 1; frame <= 70; ++frame) {
        runner.step();
        if (frame == 30) at30 = node->getRotation();
    }
    EXPECT_EQ(frameOfCallback, 60);
    EXPECT_FLOAT_EQ(node->getRotation(), -90);
    // Bounce-out at half time is 0.765625 of the way.
    EXPECT_NEAR(at30, -90 * 0.765625f, 0.05f);
}

TEST_F(Actions, EasingCurvesShapeProgress) {
    struct Case {
        const char* name;
        ActionInterval* (*make)(ActionInterval*);
        float atHalf;
    };
    const Case cases[] = {
        {"back out", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); }, 1.0876975f},
        {"back in", [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); }, -0.0876975f},
        {"ease out 2", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2); },
         0.70710678f},
        {"expo out", [](ActionInterval* a) -> ActionInterval* { return EaseExponentialOut::create(a); },
         0.96875f},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(c.make(MoveTo::create(1.0f, Vec2(100, 0))));
        runner.steps(30);
        EXPECT_NEAR(n->getPositionX(), 100 * c.atHalf, 0.05f) << c.name;
        runner.steps(30);
        EXPECT_FLOAT_EQ(n->getPositionX(), 100) << c.name;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(Actions, IntervalActionsReachTheirEnds) {
    Node* n = Node::create();
    scene->addChild(n);
    n->setPosition(10, 10);
    n->setOpacity(0);
    n->setRotation(350);
    n->runAction(Spawn::create(JumpBy::create(0.5f, Vec2(40, 0), 30, 2), FadeIn::create(0.25f),
                               RotateTo::create(0.5f, 10), ScaleBy::create(0.5f, 2, 3), nullptr));
    runner.steps(7);
    EXPECT_GT(n->getPositionY(), 10);  // in the air
    runner.steps(8);
    EXPECT_EQ(n->getOpacity(), 255);
    runner.steps(15);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 10, 1e-3);
    EXPECT_NEAR(n->getRotation(), 370, 1e-3);  // the short way: +20 degrees
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
    EXPECT_FLOAT_EQ(n->getScaleY(), 3);
    n->runAction(Sequence::create(BezierTo::create(0.2f, {Vec2(0, 0), Vec2(5, 50), Vec2(20, 50)}),
                                  FadeOut::create(0.1f), Place::create(Vec2(7, 7)), Hide::create(), nullptr));
    runner.steps(18);
    EXPECT_EQ(n->getPosition(), Vec2(7, 7));
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_FALSE(n->isVisible());
}

TEST_F(Actions, RepeatRepeatForeverAndBlink) {
    int count = 0;
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++count; }), nullptr), 3));
    runner.steps(60);
    EXPECT_EQ(count, 3);
    int forever = 0;
    Action* f = node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.05f), CallFuncN::create([&](Node* who) {
                                                   EXPECT_EQ(who, node);
                                                   ++forever;
                                               }),
                                               nullptr)));
    runner.steps(30);  // 0.5 s: ten rounds
    EXPECT_EQ(forever, 10);
    node->stopAction(f);
    runner.steps(30);
    EXPECT_EQ(forever, 10);
    node->runAction(Blink::create(1.0f, 4));
    runner.steps(3);
    EXPECT_FALSE(node->isVisible());
    runner.steps(10);
    EXPECT_TRUE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());  // stopping restores it
}

TEST_F(Actions, TimeScaleSpeedsActions) {
    Director::getInstance()->getScheduler()->setTimeScale(2.0f);
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    runner.steps(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    Director::getInstance()->getScheduler()->setTimeScale(1.0f);
}

}  // namespace
