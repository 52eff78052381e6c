// The battle HUD's guns: the gun buttons, the clip display and the ammunition refill offer.
#include "ui/hud/battle_guns.h"

#include <string>

#include "battle/battle_manager.h"
#include "battle/role.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/screen_size.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "progression/pve_manager.h"
#include "progression/weapon_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"
#include "ui/hud/battle.h"
#include "ui/hud/battle_helpers.h"

namespace ui::window {

using namespace battlehud;
using TouchEventType = engine::ui::Widget::TouchEventType;

namespace {

constexpr int kSoundGunButton = 1010;
constexpr const char* kSelectedBack = "gui/icon/iconbg_yellow.png";
constexpr const char* kFormerBack = "gui/icon/iconbg_blue.png";
constexpr float kButtonsX = 240.0f;
constexpr float kButtonsY = 55.0f;
constexpr float kButtonGap = 5.0f;
// The refill kind of ammunition.
constexpr int kRefillAmmo = 2;

// initGunBtn stores the gun on the button as a plain pointer, so it stays good only while the
// weapon list keeps that gun.
WeaponData* gunOf(engine::Node* button) {
    return button ? static_cast<WeaponData*>(button->getUserData()) : nullptr;
}

// The row cached on the gun wins; otherwise the table is searched by id. The result can be null,
// which cellInt and cellText turn into 0 and an empty text, so callers may pass it on unchecked.
TableRow* gunRow(const WeaponData* gun) {
    if (!gun) return nullptr;
    if (gun->weaponRow) return gun->weaponRow;
    return CommonConfig::GetSingleton()->weaponTable.FindRowById(gun->id);
}

// The clip size at the gun's level ("clip" is a level formula); 0 without a row.
int clipSizeOf(const WeaponData* gun) {
    TableRow* row = gunRow(gun);
    if (!row) return 0;
    return static_cast<int>(CellParser::calcLevelData(row->Get("clip").str(), gun->level));
}

}  // namespace

// Must run before the other methods, which use the kept widgets without null checks.
void BattleGuns::find(Finder& find) {
    engine::Node* uiLayer = hud.getUiLayer();
    gunButtonBox = find.get<engine::ui::ImageView>(uiLayer, "icon_gun_bg");
    clipPanel = find.get<engine::ui::Widget>(uiLayer, "clip_bullet");
    clipMax = find.get<engine::ui::Widget>(uiLayer, "clip_max");
    clipBulletTemplate = find.get<engine::ui::ImageView>(uiLayer, "bullet_temp");
    clipBack1 = find.get<engine::ui::ImageView>(clipPanel, "clip_bg1");
    clipBack2 = find.get<engine::ui::ImageView>(clipPanel, "clip_bg2");
    // From here on the results are not kept. These lookups make the finder report a missing child
    // now; later code finds the same names again inside each cloned button or clip icon.
    find.get<engine::ui::ImageView>(gunButtonBox, "icon_gun");
    find.get<engine::ui::TextBMFont>(gunButtonBox, "bullet_num");
    find.get<engine::ui::LoadingBar>(clipBack2, "bar");
    find.get<engine::ui::TextBMFont>(clipBack2, "num");
    find.get<engine::ui::Widget>(clipBulletTemplate, "icon");
}

// The scale has to be set before initGunBtn, which multiplies the model's width by it to space the
// buttons.
void BattleGuns::build() {
    currentGunButton = nullptr;
    gunButtonBox->setScale(0.9f);
    clipMax->setVisible(false);
}

void BattleGuns::post() {
    clipMax->setVisible(false);
}

// The chosen button is one of the list's entries, so its pointer is dropped together with them.
// updateClip and updateBullet accept a null choice and then count 0 rounds.
void BattleGuns::clear() {
    currentGunButton = nullptr;
    for (engine::Vector<engine::ui::ImageView*>* list : {&clipIcons, &gunButtons}) {
        for (engine::ui::ImageView* w : *list) w->removeFromParent();
        list->clear();
    }
}

void BattleGuns::updateAllButtons() {
    for (engine::ui::ImageView* button : gunButtons) updateGunBtn(button, true);
}

// A slot-machine battle reads the lent weapons instead of the player's own list. Both hold the
// guns by owning pointers; the buttons just refer to them.
void BattleGuns::initGunBtn() {
    const bool lent = isRandomBattle(hud.getLevelRow());
    const auto& guns = lent ? PveManager::GetSingleton()->getLotteryWeapons()
                            : WeaponManager::GetSingleton()->getWeaponList();
    gunButtons.clear();
    // The buttons are clones of the gun button: its own drawn width spaces them.
    const float spacing = gunButtonBox->getCustomSize().width * gunButtonBox->getScaleX() + kButtonGap;
    const float y = kButtonsY * ScreenSize::GetSingleton()->getGameHeightScale();
    int i = 0;
    for (const auto& owned : guns) {
        WeaponData* gun = owned.get();
        // A skipped gun does not advance i, so the row has no gaps and the first gun in use
        // becomes the chosen one even if it is not first in the list.
        if (!gun || !gun->isUse) continue;
        auto* button = static_cast<engine::ui::ImageView*>(gunButtonBox->clone());
        if (!button) continue;
        button->setUserData(gun);
        if (i == 0) {
            button->loadTexture(kSelectedBack);
            currentGunButton = button;
            // The type must be known before updateClip, which picks the icon row or the bar by it.
            // That call also runs updateBullet, so a dry first gun can bring up the refill offer
            // while the buttons are still being made.
            clipType = cellInt(gunRow(gun), "clip_type");
            updateClip();
        }
        updateGunBtn(button, true);
        // With a model 100 wide at scale 0.9 the spacing is 95, which puts the buttons at x 240,
        // 335 and 430.
        button->setPosition(engine::Vec2(static_cast<float>(i) * spacing + kButtonsX, y));
        hud.getUiLayer()->addChild(button);
        button->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { onTouchGunBtn(s, t); });
        button->setTouchEnabled(true);
        gunButtons.pushBack(button);
        ++i;
    }
}

// The number is the reserve plus the loaded rounds: 30 in reserve and 6 in the clip show 36. A gun
// whose "nolimit" is above 0 gets its count hidden by the full update, and the short update relies
// on that visibility to leave it alone. So a button needs one full update before short ones.
void BattleGuns::updateGunBtn(engine::ui::ImageView* button, bool full) {
    WeaponData* gun = gunOf(button);
    if (!gun) return;
    auto* count = findChild<engine::ui::TextBMFont>(button, "bullet_num");
    if (full) {
        if (auto* icon = findChild<engine::ui::ImageView>(button, "icon_gun"))
            icon->loadTexture(cellText(gunRow(gun), "icon"));
        if (count) count->setVisible(cellInt(gunRow(gun), "nolimit") <= 0);
    }
    if (count && count->isVisible()) count->setString(std::to_string(gun->amm + gun->clip));
}

void BattleGuns::onTouchGunBtn(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchBtn(sender, type, kSoundGunButton)) return;
    auto* button = dynamic_cast<engine::ui::ImageView*>(sender);
    // A tap on the gun already chosen stops here, so the clip is not rebuilt and the hero is not
    // handed the same gun again.
    if (!button || button == currentGunButton) return;
    if (currentGunButton) currentGunButton->loadTexture(kFormerBack);
    currentGunButton = button;
    button->loadTexture(kSelectedBack);
    WeaponData* gun = gunOf(button);
    // A battle may have no hero (its role row is gone): the button still shows the gun.
    if (battle::Role* role = battle::BattleManager::GetSingleton()->getRole()) role->setWeapon(gun);
    clipType = cellInt(gunRow(gun), "clip_type");
    updateClip();
    checkAddBullet(gun);
}

// Rebuilds the clip display for the chosen gun. Type 0 draws one icon per round, type 1 shows a
// bar with a number, and with another type both backgrounds stay hidden. The old icons go first
// because the new gun may have a different clip size.
void BattleGuns::updateClip() {
    const int clipSize = currentGunButton ? clipSizeOf(gunOf(currentGunButton)) : 0;
    clipBack1->setVisible(false);
    clipBack2->setVisible(false);
    const engine::Size slot = clipBulletTemplate->getContentSize();
    for (engine::ui::ImageView* icon : clipIcons) icon->removeFromParent();
    clipIcons.clear();
    if (clipType == 0) {
        clipBack1->setVisible(true);
        clipBack1->ignoreContentAdaptWithSize(false);
        // Each slot takes its width plus 5, with 20 added once: six slots 20 wide make a
        // background 170 wide.
        clipBack1->setContentSize(engine::Size((slot.width + 5) * clipSize + 20, slot.height + 15));
        // Counting down makes the list start at the right end. For six slots 20 wide the first
        // icon sits at x 145 and the last at 20, and updateBullet depends on this order.
        for (int k = clipSize; k >= 1; --k) {
            auto* icon = static_cast<engine::ui::ImageView*>(clipBulletTemplate->clone());
            if (!icon) continue;
            icon->setPosition(engine::Vec2((k - 1) * (slot.width + 5) + 20, (slot.height + 15) * 0.5f));
            clipBack1->addChild(icon);
            clipIcons.pushBack(icon);
        }
    } else if (clipType == 1) {
        clipBack2->setVisible(true);
    }
    // The fresh icons do not show the loaded count yet; this call sets them.
    updateBullet();
}

// Shows the loaded rounds in the widgets updateClip prepared, without rebuilding them. With no
// chosen button both numbers stay 0.
void BattleGuns::updateBullet() {
    int loaded = 0;
    int clipSize = 0;
    if (WeaponData* gun = gunOf(currentGunButton)) {
        loaded = gun->clip;
        clipSize = clipSizeOf(gun);
        // A gun counts as dry when reserve and clip together are below 1, so an empty clip with
        // rounds in reserve makes no offer. Lent guns are left out here.
        if (cellInt(gunRow(gun), "nolimit") <= 0 && !isRandomBattle(hud.getLevelRow()) && gun->amm + loaded < 1)
            checkAddBullet(gun);
    }
    if (clipType == 0) {
        int j = 0;
        for (engine::ui::ImageView* icon : clipIcons) {
            // The first `loaded` icons are lit. As the list starts at the right, 4 rounds of 6
            // light the four right-hand icons, and the display empties from the left.
            if (auto* bullet = findChild<engine::ui::Widget>(icon, "icon")) bullet->setVisible(j < loaded);
            ++j;
        }
    } else if (clipType == 1) {
        // A clip size of 0 from data shows an empty bar.
        const float percent =
            clipSize > 0 ? static_cast<float>(loaded) / static_cast<float>(clipSize) * 100.0f : 0.0f;
        // 4 rounds in a clip of 16 set the bar to 25.
        if (auto* bar = findChild<engine::ui::LoadingBar>(clipBack2, "bar")) bar->setPercent(percent);
        if (auto* num = findChild<engine::ui::TextBMFont>(clipBack2, "num")) {
            std::string count = std::to_string(loaded);  // built in place: GCC 12 warns on "x" + text
            count.insert(count.begin(), 'x');
            num->setString(count);
        }
    }
}

// gunRow gives null for a null gun, and the test for the gun comes before its fields are read, so
// null is accepted. The 0 in the offer stands where the tools pass a tool id.
void BattleGuns::checkAddBullet(WeaponData* gun) {
    TableRow* row = gunRow(gun);
    if (!gun || !row || cellInt(row, "nolimit") >= 1 || gun->amm + gun->clip >= 1) return;
    hud.offerRefill(kRefillAmmo, 0);
}

}  // namespace ui::window
