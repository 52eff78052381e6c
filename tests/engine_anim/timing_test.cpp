/*
 * The tests step a headless runner and check when an armature's animation advances, which events
 * it delivers, and in which frame. A test registers a skeleton, puts an armature of it on stage,
 * plays a movement and steps on; the handler notes each event with its movement and the runner's
 * frame number. play() only queues START, and the next pass over the running scene delivers it.
 * Time limits are counted in whole steps, so an expected duration is met to within one step.
 */
#include <cmath>

#include "anim_fixture.h"

using Type = anim::MovementEventType;

namespace {
// Seconds in one runner step; the tests use it to turn frame counts into time.
constexpr double kDt = 1.0 / 60.0;
}

class Timing : public AnimTest {};

// A movement lasts frames / fps / speed: 12 frames at 24 fps take 0.5 s, or 1 s at half speed. 18
// frames at 24 fps and speed 2 take 0.375 s, which is 22.5 steps, so completion comes with step
// 23. That is why the time taken may exceed the expected one by up to a step, but never fall short
// of it.
TEST_F(Timing, OneShotCompletesAfterFramesOverFpsScaledBySpeed) {
    struct Case {
        int frames;
        float fps;
        float speed;
    };
    for (const Case& c : {Case{12, 24, 1}, Case{12, 24, 0.5f}, Case{30, 60, 1}, Case{1, 24, 1},
                          Case{18, 24, 2}, Case{25, 30, 1}}) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames at " << c.fps << " fps, speed " << c.speed);
        // Each case registers its skeleton with a new manager, so the data of the case before
        // can't answer for it.
        anim::ArmatureDataManager::destroyInstance();
        skeleton(c.fps, {movement("atk", c.frames)});
        events.clear();
        anim::Armature* a = armature();
        ASSERT_TRUE(a);
        a->getAnimation()->setSpeedScale(c.speed);
        // The last argument is the loop flag: 0 plays once, 1 loops, and -1 leaves it to the
        // movement's own flag.
        a->getAnimation()->play("atk", -1, 0);
        EXPECT_TRUE(events.empty()) << "nothing is delivered inside play()";
        const uint64_t start = runner->frames();
        ASSERT_TRUE(runner->runUntil([&] { return count(Type::COMPLETE) > 0; }, 1000));
        const double took = static_cast<double>(runner->frames() - start) * kDt;
        const double expected = c.frames / c.fps / c.speed;
        EXPECT_GE(took + 1e-9, expected);
        EXPECT_LE(took, expected + kDt + 1e-9);
        ASSERT_EQ(events.front().type, Type::START);
        EXPECT_EQ(events.front().frame, start);  // delivered in the very next frame
        EXPECT_EQ(events.back().movement, "atk");
        EXPECT_TRUE(a->getAnimation()->isComplete());
        EXPECT_FALSE(a->getAnimation()->isPlaying());
        EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), c.frames - 1);
        runner->steps(30);  // rests on its last frame, no more events
        EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), c.frames - 1);
        // Just START and COMPLETE; thirty more steps on the last frame must not repeat either.
        EXPECT_EQ(events.size(), 2u);
        a->removeFromParent();
    }
}

TEST_F(Timing, FrameIndexIsTimeTimesFps) {
    skeleton(24, {movement("idle", 24, true)});
    anim::Armature* a = armature();
    a->getAnimation()->play("idle");
    for (int i = 1; i <= 50; ++i) {
        runner->step();
        // The small addition guards the floor: after 5 steps the product should be exactly 2, and
        // a rounding error just below it would give 1. After 7 steps it is 2.8, so the index is 2.
        int expected = static_cast<int>(std::floor(i * kDt * 24 + 1e-6)) % 24;
        EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), expected) << "after " << i << " frames";
    }
}

TEST_F(Timing, LoopingMovementQueuesLoopCompleteAtEachWrap) {
    skeleton(24, {movement("run", 6, true)});  // 0.25 s a round
    anim::Armature* a = armature();
    a->getAnimation()->play("run");  // loop -1: the movement's own flag
    // Four rounds end exactly at 1 s. The extra half step keeps rounding from leaving the fourth
    // wrap just out of reach.
    runner->advance(1.0 + kDt / 2);
    EXPECT_EQ(count(Type::START), 1);
    EXPECT_EQ(count(Type::LOOP_COMPLETE), 4);
    EXPECT_EQ(count(Type::COMPLETE), 0);
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    // A dt longer than a round queues one per wrap.
    events.clear();
    // 0.6 s over rounds of 0.25 s is 2.4 rounds, so two wraps fall into this single step.
    runner->step(0.6f);
    EXPECT_EQ(count(Type::LOOP_COMPLETE), 2);
    // The loop flag of play() overrides the movement's.
    events.clear();
    a->getAnimation()->play("run", -1, 0);
    runner->advance(1.0);
    EXPECT_EQ(count(Type::LOOP_COMPLETE), 0);
    EXPECT_EQ(count(Type::COMPLETE), 1);
}

TEST_F(Timing, SpeedZeroFreezesTimeAndEvents) {
    skeleton(24, {movement("atk", 12)});
    anim::Armature* a = armature();
    a->getAnimation()->setSpeedScale(0);
    a->getAnimation()->play("atk", -1, 0);
    runner->advance(3.0);
    EXPECT_EQ(count(Type::START), 1);  // queued by play, not by time
    EXPECT_EQ(count(Type::COMPLETE), 0);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 0);
    // Speed 0 holds the time itself at the start, not just the events.
    EXPECT_FLOAT_EQ(a->getAnimation()->getCurrentTime(), 0);
    a->getAnimation()->setSpeedScale(-2);  // counts as 0
    runner->advance(1.0);
    EXPECT_EQ(count(Type::COMPLETE), 0);
    a->getAnimation()->setSpeedScale(1);
    // The movement needs 0.5 s from its beginning. Completing within one step more than that shows
    // that the spell at speed -2 did not push time backwards.
    runner->advance(0.5 + kDt);
    EXPECT_EQ(count(Type::COMPLETE), 1);
}

TEST_F(Timing, PauseHoldsTimeAndEventsUntilResume) {
    skeleton(24, {movement("atk", 12)});
    anim::Armature* a = armature();
    a->getAnimation()->play("atk", -1, 0);
    // Half of the 0.5 s movement, so that as much again must be left after the pause.
    runner->advance(0.25);
    const int frame = a->getAnimation()->getCurrentFrameIndex();
    a->getAnimation()->pause();
    EXPECT_TRUE(a->getAnimation()->isPaused());
    runner->advance(2.0);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), frame);
    EXPECT_EQ(count(Type::COMPLETE), 0);
    a->getAnimation()->resume();
    const uint64_t resumed = runner->frames();
    ASSERT_TRUE(runner->runUntil([&] { return count(Type::COMPLETE) > 0; }, 100));
    // Only the remaining quarter second was left to run.
    EXPECT_NEAR(static_cast<double>(runner->frames() - resumed) * kDt, 0.25, kDt + 1e-9);

    // Events queued before a pause wait for the resume.
    events.clear();
    a->getAnimation()->play("atk", -1, 0);
    // Paused before any step, while START is still queued. Five steps must not deliver it, and the
    // first step after resume() must deliver it and nothing else.
    a->getAnimation()->pause();
    runner->steps(5);
    EXPECT_TRUE(events.empty());
    a->getAnimation()->resume();
    runner->step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Type::START);
}

TEST_F(Timing, PausingTheNodeFreezesItsAnimation) {
    skeleton(24, {movement("atk", 12)});
    anim::Armature* a = armature();
    a->getAnimation()->play("atk", -1, 0);
    // Here the node is paused and not its animation, yet the effect is the same: START is held
    // back as well as time.
    a->pause();
    runner->advance(2.0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 0);
    a->resume();
    runner->advance(0.5 + kDt);
    EXPECT_EQ(count(Type::COMPLETE), 1);
}

TEST_F(Timing, ArmatureOutsideTheRunningSceneDoesNotAdvance) {
    skeleton(24, {movement("atk", 12)});
    anim::Armature* a = anim::Armature::create("t");
    ASSERT_TRUE(a);
    // With no parent yet, nothing else keeps the armature alive while the runner steps; the
    // release at the end gives this reference back.
    a->retain();
    a->getAnimation()->setMovementEventCallFunc([this](anim::Armature*, Type type, const std::string& id) {
        events.push_back({type, id, runner->frames()});
    });
    a->getAnimation()->play("atk", -1, 0);
    // Twice the movement's length goes by off stage. Neither time nor the queued START may move
    // until the armature joins the running scene.
    runner->advance(1.0);
    EXPECT_TRUE(events.empty());
    scene->addChild(a);
    runner->advance(0.5 + kDt);
    EXPECT_EQ(count(Type::START), 1);
    EXPECT_EQ(count(Type::COMPLETE), 1);
    a->release();
}

TEST_F(Timing, GotoAndPlayJumpsAndPlaysOn) {
    skeleton(24, {movement("atk", 24)});
    anim::Armature* a = armature();
    a->getAnimation()->play("atk", -1, 0);
    // The jump takes effect at once, without a step. From frame 12 of 24 at 24 fps, half a second
    // is left.
    a->getAnimation()->gotoAndPlay(12);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 12);
    const uint64_t start = runner->frames();
    ASSERT_TRUE(runner->runUntil([&] { return count(Type::COMPLETE) > 0; }, 200));
    EXPECT_NEAR(static_cast<double>(runner->frames() - start) * kDt, 0.5, kDt + 1e-9);
    EXPECT_EQ(count(Type::START), 1);  // the jump adds no START

    // A completed one-shot jumped back plays again; frames past the end clamp.
    events.clear();
    a->getAnimation()->gotoAndPlay(100);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 23);
    // The last frame lasts 1/24 s, or 2.5 steps, so completion is due on the third step and four
    // are allowed.
    EXPECT_TRUE(runner->runUntil([&] { return count(Type::COMPLETE) > 0; }, 4));
    a->getAnimation()->gotoAndPause(5);
    runner->advance(1.0);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 5);
    EXPECT_TRUE(a->getAnimation()->isPaused());
}

TEST_F(Timing, PlayFromAHandlerStartsCountingOnTheNextPass) {
    skeleton(24, {movement("atk", 6), movement("idle", 24, true)});
    anim::Armature* a = armature();
    // This handler takes the place of the fixture's, so it has to record the events itself, or
    // count() would see none.
    a->getAnimation()->setMovementEventCallFunc([&](anim::Armature* arm, Type type, const std::string& id) {
        events.push_back({type, id, runner->frames()});
        if (type == Type::COMPLETE && id == "atk") arm->getAnimation()->play("idle", -1, 1);
    });
    a->getAnimation()->play("atk", -1, 0);
    ASSERT_TRUE(runner->runUntil([&] { return count(Type::COMPLETE) > 0; }, 100));
    // Taken from the recorded event, so that START of the new movement can be required exactly one
    // frame later.
    const uint64_t completedIn = events.back().frame;
    // Played inside the pass: not advanced in it, and its START comes with the next pass.
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "idle");
    EXPECT_FLOAT_EQ(a->getAnimation()->getCurrentTime(), 0);
    EXPECT_EQ(events.back().type, Type::COMPLETE);
    runner->step();
    EXPECT_NEAR(a->getAnimation()->getCurrentTime(), kDt, 1e-6);
    ASSERT_EQ(events.back().type, Type::START);
    EXPECT_EQ(events.back().movement, "idle");
    EXPECT_EQ(events.back().frame, completedIn + 1);
}

TEST_F(Timing, APlayDropsWhatThePreviousMovementHadNotDelivered) {
    // One frame at 240 fps makes a round of 1/240 s, so a step of 0.05 s wraps twelve times.
    skeleton(240, {movement("spin", 1, true), movement("idle", 24, true)});
    anim::Armature* a = armature();
    a->getAnimation()->setMovementEventCallFunc([&](anim::Armature* arm, Type type, const std::string& id) {
        events.push_back({type, id, runner->frames()});
        // The first of the twelve starts another movement, and the eleven still waiting belong to
        // the old one and must go.
        if (type == Type::LOOP_COMPLETE) arm->getAnimation()->play("idle");
    });
    a->getAnimation()->play("spin");
    runner->step(0.05f);  // twelve wraps queued in one pass
    EXPECT_EQ(count(Type::LOOP_COMPLETE), 1);
    // stop() drops queued events too.
    events.clear();
    a->getAnimation()->play("spin");
    // play() has just queued START, and stop() must take it back before a step can deliver it.
    a->getAnimation()->stop();
    runner->steps(3);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(a->getAnimation()->isPlaying());
}

TEST_F(Timing, UnknownMovementPlaysAHalfSecondPlaceholderAndCompletes) {
    skeleton(24, {movement("idle", 24, true)});
    anim::Armature* a = armature();
    a->getAnimation()->play("atk7", -1, 0);
    EXPECT_TRUE(a->getAnimation()->isPlaceholder());
    EXPECT_TRUE(logged("no movement \"atk7\""));
    const uint64_t start = runner->frames();
    ASSERT_TRUE(runner->runUntil([&] { return count(Type::COMPLETE) > 0; }, 200));
    // A game waiting for completion is not left hanging by a missing movement: the placeholder
    // ends after a fixed time and reports the name that was asked for.
    EXPECT_NEAR(static_cast<double>(runner->frames() - start) * kDt, anim::kPlaceholderSeconds, kDt + 1e-9);
    EXPECT_EQ(events.back().movement, "atk7");
    // Warned once only; looping placeholders loop.
    logs.clear();
    events.clear();
    a->getAnimation()->play("atk7", -1, 1);
    // Two half-second rounds fit in, with one step to spare for rounding.
    runner->advance(1.0 + kDt);
    EXPECT_FALSE(logged("no movement"));
    EXPECT_EQ(count(Type::LOOP_COMPLETE), 2);
}

TEST_F(Timing, FrameEventsArriveWithTheirBoneOncePerRound) {
    // Added out of order, with frame 3 before frame 0, yet delivered in order of time. The event
    // with an empty bone name arrives with a null bone.
    auto m = movement("atk", 12, true);
    m.events.push_back({3, "fire", "body"});
    m.events.push_back({0, "begin", ""});
    skeleton(24, {m});
    anim::Armature* a = armature();
    struct Fired {
        anim::Bone* bone;
        std::string name;
        int origin, current;
    };
    std::vector<Fired> fired;
    a->getAnimation()->setFrameEventCallFunc([&](anim::Bone* b, const std::string& n, int o, int c) {
        fired.push_back({b, n, o, c});
    });
    a->getAnimation()->play("atk");
    // A round lasts 0.5 s, so the second round's event at frame 3 falls at 0.625 s. That makes
    // begin and fire twice each, and the next begin is not due before 1 s.
    runner->advance(0.95);  // two rounds, the third not begun
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[0].name, "begin");
    EXPECT_EQ(fired[0].bone, nullptr);
    EXPECT_EQ(fired[1].name, "fire");
    EXPECT_EQ(fired[1].bone, a->getBone("body"));
    EXPECT_EQ(fired[1].origin, 3);
    // The current index may lie beyond the event's own frame, since a step can pass over it.
    EXPECT_GE(fired[1].current, 3);
    EXPECT_EQ(fired[3].name, "fire");
}

TEST_F(Timing, TheDirectorTimeScaleSpeedsArmaturesUp) {
    skeleton(24, {movement("atk", 12)});
    anim::Armature* a = armature();
    engine::Director::getInstance()->getScheduler()->setTimeScale(2.0f);
    a->getAnimation()->play("atk", -1, 0);
    const uint64_t start = runner->frames();
    ASSERT_TRUE(runner->runUntil([&] { return count(Type::COMPLETE) > 0; }, 200));
    EXPECT_NEAR(static_cast<double>(runner->frames() - start) * kDt, 0.25, kDt + 1e-9);
    // The scheduler is reached through the shared Director, so the normal scale is put back at the
    // end.
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
}

TEST_F(Timing, AHandlerMayRemoveAndReleaseItsArmature) {
    skeleton(24, {movement("dead", 3)});
    anim::Armature* a = armature();
    anim::Armature* b = armature();
    int calls = 0;
    // Both armatures share this handler and the same three-frame movement, so both are due in the
    // same pass. The first completion removes them both while that pass is still running.
    auto handler = [&](anim::Armature* arm, Type type, const std::string&) {
        ++calls;
        if (type == Type::COMPLETE) {
            a->removeFromParent();
            b->removeFromParent();
        }
        (void)arm;
    };
    a->getAnimation()->setMovementEventCallFunc(handler);
    b->getAnimation()->setMovementEventCallFunc(handler);
    a->getAnimation()->play("dead", -1, 0);
    b->getAnimation()->play("dead", -1, 0);
    runner->advance(1.0);
    // a's completion removed both; b, no longer running, delivers nothing more.
    EXPECT_EQ(calls, 3);
    runner->steps(2);  // the pool has freed them; nothing dangles
    EXPECT_EQ(anim::Armature::liveCount(), 0u);
}

TEST_F(Timing, TimersOfTheSameFrameSeeWhatTheArmatureStepDelivered) {
    // The game's tick is a timer: it must see a completion in the frame it is delivered.
    skeleton(24, {movement("atk", 6)});
    anim::Armature* a = armature();
    // 0 stands for not seen yet; the timer writes it only once, on the first frame that shows a
    // completion.
    uint64_t seenByTimer = 0;
    engine::Node* ticker = engine::Node::create();
    scene->addChild(ticker);
    ticker->schedule(
        [&](float) {
            if (seenByTimer == 0 && count(Type::COMPLETE) > 0) seenByTimer = runner->frames();
        },
        "tick");
    runner->step();  // the timer starts counting
    a->getAnimation()->play("atk", -1, 0);
    ASSERT_TRUE(runner->runUntil([&] { return count(Type::COMPLETE) > 0; }, 100));
    // The run stops right after the step that delivers COMPLETE. Had the timer run before the
    // armatures in that step, it would still hold 0 here.
    EXPECT_EQ(seenByTimer, events.back().frame);
}
