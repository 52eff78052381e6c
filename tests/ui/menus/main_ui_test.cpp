// The main menu (window 0): the energy countdown, the counters and the slot-machine text, the
// sign-in prompt and its touch gate, the pack button and the shop's new mark, its buttons
// (windows still to come open nothing and the menu goes on), the slot machine's bonus battle,
// the bread puffs and ships, and an exit that leaves nothing behind.

#include "battle/battle_manager.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/platform/clock.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "menu_fixture.h"
#include "progression/pve_manager.h"
#include "ui/menus/main_ui.h"

using namespace menutest;
using ui::window::MainUI;

namespace {

class MainUITest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        afterComic();
        tutorialDone();
        player()->updateLastSignTime();  // no sign-in prompt unless a test wants one
        audio->clearCalls();
    }
    MainUI* menu() { return dynamic_cast<MainUI*>(windows->getWindow(WindowId::MainUI)); }
    engine::ui::Widget* part(const char* name) { return widgetOf(WindowId::MainUI, name); }
    template <class T>
    T* partAs(const char* parent, const char* name) {
        return dynamic_cast<T*>(engine::ui::findWidget(part(parent), name));
    }
    std::string timeText() { return partAs<engine::ui::TextBMFont>("time_title", "time")->getString(); }
    void openMenu() {
        ASSERT_TRUE(windows->open(WindowId::MainUI));
        runner.step();
    }
    // Sign-in not done today: two days go by.
    static void notSignedIn() { engine::Clock::set(engine::Clock::now() + 2 * 86400.0); }
    // The bread puffs on the pack button now.
    static int puffs(engine::Node* pack) {
        int n = 0;
        for (engine::Node* c : pack->getChildren())
            n += dynamic_cast<engine::Sprite*>(c) && !dynamic_cast<engine::ui::Widget*>(c) ? 1 : 0;
        return n;
    }
    // Clears the map levels before `level`, as won battles do.
    static void clearTo(int level) {
        for (int l = PveManager::GetSingleton()->getCurLevel(); l < level; ++l)
            PveManager::GetSingleton()->setCurLevelData(l, true);
    }
};

TEST_F(MainUITest, TheEnergyCountdownAndTheFullMark) {
    openMenu();
    engine::ui::Widget* label = engine::ui::findWidget(part("time_title"), "time");
    engine::ui::Widget* full = engine::ui::findWidget(part("time_title"), "energy_fill");
    player()->setProp(PlayerManager::kEnergyMax, 5);
    player()->setProp(ItemType::Energy, 5);
    runner.step();  // the player's tick: a full bar counts from now
    menu()->updateEnergyTime();
    EXPECT_TRUE(full->isVisible());
    EXPECT_FALSE(label->isVisible());

    player()->subProp(ItemType::Energy, 1);  // 4 of 5, the next point 300 s away
    engine::Clock::set(kNow + 1);
    menu()->updateEnergyTime();
    EXPECT_FALSE(full->isVisible());
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(timeText(), "04:59");
    // The menu's own tick keeps it up to date.
    engine::Clock::set(kNow + 61);
    advance(1.05);
    EXPECT_EQ(timeText(), "03:59");

    setIni("player_energy_interval", "3661");
    engine::Clock::set(kNow + 1);
    menu()->updateEnergyTime();
    EXPECT_EQ(timeText(), "61:00");
    // A point already due, before the player's tick has added it: never a negative time.
    setIni("player_energy_interval", "300");
    engine::Clock::set(kNow + 320);
    menu()->updateEnergyTime();
    EXPECT_EQ(timeText(), "00:00");
}

TEST_F(MainUITest, TheCountersAndTheSlotMachineText) {
    player()->setProp(ItemType::Bread, 7);
    player()->setProp(ItemType::Energy, 12);
    player()->setProp(ItemType::Coin, 345);
    openMenu();
    auto num = [this](const char* panel) { return partAs<engine::ui::TextBMFont>(panel, "num")->getString(); };
    EXPECT_EQ(num("num1"), "7");
    EXPECT_EQ(num("num2"), "12");
    EXPECT_EQ(num("num3"), "345");
    EXPECT_EQ(partAs<engine::ui::ImageView>("num1", "icon")->getTextureFile(), "gui/icon/bread.png");
    EXPECT_EQ(partAs<engine::ui::ImageView>("num3", "icon")->getTextureFile(), "gui/icon/glodcoin.png");

    // Changing a prop tells the counters (event 10 with true).
    player()->setProp(ItemType::Coin, 999);
    runner.step();
    EXPECT_EQ(num("num3"), "999");
    // Event 10 with false leaves them; with true they are read again.
    partAs<engine::ui::TextBMFont>("num3", "num")->setString("stale");
    ASSERT_TRUE(EventsDispatcher::GetSingleton()->PushEvent(GameEvent::PropsChanged, false));
    runner.step();
    EXPECT_EQ(num("num3"), "stale");
    ASSERT_TRUE(EventsDispatcher::GetSingleton()->PushEvent(GameEvent::PropsChanged, true));
    runner.step();
    EXPECT_EQ(num("num3"), "999");

    auto* times = partAs<engine::ui::TextBMFont>("slot_btn", "txt_times");
    EXPECT_EQ(times->getString(), std::to_string(PveManager::GetSingleton()->getRandLeftTimes()) + "/" +
                                      std::string(static_cast<const char*>(config()->ini["rand_times"])));
    EXPECT_FALSE(engine::ui::findWidget(part("slot_btn"), "txt_clock")->isVisible());
}

TEST_F(MainUITest, TheSignInPromptOpensAfterASecondAndTapsAreSilentUntil1_5Seconds) {
    notSignedIn();
    ASSERT_TRUE(windows->open(WindowId::MainUI));
    advance(0.9);
    EXPECT_FALSE(windows->isOpen(WindowId::LoginReward));
    advance(0.15);
    EXPECT_TRUE(windows->isOpen(WindowId::LoginReward));
    windows->close(WindowId::LoginReward);
    // At 1.1 s to 1.45 s a tap on the shop gives nothing at all.
    tap(part("btn_shop"));
    advance(0.2);
    EXPECT_TRUE(effects().empty());
    EXPECT_FALSE(windows->isOpen(WindowId::Shop));
    advance(0.3);  // past 1.5 s
    tap(part("btn_shop"));
    EXPECT_EQ(effects(), std::vector<std::string>{soundFile(1003)});
    EXPECT_TRUE(windows->isOpen(WindowId::Shop));
}

TEST_F(MainUITest, NoPromptWhenSignedInOrWhenTheTutorialIsOnTheMenu) {
    struct Case {
        bool signedIn;
        bool tutorialOnMenu;
        bool prompt;
        bool scrolled;
    };
    for (const Case& c : {Case{true, false, false, true}, Case{false, false, true, true},
                          Case{false, true, false, false}, Case{true, true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.signedIn) + " " + std::to_string(c.tutorialOnMenu));
        windows->close(WindowId::MainUI);
        windows->close(WindowId::LoginReward);
        if (c.signedIn) {
            player()->updateLastSignTime();
        } else {
            notSignedIn();
        }
        // The tutorial's step 2 points at the first level of the map.
        player()->setGuide(c.tutorialOnMenu ? 2 : 0, true);
        GuideManager::GetSingleton()->Init();
        MainUITest::clearTo(6);
        // Where the map was left: a bound tutorial step keeps it there.
        menu()->getScroll()->getInnerContainer()->setPositionX(-300);
        ASSERT_TRUE(windows->open(WindowId::MainUI));
        advance(1.6);
        EXPECT_EQ(windows->isOpen(WindowId::LoginReward), c.prompt);
        const float x = menu()->getScroll()->getInnerContainer()->getPositionX();
        EXPECT_FLOAT_EQ(x, c.scrolled ? -4.0f * menu()->getSlotWidth() : -300.0f);
        EXPECT_TRUE(menu()->getCanTouch());
    }
}

TEST_F(MainUITest, ClosingTheShopOnADayWithoutSignInPromptsAgain) {
    openMenu();
    tap(part("btn_shop"));
    ASSERT_TRUE(windows->isOpen(WindowId::Shop));
    windows->close(WindowId::Shop);  // signed in today: only the refresh
    advance(1.2);
    EXPECT_FALSE(windows->isOpen(WindowId::LoginReward));

    notSignedIn();
    tap(part("btn_shop"));
    windows->close(WindowId::Shop);
    EXPECT_FALSE(menu()->getCanTouch());
    advance(1.05);
    EXPECT_TRUE(windows->isOpen(WindowId::LoginReward));
}

TEST_F(MainUITest, ThePackButtonGoesOnceTheSpecialAllyIsOwned) {
    openMenu();
    engine::ui::Widget* pack = part("btn_recharge");
    EXPECT_TRUE(pack->isVisible());
    EXPECT_TRUE(pack->isTouchEnabled());
    tap(pack);
    EXPECT_TRUE(windows->isOpen(WindowId::PackOffer));
    windows->close(WindowId::PackOffer);

    TableRow* mage = config()->monsterTable.FindRow("can_unlock", "2");
    ASSERT_NE(mage, nullptr);
    player()->addAlly(mage->Get("id").toInt(), 1, true, false);
    ASSERT_TRUE(player()->haveChangeSheep());
    EXPECT_TRUE(pack->isVisible());  // until the next closing of a window
    ASSERT_TRUE(windows->open(WindowId::Shop));
    windows->close(WindowId::Shop);
    EXPECT_FALSE(pack->isVisible());
    EXPECT_FALSE(pack->isTouchEnabled());
    // And at the next entry.
    windows->close(WindowId::MainUI);
    openMenu();
    EXPECT_FALSE(part("btn_recharge")->isVisible());
}

TEST_F(MainUITest, TheShopsNewMarkFollowsNewUnlocks) {
    openMenu();
    engine::ui::Widget* mark = engine::ui::findWidget(part("btn_shop"), "img_new");
    player()->addAlly(2002, 1, true, true);  // an ally flagged new
    ASSERT_TRUE(player()->haveAllyIsNew());
    ASSERT_TRUE(windows->open(WindowId::Shop));
    windows->close(WindowId::Shop);
    EXPECT_TRUE(mark->isVisible());
}

TEST_F(MainUITest, ButtonsOpenTheirWindowsAndWindowsStillToComeOpenNothing) {
    struct Case {
        const char* button;
        int window;
    };
    openMenu();
    for (const Case& c : {Case{"btn_shop", WindowId::Shop}, Case{"btn_recharge", WindowId::PackOffer},
                          Case{"btn_login", WindowId::Login}}) {
        SCOPED_TRACE(c.button);
        audio->clearCalls();
        tap(part(c.button));
        EXPECT_EQ(effects(), std::vector<std::string>{soundFile(1003)});
        EXPECT_TRUE(windows->isOpen(c.window));
        windows->close(c.window);
        advance(0.2);  // the click sound plays at most 3 times in 0.1 s
    }
    // Without the shop and the pack offer in the table, their buttons click and the menu goes on.
    windows->setCreator(WindowId::Shop, nullptr);
    windows->setCreator(WindowId::PackOffer, nullptr);
    for (const char* button : {"btn_shop", "btn_recharge"}) {
        audio->clearCalls();
        tap(part(button));
        EXPECT_EQ(effects(), std::vector<std::string>{soundFile(1003)});
        EXPECT_TRUE(windows->isTopWin(WindowId::MainUI));
        EXPECT_TRUE(menu()->getCanTouch());
        advance(0.2);
    }
}

TEST_F(MainUITest, TheSlotMachineButton) {
    openMenu();
    PveManager* pve = PveManager::GetSingleton();
    // Below the level that unlocks it: refused with the refusal sound.
    const int plays = pve->getRandLeftTimes();
    tap(part("slot_btn"));
    EXPECT_EQ(effects(), (std::vector<std::string>{soundFile(1003), soundFile(1015)}));
    EXPECT_EQ(pve->getRandLeftTimes(), plays);
    EXPECT_FALSE(windows->isOpen(WindowId::Loading));

    clearTo(static_cast<int>(config()->ini["unlock_slot"]));
    audio->clearCalls();
    tap(part("slot_btn"));
    EXPECT_EQ(pve->getRandLeftTimes(), plays - 1);
    EXPECT_TRUE(windows->isOpen(WindowId::Loading));
    EXPECT_TRUE(battle::BattleManager::GetSingleton()->isRandBattle());
    ASSERT_TRUE(runner.runUntil([this] { return windows->isOpen(WindowId::Battle); }, 600));
    EXPECT_TRUE(windows->isTopWin(WindowId::SlotMachines));
}

// Slot-machine levels that cost energy, to refuse a bonus battle for too little of it.
class CostlySlotTest : public MainUITest {
protected:
    void beforeLaunch() override {
        writeEditedDataFile("game.txt", [](std::string& line) {
            // The columns id, name, energy: the slot levels 31 to 33 cost 50.
            if (line.rfind("31\t", 0) == 0 || line.rfind("32\t", 0) == 0 || line.rfind("33\t", 0) == 0) {
                const size_t name = line.find('\t');
                const size_t energy = line.find('\t', name + 1);
                const size_t rest = line.find('\t', energy + 1);
                line = line.substr(0, energy + 1) + "50" + line.substr(rest);
            }
            return true;
        });
    }
};

TEST_F(CostlySlotTest, ABonusBattleRefusedForShortEnergyKeepsThePlay) {
    ASSERT_EQ(config()->gameTable.FindRowById(32)->Get("energy").toInt(), 50);
    ASSERT_EQ(config()->gameTable.FindRowById(30)->Get("energy").toInt(), 6);
    openMenu();
    clearTo(static_cast<int>(config()->ini["unlock_slot"]));
    PveManager* pve = PveManager::GetSingleton();
    const int plays = pve->getRandLeftTimes();
    ASSERT_GE(plays, 1);
    player()->setProp(ItemType::Energy, 10);
    tap(part("slot_btn"));
    EXPECT_FALSE(windows->isOpen(WindowId::Loading));
    EXPECT_EQ(pve->getRandLeftTimes(), plays);
    EXPECT_TRUE(pve->getLotteryWeapons().empty());
    EXPECT_EQ(player()->getProp(ItemType::Energy), 10);
    EXPECT_GE(heard(soundFile(1015)), 1);  // the battle manager's refusal
    // With the energy, the same button starts the battle and spends the play.
    player()->setProp(ItemType::Energy, 60);
    tap(part("slot_btn"));
    EXPECT_TRUE(windows->isOpen(WindowId::Loading));
    EXPECT_EQ(pve->getRandLeftTimes(), plays - 1);
    EXPECT_EQ(player()->getProp(ItemType::Energy), 10);
}

TEST_F(MainUITest, BreadPuffsAndShipsComeAndGo) {
    openMenu();
    engine::ui::Widget* pack = part("btn_recharge");
    engine::ui::Widget* ships = part("ship_layer");
    // On entry a puff comes at once (the timer starts at 0), and a ship sets out.
    EXPECT_EQ(puffs(pack), 2);
    EXPECT_GE(menu()->getHeartTimer(), 2.0f);  // the next one in 2.0 to 4.0 s
    EXPECT_LE(menu()->getHeartTimer(), 4.0f);
    EXPECT_EQ(ships->getChildrenCount(), 1u);
    advance(0.95);
    EXPECT_EQ(puffs(pack), 0);  // both puffs are gone after 0.9 s
    // Then a puff every 2 to 4 ticks of 1 s.
    int comes = 0;
    for (int frame = 0, last = 0; frame < 12 * 60; ++frame) {
        runner.step();
        const int now = puffs(pack);
        comes += now > last ? 1 : 0;
        last = now;
    }
    EXPECT_GE(comes, 3);
    EXPECT_LE(comes, 6);
    // A ship sets out every 10 to 20 s and is gone after its 30 s crossing.
    int setOut = 0;
    size_t most = 0;
    for (int frame = 0, last = static_cast<int>(ships->getChildrenCount()); frame < 60 * 60; ++frame) {
        runner.step();
        const int now = static_cast<int>(ships->getChildrenCount());
        setOut += now > last ? 1 : 0;
        last = now;
        most = std::max(most, ships->getChildrenCount());
    }
    EXPECT_GE(setOut, 3);
    EXPECT_LE(setOut, 6);
    EXPECT_LE(most, 3u);
}

TEST_F(MainUITest, LeavingTheMenuLeavesNothingBehind) {
    const size_t targetsBefore = EventCenter::GetSingleton()->targetCount();
    openMenu();
    MainUI* m = menu();
    engine::ui::ScrollView* scroll = m->getScroll();
    const size_t mapOnly = 3;  // the two background tiles and the light
    ASSERT_GT(scroll->getChildrenCount(), mapOnly);
    EXPECT_EQ(EventCenter::GetSingleton()->targetCount(), targetsBefore + 1);
    windows->close(WindowId::MainUI);

    EXPECT_EQ(scroll->getChildrenCount(), mapOnly);
    EXPECT_TRUE(m->getLevelBtns().empty());
    EXPECT_TRUE(m->getRoadDots().empty());
    EXPECT_TRUE(m->getRewardIcons().empty());
    EXPECT_EQ(part("ship_layer")->getChildrenCount(), 0u);
    EXPECT_EQ(EventCenter::GetSingleton()->targetCount(), targetsBefore);
    // No handler of event 16 or event 10 is left behind.
    EXPECT_FALSE(EventsDispatcher::GetSingleton()->PushEvent(GameEvent::LevelFirstCleared));
    player()->setProp(ItemType::Coin, 4321);
    EventsDispatcher::GetSingleton()->PushEvent(GameEvent::PropsChanged, true);
    advance(2.0);
    EXPECT_NE(partAs<engine::ui::TextBMFont>("num3", "num")->getString(), "4321");

    // Opening it again builds the same map afresh.
    openMenu();
    EXPECT_EQ(static_cast<int>(m->getLevelBtns().size()), MainUI::mapLevelCount());
    // Opening it while it is open closes it first.
    events.clear();
    ASSERT_TRUE(windows->open(WindowId::MainUI));
    EXPECT_EQ(events, (std::vector<std::string>{"CLOSE 0", "OPEN 0"}));
    EXPECT_EQ(static_cast<int>(m->getLevelBtns().size()), MainUI::mapLevelCount());
}

}  // namespace
