// The battle HUD: the tool buttons and the refill offers' answer.
#include <string>

#include "battle/battlelayer.h"
#include "battle/battlemgr.h"
#include "core/commonconfig.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "gamemgr.h"
#include "itemtypes.h"
#include "playermgr.h"
#include "pvemgr.h"
#include "soundmgr.h"
#include "toolmgr.h"
#include "ui/WindowManager.h"
#include "ui/window/Battle.h"
#include "ui/window/BattleHelpers.h"
#include "weaponmgr.h"

namespace _ui::window {

using namespace battlehud;

namespace {

constexpr const char* kToolBack = "gui/icon/iconbg_purple.png";
// Place of the first button; the following ones are laid out to its right.
constexpr float kButtonsX = 666.0f;
constexpr float kButtonsY = 55.0f;
constexpr float kButtonGap = 5.0f;
const engine::Color3B kEmptyTint(100, 100, 100);
// The refill window's owned-item offer and its kinds; the store kinds of the refills.
constexpr int kRefillOwnedItem = 2;
constexpr int kRefillAmmo = 2;
constexpr int kRefillTools = 3;
constexpr int kRefillRage = 4;
constexpr int kPlayerTool = 2;  // a thrown tool's owner: the player

// The cast relies on initToolsBtn() having stored a ToolData as the button's user data. A null
// button gives null.
ToolData* toolOf(engine::Node* button) {
    return button ? static_cast<ToolData*>(button->getUserData()) : nullptr;
}

// Prefers the row the record already carries and searches the table by id only when it has none.
RecoderItem* toolRow(const ToolData* tool) {
    if (!tool) return nullptr;
    if (tool->toolRow) return tool->toolRow;
    return CCommonConfig::GetSingleton()->toolTable.FindRecoderById(tool->id);
}

// An empty tool's button and picture are greyed and show no count.
void showCount(engine::ui::ImageView* button, const ToolData* tool) {
    auto* count = findChild<engine::ui::TextBMFont>(button, "num");
    auto* picture = findChild<engine::ui::ImageView>(button, "icon_bomb");
    // A count of 0 or less is treated as empty.
    const bool empty = tool->num < 1;
    if (count) count->setVisible(!empty);
    // White leaves the pictures in their own colours, so a refilled tool loses its grey on the
    // next call.
    const engine::Color3B tint = empty ? kEmptyTint : engine::Color3B::WHITE;
    button->setColor(tint);
    if (picture) picture->setColor(tint);
}

}  // namespace

// Works in two modes. With create false it only updates the count and tint of the buttons already
// in toolButtons, and adds or removes none; with create true it clones a button for each tool in
// use.
void Battle::initToolsBtn(bool create) {
    if (!create) {
        for (engine::ui::ImageView* button : toolButtons) {
            ToolData* tool = toolOf(button);
            if (!tool) continue;
            if (auto* count = findChild<engine::ui::TextBMFont>(button, "num"))
                count->setString(std::to_string(tool->num));
            showCount(button, tool);
        }
        return;
    }
    // A slot-machine battle plays with the lottery's tools and not with the player's own.
    const bool lent = isRandomBattle(levelRow);
    const auto& tools =
        lent ? CPveManager::GetSingleton()->getLotteryTools() : CToolManager::GetSingleton()->getToolList();
    const float spacing = toolButtonBox->getCustomSize().width + kButtonGap;
    const float y = kButtonsY * CGameManager::GetSingleton()->getGameHeightScale();
    CSoundManager* sound = CSoundManager::GetSingleton();
    int i = 0;
    for (const auto& owned : tools) {
        ToolData* tool = owned.get();
        // Skipped tools do not advance i, so the row of buttons has no gaps.
        if (!tool || !tool->isUse) continue;
        auto* button = static_cast<engine::ui::ImageView*>(toolButtonBox->clone());
        if (!button) continue;
        button->loadTexture(kToolBack);
        showCount(button, tool);
        RecoderItem* row = toolRow(tool);
        const std::string icon = cellText(row, "icon");
        if (auto* picture = findChild<engine::ui::ImageView>(button, "icon_bomb")) picture->loadTexture(icon);
        // A second picture of the tool, loaded now but kept hidden.
        if (auto* moving = findChild<engine::ui::ImageView>(button, "icon_move")) {
            moving->loadTexture(icon);
            moving->setVisible(false);
        }
        // Loaded ahead, so that the first throw need not wait for its sounds.
        sound->preloadEffectSoundById(cellInt(row, "throw_sound"));
        sound->preloadEffectSoundById(cellInt(row, "explode_sound"));
        if (auto* count = findChild<engine::ui::TextBMFont>(button, "num"))
            count->setString(std::to_string(tool->num));
        // With a spacing of 100 the buttons stand at x = 666, 766 and 866; the cast drops any
        // fraction.
        button->setPosition(engine::Vec2(
            static_cast<float>(static_cast<int>(static_cast<float>(i) * spacing + kButtonsX)), y));
        // A plain pointer, so the record must live as long as the button does. The refresh above
        // finds the tool again through it.
        button->setUserData(tool);
        uiLayer->addChild(button);
        toolButtons.pushBack(button);
        ++i;
    }
}

// The throwing state is cleared before the row is checked, so it ends even when there is no tool
// to launch.
void Battle::throwToolEnd() {
    throwing = false;
    if (!throwToolRow) return;
    CBattleLayer::GetSingleton()->addTool(throwFrom, throwTo, throwToolRow, kPlayerTool, throwToolLevel);
}

// Offers a rage refill only if the bar is not yet full, the level is neither a slot-machine nor a
// UFO one, and the player owns at least one refill. Each failed condition returns without opening
// anything.
void Battle::checkAddAnger() {
    if (CPlayerManager::GetSingleton()->getProp(ItemType::Rage) >= rageMax) return;
    if (isRandomBattle(levelRow) || cellInt(levelRow, "isUFO") >= 1) return;
    OtherToolData* refill = CPveManager::GetSingleton()->getOtherDataByType(kRefillRage);
    if (!refill || refill->num < 1) return;
    // An offer already up is not made again (a tap on a dry gun asks twice).
    WindowManager* windows = WindowManager::GetSingleton();
    if (windows->isOpen(WindowId::FillBullet)) return;
    // onAddOthers() is passed along to receive the player's answer.
    windows->open(WindowId::FillBullet, kRefillOwnedItem, kRefillRage, 0, this, &Battle::onAddOthers);
}

// A choice of 1 or more accepts the offer, and kind tells what to refill. Each accepted branch
// spends one refill item first and goes on to fill and redraw only if that succeeded.
void Battle::onAddOthers(int choice, int kind) {
    CPveManager* pve = CPveManager::GetSingleton();
    if (choice >= 1) {
        if (kind == kRefillAmmo) {
            WeaponData* gun =
                currentGunButton ? static_cast<WeaponData*>(currentGunButton->getUserData()) : nullptr;
            // The gun is tested first: without one, the && stops before useOtherItem() and no
            // refill is spent.
            if (gun && pve->useOtherItem(kRefillAmmo, 1)) {
                CWeaponManager::GetSingleton()->fillWeaponBullet(gun);
                updateClip();
            }
        } else if (kind == kRefillTools) {
            ToolData* tool = toolOf(currentToolButton);
            if (tool && pve->useOtherItem(kRefillTools, 1)) {
                CToolManager::GetSingleton()->addToolByOther(tool);
                // The tool's button already exists, so only counts and tints are refreshed.
                initToolsBtn(false);
            }
        } else if (kind == kRefillRage) {
            if (pve->useOtherItem(kRefillRage, 1)) {
                CPlayerManager::GetSingleton()->fillAnger();
                updateAnger(true);
            }
        }
    }
    // Reached on each path, whether the offer was declined, accepted or could not be paid, so the
    // battle does not stay paused after an answer.
    _battle::BattleManager::GetSingleton()->pauseBattle(false);
}

}  // namespace _ui::window
