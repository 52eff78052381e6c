// The shop and the tutorial: the step that opens the shop after the first battle, the overlay
// waiting for the list, and the cards the steps point at.

#include "shop_fixture.h"

using namespace shoptest;

namespace {

// Stand-ins for the windows around the shop that the tutorial talks to: the main menu (whose
// opening completes the step that opens the shop) and the tutorial overlay.
template <int ID>
class StandIn : public ui::window::Private::BaseWindow_1<int> {
public:
    static constexpr int WINDOW_ID = ID;
    static inline std::vector<int> posts;
    static StandIn* create() { return ui::window::Private::createWindow<StandIn>("gui/ShopTestStandIn.json"); }
    using BaseWindow::init;
    using BaseWindow_1::post;
    bool init(UILayoutEx* root) {
        if (!BaseWindow::init(root, true)) return false;
        root->setTouchEnabled(false);  // touches reach the shop below
        return true;
    }
    bool post() override { return true; }
    bool post(int value) override {
        posts.push_back(value);
        return true;
    }
    int getTag() const override { return ID; }
};

using MenuStandIn = StandIn<WindowId::MainUI>;
using OverlayStandIn = StandIn<WindowId::Guide>;

class ShopGuideTest : public ShopTest {
protected:
    void beforeLaunch() override {
        std::filesystem::create_directories(dir.path() + "gui");
        TempDir::write(dir.path() + "gui/ShopTestStandIn.json",
                       R"({"version": 1, "root": {"type": "Layout", "name": "root", "size": [1280, 720]}})");
    }
    void SetUp() override {
        ShopTest::SetUp();
        MenuStandIn::posts.clear();
        OverlayStandIn::posts.clear();
        windows->registerWindow<MenuStandIn>();
        windows->registerWindow<OverlayStandIn>();
        // The player has just won the first battle: the step that opens the shop from the map.
        player()->setGuide(7, true);
        guide()->Init();
        ASSERT_EQ(guide()->getCurGuideId(), 7);
        ASSERT_EQ(guide()->getGuideType(), 4);
    }
};

}  // namespace

TEST_F(ShopGuideTest, TheStepOfTypeFourOpensTheShopAndTheNextStepWaitsForItsList) {
    ASSERT_TRUE(windows->open(WindowId::MainUI));
    ASSERT_TRUE(windows->isOpen(WindowId::Shop));
    EXPECT_EQ(shop()->getCurTab(), ShopTab::Guns);
    EXPECT_EQ(guide()->getCurGuideId(), 8);  // "equip the shotgun": bound to the shop's target 13
    EXPECT_EQ(guide()->getGuideBindWin(), WindowId::Shop);

    // While the list builds the overlay waits.
    runner.steps(2);
    EXPECT_TRUE(shop()->isWaitLoading());
    EXPECT_FALSE(windows->isOpen(WindowId::Guide));
    finishBuild();
    // Event 8 let the tutorial look again: the shotgun's equip button is there now.
    ASSERT_NE(shop()->findCard(2), nullptr);
    EXPECT_EQ(guide()->getBtn(WindowId::Shop, 13), child(shop()->findCard(2), "btn_equip"));
    EXPECT_TRUE(windows->isOpen(WindowId::Guide));
    EXPECT_EQ(OverlayStandIn::posts, std::vector<int>{8});
}

TEST_F(ShopGuideTest, AStepBoundToARemovedCardWaitsUntilTheCardIsMadeAgain) {
    ASSERT_TRUE(windows->open(WindowId::MainUI));
    finishBuild();
    ASSERT_TRUE(windows->isOpen(WindowId::Guide));
    tapTab(ShopTab::Tools);
    // The guns' cards are gone, and so is target 13: the step is not shown on a removed card,
    // neither when the overlay closes over the shop nor at the end of the tools list.
    EXPECT_EQ(guide()->getBtn(WindowId::Shop, 13), nullptr);
    OverlayStandIn::posts.clear();
    windows->close(WindowId::Guide);
    guide()->onWindowReady(WindowId::Shop);
    EXPECT_FALSE(windows->isOpen(WindowId::Guide));
    EXPECT_TRUE(OverlayStandIn::posts.empty());
    tapTab(ShopTab::Guns);
    EXPECT_TRUE(windows->isOpen(WindowId::Guide));
    EXPECT_EQ(OverlayStandIn::posts, std::vector<int>{8});
}
