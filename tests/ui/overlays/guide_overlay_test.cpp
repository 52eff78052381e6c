// The tutorial overlay (window 11) with its shipped layout, driven by the tutorial manager over a
// stand-in screen: where the lights, the hand and the bubble go, the copy of the button and the
// touches that end a step, the dims, a button that is not there, pausing the battle, and laying
// itself out again when asked through the window port.

#include "battle/battle_manager.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "overlay_fixture.h"
#include "ui/overlays/guide.h"

using namespace overlaytest;
using ui::window::Guide;

namespace {

using Screen = StandIn<WindowId::MainUI>;
// The battle's flags as tests set them, without a battle running.
struct BattleState {
    static void setStarted(bool on) { battle::BattleManager::GetSingleton()->status().setStarted(on); }
    static void setPaused(bool on) { battle::BattleManager::GetSingleton()->status().setPaused(on); }
};

class GuideOverlayTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        Screen::buttons = {{1, "target"}};
        Screen::actions.clear();
        manager->registerWindow<Screen>();
        // id type next bindwin bindbtn value cond startid addid girlpos girldir txt
        addGuide("901", "1", "902", "1", "640_300", "4", "Tap the target");
        addGuide("902", "2", "903", "0", "640_300", "3", "Well done");
        addGuide("903", "3", "904", "1", "420_330", "3", "Look here");
        addGuide("904", "1", "905", "7", "420_330", "3", "Nothing is registered as button 7");
        addGuide("906", "2", "0", "0", "420_330", "3", "A message");
        addGuide("907", "2", "0", "0", "420_330", "3", "Tap\xff here");
    }
    void TearDown() override {
        Screen::buttons.clear();
        Screen::actions.clear();
        OverlayTest::TearDown();
    }
    void addGuide(const char* id, const char* type, const char* next, const char* btn, const char* girlpos,
                  const char* girldir, const char* txt) {
        addRow(config()->guideTable, {{"id", id}, {"type", type}, {"next", next}, {"bindwin", "0"},
                                      {"bindbtn", btn}, {"startid", id}, {"girlpos", girlpos},
                                      {"girldir", girldir}, {"txt", txt}});
    }

    Guide* overlay() { return static_cast<Guide*>(manager->getWindow(WindowId::Guide)); }
    bool overlayOpen() { return manager->isOpen(WindowId::Guide); }
    engine::ui::Widget* part(const char* name) { return widgetOf(WindowId::Guide, name); }
    engine::ui::Widget* target() { return Screen::instance()->widget("target"); }
    int dim() { return overlay()->getLayout()->getBackGroundColorOpacity(); }
    // The dim as the frame draws it: the overlay's own box.
    int drawnDim() {
        for (const auto& item : drawn().items)
            if (item.node == overlay()->getLayout()) return item.color.a;
        return -1;
    }
    // The widgets named `name` directly on the overlay (copies of the target land there).
    int copiesNamed(const char* name) {
        int n = 0;
        for (engine::Node* child : overlay()->getLayout()->getChildren()) n += child->getName() == name ? 1 : 0;
        return n;
    }
    // Shows the stand-in screen with step `id` current: the manager opens the overlay.
    void showStep(int id) {
        startGuideAt(id);
        ASSERT_TRUE(manager->open(WindowId::MainUI));
    }
    std::vector<std::string> screenTaps() { return only({"tap", "root"}); }
};

}  // namespace

TEST_F(GuideOverlayTest, AButtonStepCopiesTheButtonWithLightsAtItsCentreAndTheHandBelowRight) {
    showStep(901);
    ASSERT_TRUE(overlayOpen());
    EXPECT_EQ(overlay()->getGuideId(), 901);
    EXPECT_EQ(overlay()->getStepType(), 1);
    // The target: anchored at its lower-left corner, 200 x 80 at (100, 50).
    EXPECT_EQ(overlay()->getLightPos(), Vec2(200, 90));
    EXPECT_EQ(part("img_light")->getPosition(), Vec2(200, 90));
    EXPECT_EQ(part("img_hand")->getPosition(), Vec2(245, 45));
    EXPECT_TRUE(part("img_light")->isVisible());
    EXPECT_TRUE(part("img_hand")->isVisible());
    EXPECT_FALSE(part("img_light")->isTouchEnabled());
    EXPECT_EQ(dim(), Guide::kDimButton);

    engine::ui::Widget* copy = overlay()->getCopyBtn();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), overlay()->getLayout());
    EXPECT_EQ(copy->getPosition(), Vec2(100, 50));
    EXPECT_EQ(copy->getContentSize(), engine::Size(200, 80));
    EXPECT_EQ(copy->getLocalZOrder(), 0);
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_FALSE(engine::ui::findWidget(copy, "inner")->isTouchEnabled());  // would swallow the tap

    step();
    EXPECT_EQ(drawnDim(), Guide::kDimButton);
    EXPECT_TRUE(isDrawn(copy));
    // The hand bobs between its rest and the lights; the lights pulse in turn, 0.2 s apart.
    advance(0.3);
    EXPECT_LT(part("img_hand")->getPositionX(), 245.0f);
    const int l0 = part("light_0")->getOpacity();
    const int l1 = part("light_1")->getOpacity();
    const int l2 = part("light_2")->getOpacity();
    EXPECT_GT(l0, l1);
    EXPECT_GT(l1, 0);
    EXPECT_EQ(l2, 0);
    advance(0.7);
    // One whole bob (a frame past it).
    EXPECT_NEAR(part("img_hand")->getPositionX(), 245.0f, 2.0f);
    EXPECT_NEAR(part("img_hand")->getPositionY(), 45.0f, 2.0f);
    EXPECT_EQ(part("light_0")->getPosition(), Vec2(90, 90));    // the lights follow their frame
}

TEST_F(GuideOverlayTest, OnlyATouchReleasedOnTheCopyEndsTheStepAndReachesTheRealButton) {
    showStep(901);
    ASSERT_TRUE(overlayOpen());
    engine::ui::Widget* copy = overlay()->getCopyBtn();
    const Vec2 centre = overlay()->getLightPos();

    // Press, move and a release off the copy: passed on, but nothing ends.
    EXPECT_TRUE(runner->touchDown(centre));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(copy->getColor(), engine::Color3B::GRAY);
    runner->touchMove(centre + Vec2(5, 0));
    runner->touchUp(Vec2(900, 600));
    EXPECT_EQ(copy->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(guide()->getCurGuideId(), 901);
    EXPECT_TRUE(overlayOpen());
    EXPECT_TRUE(screenTaps().empty());

    // The released tap: the step ends, the real button does its work, the overlay goes.
    EXPECT_TRUE(tap(centre));
    EXPECT_EQ(screenTaps(), std::vector<std::string>{"tap 0 1"});
    EXPECT_EQ(player()->getGuide(), 902);
    // Step 902 (a message on the same screen) follows at once: no copy, no lights, dim 80.
    ASSERT_TRUE(overlayOpen());
    EXPECT_EQ(overlay()->getGuideId(), 902);
    EXPECT_EQ(overlay()->getCopyBtn(), nullptr);
    EXPECT_EQ(copiesNamed("target"), 0);
    EXPECT_FALSE(part("img_light")->isVisible());
    EXPECT_FALSE(part("img_hand")->isVisible());
    EXPECT_EQ(dim(), Guide::kDimMessage);
    step();
    EXPECT_EQ(drawnDim(), Guide::kDimMessage);
    // The manager reopens it while the closing is announced, so later listeners hear the opening
    // first.
    EXPECT_EQ(only({"OPEN 11"}).size(), 2u);
    EXPECT_EQ(only({"CLOSE 11"}).size(), 1u);
}

TEST_F(GuideOverlayTest, InAButtonStepATapBesideTheCopyDoesNothing) {
    showStep(901);
    ASSERT_TRUE(overlayOpen());
    EXPECT_TRUE(tap(Vec2(900, 500)));  // the overlay takes it
    EXPECT_TRUE(tap(Vec2(400, 200)));  // on another button of the screen below
    EXPECT_EQ(guide()->getCurGuideId(), 901);
    EXPECT_TRUE(overlayOpen());
    EXPECT_TRUE(screenTaps().empty());
}

TEST_F(GuideOverlayTest, MessageAndHighlightStepsEndWithATapAnywhere) {
    showStep(902);
    ASSERT_TRUE(overlayOpen());
    EXPECT_EQ(overlay()->getStepType(), 2);
    EXPECT_TRUE(tap(Vec2(1000, 650)));
    EXPECT_EQ(player()->getGuide(), 903);
    // The highlight: the copy takes no touch, the lights are over it, any tap ends it.
    ASSERT_TRUE(overlayOpen());
    EXPECT_EQ(overlay()->getStepType(), 3);
    engine::ui::Widget* copy = overlay()->getCopyBtn();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isTouchEnabled());
    EXPECT_FALSE(engine::ui::findWidget(copy, "inner")->isTouchEnabled());
    EXPECT_EQ(dim(), Guide::kDimButton);
    EXPECT_TRUE(part("img_light")->isVisible());
    EXPECT_TRUE(tap(overlay()->getLightPos()));
    EXPECT_EQ(player()->getGuide(), 904);
    EXPECT_TRUE(screenTaps().empty());  // the real button was not pressed
    // 904 points at a button the screen never registered: the manager does not show it.
    EXPECT_FALSE(overlayOpen());
}

TEST_F(GuideOverlayTest, TheBubbleSitsBesideTheGirlOnTheSideGirldirNames) {
    showStep(901);  // girldir 4, girl at x 640
    ASSERT_TRUE(overlayOpen());
    ASSERT_FLOAT_EQ(part("img_girl")->getContentSize().width, 200.0f);
    ASSERT_FLOAT_EQ(part("img_chatBg")->getContentSize().width, 300.0f);
    EXPECT_FLOAT_EQ(part("img_girl")->getScale(), 1.5f);
    EXPECT_EQ(part("img_girl")->getPosition(), Vec2(640, 300));
    EXPECT_EQ(part("img_chatBg")->getPosition(), Vec2(390, 300));  // 640 - 150 - 150 + 50
    EXPECT_EQ(widgetOf<engine::ui::Text>(WindowId::Guide, "txt_desc")->getString(), "Tap the target");
    tap(overlay()->getLightPos());
    ASSERT_EQ(overlay()->getGuideId(), 902);  // girldir 3
    EXPECT_EQ(part("img_chatBg")->getPosition(), Vec2(890, 300));
    EXPECT_FALSE(widgetOf<engine::ui::ImageView>(WindowId::Guide, "img_girl")->isFlippedX());
}

TEST_F(GuideOverlayTest, AButtonStepWhoseButtonIsNotThereEndsOnAnyTap) {
    // Nothing registered for button 7, or a widget that is not on screen: no copy, no pointer,
    // and a tap anywhere ends the step instead of keeping every touch forever.
    for (bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "registered off screen" : "not registered");
        showStep(904);
        engine::ui::Widget* offScreen = engine::ui::Widget::create();
        if (registered) guide()->registerWinBtn(WindowId::MainUI, 7, offScreen, 1);
        EXPECT_FALSE(overlayOpen());  // the manager waits for the button
        ASSERT_TRUE(manager->open<WindowId::Guide>(904));
        EXPECT_EQ(overlay()->getCopyBtn(), nullptr);
        EXPECT_FALSE(part("img_light")->isVisible());
        EXPECT_FALSE(part("img_hand")->isVisible());
        EXPECT_TRUE(tap(Vec2(700, 400)));
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(player()->getGuide(), 905);
        manager->close(WindowId::MainUI);
    }
}

TEST_F(GuideOverlayTest, AStepWithoutARowShowsADimThatATapTakesAwayCompletingNothing) {
    startGuideAt(906);
    ASSERT_TRUE(manager->open<WindowId::Guide>(4242));
    EXPECT_EQ(overlay()->getStepType(), 0);
    EXPECT_FALSE(part("img_light")->isVisible());
    EXPECT_EQ(dim(), Guide::kDimMessage);
    EXPECT_TRUE(tap(Vec2(640, 360)));
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(guide()->getCurGuideId(), 906);
}

TEST_F(GuideOverlayTest, ItPausesARunningBattleWhileItShowsAndLeavesAnotherPauseAlone) {
    battle::BattleManager* battle = battle::BattleManager::GetSingleton();
    BattleState::setStarted(true);
    BattleState::setPaused(false);
    showStep(906);
    ASSERT_TRUE(overlayOpen());
    EXPECT_TRUE(battle->isBattlePause());
    tap(Vec2(640, 600));
    EXPECT_FALSE(overlayOpen());
    EXPECT_FALSE(battle->isBattlePause());

    // Paused by someone else before it opened (the tutorial's tool drop): still paused after.
    BattleState::setPaused(true);
    startGuideAt(906);
    ASSERT_TRUE(manager->open<WindowId::Guide>(906));
    tap(Vec2(640, 600));
    EXPECT_FALSE(overlayOpen());
    EXPECT_TRUE(battle->isBattlePause());

    // Outside a battle nothing is paused.
    BattleState::setStarted(false);
    BattleState::setPaused(false);
    startGuideAt(906);
    ASSERT_TRUE(manager->open<WindowId::Guide>(906));
    EXPECT_FALSE(battle->isBattlePause());
}

TEST_F(GuideOverlayTest, AskedThroughThePortItLaysItselfOutAgainWhereTheButtonIsNow) {
    showStep(901);
    ASSERT_TRUE(overlayOpen());
    target()->setPosition(Vec2(300, 200));
    guide()->updateGuideShow();
    EXPECT_EQ(copiesNamed("target"), 1);
    EXPECT_EQ(overlay()->getCopyBtn()->getPosition(), Vec2(300, 200));
    EXPECT_EQ(overlay()->getLightPos(), Vec2(400, 240));
    EXPECT_EQ(part("img_light")->getPosition(), Vec2(400, 240));
    EXPECT_EQ(part("img_hand")->getPosition(), Vec2(445, 195));
    EXPECT_TRUE(tap(Vec2(400, 240)));
    EXPECT_EQ(player()->getGuide(), 902);
    // With the overlay closed (and its screen gone) the port does nothing.
    manager->close(WindowId::MainUI);
    manager->close(WindowId::Guide);
    guide()->updateGuideShow();
    EXPECT_FALSE(overlayOpen());
}

TEST_F(GuideOverlayTest, ATextThatDoesNotConvertIsShownRaw) {
    showStep(907);
    ASSERT_TRUE(overlayOpen());
    EXPECT_EQ(widgetOf<engine::ui::Text>(WindowId::Guide, "txt_desc")->getString(), "Tap\xff here");
}
