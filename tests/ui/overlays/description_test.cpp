// The description popup (window 22) with its shipped layout and tables: what it shows of a
// tool, a gun, an enemy and an ally, the panel's two sizes, the types and ids it refuses, and a
// tap anywhere closing it.

#include <algorithm>

#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "overlay_fixture.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "ui/overlays/description.h"

using namespace overlaytest;
using ui::window::Description;

namespace {

class DescriptionTest : public OverlayTest {
protected:
    bool openDes(int type, int id) { return manager->open<WindowId::Description>(type, id); }
    std::string text(const char* name) {
        auto* label = widgetOf<engine::ui::TextBMFont>(WindowId::Description, name);
        return label ? label->getString() : "<none>";
    }
    // The label's text with its line breaks back as spaces.
    std::string flat(const char* name) {
        std::string t = text(name);
        std::replace(t.begin(), t.end(), '\n', ' ');
        return t;
    }
    engine::ui::Widget* panelBack() { return widgetOf(WindowId::Description, "img_bg"); }
    engine::ui::Widget* line() { return widgetOf(WindowId::Description, "line"); }
    std::string icon() { return widgetOf<engine::ui::ImageView>(WindowId::Description, "icon")->getTextureFile(); }
    // The panel's background as the frame draws it.
    engine::Size drawnPanelSize() {
        for (const auto& item : drawn().items)
            if (item.node == panelBack()) return item.local.size;
        return engine::Size();
    }
};

}  // namespace

TEST_F(DescriptionTest, ShowsEachKindOfItemFromItsTableAndTheDescriptionTexts) {
    struct Case {
        int type, id;
        const char* name;
        const char* picture;
        const char* desKey;
        std::string attack;
        float height;
    };
    const Case cases[] = {
        {ItemType::Tool, 1, "Bomb", "icon/tool/tool1.png", "des_tool1",
         ToolManager::GetSingleton()->getToolAtkDes(1), Description::kPanelHeight},
        {ItemType::Gun, 2, "Shotgun", "icon/weapon/gun2.png", "des_gun2",
         WeaponManager::GetSingleton()->getWeaponAtkDes(2), Description::kPanelHeight},
        {ItemType::NewMonster, 2001, "Gunner", "icon/ally/a2001.png", "des_a2001",
         player()->getAllyAtkDes(2001), Description::kPanelHeight},
        {ItemType::NewMonster, 1001, "Grunt", "icon/monster/m1001.png", "des_m1001", "", Description::kEnemyPanelHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openDes(c.type, c.id));
        EXPECT_EQ(text("title"), c.name);
        EXPECT_EQ(icon(), c.picture);
        EXPECT_FALSE(msg(c.desKey).empty());
        EXPECT_EQ(flat("txt_des"), msg(c.desKey));
        EXPECT_EQ(flat("atk_des"), c.attack);
        if (c.height == Description::kPanelHeight) {
            EXPECT_FALSE(c.attack.empty());
        }
        EXPECT_EQ(panelBack()->getContentSize(), engine::Size(442, c.height));
        EXPECT_EQ(line()->isVisible(), c.height == Description::kPanelHeight);
        advance(0.4);  // popped in
        EXPECT_EQ(drawnPanelSize(), engine::Size(442, c.height));
    }
}

TEST_F(DescriptionTest, EveryOpeningStartsFromTheFullPanel) {
    ASSERT_TRUE(openDes(ItemType::NewMonster, 1001));  // an enemy: short panel, no rule, no attack
    ASSERT_TRUE(openDes(ItemType::NewMonster, 2001));  // then an ally
    EXPECT_EQ(panelBack()->getContentSize(), engine::Size(442, 485));
    EXPECT_TRUE(line()->isVisible());
    EXPECT_EQ(flat("atk_des"), player()->getAllyAtkDes(2001));
    ASSERT_TRUE(openDes(ItemType::NewMonster, 1002));
    EXPECT_EQ(text("title"), "Dasher");
    EXPECT_EQ(text("atk_des"), "");
    EXPECT_EQ(panelBack()->getContentSize(), engine::Size(442, 400));
}

TEST_F(DescriptionTest, OtherTypesAndIdsWithoutARowOpenNothing) {
    for (int type : {ItemType::Ammo, ItemType::Ally, ItemType::Store, ItemType::Coin, 0, -1, 99}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(openDes(type, 1));
        EXPECT_FALSE(manager->isOpen(WindowId::Description));
    }
    EXPECT_FALSE(openDes(ItemType::Tool, 424242));
    EXPECT_FALSE(openDes(ItemType::Gun, 424242));
    EXPECT_FALSE(openDes(ItemType::NewMonster, 424242));
    EXPECT_FALSE(manager->isOpen(WindowId::Description));
    EXPECT_TRUE(only({"OPEN", "CLOSE"}).empty());
}

TEST_F(DescriptionTest, ATapAnywhereShrinksThePanelAndCloses) {
    ASSERT_TRUE(openDes(ItemType::Gun, 1));
    engine::ui::Widget* bg = widgetOf(WindowId::Description, "bg");
    EXPECT_FLOAT_EQ(bg->getScale(), 0.01f);  // pops in
    advance(0.4);
    EXPECT_FLOAT_EQ(bg->getScale(), 1.0f);
    EXPECT_TRUE(tap(Vec2(640, 360)));  // on the panel: the panel takes no touch of its own
    EXPECT_TRUE(manager->isOpen(WindowId::Description));
    advance(0.15);
    EXPECT_FALSE(manager->isOpen(WindowId::Description));
    ASSERT_TRUE(openDes(ItemType::Gun, 1));
    advance(0.4);
    EXPECT_TRUE(tap(Vec2(40, 680)));  // far beside it
    advance(0.15);
    EXPECT_FALSE(manager->isOpen(WindowId::Description));
    EXPECT_EQ(only({"OPEN", "CLOSE"}), (std::vector<std::string>{"OPEN 22", "CLOSE 22", "OPEN 22", "CLOSE 22"}));
}

// Taps that keep coming while the panel shrinks away do not start its shrinking over: it is
// gone 0.1 s after the first, however fast the player taps.
TEST_F(DescriptionTest, TapsDuringTheShrinkDoNotHoldThePanel) {
    ASSERT_TRUE(openDes(ItemType::Gun, 1));
    advance(0.4);
    EXPECT_TRUE(tap(Vec2(640, 360)));
    for (int i = 0; i < 4 && manager->isOpen(WindowId::Description); ++i) tap(Vec2(640, 360));
    EXPECT_FALSE(manager->isOpen(WindowId::Description));
    EXPECT_EQ(only({"OPEN", "CLOSE"}), (std::vector<std::string>{"OPEN 22", "CLOSE 22"}));
    // A new opening listens to taps again.
    ASSERT_TRUE(openDes(ItemType::Gun, 1));
    advance(0.4);
    EXPECT_TRUE(tap(Vec2(640, 360)));
    advance(0.15);
    EXPECT_FALSE(manager->isOpen(WindowId::Description));
}

TEST_F(DescriptionTest, AMissingDescriptionKeyShowsAnEmptyText) {
    addRow(config()->toolTable, {{"id", "777"}, {"name", "Odd"}, {"icon", ""}, {"des", "no_such_text"}});
    ASSERT_TRUE(openDes(ItemType::Tool, 777));
    EXPECT_EQ(text("title"), "Odd");
    EXPECT_EQ(text("txt_des"), "");
}

TEST_F(DescriptionTest, LongTextsAreBrokenBetweenWordsIntoLinesThatFitThePanel) {
    ASSERT_TRUE(openDes(ItemType::NewMonster, 1003));  // the crow: the longest description
    const std::string des = text("txt_des");
    EXPECT_NE(des.find('\n'), std::string::npos);
    EXPECT_EQ(flat("txt_des"), msg("des_m1003"));
    // Every line, measured in the label's own font, fits the panel's text width.
    auto* probe = engine::ui::TextBMFont::create(
        "", widgetOf<engine::ui::TextBMFont>(WindowId::Description, "txt_des")->getFntFile());
    std::size_t start = 0;
    int lines = 0;
    while (start <= des.size()) {
        std::size_t end = des.find('\n', start);
        if (end == std::string::npos) end = des.size();
        probe->setString(des.substr(start, end - start));
        EXPECT_LE(probe->getContentSize().width, Description::kTextWidth) << des.substr(start, end - start);
        ++lines;
        start = end + 1;
    }
    EXPECT_GE(lines, 2);
    // The whole label stays inside the panel.
    advance(0.4);
    const engine::Vec2 left = widgetOf(WindowId::Description, "txt_des")->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 panel = panelBack()->convertToWorldSpace(engine::Vec2::ZERO);
    EXPECT_GE(left.x, panel.x);
}
