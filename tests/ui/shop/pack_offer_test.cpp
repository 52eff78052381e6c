// The special-ally pack offer (window 23) and its celebration (window 24): the pack's item cards
// side by side, the price on the buy button, the buy that takes the cost, grants the mage ally
// and the items and, one tick later, closes the offer and opens the celebration; a pack owned or
// missing that cannot be bought, a double tap that pays once, a refusal; the heart's wander;
// the stars and the tap that closes the celebration.

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/director/director.h"
#include "engine/platform/json.h"
#include "engine/scheduler/scheduler.h"
#include "progression/pve_manager.h"
#include "shop_actions_fixture.h"
#include "support/scripted_draws.h"
#include "ui/shop/buy_success.h"
#include "ui/shop/pack_offer.h"

using namespace shoptest;
using ui::window::BuySuccess;
using ui::window::PackOffer;
using TouchEventType = Widget::TouchEventType;

namespace {

// Id of the ally the pack grants. The tests find it under this id in the player's data and in the
// saved "ally" section, and add it themselves to get a pack that is already owned.
constexpr int kMage = 2003;

// Counts how often the special-ally event is delivered, not how often it is raised. A test has to
// let a tick pass before reading the count.
struct PackEvents {
    int obtained = 0;
    void on20() { obtained += 1; }
};

class PackTest : public ShopActionTest {
protected:
    void SetUp() override {
        ShopActionTest::SetUp();
        // Open and close events are written to one list as lines such as "OPEN 24", so a test can
        // check their order as well as their number.
        EventCenter::GetSingleton()->addEventListener(
            EventCenter::kOpenWindow, this,
            EventCenter::WindowCallback([this](int id) { windowEvents.push_back("OPEN " + std::to_string(id)); }));
        EventCenter::GetSingleton()->addEventListener(
            EventCenter::kCloseWindow, this,
            EventCenter::WindowCallback([this](int id) { windowEvents.push_back("CLOSE " + std::to_string(id)); }));
        // The callback item holds the address of events, a member of this fixture, so TearDown has
        // to unregister it before the fixture is destroyed.
        CallbackItem* item = CallBackItemMaker(&events, &PackEvents::on20);
        ASSERT_TRUE(EventsDispatcher::GetSingleton()->RegisterEventProc(GameEvent::SpecialAllyObtained, item));
        // With both currencies at zero, the amounts after a purchase can be checked as absolute
        // numbers: 2000 coins after buying are exactly the coins granted.
        player()->setProp(ItemType::Coin, 0);
        player()->setProp(ItemType::Gold, 0);
    }
    // Both registrations lead back to this object, the window listeners through the captured this
    // and the event through events. They are removed first, while the fixture is still whole.
    void TearDown() override {
        EventCenter::GetSingleton()->removeEventListener(this, nullptr);
        EventsDispatcher::GetSingleton()->UnregisterEventProc(&events);
        ShopActionTest::TearDown();
    }
    // Opens the offer and lets its panel pop in.
    PackOffer* openOffer() {
        // EXPECT is used because ASSERT works only in functions returning void. A failed open
        // therefore still reaches the return, and the result may be null.
        EXPECT_TRUE(windows->open(WindowId::PackOffer));
        runner.advance(0.4);
        return ui::WindowManager::GetSingleton()->findWindow<PackOffer>();
    }
    static PackOffer* offer() { return ui::WindowManager::GetSingleton()->findWindow<PackOffer>(); }
    int count(const std::string& line) const {
        return static_cast<int>(std::count(windowEvents.begin(), windowEvents.end(), line));
    }
    // Reads what was written to the player's file, so a test can tell a saved purchase from one
    // held only in memory.
    std::string savedAllies() { return savedSection("data_player_0.dat", "ally"); }

    std::vector<std::string> windowEvents;
    PackEvents events;
};

// A pack of three items for coins.
class PackOfThreeTest : public PackTest {
protected:
    void beforeLaunch() override {
        // Row 6 is the pack. Its prop column holds three entries parted by "|", and the last
        // number of each is the amount on its card: 1_0_500 shows 500, 9_2_1 shows 1 and 8_1_3
        // shows 3. The price is 100, shown and paid in coins.
        writeData("store.txt", "store table\n"
                               "id\tname\ticon\tdes\ttype\tothertype\tgoods\texpend\tprop\tcost\tpay_type\n"
                               "1\tLucky Sheep\ticon/other/sheep.png\tdes_store1\t5\t1\t7\t0\t20\t0\t0\n"
                               "6\tSmall Pack\ticon/other/pack.png\tdes_store6\t6\t6\t0\t0\t1_0_500|9_2_1|8_1_3\t100\t1\n");
    }
};

// A store without a pack.
class NoPackTest : public PackTest {
protected:
    void beforeLaunch() override {
        // The sheep row stays, so the table is still filled and lacks nothing but a pack row.
        writeData("store.txt", "store table\n"
                               "id\tname\ticon\tdes\ttype\tothertype\tgoods\texpend\tprop\tcost\tpay_type\n"
                               "1\tLucky Sheep\ticon/other/sheep.png\tdes_store1\t5\t1\t7\t0\t20\t0\t0\n");
    }
};

}  // namespace

TEST_F(PackOfThreeTest, ThreeItemsGiveThreeCardsSideBySideAndTheBuyButtonItsPrice) {
    PackOffer* w = openOffer();
    ASSERT_NE(w, nullptr);
    const std::vector<ImageView*>& cards = w->getRewardItems();
    ASSERT_EQ(cards.size(), 3u);
    const engine::Size panel = w->getPanel()->getContentSize();
    // The first card's place is cut to whole points: a panel 401 wide would give 200.5 - 47 =
    // 153.5, so 153. Later cards add the template's width plus a gap of 20 each.
    const float x0 = std::trunc(panel.width * 0.5f - 47);
    const float y0 = std::trunc(panel.height * 0.5f - 18);
    const float step = w->getItemTemplate()->getContentSize().width + 20;
    const char* nums[] = {"500", "1", "3"};
    const std::string icons[] = {"gui/icon/glodcoin.png", "icon/weapon/gun2.png", "icon/tool/tool1.png"};
    const std::string names[] = {msg("coin"), "Shotgun", "Bomb"};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(cards[k]->getParent(), w->getPanel());
        EXPECT_EQ(cards[k]->getPosition(), Vec2(x0 + static_cast<float>(k) * step, y0));
        EXPECT_EQ(label(cards[k], "num"), nums[k]);
        EXPECT_EQ(picture(cards[k], "icon"), icons[k]);
        EXPECT_EQ(label(cards[k], "name"), names[k]);
    }
    // The price, in its currency's colour even when the player cannot pay it.
    ImageView* buy = w->getBuyButton();
    // The player has no coins here, yet the button is yellow and takes taps. Lack of money is
    // answered when the button is tapped, while grey is kept for a pack that cannot be bought at
    // all.
    EXPECT_EQ(picture(buy), "gui/icon/iconbg_yellow.png");
    EXPECT_TRUE(buy->isTouchEnabled());
    EXPECT_TRUE(child(buy, "img_use")->isVisible());
    EXPECT_EQ(picture(buy, "img_use"), "gui/icon/glodcoin.png");
    EXPECT_EQ(label(buy, "num"), "100");
    EXPECT_EQ(colourText(child(buy, "num")->getColor()), kCoinColour);
    // The template stays where the layout put it, off the screen.
    EXPECT_EQ(w->getItemTemplate()->getPosition(), Vec2(-500, -500));

    // Reopened: the same cards once.
    const size_t children = w->getPanel()->getChildrenCount();
    // The reference cards names the window's own list, which closing empties. Its elements must
    // not be read after this line.
    windows->close(WindowId::PackOffer);
    EXPECT_TRUE(w->getRewardItems().empty());
    EXPECT_EQ(w->getPanel()->getChildrenCount(), children - 3);
    openOffer();
    EXPECT_EQ(w->getRewardItems().size(), 3u);
    EXPECT_EQ(w->getPanel()->getChildrenCount(), children);

    // Bought with a tap through the dispatcher: by the end of the release's frame the offer has
    // given way to the celebration.
    player()->setProp(ItemType::Coin, 100);
    tapWidget(w->getBuyButton());
    EXPECT_EQ(player()->getProp(ItemType::Coin), 500);  // 100 paid, 500 granted
    // The other two entries arrived as well: 8_1_3 as tool 1 and 9_2_1 as weapon 2.
    ASSERT_NE(tools()->getToolData(1), nullptr);
    ASSERT_NE(weapons()->getWeaponData(2), nullptr);
    EXPECT_FALSE(windows->isOpen(WindowId::PackOffer));
    EXPECT_TRUE(windows->isOpen(WindowId::BuySuccess));
    EXPECT_TRUE(w->getRewardItems().empty());
}

// Runs against the shipped store table, whose pack has five items and costs 60 gold. The touch
// listener is called directly so that no frame passes between the payment and the checks that
// follow it.
TEST_F(PackTest, APurchaseTakesTheCostGrantsTheMageAndTheItemsAndOpensTheCelebrationOnTheNextTick) {
    player()->setProp(ItemType::Gold, 100);
    // Energy and the list of other goods are not reset by SetUp, so their values before the
    // purchase are kept and the grant is checked as a difference.
    const int energy = player()->getProp(ItemType::Energy);
    const size_t others = PveManager::GetSingleton()->getOtherList().size();
    openOffer();
    // Fatal on failure, because the lines below index the cards up to 4.
    ASSERT_EQ(offer()->getRewardItems().size(), 5u);
    // Store goods show their own picture and name from "store.txt".
    EXPECT_EQ(picture(offer()->getRewardItems()[2], "icon"), "icon/other/ammo_crate.png");
    EXPECT_EQ(label(offer()->getRewardItems()[2], "name"), "Ammo Crate");
    EXPECT_EQ(label(offer()->getRewardItems()[4], "name"), "Rage Potion");
    EXPECT_EQ(label(offer()->getRewardItems()[1], "name"), msg("energy"));
    EXPECT_EQ(label(offer()->getBuyButton(), "num"), "60");
    EXPECT_EQ(picture(offer()->getBuyButton(), "img_use"), "gui/icon/coin_gold.png");
    // A completed tap (press and release, as the dispatcher hands them over).
    clearSounds();
    windowEvents.clear();
    ImageView* buy = offer()->getBuyButton();
    // auto takes a copy of the listener, so the call does not depend on the button still holding
    // it while the handler runs.
    auto listener = buy->getTouchEventListener();
    ASSERT_TRUE(listener);
    listener(buy, TouchEventType::BEGAN);
    listener(buy, TouchEventType::ENDED);
    EXPECT_EQ(effects(), std::vector<std::string>{soundPath(ShopSound::Click)});
    // Paid, granted and saved at once.
    EXPECT_EQ(player()->getProp(ItemType::Gold), 40);
    EXPECT_TRUE(player()->haveChangeSheep());
    ASSERT_NE(player()->getAllyData(kMage), nullptr);
    EXPECT_EQ(player()->getAllyData(kMage)->level, 1);
    EXPECT_EQ(player()->getProp(ItemType::Coin), 2000);
    EXPECT_EQ(player()->getProp(ItemType::Energy), energy + 20);
    // Three of the five items land in this list; the coins and the energy went to the player's
    // properties above.
    EXPECT_EQ(PveManager::GetSingleton()->getOtherList().size(), others + 3);
    // The offer stays until the next tick delivers event 20.
    EXPECT_TRUE(windows->isOpen(WindowId::PackOffer));
    EXPECT_FALSE(windows->isOpen(WindowId::BuySuccess));
    EXPECT_TRUE(windowEvents.empty());
    // This tick delivers the event, and its handling swaps the windows. The exact comparison of
    // the list below also rules out a second open or close and the reverse order.
    runner.step();
    EXPECT_EQ(events.obtained, 1);
    EXPECT_FALSE(windows->isOpen(WindowId::PackOffer));
    EXPECT_TRUE(windows->isOpen(WindowId::BuySuccess));
    EXPECT_EQ(windowEvents, (std::vector<std::string>{"CLOSE 23", "OPEN 24"}));
    // The player file holds it.
    Json::Value allies;
    ASSERT_TRUE(engine::json::parse(savedAllies(), &allies));
    bool mage = false;
    // The saved allies form an array in which the mage may stand anywhere, so each entry is looked
    // at and one match is enough.
    for (Json::ArrayIndex i = 0; i < allies.size(); ++i) mage = mage || allies[i]["id"].asInt() == kMage;
    EXPECT_TRUE(mage);
    Json::Value profile;
    ASSERT_TRUE(engine::json::parse(savedSection("data_player_0.dat", "player"), &profile));
    EXPECT_EQ(profile["gold"].asInt(), 40);

    // Once owned, the next offer cannot be bought: a grey button that takes no taps.
    windows->close(WindowId::BuySuccess);
    openOffer();
    EXPECT_EQ(picture(offer()->getBuyButton()), "gui/icon/iconbg_gray.png");
    EXPECT_FALSE(offer()->getBuyButton()->isTouchEnabled());
}

TEST_F(PackTest, ASecondTapBeforeTheOfferClosesPaysNothing) {
    // 200 gold would cover the price of 60 twice. If the second tap were paid, 80 gold and 4000
    // coins would be left instead of 140 and 2000, so lack of money cannot hide a double purchase.
    player()->setProp(ItemType::Gold, 200);
    openOffer();
    ImageView* buy = offer()->getBuyButton();
    // The copy is taken before the first tap, so the second one still reaches the handler even if
    // the button's own listener were cleared in between.
    auto listener = buy->getTouchEventListener();
    ASSERT_TRUE(listener);
    // Two completed taps within one frame, before event 20 is delivered.
    for (int i = 0; i < 2; ++i) {
        listener(buy, TouchEventType::BEGAN);
        listener(buy, TouchEventType::ENDED);
    }
    EXPECT_EQ(player()->getProp(ItemType::Gold), 140);
    EXPECT_EQ(player()->getProp(ItemType::Coin), 2000);
    // More than the one tick the event needs, which gives a second event or a second celebration
    // time to show itself in the counts.
    runner.steps(3);
    EXPECT_EQ(events.obtained, 1);
    EXPECT_EQ(count("OPEN 24"), 1);
    EXPECT_EQ(count("CLOSE 23"), 1);
}

TEST_F(PackTest, AnOwnedPackShowsItsItemsAndPriceOnAGreyButtonThatTakesNoTaps) {
    // Added before the offer opens, since the button gets its grey look on opening.
    player()->addAlly(kMage, 1, false, false);
    // More than the price of 60, so the refusal to sell can come only from the ally being owned.
    player()->setProp(ItemType::Gold, 100);
    openOffer();
    ImageView* buy = offer()->getBuyButton();
    EXPECT_EQ(picture(buy), "gui/icon/iconbg_gray.png");
    EXPECT_FALSE(buy->isTouchEnabled());
    EXPECT_FALSE(buy->getTouchEventListener());
    EXPECT_EQ(offer()->getRewardItems().size(), 5u);
    EXPECT_TRUE(child(buy, "num")->isVisible());
    EXPECT_EQ(label(buy, "num"), "60");
    clearSounds();
    // The button takes no touch itself, and the tap on it must not count as one beside the panel:
    // the offer has to stay open.
    tapWidget(buy);
    runner.step();
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(player()->getProp(ItemType::Gold), 100);
    EXPECT_TRUE(windows->isOpen(WindowId::PackOffer));
    // A tap on the panel leaves the offer open; the close button closes it with a click.
    tapWidget(offer()->getPanel());
    EXPECT_TRUE(windows->isOpen(WindowId::PackOffer));
    tapWidget(offer()->getCloseButton());
    EXPECT_EQ(effects(), std::vector<std::string>{soundPath(ShopSound::Click)});
    EXPECT_FALSE(windows->isOpen(WindowId::PackOffer));
    // So does a tap beside the panel, without a sound.
    openOffer();
    // Drops the click of the close button, which would otherwise make the check for silence fail.
    clearSounds();
    runner.tap(Vec2(40, 40));
    EXPECT_FALSE(windows->isOpen(WindowId::PackOffer));
    EXPECT_TRUE(effects().empty());
    // One close from the button and one from the tap beside the panel.
    EXPECT_EQ(count("CLOSE 23"), 2);
}

TEST_F(PackTest, ARefusedPurchaseChangesNothingAndSaysWhatIsMissing) {
    // One short of the price of 60, the closest amount that must still be refused.
    player()->setProp(ItemType::Gold, 59);
    openOffer();
    clearSounds();
    tapWidget(offer()->getBuyButton());
    runner.step();
    // The click answers the tap itself and comes first; the refusal follows once the purchase has
    // been tried.
    EXPECT_EQ(effects(), (std::vector<std::string>{soundPath(ShopSound::Click), soundPath(ShopSound::Refuse)}));
    EXPECT_EQ(toast().text, msg("ui_gold_notenough"));
    // Without this check, a text absent from the table could make both sides of the comparison
    // above empty and let it pass.
    EXPECT_FALSE(toast().text.empty());
    EXPECT_FLOAT_EQ(toast().hold, 0.5f);
    EXPECT_EQ(player()->getProp(ItemType::Gold), 59);
    EXPECT_FALSE(player()->haveChangeSheep());
    EXPECT_EQ(events.obtained, 0);
    EXPECT_TRUE(windows->isOpen(WindowId::PackOffer));
    // A refusal does not use the button up: the player can get more gold and tap again.
    EXPECT_TRUE(offer()->getBuyButton()->isTouchEnabled());
}

TEST_F(NoPackTest, WithoutAPackRowTheOfferShowsNoPriceAndItsButtonTakesNoTaps) {
    // Plenty of gold, so the dead button is due to the absent pack and not to the price.
    player()->setProp(ItemType::Gold, 1000);
    openOffer();
    ImageView* buy = offer()->getBuyButton();
    EXPECT_TRUE(offer()->getRewardItems().empty());
    // The currency picture and the number are hidden, rather than showing a price of zero.
    EXPECT_FALSE(child(buy, "img_use")->isVisible());
    EXPECT_FALSE(child(buy, "num")->isVisible());
    EXPECT_FALSE(buy->isTouchEnabled());
    clearSounds();
    tapWidget(buy);
    runner.step();
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(player()->getProp(ItemType::Gold), 1000);
    EXPECT_TRUE(windows->isOpen(WindowId::PackOffer));
}

TEST_F(PackTest, TheHeartWandersNoFurtherThanFifteenFromItsPlace) {
    // Each move takes two draws, x then y, and 15 is subtracted from them: 0, 30 gives (-15, +15)
    // and 30, 0 gives (+15, -15). The script has to be in place before the offer opens, because
    // the heart starts moving with it.
    ScriptedDraws draws{0, 30, 30, 0};
    openOffer();
    ImageView* heart = offer()->getHeart();
    ASSERT_NE(heart, nullptr);
    // The resting place comes from the window, as the heart itself has already moved during the
    // 0.4 s that openOffer lets pass.
    const Vec2 home = offer()->getHeartPos();
    // One straight move of 1.3 s to (-15, +15), then one to (+15, -15) (a frame's step apart).
    runner.advance(0.9);
    EXPECT_NEAR(heart->getPositionX(), home.x - 15, 0.5);
    EXPECT_NEAR(heart->getPositionY(), home.y + 15, 0.5);
    runner.advance(0.65);
    EXPECT_NEAR(heart->getPositionX(), home.x, 0.5);
    EXPECT_NEAR(heart->getPositionY(), home.y, 0.5);
    runner.advance(0.65);
    EXPECT_NEAR(heart->getPositionX(), home.x + 15, 0.5);
    EXPECT_NEAR(heart->getPositionY(), home.y - 15, 0.5);
    // The four scripted draws are used up, so the ordinary source takes over for the long run
    // below.
    GameRandom::setSource({});
    float far = 0;
    for (int i = 0; i < 1200; ++i) {
        runner.step();
        // Keeps the largest distance seen on either axis. The bound of 15 therefore applies to x
        // and y separately, and a diagonal offset may be longer.
        far = std::max({far, std::abs(heart->getPositionX() - home.x), std::abs(heart->getPositionY() - home.y)});
    }
    EXPECT_LE(far, 15.0f + 1e-3f);
    EXPECT_GT(far, 0.0f);
    // Closing stops it.
    windows->close(WindowId::PackOffer);
    EXPECT_EQ(heart->getNumberOfRunningActions(), 0u);
}

// Watches the title's children frame by frame, noting when each star is first seen and when it has
// left its parent, then checks the gaps between births and the length of each life.
TEST_F(PackTest, StarsTwinkleOneAtATimeAtLeastAFiftiethApartEachGoneWhenDone) {
    ASSERT_TRUE(windows->open(WindowId::BuySuccess));
    BuySuccess* w = ui::WindowManager::GetSingleton()->findWindow<BuySuccess>();
    ASSERT_NE(w, nullptr);
    ImageView* title = w->getTitleImg();
    // Times are the runner's, in seconds, and exact only to a frame. A negative gone means the
    // star was still on the title when last looked at.
    struct Star {
        engine::Node* node;
        double born;
        double gone = -1;
    };
    std::vector<Star> stars;
    // Stars are told apart by address. That works because each recorded node is retained: a freed
    // one could have its address reused, and the new star would be taken for an old one.
    auto known = [&](engine::Node* n) {
        for (const Star& s : stars)
            if (s.node == n) return true;
        return false;
    };
    for (int frame = 0; frame < 300; ++frame) {
        runner.step();
        for (engine::Node* n : title->getChildren()) {
            if (n->getTag() != BuySuccess::kStarTag || known(n)) continue;
            // Keeps the node alive after the title drops it, so getParent can still be asked
            // below. The release at the end of the test balances it.
            n->retain();
            stars.push_back({n, runner.elapsed()});
            // On the frame it is first seen a star is still faint, having just begun to fade in.
            EXPECT_LE(n->getOpacity(), 110);
            EXPECT_GE(n->getPositionX(), -100);
            EXPECT_LE(n->getPositionX(), 475);
            EXPECT_GE(n->getPositionY(), -100);
            EXPECT_LE(n->getPositionY(), 500);
        }
        for (Star& s : stars)
            if (s.gone < 0 && !s.node->getParent()) s.gone = runner.elapsed();
    }
    ASSERT_GT(stars.size(), 40u);
    // Two stars born in the same frame would have a gap of 0 and fail, so this also proves that
    // they come one at a time. The 1e-6 absorbs rounding in the summed time.
    for (size_t i = 1; i < stars.size(); ++i) EXPECT_GE(stars[i].born - stars[i - 1].born, 0.05 - 1e-6) << i;
    int ended = 0;
    for (const Star& s : stars) {
        // Stars born near the end of the 300 frames have not finished yet and have no length to
        // check.
        if (s.gone < 0) continue;
        ++ended;
        // A life lasts 1.6 to 2.0 s; the extra 0.02 and 0.04 allow for both ends being seen only
        // at frame boundaries.
        EXPECT_GE(s.gone - s.born, 1.6 - 0.02);
        EXPECT_LE(s.gone - s.born, 2.0 + 0.04);
    }
    // Makes sure the loop above really measured some lives instead of skipping them all.
    EXPECT_GT(ended, 10);
    for (const Star& s : stars) s.node->release();
}

TEST_F(PackTest, ATapAnywhereClosesTheCelebrationAndStopsItsStars) {
    ASSERT_TRUE(windows->open(WindowId::BuySuccess));
    BuySuccess* w = ui::WindowManager::GetSingleton()->findWindow<BuySuccess>();
    auto stars = [w] {
        int n = 0;
        // The title may have other children, so only nodes with the star tag count.
        for (engine::Node* c : w->getTitleImg()->getChildren()) n += c->getTag() == BuySuccess::kStarTag ? 1 : 0;
        return n;
    };
    runner.advance(0.5);
    EXPECT_GT(stars(), 3);
    clearSounds();
    tapWidget(w->getTitleImg());
    EXPECT_FALSE(windows->isOpen(WindowId::BuySuccess));
    EXPECT_TRUE(effects().empty());
    // Besides removing the stars, closing must take the window's tick off the scheduler, or new
    // ones would keep appearing on a closed window.
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isScheduled(&BuySuccess::tick, w));
    // Nothing of this opening is left for the next one.
    EXPECT_EQ(stars(), 0);
    ASSERT_TRUE(windows->open(WindowId::BuySuccess));
    // No frame has run since the reopening, so a star found here could come only from the opening
    // before. The check after 0.2 s then shows that the tick was scheduled anew.
    EXPECT_EQ(stars(), 0);
    runner.advance(0.2);
    EXPECT_GT(stars(), 0);
}

// ---- the layouts --------------------------------------------------------------------------

namespace {

// Walks the whole tree and gathers each string stored under "image" at any depth. The set drops
// repeats, and plain values end the recursion because they are neither object nor array.
void collectPictures(const Json::Value& node, std::set<std::string>& out) {
    if (node.isObject()) {
        if (node.isMember("image") && node["image"].isString()) out.insert(node["image"].asString());
        for (const std::string& key : node.getMemberNames()) collectPictures(node[key], out);
    } else if (node.isArray()) {
        for (const Json::Value& v : node) collectPictures(v, out);
    }
}

// A file that cannot be opened gives an empty string and no error of its own; the callers wrap the
// parsing in an assertion that names the trouble.
std::string readAsset(const std::string& path) {
    std::ifstream in(std::string(ZAVEL_SOURCE_DIR) + "/assert/" + path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(PackLayouts, EveryPictureTheyAndTheWindowsNameIsInTheArtManifest) {
    Json::Value manifest;
    ASSERT_TRUE(engine::json::parse(readAsset("art_manifest.json"), &manifest));
    // The two button backgrounds are set by state, yellow or grey, so they are listed by hand in
    // addition to what the layouts name.
    std::set<std::string> pictures = {"gui/icon/iconbg_gray.png", "gui/icon/iconbg_yellow.png"};
    for (const char* file : {"gui/FristRecharge.json", "gui/BuySuccess.json"}) {
        Json::Value layout;
        ASSERT_TRUE(engine::json::parse(readAsset(file), &layout)) << file;
        collectPictures(layout, pictures);
    }
    // Two names were put in by hand, so at least seven must come from the layouts. This catches a
    // collector that finds next to nothing and would let the loop below pass.
    EXPECT_GT(pictures.size(), 8u);
    for (const std::string& p : pictures) {
        // Either an entry under "art" in the manifest or a file on disk is enough.
        const bool listed = manifest["art"].isMember(p) || std::ifstream(std::string(ZAVEL_SOURCE_DIR) + "/assert/" + p).good();
        EXPECT_TRUE(listed) << p;
    }
}

TEST_F(PackTest, TheLayoutsHoldWhatTheWindowsLookUpAndTheirTemplatesStayOffTheScreen) {
    PackOffer* w = openOffer();
    ASSERT_NE(w, nullptr);
    for (const char* name : {"icon", "name", "num"}) EXPECT_NE(child(w->getItemTemplate(), name), nullptr) << name;
    EXPECT_NE(child<engine::ui::TextBMFont>(w->getBuyButton(), "num"), nullptr);
    EXPECT_NE(child<ImageView>(w->getBuyButton(), "img_use"), nullptr);
    EXPECT_NE(w->getHeart(), nullptr);
    const engine::Rect screen(0, 0, 1280, 720);
    // Takes two opposite corners to world space and builds the rectangle from their minimum and
    // absolute difference, so a mirrored widget still gets a positive size. A rotated widget would
    // need all four corners.
    auto onScreen = [&](const Widget* widget) {
        const Vec2 a = widget->convertToWorldSpace(Vec2(0, 0));
        const engine::Size s = widget->getContentSize();
        const Vec2 b = widget->convertToWorldSpace(Vec2(s.width, s.height));
        return screen.intersectsRect(engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                                  std::abs(b.y - a.y)));
    };
    EXPECT_FALSE(onScreen(w->getItemTemplate()));
    // The pack's five cards stay inside the panel.
    const float right = w->getPanel()->getContentSize().width;
    // Adding half the width gives the right edge for a card anchored at its middle and drawn at
    // its own size.
    for (ImageView* c : w->getRewardItems())
        EXPECT_LE(c->getPositionX() + c->getContentSize().width / 2, right) << c->getPositionX();
    ASSERT_TRUE(windows->open(WindowId::BuySuccess));
    EXPECT_FALSE(onScreen(ui::WindowManager::GetSingleton()->findWindow<BuySuccess>()->getStarTemplate()));
    EXPECT_TRUE(onScreen(ui::WindowManager::GetSingleton()->findWindow<BuySuccess>()->getTitleImg()));
}

namespace {

class PackBrokenLayoutTest : public PackTest {
protected:
    // Replaces the offer's layout before the game launches with a bare one that has a background
    // but none of the buttons.
    void beforeLaunch() override { writeBareLayout("FristRecharge", "gui/background/pack_bg.png"); }
};

}  // namespace

// Opening must fail as a whole: the call returns false, no window object is left to be found, and
// the log names both the layout and the first widget that was not there.
TEST_F(PackBrokenLayoutTest, AnOfferLayoutWithoutItsButtonsIsRefusedWithAMessage) {
    EXPECT_FALSE(windows->open(WindowId::PackOffer));
    EXPECT_EQ(ui::WindowManager::GetSingleton()->findWindow<PackOffer>(), nullptr);
    EXPECT_TRUE(logged("gui/FristRecharge.json: the pack offer has no \"btn_close\""));
}

// The shipped pack's five items: their names stand side by side without touching, and every
// card and name stays inside the panel.
TEST_F(PackTest, TheItemNamesNeitherOverlapNorRunPastThePanel) {
    PackOffer* w = openOffer();
    ASSERT_NE(w, nullptr);
    const std::vector<ImageView*>& cards = w->getRewardItems();
    ASSERT_EQ(cards.size(), 5u);
    Widget* panel = w->getPanel();
    // A node's box along x in the panel's space (its scale included).
    auto span = [panel](const engine::Node* node) {
        const float a = panel->convertToNodeSpace(node->convertToWorldSpace(Vec2(0, 0))).x;
        const float b = panel->convertToNodeSpace(node->convertToWorldSpace(Vec2(node->getContentSize().width, 0))).x;
        return std::make_pair(std::min(a, b), std::max(a, b));
    };
    // Far left of any real position, so the first name has no neighbour to collide with.
    float previousRight = -1e9f;
    for (size_t k = 0; k < cards.size(); ++k) {
        SCOPED_TRACE(k);
        const Widget* name = child(cards[k], "name");
        ASSERT_NE(name, nullptr);
        // An empty name would have no width worth measuring and could pass the overlap check
        // without proving anything.
        ASSERT_FALSE(label(cards[k], "name").empty());
        const auto [left, right] = span(name);
        // Strictly greater, so names that merely share an edge fail too. The check relies on the
        // cards being listed from left to right.
        EXPECT_GT(left, previousRight) << "touches the name before it";
        EXPECT_GE(left, 0.0f);
        EXPECT_LE(right, panel->getContentSize().width);
        EXPECT_LE(span(cards[k]).second, panel->getContentSize().width);
        previousRight = right;
    }
}
