// The level map of the main menu: the geometry the shipped levels give, the passed, current
// and locked looks with the boss, saucer and light marks, the redraw on event 16, the scroll to
// the current level, the background tiles, the level tap in each of its cases, and level rows
// that do not run 1..N.

#include "battle/battle_manager.h"
#include "battle/effect.h"
#include "core/cell_parser.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/render/draw_list.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "menu_fixture.h"
#include "progression/pve_manager.h"
#include "progression/weapon_manager.h"
#include "ui/menus/main_ui.h"

using namespace menutest;
using ui::window::MainUI;
using engine::Vec2;
using engine::ui::ImageView;

namespace {

class LevelMapTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        afterComic();
        tutorialDone();
        player()->updateLastSignTime();
    }
    MainUI* menu() { return dynamic_cast<MainUI*>(windows->getWindow(WindowId::MainUI)); }
    ImageView* button(int level) { return menu()->getLevelBtn(level); }
    engine::ui::ScrollView* scroll() { return menu()->getScroll(); }
    ImageView* light() { return dynamic_cast<ImageView*>(scroll()->getChildByName("light")); }
    void openMenu() {
        ASSERT_TRUE(windows->open(WindowId::MainUI));
        advance(0.5);  // the scroll to the current level is over
    }
    static void clearTo(int level) {
        for (int l = PveManager::GetSingleton()->getCurLevel(); l < level; ++l)
            PveManager::GetSingleton()->setCurLevelData(l, true);
    }
    static TableRow* level(int id) { return config()->gameTable.FindRowById(id); }
    static bool isBoss(int id) { return level(id)->Get("isboss").toInt() >= 1; }
    // The scroll moves the inner container; a level is tapped where it is drawn.
    bool tapLevel(int id) { return tap(button(id)); }
};

TEST_F(LevelMapTest, TheShippedThirtyLevelsInTheirZigzag) {
    openMenu();
    ASSERT_EQ(MainUI::mapLevelCount(), 30);
    const float w = menu()->getSlotWidth();
    ASSERT_FLOAT_EQ(w, 300.0f);  // the level template is 130 wide
    ASSERT_EQ(menu()->getLevelBtns().size(), 30u);
    const float mid = scroll()->getContentSize().height / 2;
    for (int i = 1; i <= 30; ++i) {
        ImageView* b = menu()->getLevelBtns().at(i - 1);
        EXPECT_EQ(MainUI::intData(b), i);
        const float y = isBoss(i) ? mid : (i % 2 ? 70.0f : 135.0f);
        EXPECT_EQ(b->getPosition(), Vec2((i - 1) * w + w / 2, y)) << "level " << i;
        EXPECT_EQ(b->getLocalZOrder(), MainUI::kZLevel);
        EXPECT_EQ(dynamic_cast<engine::ui::TextAtlas*>(engine::ui::findWidget(b, "txt"))->getString(),
                  std::to_string(i));
    }
    EXPECT_EQ(button(1)->getPosition(), Vec2(150, 70));
    EXPECT_EQ(button(2)->getPosition(), Vec2(450, 135));
    EXPECT_EQ(GuideManager::GetSingleton()->getBtn(WindowId::MainUI, 5), button(1));

    // Three dots from every level but the last, rising from odd levels, falling from even ones.
    const auto& dots = menu()->getRoadDots();
    ASSERT_EQ(dots.size(), 29u * 3u);
    const Vec2 first[] = {{228, 89}, {288, 103}, {348, 117}, {528, 116}, {588, 102}, {648, 88}};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(dots.at(k)->getPosition(), first[k]) << k;
    EXPECT_EQ(MainUI::intData(dots.at(0)), 1);
    EXPECT_EQ(MainUI::intData(dots.at(3)), 2);
    EXPECT_EQ(MainUI::intData(dots.back()), 29);

    // The end image one slot right of level 30, and the inner area widened by its width.
    const float endWidth = 300;  // its picture's size
    EXPECT_FLOAT_EQ(scroll()->getInnerContainerSize().width, 30 * w + endWidth);

    // One reward icon for each gun, tool, ally and new-monster entry with a row.
    size_t rewards = 0;
    for (int i = 1; i <= 30; ++i) {
        std::vector<TypeIdNum> list;
        CellParser::readStringData(level(i)->Get("reward").str(), list);
        for (const TypeIdNum& r : list)
            rewards += r.type == ItemType::Gun || r.type == ItemType::Tool || r.type == ItemType::Ally ||
                               r.type == ItemType::NewMonster
                           ? 1
                           : 0;
    }
    EXPECT_EQ(menu()->getRewardIcons().size(), rewards);
    // Level 1 (odd): its gun at (x - 20, y + 90), its new monster at (W / 2 + x, y - 5).
    std::vector<Vec2> level1;
    for (ImageView* icon : menu()->getRewardIcons())
        if (MainUI::intData(icon) == 1) level1.push_back(icon->getPosition());
    EXPECT_EQ(level1, (std::vector<Vec2>{{130, 160}, {300, 65}}));
}

TEST_F(LevelMapTest, PassedCurrentAndLockedLooks) {
    clearTo(12);
    openMenu();
    // Passed and current levels take taps; locked ones do not.
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(button(i)->isTouchEnabled(), i <= 12) << i;
    EXPECT_EQ(button(3)->getTextureFile(), "gui/icon/mainui_lvlbtn1.png");
    EXPECT_EQ(button(12)->getTextureFile(), "gui/icon/mainui_lvlbtn1.png");
    EXPECT_EQ(button(13)->getTextureFile(), "gui/icon/mainui_lvlbtn0.png");

    // A passed boss: its picture, white, the skull and the boss label.
    ImageView* boss10 = button(10);
    EXPECT_EQ(boss10->getTextureFile(), level(10)->Get("boss_path").str());
    EXPECT_EQ(boss10->getColor(), engine::Color3B::WHITE);
    ASSERT_NE(boss10->getChildByTag(MainUI::kTagSkull), nullptr);
    EXPECT_EQ(boss10->getChildByTag(MainUI::kTagSkull)->getPosition(), Vec2(170, 70));
    EXPECT_EQ(boss10->getChildByTag(MainUI::kTagSkull)->getLocalZOrder(), MainUI::kZSkull);
    ASSERT_NE(boss10->getChildByTag(MainUI::kTagBossLabel), nullptr);
    // A locked boss: greyed, its label too, no skull.
    ImageView* boss20 = button(20);
    EXPECT_EQ(boss20->getColor(), engine::Color3B(100, 100, 100));
    EXPECT_EQ(boss20->getChildByTag(MainUI::kTagSkull), nullptr);
    EXPECT_EQ(boss20->getChildByTag(MainUI::kTagBossLabel)->getColor(), engine::Color3B(100, 100, 100));
    // The label sits by the picture's right edge.
    EXPECT_EQ(engine::ui::findWidget(boss10, "txt")->getPosition(), Vec2(boss10->getContentSize().width - 30, 20));

    // Saucer levels: passed ones hover, locked ones are dimmed grey and still.
    engine::Node* ufo6 = button(6)->getChildByTag(MainUI::kTagSaucer);
    engine::Node* ufo25 = button(25)->getChildByTag(MainUI::kTagSaucer);
    ASSERT_NE(ufo6, nullptr);
    ASSERT_NE(ufo25, nullptr);
    EXPECT_EQ(ufo25->getColor(), engine::Color3B(100, 100, 100));
    const Vec2 at6 = ufo6->getPosition();
    advance(0.7);
    EXPECT_NE(ufo6->getPosition(), at6);
    EXPECT_EQ(ufo25->getPosition(), Vec2(123, 98));
    EXPECT_EQ(button(7)->getChildByTag(MainUI::kTagSaucer), nullptr);

    // The light under the current level, pulsing; lit road up to it.
    EXPECT_TRUE(light()->isVisible());
    EXPECT_EQ(light()->getTextureFile(), "gui/icon/mainui_curlevellight.png");
    EXPECT_FLOAT_EQ(light()->getPositionX(), button(12)->getPositionX());
    EXPECT_FLOAT_EQ(light()->getPositionY(), button(12)->getPositionY() + 6);
    EXPECT_EQ(light()->getLocalZOrder(), MainUI::kZLight);
    EXPECT_GT(light()->getNumberOfRunningActions(), 0u);
    for (ImageView* dot : menu()->getRoadDots())
        EXPECT_EQ(dot->getTextureFile(),
                  MainUI::intData(dot) < 12 ? "gui/icon/mainui_lu1.png" : "gui/icon/mainui_lu0.png");
    // Rewards of levels above the current one are dimmed grey (still recognisable), the current one's in colour.
    for (ImageView* icon : menu()->getRewardIcons())
        EXPECT_EQ(icon->getColor(), MainUI::intData(icon) > 12 ? engine::Color3B(100, 100, 100) : engine::Color3B::WHITE);
}

TEST_F(LevelMapTest, EventSixteenRedrawsAndBossMarksNeverStack) {
    clearTo(9);
    openMenu();
    EXPECT_FALSE(button(10)->isTouchEnabled());
    // Level 9 is cleared under the battle windows: the boss level becomes the current one.
    PveManager::GetSingleton()->setCurLevelData(9, true);
    runner.step();
    ImageView* boss = button(10);
    EXPECT_TRUE(boss->isTouchEnabled());
    EXPECT_EQ(boss->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(boss->getTextureFile(), level(10)->Get("boss_path").str());
    EXPECT_EQ(light()->getTextureFile(), "gui/pic/boos_light.png");
    EXPECT_EQ(button(9)->getTextureFile(), "gui/icon/mainui_lvlbtn1.png");
    for (int redraw = 0; redraw < 3; ++redraw) {
        ASSERT_TRUE(EventsDispatcher::GetSingleton()->PushEvent(GameEvent::LevelFirstCleared));
        runner.step();
    }
    int labels = 0, saucers = 0;
    for (engine::Node* c : boss->getChildren()) labels += c->getTag() == MainUI::kTagBossLabel ? 1 : 0;
    for (engine::Node* c : button(13)->getChildren()) saucers += c->getTag() == MainUI::kTagSaucer ? 1 : 0;
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(saucers, 1);
}

TEST_F(LevelMapTest, TheMapScrollsTheCurrentLevelIntoTheSecondSlot) {
    struct Case {
        int current;
        float x;
    };
    // The inner area is 30 slots of 300 and the 300 of the end image; the view 1280.
    for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{5, -900}, Case{12, -3000}, Case{28, -7800},
                          Case{30, -8020}, Case{31, -8020}}) {
        SCOPED_TRACE("current " + std::to_string(c.current));
        clearTo(c.current);
        windows->close(WindowId::MainUI);
        openMenu();
        EXPECT_FLOAT_EQ(scroll()->getInnerContainer()->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(scroll()->getInnerContainer()->getPositionY(), 0);
    }
    // Every level passed: no current level, no light.
    EXPECT_FALSE(light()->isVisible());
    // Back from a battle (the HUD closes), the map scrolls again.
    scroll()->getInnerContainer()->setPositionX(0);
    ASSERT_TRUE(windows->open(WindowId::Battle, 3));
    windows->close(WindowId::Battle);
    advance(0.5);
    EXPECT_FLOAT_EQ(scroll()->getInnerContainer()->getPositionX(), -8020);
}

TEST_F(LevelMapTest, TheBackgroundTilesLeapfrogWithTheMap) {
    openMenu();
    engine::Node* item1 = scroll()->getChildByName("item1");
    engine::Node* item2 = scroll()->getChildByName("item2");
    EXPECT_FLOAT_EQ(item1->getPositionX(), 0);
    EXPECT_FLOAT_EQ(item2->getPositionX(), 1280);
    for (float x : {-100.0f, -1300.0f, -3000.0f, -8020.0f, 0.0f}) {
        scroll()->getInnerContainer()->setPositionX(x);
        runner.step();  // the view reports the move
        const int k = static_cast<int>(std::abs(static_cast<int>(x) / 1280));
        EXPECT_FLOAT_EQ(item1->getPositionX(), 1280.0f * k) << x;
        EXPECT_FLOAT_EQ(item2->getPositionX(), 1280.0f * k + 1280) << x;
    }
    // Tiles without width do not follow (and divide nothing by zero).
    dynamic_cast<engine::ui::Widget*>(item2)->setContentSize(engine::Size(0, 300));
    scroll()->getInnerContainer()->setPositionX(-2600);
    runner.step();
    EXPECT_FLOAT_EQ(item1->getPositionX(), 0);
}

TEST_F(LevelMapTest, ALevelTapInEachOfItsCases) {
    struct Case {
        const char* what;
        int current;     // levels before it are cleared (the cases go up the map)
        int tapped;
        int energy;      // the player's energy before the tap
        bool gun;        // a gun is equipped
        bool loading;    // the loading screen opens (1.0 s after the tap, or never)
        bool flyOut;     // the energy sound and the "-cost" fly-out
        const char* toast;  // the message the toast shows, or none
    };
    const Case cases[] = {
        {"enough energy", 1, 1, 30, true, true, true, nullptr},
        {"a passed level again", 4, 3, 30, true, true, true, nullptr},
        {"energy short", 4, 3, 2, true, false, false, "ui_energy_notenough"},
        {"no gun equipped", 4, 3, 30, false, false, false, "ui_no_weapon"},
        {"a locked level", 4, 5, 30, true, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int id : {WindowId::AlertResult, WindowId::Loading, WindowId::MainUI}) windows->close(id);
        clearTo(c.current);
        player()->setProp(ItemType::Energy, c.energy);
        for (const auto& gun : WeaponManager::GetSingleton()->getWeaponList())
            WeaponManager::GetSingleton()->useGun(gun->id, c.gun);
        ASSERT_EQ(WeaponManager::GetSingleton()->checkWeapon(), c.gun);
        openMenu();
        audio->clearCalls();
        events.clear();
        const int cost = level(c.tapped)->Get("energy").toInt();

        tapLevel(c.tapped);
        const bool handled = c.tapped <= c.current;
        EXPECT_EQ(heard(soundFile(1003)), handled ? 1 : 0);
        EXPECT_EQ(heard(soundFile(1016)), c.flyOut ? 1 : 0);
        if (c.flyOut) {
            // Touches wait for the fly-out, which shows the cost.
            EXPECT_FALSE(menu()->getCanTouch());
            bool shown = false;
            engine::Node* costLabel = nullptr;
            engine::Node* sparkle = nullptr;
            for (engine::Node* n : menu()->getLayout()->getChildren())
                if (n != widgetOf(WindowId::MainUI, "level_effect") && n->getName() == "level_effect") {
                    auto* label = dynamic_cast<engine::ui::TextBMFont*>(engine::ui::findWidget(n, "num"));
                    shown = label && label->getString() == "-" + std::to_string(cost);
                    costLabel = label;
                    for (engine::Node* part : n->getChildren())
                        if (dynamic_cast<Effect*>(part)) sparkle = part;
                }
            EXPECT_TRUE(shown);
            EXPECT_NE(sparkle, nullptr);
            // The cost reads over its sparkle: the label is drawn after every picture of it.
            if (costLabel && sparkle) {
                advance(0.3);  // the label has faded in and the sparkle runs
                auto under = [](const engine::Node* node, const engine::Node* top) {
                    for (const engine::Node* p = node; p; p = p->getParent())
                        if (p == top) return true;
                    return false;
                };
                const engine::render::DrawList list = engine::render::buildRunningSceneList();
                long labelAt = -1, sparkleAt = -1;
                for (size_t i = 0; i < list.items.size(); ++i) {
                    if (under(list.items[i].node, costLabel)) labelAt = static_cast<long>(i);
                    if (under(list.items[i].node, sparkle)) sparkleAt = static_cast<long>(i);
                }
                ASSERT_GE(labelAt, 0);
                EXPECT_GT(labelAt, sparkleAt);
                advance(0.6);
            } else {
                advance(0.9);
            }
            EXPECT_FALSE(windows->isOpen(WindowId::Loading));
            EXPECT_EQ(player()->getProp(ItemType::Energy), c.energy);
            advance(0.15);
        }
        EXPECT_EQ(windows->isOpen(WindowId::Loading), c.loading);
        EXPECT_EQ(player()->getProp(ItemType::Energy), c.loading ? c.energy - cost : c.energy);
        EXPECT_TRUE(menu()->getCanTouch());
        EXPECT_EQ(windows->isOpen(WindowId::AlertResult), c.toast != nullptr);
        if (c.toast) {
            auto* text = dynamic_cast<engine::ui::Text*>(widgetOf(WindowId::AlertResult, "txt_context"));
            EXPECT_EQ(text->getString(), config()->getMsgString(c.toast));
        }
        // The fly-out is gone; nothing of it is left on the menu.
        int flyOuts = 0;
        for (engine::Node* n : menu()->getLayout()->getChildren()) flyOuts += n->getName() == "level_effect" ? 1 : 0;
        EXPECT_EQ(flyOuts, 1);  // the template alone
    }
}

TEST_F(LevelMapTest, AfterATapWithoutAGunTheNextTapIsHandled) {
    for (const auto& gun : WeaponManager::GetSingleton()->getWeaponList())
        WeaponManager::GetSingleton()->useGun(gun->id, false);
    openMenu();
    tapLevel(1);
    EXPECT_TRUE(windows->isOpen(WindowId::AlertResult));
    WeaponManager::GetSingleton()->useGun(WeaponManager::GetSingleton()->getWeaponList().front()->id, true);
    advance(0.3);
    tapLevel(1);
    advance(1.1);
    EXPECT_TRUE(windows->isOpen(WindowId::Loading));
}

// A level table whose third map row's id is written "03": the row cannot be found by its id.
class BrokenIdsTest : public LevelMapTest {
protected:
    void beforeLaunch() override {
        writeEditedDataFile("game.txt", [](std::string& line) {
            if (line.rfind("3\t", 0) == 0) line = "03" + line.substr(1);
            return true;
        });
    }
};

TEST_F(BrokenIdsTest, ALevelWithoutARowDrawsPlainAndItsTapReportsTheData) {
    ASSERT_EQ(level(3), nullptr);
    clearTo(3);
    openMenu();
    ASSERT_EQ(menu()->getLevelBtns().size(), 30u);
    ImageView* broken = menu()->getLevelBtns().at(2);
    EXPECT_EQ(MainUI::intData(broken), 3);
    // Drawn as the plain current level.
    EXPECT_EQ(broken->getTextureFile(), "gui/icon/mainui_lvlbtn1.png");
    EXPECT_TRUE(broken->isTouchEnabled());
    EXPECT_EQ(light()->getTextureFile(), "gui/icon/mainui_curlevellight.png");
    EXPECT_FLOAT_EQ(light()->getPositionX(), broken->getPositionX());
    audio->clearCalls();
    tap(broken);
    EXPECT_EQ(heard(soundFile(1016)), 0);
    EXPECT_FALSE(windows->isOpen(WindowId::Loading));
    ASSERT_TRUE(windows->isOpen(WindowId::AlertResult));
    auto* text = dynamic_cast<engine::ui::Text*>(widgetOf(WindowId::AlertResult, "txt_context"));
    EXPECT_EQ(text->getString(), config()->getMsgString("ui_error_data"));
    EXPECT_TRUE(menu()->getCanTouch());
}

}  // namespace
