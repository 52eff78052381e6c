// The equipped-slot row: the slots of each tab, filled and empty looks, guns equipped for good,
// unequip taps on slots and on cards, drags that do nothing, and what reaches the save files.

#include "core/data_table.h"
#include <json/json.h>

#include "engine/platform/json.h"
#include "progression/pve_manager.h"
#include "shop_fixture.h"

using namespace shoptest;

namespace {

class ShopSlotTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        openFinished();
    }
    static const std::vector<ImageView*>& slots() { return shop()->getSlotItems(); }
    static float slotStep() {
        auto* model = dynamic_cast<ImageView*>(shop()->getLayout()->getChildByName("icon_item_btn"));
        return model->getContentSize().height - 5;
    }
};

}  // namespace

TEST_F(ShopSlotTest, ThreeGunSlotsWithTwoGunsShowTwoFilledAndOneEmpty) {
    ASSERT_EQ((int)CommonConfig::GetSingleton()->ini["shop_gun_space_num"], 3);
    weapons()->addWeapon(2, 1, false, false);
    weapons()->useGun(2, true);
    weapons()->getWeaponData(2)->amm = 42;
    tapTab(ShopTab::Tools);
    tapTab(ShopTab::Guns);

    ASSERT_EQ(slots().size(), 3u);
    EXPECT_EQ(shop()->getUseGunNum(), 2);
    EXPECT_EQ(shop()->getUseGuns(), (std::vector<WeaponData*>{weapons()->getWeaponData(1), weapons()->getWeaponData(2)}));
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slots()[i]->getParent(), shop()->getPanel());
        EXPECT_FLOAT_EQ(slots()[i]->getPositionX(), 1201);
        EXPECT_FLOAT_EQ(slots()[i]->getPositionY(), static_cast<float>(static_cast<int>(637 - i * slotStep())));
        EXPECT_NE(child(slots()[i], "lock"), nullptr);  // the guns' own template
    }
    // The pistol is equipped for good: its lock shows and the slot takes no taps; it has
    // unlimited ammunition, so no number.
    ImageView* pistol = slots()[0];
    EXPECT_EQ(pistol->getUserData(), weapons()->getWeaponData(1));
    EXPECT_TRUE(child(pistol, "lock")->isVisible());
    EXPECT_FALSE(pistol->isTouchEnabled());
    EXPECT_FALSE(child(pistol, "num")->isVisible());
    EXPECT_EQ(picture(pistol, "icon"), "icon/weapon/gun1.png");
    // The shotgun shows its stock and can be tapped.
    ImageView* shotgun = slots()[1];
    EXPECT_FALSE(child(shotgun, "lock")->isVisible());
    EXPECT_TRUE(shotgun->isTouchEnabled());
    EXPECT_TRUE(child(shotgun, "num")->isVisible());
    EXPECT_EQ(label(shotgun, "num"), "42");
    EXPECT_EQ(picture(shotgun, "icon"), "icon/weapon/gun2.png");
    // The empty slot: no lock, no number, no taps.
    ImageView* empty = slots()[2];
    EXPECT_FALSE(child(empty, "lock")->isVisible());
    EXPECT_EQ(label(empty, "num"), "");
    EXPECT_FALSE(empty->isTouchEnabled());
    EXPECT_EQ(empty->getUserData(), nullptr);

    // A tap on the fixed gun does nothing.
    clearSounds();
    tapWidget(pistol);
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(weapons()->getWeaponData(1)->isUse);
    EXPECT_EQ(shop()->getUseGunNum(), 2);
}

TEST_F(ShopSlotTest, MoreEquippedThanSlotsShowsTheFirstAndCountsThemAll) {
    tools()->addToolData(3, 1, 4, false, false);
    tools()->addToolData(4, 1, 6, false, false);
    for (int id : {1, 2, 3, 4}) tools()->useTool(id, true);
    tapTab(ShopTab::Tools);
    ASSERT_EQ(slots().size(), 3u);
    EXPECT_EQ(shop()->getUseToolNum(), 4);
    EXPECT_EQ(shop()->getUseTools().size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slots()[i]->getUserData(), tools()->getToolList()[i].get()) << i;
        EXPECT_EQ(label(slots()[i], "num"), std::to_string(tools()->getToolList()[i]->num)) << i;
        EXPECT_EQ(child(slots()[i], "lock"), nullptr);
    }
}

TEST_F(ShopSlotTest, ATappedToolSlotUnequipsOnReleaseAndRedrawsTheRowAndTheCard) {
    tools()->useTool(2, true);
    tapTab(ShopTab::Tools);
    ASSERT_EQ(shop()->getUseToolNum(), 2);
    ImageView* first = slots()[0];
    ASSERT_EQ(first->getUserData(), tools()->getToolData(1));
    ImageView* card = shop()->findCard(1);
    ASSERT_EQ(Shop::getBoundAction(child(card, "btn_equip")), ShopButton::Unequip);

    first->retain();  // to look at it once the row has let it go
    clearSounds();
    runner.touchDown(middle(first));
    EXPECT_TRUE(effects().empty());  // the sound comes on release
    EXPECT_EQ(first->getColor(), engine::Color3B::GRAY);
    runner.touchUp(middle(first));
    EXPECT_EQ(effects(), std::vector<std::string>{soundPath(ShopSound::Equip)});

    EXPECT_FALSE(tools()->getToolData(1)->isUse);
    // The row was rebuilt: the tapped slot is gone and the ice bomb moved up.
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first->release();
    ASSERT_EQ(slots().size(), 3u);
    EXPECT_EQ(slots()[0]->getUserData(), tools()->getToolData(2));
    EXPECT_EQ(label(slots()[1], "num"), "");
    EXPECT_EQ(shop()->getUseToolNum(), 1);
    // The bomb's card no longer shows as equipped.
    EXPECT_EQ(Shop::getBoundAction(child(card, "btn_equip")), ShopButton::Equip);
    EXPECT_FALSE(child(card, "img_use")->isVisible());
    EXPECT_EQ(picture(card, "img_dec"), "gui/txt/equipment.png");
    // The tool file was saved at once.
    const std::string saved = savedSection("data_tool_0.dat", "tools");
    Json::Value list;
    ASSERT_TRUE(engine::json::parse(saved, &list)) << saved;
    ASSERT_EQ(list.size(), 2u) << saved;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const int id = list[i]["id"].asInt();
        EXPECT_EQ(list[i]["isuse"].asInt(), id == 2 ? 1 : 0) << id;
    }
}

TEST_F(ShopSlotTest, AnAllySlotUnequipsAndThePlayerFileHoldsItAfterItsNextSave) {
    player()->addAlly(2001, 1, false, false);
    player()->useAlly(2001, true);
    player()->saveData();
    tapTab(ShopTab::Allies);
    // The storm gull and the raft are equipped for good: neither shown nor counted.
    EXPECT_EQ(shop()->getUseAllyNum(), 1);
    ASSERT_EQ(slots().size(), 2u);
    ImageView* gunner = slots()[0];
    EXPECT_EQ(gunner->getUserData(), player()->getAllyData(2001));
    EXPECT_TRUE(gunner->isTouchEnabled());
    auto* model = dynamic_cast<ImageView*>(shop()->getLayout()->getChildByName("icon_item_btn"));
    EXPECT_FLOAT_EQ(child(gunner, "icon")->getPositionY(), child(model, "icon")->getPositionY() + 25);
    EXPECT_EQ(picture(gunner, "icon"), "icon/ally/a2001.png");
    for (ImageView* slot : slots()) EXPECT_FALSE(child(slot, "num")->isVisible());
    EXPECT_FLOAT_EQ(child(slots()[1], "icon")->getPositionY(), child(model, "icon")->getPositionY());
    EXPECT_FALSE(slots()[1]->isTouchEnabled());

    auto saved2001 = [this] {
        Json::Value allies;
        EXPECT_TRUE(engine::json::parse(savedSection("data_player_0.dat", "ally"), &allies));
        for (Json::ArrayIndex i = 0; i < allies.size(); ++i)
            if (allies[i]["id"].asInt() == 2001) return allies[i]["isUse"].asInt();
        return -1;
    };
    ASSERT_EQ(saved2001(), 1);
    tapWidget(gunner);
    EXPECT_FALSE(player()->getAllyData(2001)->isUse);
    EXPECT_EQ(shop()->getUseAllyNum(), 0);
    EXPECT_EQ(slots()[0]->getUserData(), nullptr);
    EXPECT_EQ(saved2001(), 1);  // the player file waits for its next save
    player()->saveData();
    EXPECT_EQ(saved2001(), 0);
}

TEST_F(ShopSlotTest, TheOtherItemsRowShowsTheDayBonusesWithoutTaps) {
    PveManager* pve = PveManager::GetSingleton();
    DataTable& store = CommonConfig::GetSingleton()->storeTable;
    pve->addOtherData(store.FindRowById(2));  // othertype 2: not shown here
    pve->addOtherData(store.FindRowById(1));  // othertype 1, 7 days
    tapTab(ShopTab::Other);
    ASSERT_EQ(slots().size(), 3u);
    EXPECT_EQ(picture(slots()[0], "icon"), "icon/other/sheep.png");
    EXPECT_EQ(label(slots()[0], "num"), "7");
    EXPECT_EQ(label(slots()[1], "num"), "");
    for (ImageView* slot : slots()) {
        EXPECT_FALSE(slot->isTouchEnabled());
        EXPECT_FALSE(slot->getTouchEventListener());
    }
}

TEST_F(ShopSlotTest, BoatsAndRolesHaveNoSlots) {
    ASSERT_EQ(slots().size(), 3u);
    ImageView* gunSlot = slots()[0];
    gunSlot->retain();
    tapTab(ShopTab::Boats);
    EXPECT_TRUE(slots().empty());
    EXPECT_EQ(gunSlot->getParent(), nullptr);
    gunSlot->release();
    tapTab(ShopTab::Roles);
    EXPECT_TRUE(slots().empty());
    tapTab(ShopTab::Tools);
    EXPECT_EQ(slots().size(), 3u);
    windows->close(WindowId::Shop);
    EXPECT_TRUE(slots().empty());
}

TEST_F(ShopSlotTest, DragsOffASlotOrAlongTheListDoNothing) {
    tools()->useTool(2, true);
    tapTab(ShopTab::Tools);
    clearSounds();
    // Pressed on a slot and released away from it.
    ImageView* slot = slots()[0];
    runner.touchDown(middle(slot));
    runner.touchMove(middle(slot) + Vec2(0, -200));
    runner.touchUp(middle(slot) + Vec2(0, -200));
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(tools()->getToolData(1)->isUse);
    EXPECT_EQ(slot->getColor(), engine::Color3B::WHITE);
    // Pressed on a card's equip button, then dragging the list.
    Widget* equip = child(shop()->findCard(1), "btn_equip");
    runner.touchDown(middle(equip));
    runner.touchMove(middle(equip) + Vec2(0, 40));
    runner.touchUp(middle(equip) + Vec2(0, 40));
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(tools()->getToolData(1)->isUse);
    EXPECT_EQ(shop()->getUseToolNum(), 2);
}

TEST_F(ShopSlotTest, AnEquippedCardsButtonUnequipsItAndRebuildsTheRow) {
    tools()->useTool(2, true);
    tapTab(ShopTab::Tools);
    ImageView* card = shop()->findCard(2);
    clearSounds();
    tapWidget(child(card, "btn_equip"));
    EXPECT_EQ(effects(), std::vector<std::string>{soundPath(ShopSound::Equip)});
    EXPECT_FALSE(tools()->getToolData(2)->isUse);
    EXPECT_EQ(shop()->getUseToolNum(), 1);
    EXPECT_EQ(label(slots()[1], "num"), "");
    EXPECT_EQ(Shop::getBoundAction(child(card, "btn_equip")), ShopButton::Equip);
    // The other cards were left as they were.
    EXPECT_EQ(Shop::getBoundAction(child(shop()->findCard(1), "btn_equip")), ShopButton::Unequip);
}

TEST_F(ShopSlotTest, UnequippingAnIdTheManagerNoLongerHoldsStillRedraws) {
    tapTab(ShopTab::Tools);
    ImageView* slot = slots()[0];
    ToolData stale = *tools()->getToolData(1);
    stale.id = 99;
    slot->setUserData(&stale);
    slot->retain();
    tapWidget(slot);
    EXPECT_TRUE(tools()->getToolData(1)->isUse);
    ASSERT_EQ(slots().size(), 3u);
    EXPECT_EQ(slot->getParent(), nullptr);  // rebuilt all the same
    slot->release();
}
