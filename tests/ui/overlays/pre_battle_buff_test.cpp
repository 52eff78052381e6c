// The pre-battle buffs (window 10) with its shipped layout: in the window table though nothing
// opens it in play; the list filling item by item from the table, the bonus texts, the coins
// following the player's props, the close button starting the level (also while the list still
// fills), a tap beside the panel only closing it, and a reopening after a start.

#include <algorithm>

#include "battle/battle_manager.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "overlay_fixture.h"
#include "ui/overlays/pre_battle_buff.h"

using namespace overlaytest;
using ui::window::PreBattleBuff;

namespace {

class PreBattleBuffTest : public OverlayTest {
protected:
    PreBattleBuff* buffs() { return static_cast<PreBattleBuff*>(manager->getWindow(WindowId::PreBattleBuff)); }
    bool openBuffs(int level) { return manager->open<WindowId::PreBattleBuff>(level); }
    engine::ui::Widget* part(const char* name) { return widgetOf(WindowId::PreBattleBuff, name); }
    // The list's items from the top down.
    std::vector<engine::Node*> items() {
        std::vector<engine::Node*> out(buffs()->getScroll()->getChildren().begin(),
                                       buffs()->getScroll()->getChildren().end());
        std::sort(out.begin(), out.end(),
                  [](engine::Node* a, engine::Node* b) { return a->getPositionY() > b->getPositionY(); });
        return out;
    }
    static std::string label(engine::Node* item, const char* name) {
        auto* l = engine::ui::findWidget<engine::ui::TextBMFont>(item, name);
        return l ? l->getString() : "<none>";
    }
    std::string coins() { return engine::ui::findWidget<engine::ui::TextBMFont>(part("propNum"), "num")->getString(); }
    // A buff table of these "property" cells in place of the shipped one.
    void buffRows(const std::vector<std::string>& properties) {
        std::string text = "perbattlebuff table of the test\nid\tname\ticon\tprop_name\tproperty\tone_time\n";
        int id = 1;
        for (const std::string& p : properties) {
            text += std::to_string(id) + "\tBuff " + std::to_string(id) + "\ticon/other/pbb_attack.png\tAttack\t" + p +
                    "\t0\n";
            ++id;
        }
        replacedData["perbattlebuff.txt"] = text;
    }
    Vec2 closeButton() { return part("btn_close")->getWorldPosition(); }
    static int energy() { return player()->getProp(ItemType::Energy); }
    static int levelPrepared() { return battle::BattleManager::GetSingleton()->getGameId(); }
};

class BonusTable : public PreBattleBuffTest {
protected:
    BonusTable() { buffRows({"1_10.5_2.7_1", "1_10_5_0", "2_0_0_2", "3_7.9_0.9_0"}); }
};
class EmptyTable : public PreBattleBuffTest {
protected:
    EmptyTable() { buffRows({}); }
};
class LongTable : public PreBattleBuffTest {
protected:
    LongTable() { buffRows(std::vector<std::string>(200, "1_1_1_0")); }
};

}  // namespace

TEST_F(PreBattleBuffTest, TheWindowTableHasItAndItOpensWithALevel) {
    EXPECT_TRUE(manager->hasCreator(WindowId::PreBattleBuff));
    ASSERT_TRUE(openBuffs(1));
    EXPECT_TRUE(manager->isOpen(WindowId::PreBattleBuff));
    EXPECT_EQ(buffs()->getLevel(), 1);
    // The template itself never shows (its copies in the list have its name too).
    EXPECT_FALSE(part("img_bg")->getChildByName("img_item")->isVisible());
}

TEST_F(PreBattleBuffTest, TheListFillsOneItemAFrameInTableOrder) {
    ASSERT_TRUE(openBuffs(1));
    EXPECT_EQ(buffs()->getItemCount(), 3);
    EXPECT_EQ(buffs()->getLoadedCount(), 1);
    step();
    EXPECT_EQ(buffs()->getLoadedCount(), 2);
    step();
    EXPECT_EQ(buffs()->getLoadedCount(), 3);
    step(5);
    ASSERT_EQ(items().size(), 3u);
    const std::vector<engine::Node*> list = items();
    EXPECT_EQ(label(list[0], "title"), "Sharp Aim");
    EXPECT_EQ(label(list[1], "title"), "Thick Hull");
    EXPECT_EQ(label(list[2], "title"), "Hot Temper");
    EXPECT_EQ(label(list[0], "base_atk"), "Attack");
    EXPECT_EQ(label(list[0], "addatk_num"), "+10%");
    EXPECT_EQ(label(list[2], "addatk_num"), "+50");
    EXPECT_EQ(label(list[0], "use_num"), msg("ui_buff_one_time"));
    for (engine::Node* item : list) {
        EXPECT_TRUE(item->isVisible());
        EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(item)->isTouchEnabled());
        EXPECT_TRUE(isDrawn(item));
    }
    // 116 apart (the item's 110 and the gap of 6), from the top of the list.
    EXPECT_FLOAT_EQ(list[0]->getPositionY() - list[1]->getPositionY(), 116.0f);
    EXPECT_FLOAT_EQ(list[0]->getPositionY(), 430.0f - 58.0f);
}

TEST_F(BonusTable, TheBonusIsTheTruncatedIncrementPlusTheTruncatedBase) {
    ASSERT_TRUE(openBuffs(1));
    step(6);
    const std::vector<engine::Node*> list = items();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(label(list[0], "addatk_num"), "+12%");
    EXPECT_EQ(label(list[1], "addatk_num"), "+15");
    EXPECT_EQ(label(list[2], "addatk_num"), "+0%");
    EXPECT_EQ(label(list[3], "addatk_num"), "+7");
    EXPECT_EQ(label(list[3], "use_num"), "");  // a buff for more than one battle says nothing
}

TEST_F(EmptyTable, GivesAnEmptyListAndTheWindowStillWorks) {
    ASSERT_TRUE(openBuffs(1));
    step(3);
    EXPECT_EQ(buffs()->getItemCount(), 0);
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(tap(Vec2(60, 680)));
    EXPECT_FALSE(manager->isOpen(WindowId::PreBattleBuff));
}

TEST_F(PreBattleBuffTest, TheCoinsFollowThePlayersProps) {
    player()->setProp(ItemType::Coin, 120);
    ASSERT_TRUE(openBuffs(1));
    EXPECT_EQ(coins(), "120");
    player()->setProp(ItemType::Coin, 345);  // event 10, delivered with the next tick
    step();
    EXPECT_EQ(coins(), "345");
    manager->close(WindowId::PreBattleBuff);
    player()->setProp(ItemType::Coin, 7);  // no longer heard once closed
    step();
    EXPECT_EQ(coins(), "345");
}

TEST_F(PreBattleBuffTest, TheCloseButtonSlidesThePanelAwayAndStartsTheLevel) {
    const int before = energy();
    ASSERT_TRUE(openBuffs(1));
    advance(0.4);
    const Vec2 boxHome = part("btn_bg")->getPosition();
    const Vec2 panelHome = part("img_bg")->getPosition();
    EXPECT_TRUE(tap(closeButton()));
    EXPECT_EQ(clicks(), 1);
    tap(closeButton());  // a second tap while it slides starts nothing more
    advance(0.08 + 0.5);
    EXPECT_NEAR(part("btn_bg")->getPositionX(), boxHome.x + 1000, 1.0f);
    EXPECT_TRUE(manager->isOpen(WindowId::PreBattleBuff));
    EXPECT_EQ(levelPrepared(), 0);
    advance(0.55);
    EXPECT_FALSE(manager->isOpen(WindowId::PreBattleBuff));
    EXPECT_EQ(levelPrepared(), 1);
    EXPECT_EQ(energy(), before - config()->gameTable.FindRowById(1)->Get("energy").toInt());

    // Reopened, everything is back where it belongs.
    ASSERT_TRUE(openBuffs(2));
    EXPECT_EQ(part("btn_bg")->getPosition(), boxHome);
    EXPECT_EQ(part("img_bg")->getPosition(), panelHome);
    EXPECT_FLOAT_EQ(part("btn_close")->getScale(), 1.0f);
    EXPECT_EQ(buffs()->getLevel(), 2);
}

TEST_F(LongTable, ClosingWhileTheListFillsStillStartsTheLevelAndStopsTheFilling) {
    ASSERT_TRUE(openBuffs(1));
    EXPECT_TRUE(tap(closeButton()));
    advance(1.2);
    EXPECT_FALSE(manager->isOpen(WindowId::PreBattleBuff));
    EXPECT_EQ(levelPrepared(), 1);
    const int loaded = buffs()->getLoadedCount();
    EXPECT_LT(loaded, 200);
    EXPECT_TRUE(items().empty());
    advance(0.5);
    EXPECT_EQ(buffs()->getLoadedCount(), loaded);
}

TEST_F(PreBattleBuffTest, ATapBesideThePanelOnlyClosesIt) {
    const int before = energy();
    ASSERT_TRUE(openBuffs(1));
    advance(0.4);
    EXPECT_TRUE(tap(part("img_bg")->getWorldPosition()));  // on the panel: it stays
    EXPECT_TRUE(manager->isOpen(WindowId::PreBattleBuff));
    EXPECT_TRUE(tap(Vec2(60, 680)));
    EXPECT_FALSE(manager->isOpen(WindowId::PreBattleBuff));
    advance(1.5);
    EXPECT_EQ(levelPrepared(), 0);
    EXPECT_EQ(energy(), before);
}
