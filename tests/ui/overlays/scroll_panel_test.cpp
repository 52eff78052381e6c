// The scroll panel: its pool and limits, the entries shown from the top, dragging through the
// real touch dispatcher, recycling items at the edges with the owner's refill, coasting with a
// decaying speed, and bouncing back when the first or the last entry passes its edge.

#include <cmath>

#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "overlay_fixture.h"
#include "ui/common/scroll_panel.h"

using namespace overlaytest;

namespace {

using engine::ui::ImageView;

// Hears which entries items are filled for.
class ListOwner : public engine::Ref {
public:
    void refill(ImageView* item) { filled.push_back(item->getTag()); }
    std::vector<int> filled;
};

class ScrollPanelTest : public OverlayTest {
protected:
    // A clipping panel of 400 x 300 at (100, 100) and an item of 96 high (100 with the gap).
    void SetUp() override {
        OverlayTest::SetUp();
        panel = engine::ui::Layout::create();
        panel->setContentSize(engine::Size(400, 300));
        panel->setClippingEnabled(true);
        panel->setPosition(Vec2(100, 100));
        scene->addChild(panel, 1);
        itemTemplate = ImageView::create("gui/test/item.png");
        itemTemplate->ignoreContentAdaptWithSize(false);
        itemTemplate->setContentSize(engine::Size(380, 96));
        list = ScrollPanel::create(&owner, panel, itemTemplate, 4);
        list->retain();
        list->setRefillCallback(&ListOwner::refill);
    }
    void TearDown() override {
        list->release();
        OverlayTest::TearDown();
    }
    void show(int entries) {
        list->setItemCount(entries);
        list->reload();
        list->visit();
    }
    // The y of the item showing entry `tag`, or NaN when none does.
    float yOf(int tag) const {
        for (int i = 0; i < list->getPoolSize(); ++i) {
            ImageView* item = list->getPoolItem(i);
            if (item->isVisible() && item->getTag() == tag) return item->getPositionY();
        }
        return NAN;
    }
    float topOfFirst() const { return yOf(0) + 50; }
    // A drag on the panel by dy (world points), in steps of at most 20, then released.
    void drag(float dy, bool release = true) {
        Vec2 at(300, 250);
        runner->touchDown(at);
        const int steps = static_cast<int>(std::ceil(std::fabs(dy) / 20));
        for (int i = 1; i <= steps; ++i) runner->touchMove(at + Vec2(0, dy * static_cast<float>(i) / steps));
        if (release) runner->touchUp(at + Vec2(0, dy));
    }
    bool settle(int maxFrames = 600) {
        return runner->runUntil([this] { return !list->isInertia() && !list->isBouncing(); }, maxFrames);
    }

    ListOwner owner;
    engine::ui::Layout* panel = nullptr;
    ImageView* itemTemplate = nullptr;
    ScrollPanel* list = nullptr;
};

}  // namespace

TEST_F(ScrollPanelTest, ItsPoolAndLimitsFollowThePanelAndTheEntries) {
    EXPECT_EQ(list->getPoolSize(), 5);  // 300 / 100 + 2
    EXPECT_FLOAT_EQ(list->getItemHeight(), 100.0f);
    EXPECT_EQ(list->getTopLimit(), 200);
    EXPECT_EQ(list->getBottomLimit(), 100);
    for (int i = 0; i < list->getPoolSize(); ++i) {
        EXPECT_EQ(list->getPoolItem(i)->getParent(), panel);
        EXPECT_FALSE(list->getPoolItem(i)->isTouchEnabled());
        EXPECT_FALSE(list->getPoolItem(i)->isVisible());
    }
    struct Case {
        int entries, top, bottom, restY;
    };
    // A list shorter than the panel rests against its top: its limits move down with it.
    for (const Case& c : {Case{10, 200, 100, 0}, Case{3, 200, 100, 0}, Case{2, 233, 166, 100},
                          Case{1, 266, 233, 200}, Case{0, 300, 300, 300}}) {
        SCOPED_TRACE(c.entries);
        list->setItemCount(c.entries);
        list->updateListView();
        EXPECT_EQ(list->getTopLimit(), c.top);
        EXPECT_EQ(list->getBottomLimit(), c.bottom);
        EXPECT_EQ(list->getBottomLimitY(), c.restY);
    }
}

TEST_F(ScrollPanelTest, EntriesAreShownFromTheTopAsFarAsThePanelReaches) {
    show(10);
    EXPECT_EQ(owner.filled, (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(yOf(0), 250.0f);
    EXPECT_FLOAT_EQ(yOf(1), 150.0f);
    EXPECT_FLOAT_EQ(yOf(2), 50.0f);
    EXPECT_TRUE(std::isnan(yOf(3)));
    step();
    EXPECT_TRUE(isDrawn(list->getPoolItem(0)));
}

TEST_F(ScrollPanelTest, ADragPastTenPointsMovesTheListAndRefillsTheEdgeItOpens) {
    show(10);
    Vec2 at(300, 250);
    EXPECT_TRUE(runner->touchDown(at));
    runner->touchMove(at + Vec2(0, 8));  // within the threshold: nothing moves
    EXPECT_FALSE(list->isDragging());
    EXPECT_FLOAT_EQ(yOf(0), 250.0f);
    runner->touchMove(at + Vec2(0, 30));
    EXPECT_TRUE(list->isDragging());
    EXPECT_FLOAT_EQ(yOf(0), 280.0f);
    EXPECT_NEAR(list->getSpeed(), 30 / 0.016, 1e-6);
    // The gap below is filled with the next entry, right under the last one.
    EXPECT_EQ(owner.filled.back(), 3);
    EXPECT_FLOAT_EQ(yOf(3), -20.0f);
    runner->touchMove(at + Vec2(0, 230));  // one step is at most 100
    EXPECT_FLOAT_EQ(yOf(0), 380.0f);
    EXPECT_FLOAT_EQ(yOf(4), -20.0f);
    runner->touchMove(at + Vec2(0, 330));
    // Entry 0 has left over the top: its item came back for entry 5 at the bottom.
    EXPECT_TRUE(std::isnan(yOf(0)));
    EXPECT_FLOAT_EQ(yOf(5), -20.0f);
    EXPECT_EQ(owner.filled, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // The shown entries stay one item apart, in order.
    for (int tag = 2; tag <= 5; ++tag) EXPECT_FLOAT_EQ(yOf(tag - 1) - yOf(tag), 100.0f) << tag;
    runner->touchUp(at + Vec2(0, 330));
    EXPECT_TRUE(list->isInertia());
    EXPECT_FALSE(list->isDragging());
}

TEST_F(ScrollPanelTest, AfterReleaseTheListCoastsSlowerAndSlowerAndStops) {
    show(40);
    drag(60);  // the last step of 20 points: 1250 points a second
    ASSERT_TRUE(list->isInertia());
    EXPECT_NEAR(list->getSpeed(), 1250.0 - 1500.0 / 60, 1e-3);  // the release frame coasted once
    double lastSpeed = list->getSpeed();
    int frames = 0;
    while (list->isInertia() && frames < 600) {
        step();
        ++frames;
        if (!list->isInertia()) break;
        EXPECT_LT(list->getSpeed(), lastSpeed);
        EXPECT_GT(list->getSpeed(), 0.0);
        lastSpeed = list->getSpeed();
    }
    EXPECT_FALSE(list->isInertia());
    EXPECT_EQ(list->getSpeed(), 0.0);
    // 1500 points a second lost every second: stopped within 1250 / 1500 s, about 520 points on.
    EXPECT_LE(frames, 51);
    float moved = NAN;
    for (int tag = 0; tag < 40 && std::isnan(moved); ++tag) {
        if (!std::isnan(yOf(tag))) moved = yOf(tag) - (250.0f - 100.0f * static_cast<float>(tag)) - 60.0f;
    }
    EXPECT_GT(moved, 450.0f);
    EXPECT_LT(moved, 530.0f);
}

TEST_F(ScrollPanelTest, TheFirstEntryPulledDownStopsAtTwoThirdsAndBouncesBackToTheTop) {
    show(10);
    drag(-200, false);
    EXPECT_FLOAT_EQ(topOfFirst(), 200.0f);  // the top limit
    runner->touchUp(Vec2(300, 50));
    step();
    EXPECT_TRUE(list->isBouncing());
    EXPECT_GT(list->getSpeed(), 0.0);
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(topOfFirst(), 300.0f);
    EXPECT_FLOAT_EQ(yOf(2), 50.0f);
}

TEST_F(ScrollPanelTest, TheLastEntryPushedUpStopsAtAThirdAndBouncesBackToTheBottom) {
    show(4);
    drag(400, false);
    // Entry 3 is the last: its bottom rises to a third of the panel and no further.
    EXPECT_FLOAT_EQ(yOf(3) - 50, 100.0f);
    runner->touchUp(Vec2(300, 650));
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(yOf(3) - 50, 0.0f);
    EXPECT_FLOAT_EQ(topOfFirst(), 400.0f);
    EXPECT_EQ(owner.filled, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ScrollPanelTest, AShortListRestsAgainstTheTop) {
    show(2);
    EXPECT_FLOAT_EQ(topOfFirst(), 300.0f);
    EXPECT_FLOAT_EQ(yOf(1) - 50, 100.0f);  // its rest line
    drag(200, false);
    EXPECT_FLOAT_EQ(yOf(1) - 50, 166.0f);
    runner->touchUp(Vec2(300, 450));
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(yOf(1) - 50, 100.0f);
    drag(-200, false);
    EXPECT_FLOAT_EQ(topOfFirst(), 233.0f);
    runner->touchUp(Vec2(300, 50));
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(topOfFirst(), 300.0f);
}

TEST_F(ScrollPanelTest, AfterLeaveTheListNoLongerCoasts) {
    show(40);
    drag(60);
    ASSERT_TRUE(list->isInertia());
    list->leave();
    const float y = yOf(3);
    advance(0.5);
    EXPECT_FLOAT_EQ(yOf(3), y);
    EXPECT_TRUE(list->isInertia());
}
