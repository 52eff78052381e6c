#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/scene/scene.h"

using engine::Director;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Timers : ::testing::Test {
    engine::headless::Runner runner;
    engine::Scene* scene = nullptr;
    void SetUp() override {
        scene = engine::Scene::create();
        Director::getInstance()->runWithScene(scene);
        runner.step();
    }
    void TearDown() override { Director::getInstance()->reset(); }
};

// Rule 2: a timer fires once its elapsed time reaches the interval, is handed
// the elapsed time, and counts again from 0.
TEST_F(Timers, FiresWhenTheIntervalIsReachedAndHandsTheElapsedTime) {
    struct Case {
        float interval, dt;
        int frames;
        std::vector<int> fireFrames;
        float handed;
    };
    const Case cases[] = {
        {0.1f, kFrame, 13, {6, 12}, 0.1f},       // sums of 1/60 that equal 0.1 count
        {0.1f, 0.04f, 7, {3, 6}, 0.12f},         // handed 0.12, then counts from 0 again
        {0.016f, kFrame, 3, {1, 2, 3}, kFrame},  // the game loop's interval
        {0.001f, 0.05f, 3, {1, 2, 3}, 0.05f},    // shorter than a frame: once per frame
        {0.0f, 0.02f, 2, {1, 2}, 0.02f},         // interval 0: every frame
    };
    for (const Case& c : cases) {
        std::vector<int> fired;
        std::vector<float> handed;
        int frame = 0;
        scene->schedule(
            [&](float e) {
                fired.push_back(frame);
                handed.push_back(e);
            },
            c.interval, "t");
        for (frame = 1; frame <= c.frames; ++frame) runner.step(c.dt);
        scene->unschedule("t");
        EXPECT_EQ(fired, c.fireFrames) << "interval " << c.interval << " dt " << c.dt;
        for (float h : handed) EXPECT_NEAR(h, c.handed, 1e-5) << "interval " << c.interval;
    }
}

// Rule 2: a timer created during the pass counts from the next frame;
// unscheduling takes effect at once.
TEST_F(Timers, CreatedDuringAPassStartsNextFrameAndUnscheduleIsImmediate) {
    std::vector<std::string> log;
    engine::Node* other = engine::Node::create();
    scene->addChild(other);
    scene->schedule(
        [&](float) {
            log.push_back("a");
            scene->schedule(
                [&](float e) { log.push_back("new " + std::to_string(static_cast<int>(e * 1000))); }, "new");
            other->unschedule("b");
        },
        0, 0, 0, "a");
    other->schedule([&](float) { log.push_back("b"); }, "b");
    runner.step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    runner.step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "new 20"}));
}

// Rule 2: scheduling an existing key again only changes its interval.
TEST_F(Timers, ReschedulingAKeyOnlyChangesTheInterval) {
    int fired = 0;
    float handed = 0;
    auto cb = [&](float e) {
        ++fired;
        handed = e;
    };
    scene->schedule(cb, 1.0f, "t");
    runner.steps(30);  // 0.5 s counted
    scene->schedule([](float) { FAIL() << "the callback must stay the first one"; }, 0.6f, "t");
    runner.steps(5);
    EXPECT_EQ(fired, 0);
    runner.step();
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(handed, 0.6f, 1e-5);
}

TEST_F(Timers, RepeatAndDelay) {
    std::vector<int> frames;
    int frame = 0;
    // First after 0.2 s, then every 0.1 s, three calls in all.
    scene->schedule([&](float) { frames.push_back(frame); }, 0.1f, 2, 0.2f, "r");
    for (frame = 1; frame <= 40; ++frame) runner.step(0.05f);
    EXPECT_EQ(frames, (std::vector<int>{4, 6, 8}));
    EXPECT_FALSE(scene->isScheduled("r"));
    int once = 0;
    scene->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    runner.steps(29);
    EXPECT_EQ(once, 0);
    runner.steps(40);
    EXPECT_EQ(once, 1);
}

class Ticker : public engine::Node {
public:
    std::vector<std::string>* log = nullptr;
    void update(float) override { log->push_back("update " + getName()); }
    void tick(float) { log->push_back("tick " + getName()); }
};

// Timers run by priority, then creation order.
TEST_F(Timers, OrderIsPriorityThenCreation) {
    std::vector<std::string> log;
    auto make = [&](const char* name) {
        auto* t = new Ticker();
        t->autorelease();
        t->log = &log;
        t->setName(name);
        scene->addChild(t);
        return t;
    };
    Ticker* a = make("a");
    Ticker* b = make("b");
    Ticker* c = make("c");
    a->scheduleUpdateWithPriority(5);
    b->schedule(&Ticker::tick, 0.0f);
    c->scheduleUpdateWithPriority(-1);
    a->schedule(&Ticker::tick, 0.0f);
    runner.step();
    EXPECT_EQ(log, (std::vector<std::string>{"update c", "tick b", "tick a", "update a"}));
    EXPECT_TRUE(a->isScheduled(&Ticker::tick));
    a->unschedule(&Ticker::tick);
    EXPECT_FALSE(a->isScheduled(&Ticker::tick));
    EXPECT_TRUE(b->isScheduled(&Ticker::tick));
}

// Rule 3: the time scale scales timers but never makes one fire twice a frame.
TEST_F(Timers, TimeScaleScalesButNeverDoubleFires) {
    Director::getInstance()->getScheduler()->setTimeScale(4.0f);
    int fired = 0;
    float handed = 0;
    scene->schedule(
        [&](float e) {
            ++fired;
            handed = e;
        },
        0.05f, "t");
    runner.steps(3);
    EXPECT_EQ(fired, 3);
    EXPECT_NEAR(handed, 4 * kFrame, 1e-5);
    Director::getInstance()->getScheduler()->setTimeScale(0.5f);
    fired = 0;
    runner.steps(6);  // 6 frames of 1/120 s: 0.05 s
    EXPECT_EQ(fired, 1);
    Director::getInstance()->getScheduler()->setTimeScale(1.0f);
}

TEST_F(Timers, PausedTargetsFreezeAndNotRunningNodesWait) {
    int fired = 0;
    engine::Node* n = engine::Node::create();
    n->retain();
    n->schedule([&](float) { ++fired; }, "t");
    runner.step();
    EXPECT_EQ(fired, 0);  // not running yet
    scene->addChild(n);
    n->release();
    runner.step();
    EXPECT_EQ(fired, 1);
    n->pause();
    runner.steps(3);
    EXPECT_EQ(fired, 1);
    n->resume();
    runner.step();
    EXPECT_EQ(fired, 2);
    // Non-node targets use the scheduler directly.
    int plain = 0;
    int target = 0;
    auto* s = Director::getInstance()->getScheduler();
    s->schedule([&](float) { ++plain; }, &target, 0, false, "k");
    runner.step();
    s->pauseTarget(&target);
    runner.step();
    s->resumeTarget(&target);
    runner.step();
    EXPECT_EQ(plain, 2);
    s->unscheduleAllForTarget(&target);
    EXPECT_FALSE(s->isScheduled("k", &target));
}

TEST_F(Timers, ACallbackMayUnscheduleItselfAndFreeItsNode) {
    engine::Node* n = engine::Node::create();
    scene->addChild(n);
    int fired = 0;
    n->schedule(
        [&, n](float) {
            ++fired;
            n->unschedule("t");
            n->removeFromParent();  // the node is released; the pass keeps it alive
        },
        "t");
    runner.steps(3);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
