// Frame effects: frames from their row, the callback frame, loops, sub-ranges, speed,
// resting on the last frame, pause and resume, and a callback that never reaches a
// released object.
#include "battle/effect.h"

#include "battle_fixture.h"
#include "engine/scene/sprite_frame.h"

namespace battletest {

namespace {

// Records the frame index each callback saw.
class Listener : public engine::Ref {
public:
    std::vector<int> seen;
    std::function<void(Effect*)> also;
    void onEnd(engine::Node* node) {
        Effect* e = static_cast<Effect*>(node);
        seen.push_back(e->getFrameIndex());
        if (also) also(e);
    }
};

}  // namespace

class EffectTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Frames fx_t0001.png .. fx_t0010.png in the cache, and rows that play them.
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        for (int i = 1; i <= 10; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "fx_t%04d.png", i);
            cache->addSpriteFrame(engine::SpriteFrame::create("fx_t.png", engine::Rect(0, 0, 8, 8)), name);
            frameByIndex.push_back(cache->getSpriteFrameByName(name));
        }
        row(9501, "1", "10", "1", "0");
        row(9502, "1", "10", "1", "4");
        row(9503, "1", "10", "0", "0");                 // "speed" 0 means 1
        row(9504, "5", "1", "1", "0");                  // written backwards
        row(9505, "1", "12", "1", "0");                 // two frames are missing
        row(9506, "1", "10", "1", "40");                // a callback past the end
        row(9507, "1", "10", "2", "0");
        listener = new Listener();
    }
    void TearDown() override {
        engine::safeRelease(listener);
        BattleTest::TearDown();
    }
    void row(int id, const char* first, const char* last, const char* speed, const char* callback) {
        addRow(config()->effectTable, {{"id", std::to_string(id)},
                                       {"name", "fx_t"},
                                       {"path", ""},
                                       {"start", first},
                                       {"end", last},
                                       {"ani2", "3_6"},
                                       {"ancpoint", "0.5_0.5"},
                                       {"scale", "1"},
                                       {"speed", speed},
                                       {"callback", callback}},
               true);
    }
    // A new effect of the row, on the scene, bound to the listener.
    Effect* make(int id, bool atEnd = false) {
        Effect* e = Effect::create(id, atEnd);
        if (e) {
            scene->addChild(e);
            e->bind(listener, &Listener::onEnd);
        }
        return e;
    }
    // The frame the sprite shows, as an index into the row's frames 1..10.
    int shown(Effect* e) const {
        for (size_t i = 0; i < frameByIndex.size(); ++i)
            if (e->getSpriteFrame() == frameByIndex[i]) return static_cast<int>(i);
        return -1;
    }

    std::vector<engine::SpriteFrame*> frameByIndex;
    Listener* listener = nullptr;
};

TEST_F(EffectTest, RowsWithoutFramesOrWithoutARowMakeNothing) {
    EXPECT_EQ(Effect::create(0, false), nullptr);
    EXPECT_EQ(Effect::create(9999, false), nullptr);
    addRow(config()->effectTable, {{"id", "9590"}, {"name", "nothing_here"}, {"start", "1"}, {"end", "3"}}, true);
    EXPECT_EQ(Effect::create(9590, false), nullptr);
}

// Frame numbers far outside four digits are held to 0..9999: the set-up tries at most ten
// thousand names (not billions) and plays the frames there are.
TEST_F(EffectTest, HugeOrNegativeFrameNumbersSetUpInBoundedTime) {
    row(9591, "1", "99999999999", "1", "0");
    row(9592, "-2147483648", "10", "1", "0");
    row(9593, "2147483647", "-2147483648", "1", "0");
    for (int id : {9591, 9592}) {
        Effect* e = make(id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_EQ(e->getFrameCount(), 10) << id;
    }
    Effect* backwards = make(9593);
    ASSERT_NE(backwards, nullptr);
    EXPECT_EQ(backwards->getFrameCount(), 10);
    EXPECT_EQ(shown(backwards), 9);  // played from 9999 down: frame 10 comes first
}

// Ten frames at speed 1: 1/24 s each, the callback once frame 10 (index 9) has been shown.
TEST_F(EffectTest, OneShotCallsBackAtTheLastFrameAndRestsThere) {
    Effect* e = make(9501);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getFrameCount(), 10);
    EXPECT_EQ(shown(e), 0);
    e->start(false, 0, 0);
    EXPECT_TRUE(e->isRunning());
    double t0 = runner->elapsed();
    std::vector<int> order;
    ASSERT_TRUE(stepUntil([&] {
        int s = shown(e);
        if (order.empty() || order.back() != s) order.push_back(s);
        return !listener->seen.empty();
    }));
    double took = runner->elapsed() - t0;
    EXPECT_EQ(listener->seen, std::vector<int>{9});
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Each frame lasts its 1/24 s, rounded up to whole frames of the 60 Hz loop.
    EXPECT_GE(took, 10.0 / 24.0 - 1e-6);
    EXPECT_LE(took, 10.0 * (1.0 / 24.0 + 1.0 / 60.0) + 1e-6);
    step(30);
    EXPECT_FALSE(e->isRunning());
    EXPECT_EQ(shown(e), 9);
    EXPECT_EQ(listener->seen.size(), 1u);
}

TEST_F(EffectTest, ACallbackColumnFiresMidwayAndTheEffectPlaysOn) {
    Effect* e = make(9502);
    e->start(false, 0, 0);
    ASSERT_TRUE(stepUntil([&] { return !listener->seen.empty(); }));
    EXPECT_EQ(listener->seen, std::vector<int>{4});
    EXPECT_TRUE(e->isRunning());
    ASSERT_TRUE(stepUntil([&] { return !e->isRunning(); }));
    EXPECT_EQ(shown(e), 9);
    EXPECT_EQ(listener->seen.size(), 1u);
}

TEST_F(EffectTest, ALoopWrapsAndNeverCallsBack) {
    Effect* e = make(9501);
    e->start(true, 0, 0);
    bool wrapped = false;
    int last = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        int s = shown(e);
        if (last == 9 && s == 0) wrapped = true;
        last = s;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(e->isRunning());
    EXPECT_TRUE(listener->seen.empty());
    e->stop();
    int at = shown(e);
    step(20);
    EXPECT_EQ(shown(e), at);
}

TEST_F(EffectTest, ASubRangePlaysItsFramesOnly) {
    Effect* e = make(9501);
    e->start(false, 2, 0);  // "ani2" 3_6
    EXPECT_EQ(e->getAniIndex(), 2);
    std::vector<int> order;
    ASSERT_TRUE(stepUntil([&] {
        int s = shown(e);
        if (order.empty() || order.back() != s) order.push_back(s);
        return !listener->seen.empty();
    }));
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(listener->seen, std::vector<int>{5});
}

// Only a speed above 0.01 replaces the frame duration, and it stays for later runs.
TEST_F(EffectTest, SpeedFromTheCallOrTheRow) {
    struct Case {
        int row;
        float first, second;  // the speeds given to two runs
        double perFrameFirst, perFrameSecond;
    } cases[] = {
        {9501, 2.0f, 0.0f, 2.0 / 24, 2.0 / 24},  // 12 frames a second, kept by the second run
        {9503, 0.0f, 0.0f, 1.0 / 24, 1.0 / 24},  // "speed" 0 in the row: 24 a second
        {9507, 0.0f, 0.005f, 2.0 / 24, 2.0 / 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        listener->seen.clear();
        Effect* e = make(c.row);
        for (int run = 0; run < 2; ++run) {
            double t0 = runner->elapsed();
            size_t calls = listener->seen.size();
            e->start(false, 0, run == 0 ? c.first : c.second);
            ASSERT_TRUE(stepUntil([&] { return listener->seen.size() > calls; }));
            double per = run == 0 ? c.perFrameFirst : c.perFrameSecond;
            double took = runner->elapsed() - t0;
            EXPECT_GE(took, 10 * per - 1e-6);
            EXPECT_LE(took, 10 * (per + 1.0 / 60.0) + 1e-6);
        }
    }
}

// Created to rest on its last frame, a whole-range run shows that frame for one interval.
TEST_F(EffectTest, AtEndRestsOnTheLastFrameAndEndsAfterOneInterval) {
    Effect* e = make(9501, true);
    EXPECT_EQ(shown(e), 9);
    e->start(false, 0, 0);
    ASSERT_TRUE(stepUntil([&] { return !listener->seen.empty(); }, 10));
    EXPECT_EQ(listener->seen, std::vector<int>{9});
    EXPECT_FALSE(e->isRunning());
}

TEST_F(EffectTest, PauseHoldsTheFrameAndResumeGoesOnFromIt) {
    Effect* e = make(9501);
    e->start(false, 0, 0);
    ASSERT_TRUE(stepUntil([&] { return shown(e) == 4; }));
    e->setPause(true);
    EXPECT_TRUE(e->isPaused());
    step(60);
    EXPECT_EQ(shown(e), 4);
    EXPECT_TRUE(listener->seen.empty());
    // A quick pause and resume never runs two frame cycles at once.
    e->setPause(false);
    e->setPause(true);
    e->setPause(false);
    std::vector<int> order{4};
    ASSERT_TRUE(stepUntil([&] {
        int s = shown(e);
        if (order.back() != s) order.push_back(s);
        return !listener->seen.empty();
    }));
    EXPECT_EQ(order, (std::vector<int>{4, 5, 6, 7, 8, 9}));
    // Resuming an effect that has ended does not play it again.
    e->setPause(true);
    e->setPause(false);
    step(30);
    EXPECT_EQ(listener->seen.size(), 1u);
}

// A row written backwards ("end" below "start") loads its frames 5, 4, 3, 2, 1 and plays
// them all in that order.
TEST_F(EffectTest, AReversedRowPlaysBackwards) {
    Effect* e = make(9504);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getFrameCount(), 5);
    EXPECT_EQ(shown(e), 4);  // frame 5 comes first
    e->start(false, 0, 0);
    std::vector<int> order;
    ASSERT_TRUE(stepUntil([&] {
        int s = shown(e);
        if (order.empty() || order.back() != s) order.push_back(s);
        return !listener->seen.empty();
    }));
    EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1, 0}));
}

// Missing frames are skipped, and a callback frame the run never reaches fires at its end:
// whoever waits for a one-shot effect is never left waiting.
TEST_F(EffectTest, MissingFramesAndAnUnreachableCallbackStillEnd) {
    Effect* a = make(9505);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getFrameCount(), 10);
    a->start(false, 0, 0);
    ASSERT_TRUE(stepUntil([&] { return listener->seen.size() == 1; }));
    Effect* b = make(9506);
    b->start(false, 0, 0);
    ASSERT_TRUE(stepUntil([&] { return listener->seen.size() == 2; }));
    EXPECT_EQ(listener->seen[1], 9);
}

TEST_F(EffectTest, PointNameAndConfig) {
    Effect* e = make(9501);
    EXPECT_EQ(e->getPointName(), "fx_tpoint.png");
    EXPECT_EQ(e->getConfig(), config()->effectTable.FindRowById(9501));
}

// The effect holds its callback's target: a target its owner lets go of is still there
// when the callback comes, and nothing is called once the effect has left the scene.
TEST_F(EffectTest, ACallbackNeverReachesAReleasedTarget) {
    Listener* target = new Listener();
    Effect* e = Effect::create(9501, false);
    scene->addChild(e);
    e->bind(target, &Listener::onEnd);
    e->start(false, 0, 0);
    std::vector<int>* seen = &target->seen;
    (void)seen;
    target->also = [](Effect* fx) { fx->removeFromParent(); };  // the usual end of a one-shot
    target->release();  // its owner is done with it; the effect still holds it
    step(60);
    // The callback ran once and removed the effect, which released the target: under ASan any
    // use after that would be reported.
    Effect* f = make(9501);
    f->start(false, 0, 0);
    step(5);
    f->removeFromParent();
    step(60);
    EXPECT_TRUE(listener->seen.empty());
}

}  // namespace battletest
