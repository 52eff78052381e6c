/*
 * Pins down the order of work inside one director frame and what may cross into the next. Most
 * tests hang small lambdas on the steps of a frame, let the runner make a single step and compare
 * the order or the values they recorded. The clock test calls the director directly with a time of
 * its own, and the scene tests follow a scene from being handed over to being replaced or ended.
 * Hooks live on the shared Director, so each test that sets one that captures its locals clears it
 * or resets the director.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/main_queue.h"
#include "engine/scene/scene.h"

using engine::Director;

namespace {

// Gives each test a scene that is already running. The scene handed to runWithScene enters only on
// the next frame, hence the extra step in SetUp; without it that entry would fall into the first
// frame a test measures.
struct Fixture : ::testing::Test {
    engine::headless::Runner runner;
    engine::Scene* scene = nullptr;
    std::vector<std::string> log;
    void SetUp() override {
        scene = engine::Scene::create();
        Director::getInstance()->runWithScene(scene);
        runner.step();
    }
    void TearDown() override { Director::getInstance()->reset(); }
};

// Writes to the log from its destructor, which makes the moment of release visible. The log is
// borrowed and has to outlive the object.
class Doomed : public engine::Ref {
public:
    explicit Doomed(std::vector<std::string>* l) : log(l) {}
    ~Doomed() override { log->push_back("drain"); }
    std::vector<std::string>* log;
};

// Rule 1: input; posted callbacks; actions; armatures; timers; render; drain.
TEST_F(Fixture, FrameStepsRunInContractOrder) {
    Director* d = Director::getInstance();
    d->setInputHook([&] { log.push_back("input"); });
    d->post([&] { log.push_back("posted"); });
    scene->runAction(engine::CallFunc::create([&] { log.push_back("action"); }));
    d->setArmatureStep([&](float) { log.push_back("armature"); });
    scene->scheduleOnce([&](float) { log.push_back("timer"); }, 0, "t");
    // The object made here gives its only reference to the autorelease pool, so its "drain" entry
    // appears when the pool is emptied, after the render step that created it.
    d->setRenderHook([&](engine::Scene*) {
        log.push_back("render");
        (new Doomed(&log))->autorelease();
    });
    runner.step();
    d->setInputHook({});
    d->setArmatureStep({});
    d->setRenderHook({});
    EXPECT_EQ(
        log, (std::vector<std::string>{"input", "posted", "action", "armature", "timer", "render", "drain"}));
}

// Rule 1: every step gets the frame dt times the time scale.
TEST_F(Fixture, StepsSeeTheScaledDt) {
    Director* d = Director::getInstance();
    d->getScheduler()->setTimeScale(0.5f);
    float armature = 0, timer = 0;
    d->setArmatureStep([&](float dt) { armature = dt; });
    scene->schedule([&](float dt) { timer = dt; }, "t");
    engine::Node* n = engine::Node::create();
    scene->addChild(n);
    n->runAction(engine::MoveBy::create(1.0f, engine::Vec2(100, 0)));
    runner.step(0.1f);
    EXPECT_FLOAT_EQ(armature, 0.05f);
    EXPECT_FLOAT_EQ(timer, 0.05f);
    // The move also advances by scaled time: 0.1 s at half speed is 0.05 of its one second, and
    // 0.05 * 100 = 5.
    EXPECT_NEAR(n->getPositionX(), 5.0f, 1e-4);
    d->setArmatureStep({});
}

TEST_F(Fixture, APostMadeDuringAFrameRunsOnTheNextFrame) {
    Director* d = Director::getInstance();
    int runs = 0;
    d->post([&] {
        ++runs;
        d->post([&] { ++runs; });  // made during frame 1: runs in frame 2
    });
    // Actions run after the posted step of the same frame, so this post has missed its turn and
    // waits as well.
    scene->runAction(engine::CallFunc::create([&] { d->post([&] { runs += 10; }); }));
    runner.step();
    EXPECT_EQ(runs, 1);
    runner.step();
    // The second frame runs both waiting posts: 1 + 1 + 10 = 12. Neither posts again, so the third
    // frame changes nothing.
    EXPECT_EQ(runs, 12);
    runner.step();
    EXPECT_EQ(runs, 12);
}

TEST_F(Fixture, PostsRunInFifoOrder) {
    std::vector<int> order;
    // The index is captured by value because the callbacks run after the loop has ended; a
    // reference would point at a variable that is gone.
    for (int i = 0; i < 5; ++i) engine::runOnNextFrame([&order, i] { order.push_back(i); });
    runner.step();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

// Rule 7: the host's dt is monotonic, clamped, and reset when animation restarts.
TEST(FrameClock, DeltaIsClampedAndResetAfterRestart) {
    Director* d = Director::getInstance();
    double now = 100.0;
    d->setClock([&] { return now; });
    d->startAnimation();
    // There is no earlier frame to measure from after a start, so the first delta is zero whatever
    // the clock says.
    EXPECT_FLOAT_EQ(d->computeDeltaTime(now), 0.0f);
    now += 0.02;
    EXPECT_NEAR(d->computeDeltaTime(now), 0.02f, 1e-6);
    now += 3.0;  // a long stall
    EXPECT_FLOAT_EQ(d->computeDeltaTime(now), engine::Director::kMaxDeltaTime);
    now -= 1.0;  // a clock that steps back
    EXPECT_FLOAT_EQ(d->computeDeltaTime(now), 0.0f);
    // Background for an hour, then back: the first frame gets no time at all.
    d->stopAnimation();
    EXPECT_FALSE(d->mainLoop());
    now += 3600;
    d->startAnimation();
    // Starts at a value no frame can deliver, so a zero seen later proves that the step ran with a
    // zero delta and was not skipped.
    float seen = -1;
    d->setArmatureStep([&](float dt) { seen = dt; });
    EXPECT_TRUE(d->mainLoop());
    EXPECT_FLOAT_EQ(seen, 0.0f);
    now += 1.0 / 60;
    d->mainLoop();
    EXPECT_NEAR(seen, 1.0f / 60, 1e-5);
    d->setArmatureStep({});
    // The clock reads a local by reference, so it is taken off the shared director before that
    // local dies.
    d->setClock({});
}

TEST(DirectorScenes, SceneEntersNextFrameAndReplaceCleansTheOld) {
    engine::headless::Runner runner;
    Director* d = Director::getInstance();
    engine::Scene* a = engine::Scene::create();
    d->runWithScene(a);
    EXPECT_FALSE(a->isRunning());
    runner.step();
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(d->getRunningScene(), a);
    int fired = 0;
    a->schedule([&](float) { ++fired; }, "t");
    // Replacing the scene drops the director's hold on it; this reference keeps it alive for the
    // checks below and is given back by the release.
    a->retain();
    engine::Scene* b = engine::Scene::create();
    d->replaceScene(b);
    runner.step();
    EXPECT_EQ(d->getRunningScene(), b);
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(a->isScheduled("t"));  // cleaned up
    a->release();
    d->end();
    EXPECT_TRUE(d->hasEnded());
    // Called between frames, end() takes effect at once, with no further step needed.
    EXPECT_EQ(d->getRunningScene(), nullptr);
    d->reset();
}

TEST(DirectorScenes, EndFromInsideAFrameFinishesTheFrame) {
    engine::headless::Runner runner;
    Director* d = Director::getInstance();
    engine::Scene* s = engine::Scene::create();
    d->runWithScene(s);
    runner.step();
    bool rendered = false;
    d->setRenderHook([&](engine::Scene*) { rendered = true; });
    // Actions come before rendering, so the end request arrives in the middle of the frame and the
    // render hook must still be reached.
    s->runAction(engine::CallFunc::create([&] { d->end(); }));
    runner.step();
    EXPECT_TRUE(rendered);
    EXPECT_TRUE(d->hasEnded());
    d->reset();
}

}  // namespace

namespace {

// The platform layer's next-frame posts share the director's queue: they run in
// the posted step in posting order, and one made during a frame (here from the
// input step) waits for the next frame.
TEST_F(Fixture, PlatformPostsShareThePostedStep) {
    Director* d = Director::getInstance();
    d->setInputHook([&] {
        log.push_back("input");
        engine::postToNextFrame([&] { log.push_back("from input"); });
    });
    engine::postToNextFrame([&] { log.push_back("platform"); });
    d->post([&] { log.push_back("posted"); });
    scene->runAction(engine::CallFunc::create([&] { log.push_back("action"); }));
    runner.step();
    d->setInputHook({});
    EXPECT_EQ(log, (std::vector<std::string>{"input", "platform", "posted", "action"}));
    runner.step();
    // The hook was cleared after the first frame, so the second adds only the post that was
    // waiting.
    EXPECT_EQ(log.back(), "from input");
}

}  // namespace
