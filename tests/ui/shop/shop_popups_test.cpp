// The shop's result pop-ups: the coin pop-up's sideways shift, amount, icon and colour, rise,
// dimming and end after 0.8 s, several at once, gone with the shop; the upgrade pop-up centred
// across the screen 50 above the button, its texts and price, its timeline and its restart.

#include "shop_actions_fixture.h"
#include "support/scripted_draws.h"

using namespace shoptest;

namespace {

class ShopPopupTest : public ShopActionTest {
protected:
    void SetUp() override {
        ShopActionTest::SetUp();
        openFinished();
    }
    // A node kept alive while a test looks at it after it may have been removed.
    struct Held {
        explicit Held(engine::Node* n) : node(n) { node->retain(); }
        ~Held() { node->release(); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        engine::Node* node;
    };
    static int opacity(const engine::Node* n) { return n->getOpacity(); }
};

constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

TEST_F(ShopPopupTest, ACoinPopUpShowsMinusThePriceRisesDimsAndGoesAtEightTenths) {
    std::vector<ImageView*> popups;
    {
        ScriptedDraws draws{0};  // Random(0, 100) gives 0: 50 to the left
        shop()->showCoinAlert(Vec2(400, 300), ItemType::Coin, 150);
        popups = coinPopups();
    }
    ASSERT_EQ(popups.size(), 1u);
    ImageView* popup = popups[0];
    Held held(popup);
    auto* num = child<engine::ui::TextBMFont>(popup, "num");
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(popup->getPosition(), Vec2(350, 300));
    EXPECT_EQ(picture(popup), "gui/icon/glodcoin.png");
    EXPECT_EQ(num->getString(), "-150");
    EXPECT_EQ(colourText(num->getColor()), kCoinColour);
    EXPECT_EQ(opacity(popup), 255);
    EXPECT_EQ(opacity(num), 255);
    // The template itself stays parked.
    EXPECT_EQ(shop()->getCoinAlter()->getPosition(), Vec2(Shop::kParkX, Shop::kParkY));

    runner.advance(0.25);
    EXPECT_EQ(opacity(popup), 255);
    EXPECT_EQ(opacity(num), 255);
    EXPECT_NEAR(popup->getPositionY(), 300 + 100 * 0.25 / 0.8, 100 * 2 * kFrame / 0.8);
    EXPECT_FLOAT_EQ(popup->getPositionX(), 350);
    runner.advance(0.3);  // 0.55 s: half faded
    EXPECT_NEAR(opacity(popup), 202, 10);
    EXPECT_NEAR(opacity(num), 202, 10);
    runner.advance(0.2);  // 0.75 s: nearly at 150, still there
    EXPECT_EQ(popup->getParent(), shop()->getUiPanel());
    EXPECT_LT(opacity(popup), 175);
    EXPECT_GE(opacity(popup), 150);
    EXPECT_NEAR(popup->getPositionY(), 300 + 100 * 0.75 / 0.8, 100 * 2 * kFrame / 0.8);
    runner.advance(0.1);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(coinPopups().empty());

    // A gold price: the gold icon and colour; Random(0, 100) of 100: 50 to the right.
    {
        ScriptedDraws draws{100};
        shop()->showCoinAlert(Vec2(400, 300), ItemType::Gold, 60);
    }
    ASSERT_EQ(coinPopups().size(), 1u);
    EXPECT_EQ(coinPopups()[0]->getPosition(), Vec2(450, 300));
    EXPECT_EQ(picture(coinPopups()[0]), "gui/icon/coin_gold.png");
    EXPECT_EQ(label(coinPopups()[0], "num"), "-60");
    EXPECT_EQ(colourText(child(coinPopups()[0], "num")->getColor()), kGoldColour);
}

TEST_F(ShopPopupTest, ThreeQuickPurchasesGiveThreePopUpsEachGoneEightTenthsAfterItsStart) {
    std::vector<engine::Node*> started;
    {
        ScriptedDraws draws{10, 50, 90};
        for (int i = 0; i < 3; ++i) {
            shop()->showCoinAlert(Vec2(600, 200), ItemType::Coin, 30);
            started.push_back(coinPopups().back());
            started.back()->retain();
            runner.advance(0.1);
        }
    }
    EXPECT_EQ(coinPopups().size(), 3u);
    EXPECT_FLOAT_EQ(started[0]->getPositionX(), 560);
    EXPECT_FLOAT_EQ(started[1]->getPositionX(), 600);
    EXPECT_FLOAT_EQ(started[2]->getPositionX(), 640);
    // Each started 0.1 s after the one before: 0.3 s gone; each lasts 0.8 s.
    runner.advance(0.55);  // 0.85 s after the first
    EXPECT_EQ(started[0]->getParent(), nullptr);
    EXPECT_NE(started[1]->getParent(), nullptr);
    EXPECT_NE(started[2]->getParent(), nullptr);
    runner.advance(0.1);
    EXPECT_EQ(started[1]->getParent(), nullptr);
    EXPECT_NE(started[2]->getParent(), nullptr);
    runner.advance(0.1);
    EXPECT_EQ(started[2]->getParent(), nullptr);
    for (engine::Node* n : started) n->release();
}

TEST_F(ShopPopupTest, ClosingTheShopTakesRisingPopUpsAwayAndReopeningShowsNone) {
    shop()->showCoinAlert(Vec2(600, 200), ItemType::Coin, 30);
    shop()->showCoinAlert(Vec2(600, 260), ItemType::Coin, 30);
    runner.advance(0.2);
    ASSERT_EQ(coinPopups().size(), 2u);
    Held held(coinPopups()[0]);
    windows->close(WindowId::Shop);
    EXPECT_EQ(shop()->getUiPanel()->getChildrenCount(), 0u);
    EXPECT_EQ(held.node->getNumberOfRunningActions(), 0u);
    runner.advance(1.0);  // no end call of a removed pop-up runs
    openFinished();
    EXPECT_TRUE(coinPopups().empty());
    EXPECT_EQ(shop()->getInfoAlter()->getPosition(), Vec2(Shop::kParkX, Shop::kParkY));
}

TEST_F(ShopPopupTest, TheUpgradePopUpCentredAboveTheButtonHoldsDimsAndRests) {
    Widget* info = shop()->getInfoAlter();
    shop()->showInfoAlert(Vec2(123, 300), "icon/weapon/gun2.png", "Shotgun", "Attack +5", ItemType::Coin, 200);
    Widget* coin = child(info, "coin_info");
    Widget* parts[] = {info, child(info, "name"), child(info, "atk"), coin, child(coin, "num")};
    EXPECT_EQ(info->getPosition(), Vec2(640, 350));
    EXPECT_EQ(label(info, "name"), "Shotgun");
    EXPECT_EQ(label(info, "atk"), "Attack +5");
    EXPECT_EQ(colourText(child(info, "name")->getColor()), "154,205,50");
    EXPECT_EQ(colourText(child(info, "atk")->getColor()), "154,205,50");
    EXPECT_EQ(picture(info, "icon"), "icon/weapon/gun2.png");
    EXPECT_EQ(picture(info, "coin_info"), "gui/icon/glodcoin.png");
    EXPECT_EQ(label(coin, "num"), "-200");
    EXPECT_EQ(colourText(child(coin, "num")->getColor()), kCoinColour);
    for (Widget* p : parts) EXPECT_EQ(opacity(p), 255) << p->getName();

    runner.advance(0.7);
    for (Widget* p : parts) EXPECT_EQ(opacity(p), 255) << p->getName();
    EXPECT_NEAR(info->getPositionY(), 350 + 100 * 0.7 / 1.6, 100 * 2 * kFrame / 1.6);
    runner.advance(0.5);  // 1.2 s: half dimmed
    for (Widget* p : parts) EXPECT_NEAR(opacity(p), 202, 10) << p->getName();
    EXPECT_FLOAT_EQ(info->getPositionX(), 640);
    runner.advance(0.35);  // 1.55 s: still rising
    EXPECT_GT(info->getPositionY(), 440);
    EXPECT_LT(info->getPositionY(), 451);
    runner.advance(0.1);
    EXPECT_EQ(info->getPosition(), Vec2(Shop::kParkX, Shop::kParkY));
    for (Widget* p : parts) EXPECT_EQ(opacity(p), 150) << p->getName();
}

TEST_F(ShopPopupTest, ASecondUpgradeRestartsThePopUpFromItsValues) {
    Widget* info = shop()->getInfoAlter();
    shop()->showInfoAlert(Vec2(123, 300), "icon/weapon/gun2.png", "Shotgun", "Attack +5", ItemType::Coin, 200);
    runner.advance(1.0);
    EXPECT_LT(opacity(info), 255);
    // The name is the table's text: a GB2312 name shows in UTF-8, one that is no GB2312 as it is.
    shop()->showInfoAlert(Vec2(1100, 100), "icon/ally/a2000.png", "\xc4\xe3", "", ItemType::Gold, 40);
    EXPECT_EQ(info->getPosition(), Vec2(640, 150));
    EXPECT_EQ(opacity(info), 255);
    EXPECT_EQ(opacity(child(info, "name")), 255);
    EXPECT_EQ(label(info, "name"), "\xe4\xbd\xa0");
    EXPECT_EQ(label(info, "atk"), "");
    EXPECT_EQ(picture(info, "icon"), "icon/ally/a2000.png");
    EXPECT_EQ(picture(info, "coin_info"), "gui/icon/coin_gold.png");
    EXPECT_EQ(label(child(info, "coin_info"), "num"), "-40");
    // The first rise would have ended by now; the second one runs its own 1.6 s.
    runner.advance(0.7);
    EXPECT_NE(info->getPosition(), Vec2(Shop::kParkX, Shop::kParkY));
    EXPECT_EQ(opacity(info), 255);
    runner.advance(0.95);
    EXPECT_EQ(info->getPosition(), Vec2(Shop::kParkX, Shop::kParkY));

    shop()->showInfoAlert(Vec2(0, 0), "", "Bad\xff\xfeName", "x", ItemType::Coin, 1);
    EXPECT_EQ(label(info, "name"), "Bad\xff\xfeName");
}
