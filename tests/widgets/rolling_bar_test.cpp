// The rolling progress bar: roll steps, the report at the target, the head
// indicator and the label.

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "ui/common/window_test_support.h"
#include "widgets/rolling_bar.h"

using namespace wintest;

namespace {

// Sets up a bar with a label and a callback that records what it reports. The bar is 200 wide and
// centred at x 400, so its edges lie at 300 and 500; the head indicator test counts on these
// numbers.
class LoadingBarTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        bar = RollingBar::create();
        ASSERT_NE(bar, nullptr);
        bar->ignoreContentAdaptWithSize(false);
        bar->setContentSize(engine::Size(200, 20));
        bar->setPosition(Vec2(400, 300));
        scene->addChild(bar);
        label = engine::ui::TextBMFont::create();
        scene->addChild(label);
        bar->setPercentTxt(label);
        bar->setCallback([this](int value) { reports.push_back(value); });
    }
    // Percentages shown after each step until the roll ends (at most 200 steps).
    std::vector<int> roll() {
        std::vector<int> shown;
        for (int i = 0; i < 200 && bar->isRolling(); ++i) {
            bar->update(bar->getTickTime());
            if (bar->isRolling()) shown.push_back(static_cast<int>(bar->getPercent()));
        }
        return shown;
    }

    RollingBar* bar = nullptr;
    engine::ui::TextBMFont* label = nullptr;
    // Values passed to the callback, in order. A test with two rolls clears it in between or
    // checks it before the second.
    std::vector<int> reports;
};

}  // namespace

TEST_F(LoadingBarTest, RollsUpClampedAndReportsOneStepLater) {
    bar->setPercent(37, false);
    bar->setPercent(40, true);
    EXPECT_EQ(static_cast<int>(bar->getPercent()), 37);  // nothing moves before the first step
    // The step is 2: 37 goes to 39, and 41 is cut to the target 40. A third update ends the roll
    // and sends the report.
    EXPECT_EQ(roll(), (std::vector<int>{39, 40}));
    EXPECT_EQ(reports, std::vector<int>{100});  // always 100, whatever the target
    EXPECT_EQ(label->getString(), "40%");
}

TEST_F(LoadingBarTest, RollsDownAndToItsOwnValue) {
    bar->setPercent(10, false);
    bar->setPercent(5, true);
    // The same clamping downwards: 10, 8, 6, then 4 is raised to the target 5.
    EXPECT_EQ(roll(), (std::vector<int>{8, 6, 5}));
    EXPECT_EQ(reports, std::vector<int>{100});

    reports.clear();
    bar->setPercent(5, true);
    EXPECT_EQ(roll(), std::vector<int>{});  // stops at the first step
    EXPECT_EQ(reports, std::vector<int>{100});
}

TEST_F(LoadingBarTest, AFullRollTakesFiftyStepsOnTheScheduler) {
    bar->setPercent(0, false);
    bar->setPercent(100, true);
    int frames = 0;
    // Counts frames instead of calling update, so the bar's own timer is tested too.
    while (bar->isRolling() && frames < 200) {
        runner->step();  // the 0.01 s timer fires once per frame
        ++frames;
    }
    EXPECT_EQ(frames, 51);  // 50 steps, then the report
    EXPECT_EQ(reports, std::vector<int>{100});
    EXPECT_EQ(label->getString(), "100%");
}

TEST_F(LoadingBarTest, StopRollEndsAtTheTargetAndSettingAtOnceDoesNotStopIt) {
    bar->setPercent(0, false);
    bar->setPercent(60, true);
    // The first step brings the bar from 0 to 2; setting 50 then moves the value but keeps the
    // target 60, so the next step gives 52.
    bar->update(0.01f);
    bar->setPercent(50, false);  // the roll goes on from here
    bar->update(0.01f);
    EXPECT_EQ(static_cast<int>(bar->getPercent()), 52);
    bar->stopRoll();
    EXPECT_FALSE(bar->isRolling());
    EXPECT_EQ(static_cast<int>(bar->getPercent()), 60);
    // stopRoll jumps to the target without calling the callback, unlike a roll that arrives by
    // itself.
    EXPECT_TRUE(reports.empty());
    bar->stopRoll();  // idle: nothing
    EXPECT_EQ(static_cast<int>(bar->getPercent()), 60);
}

TEST_F(LoadingBarTest, ATargetOutsideTheBarOrAZeroStepStillArrives) {
    bar->setPercent(95, false);
    bar->setPercent(130, true);
    // The target 130 is cut to 100, so the steps are 97, 99 and then 100 instead of 101; otherwise
    // the roll could not arrive.
    EXPECT_EQ(roll(), (std::vector<int>{97, 99, 100}));
    EXPECT_EQ(reports, std::vector<int>{100});
    bar->setDeltaPercent(0);
    bar->setPercent(97, true);
    // With a step of 0 the bar moves by 1, so the roll from 100 to 97 still ends.
    EXPECT_EQ(roll(), (std::vector<int>{99, 98, 97}));
}

TEST_F(LoadingBarTest, HeadIndicatorRidesOnTheEdgeOfTheFill) {
    engine::Node* head = engine::Node::create();
    head->setPosition(Vec2(0, 77));
    scene->addChild(head);
    // The bar takes the indicator from its user data and moves its x only; the y of 77 has to
    // survive.
    bar->setUserData(head);
    struct Case {
        engine::ui::LoadingBar::Direction direction;
        int percent;
        float x;
    };
    using D = engine::ui::LoadingBar::Direction;
    // The indicator stands 3 beyond the fill's edge. Filling from the left, 50 percent is 300 +
    // 100 + 3 = 403; from the right, 25 percent is 500 - 50 - 3 = 447.
    for (const Case& c : {Case{D::LEFT, 50, 403}, Case{D::LEFT, 100, 503}, Case{D::LEFT, 0, 303},
                          Case{D::RIGHT, 50, 397}, Case{D::RIGHT, 100, 297}, Case{D::RIGHT, 25, 447}}) {
        bar->setDirection(c.direction);
        bar->setPercent(c.percent, false);
        EXPECT_FLOAT_EQ(head->getPositionX(), c.x) << c.percent;
        EXPECT_FLOAT_EQ(head->getPositionY(), 77);
    }
}

TEST_F(LoadingBarTest, WithoutIndicatorOrLabelOnlyTheFillChanges) {
    // A bar of its own without user data, label or callback; the label of the fixture belongs to
    // the other bar and must not change.
    RollingBar* plain = RollingBar::create();
    plain->setPercent(30, false);
    EXPECT_FLOAT_EQ(plain->getPercent(), 30);
    EXPECT_EQ(label->getString(), "");
}

TEST_F(LoadingBarTest, DescriptionBlanks) {
    bar->updateDescribe("no widget yet");  // nothing to show it in
    engine::ui::Text* text = engine::ui::Text::create();
    text->setString("layout text");
    bar->setDescribe(text);
    // Setting the widget replaces the text it came with by a single space, and a null description
    // gives the same space again.
    EXPECT_EQ(text->getString(), " ");
    bar->updateDescribe("Loading monsters");
    EXPECT_EQ(text->getString(), "Loading monsters");
    bar->updateDescribe(nullptr);
    EXPECT_EQ(text->getString(), " ");
}
