// The battle HUD's tools: the tool buttons, dragging a tool off its button and throwing it,
// the tool refill offer and the tutorial's drag hint.
#include "ui/hud/battle_tools.h"

#include <string>

#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/moveable.h"
#include "battle/role.h"
#include "battle/shot_gun.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/screen_size.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "services/sound_manager.h"
#include "ui/common/window_manager.h"
#include "ui/hud/battle.h"
#include "ui/hud/battle_guns.h"
#include "ui/hud/battle_helpers.h"

namespace ui::window {

using namespace battlehud;
using TouchEventType = engine::ui::Widget::TouchEventType;

namespace {

constexpr const char* kToolBack = "gui/icon/iconbg_purple.png";
constexpr const char* kToolDragBack = "gui/icon/iconbg_yellow.png";
constexpr int kSoundEmptyTool = 1003;
constexpr int kSoundDragStart = 1010;
constexpr int kDragCopyZ = 100000;
constexpr int kHeroThrows = 1;  // "throwfromrole": the hero throws it; anything else falls
constexpr float kButtonsX = 666.0f;
constexpr float kButtonsY = 55.0f;
constexpr float kButtonGap = 5.0f;
const engine::Color3B kEmptyTint(100, 100, 100);
// The refill kind of tools.
constexpr int kRefillTools = 3;
constexpr int kPlayerTool = 2;  // a thrown tool's owner: the player

// The button refers to its tool by a plain pointer set in initToolsBtn; the tool list owns the
// tool.
ToolData* toolOf(engine::Node* button) {
    return button ? static_cast<ToolData*>(button->getUserData()) : nullptr;
}

TableRow* toolRow(const ToolData* tool) {
    if (!tool) return nullptr;
    if (tool->toolRow) return tool->toolRow;
    return CommonConfig::GetSingleton()->toolTable.FindRowById(tool->id);
}

// Takes a gun button from BattleGuns, whose user data is a WeaponData. The cast is unchecked, so a
// tool button must never be passed here.
TableRow* gunRowOf(engine::Node* button) {
    auto* gun = button ? static_cast<WeaponData*>(button->getUserData()) : nullptr;
    if (!gun) return nullptr;
    if (gun->weaponRow) return gun->weaponRow;
    return CommonConfig::GetSingleton()->weaponTable.FindRowById(gun->id);
}

battle::BattleManager* battle() {
    return battle::BattleManager::GetSingleton();
}

// An empty tool's button and picture are greyed and show no count.
void showCount(engine::ui::ImageView* button, const ToolData* tool) {
    auto* count = findChild<engine::ui::TextBMFont>(button, "num");
    auto* picture = findChild<engine::ui::ImageView>(button, "icon_bomb");
    // The tool must not be null. The tint is set in both cases, so a refilled tool gets its normal
    // colours and its count back.
    const bool empty = tool->num < 1;
    if (count) count->setVisible(!empty);
    const engine::Color3B tint = empty ? kEmptyTint : engine::Color3B::WHITE;
    button->setColor(tint);
    if (picture) picture->setColor(tint);
}

}  // namespace

// The kept widgets are the hint's hand and the model button. The model's three children are looked
// up to have a missing one reported, since the clones are searched for the same names later.
void BattleTools::find(Finder& find) {
    guideHand = find.get<engine::ui::Widget>(hud.getLayout(), "img_hand");
    toolButtonBox = find.get<engine::ui::ImageView>(hud.getUiLayer(), "icon_bomb_bg");
    find.get<engine::ui::ImageView>(toolButtonBox, "icon_bomb");
    find.get<engine::ui::ImageView>(toolButtonBox, "icon_move");
    find.get<engine::ui::TextBMFont>(toolButtonBox, "num");
}

void BattleTools::build() {
    toolButtonBox->setScale(1.0f);
}

void BattleTools::post() {
    throwing = false;
    // The hand's visibility also tells releaseTool that the tutorial's hint is running, so a new
    // battle must start with it hidden.
    guideHand->setVisible(false);
}

void BattleTools::clear() {
    // Points to one of the buttons removed below, so it goes with them.
    currentToolButton = nullptr;
    for (engine::ui::ImageView* w : toolButtons) w->removeFromParent();
    toolButtons.clear();
}

// The hand glides for 1 s towards the field and jumps back in 0.01 s, over and over. Stopping its
// actions first keeps a second call from running two loops at once. It stays until releaseTool
// sees a tool thrown, or until post hides it.
void BattleTools::showGuideDropTool() {
    const engine::Vec2 start(670.0f, 50.0f * ScreenSize::GetSingleton()->getGameHeightScale());
    guideHand->stopAllActions();
    guideHand->setVisible(true);
    guideHand->setPosition(start);
    guideHand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(1.0f, engine::Vec2(1080.0f, 220.0f)), engine::MoveTo::create(0.01f, start))));
}

// With `create` false the existing buttons just get their counts and tints again; none is added or
// removed, so a tool used up keeps its greyed button. With true a button is made for each tool in
// use, from the lent tools in a slot-machine battle.
void BattleTools::initToolsBtn(bool create) {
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
    const bool lent = isRandomBattle(hud.getLevelRow());
    const auto& tools =
        lent ? PveManager::GetSingleton()->getLotteryTools() : ToolManager::GetSingleton()->getToolList();
    const float spacing = toolButtonBox->getCustomSize().width + kButtonGap;
    const float y = kButtonsY * ScreenSize::GetSingleton()->getGameHeightScale();
    SoundManager* sound = SoundManager::GetSingleton();
    int i = 0;
    for (const auto& owned : tools) {
        ToolData* tool = owned.get();
        // A skipped tool does not advance i, so the buttons stay side by side.
        if (!tool || !tool->isUse) continue;
        auto* button = static_cast<engine::ui::ImageView*>(toolButtonBox->clone());
        if (!button) continue;
        button->loadTexture(kToolBack);
        showCount(button, tool);
        TableRow* row = toolRow(tool);
        const std::string icon = cellText(row, "icon");
        if (auto* picture = findChild<engine::ui::ImageView>(button, "icon_bomb")) picture->loadTexture(icon);
        // The picture that follows the finger during a drag. It stays hidden until onTouchToolBtn
        // shows it.
        if (auto* moving = findChild<engine::ui::ImageView>(button, "icon_move")) {
            moving->loadTexture(icon);
            moving->setVisible(false);
        }
        // Loaded while the buttons are made, ahead of the first throw that needs them.
        sound->preloadEffectSoundById(cellInt(row, "throw_sound"));
        sound->preloadEffectSoundById(cellInt(row, "explode_sound"));
        if (auto* count = findChild<engine::ui::TextBMFont>(button, "num"))
            count->setString(std::to_string(tool->num));
        // The x is cut to a whole number: with a spacing of 95.5 the second button lands at 761,
        // not 761.5.
        button->setPosition(engine::Vec2(
            static_cast<float>(static_cast<int>(static_cast<float>(i) * spacing + kButtonsX)), y));
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { onTouchToolBtn(s, t); });
        // Without this pointer onTouchToolBtn ignores the button.
        button->setUserData(tool);
        hud.getUiLayer()->addChild(button);
        toolButtons.pushBack(button);
        ++i;
    }
}

// Runs the drag from touch events. BEGAN and MOVED place the copy under the finger, ENDED (let go
// on the button) puts everything back, and CANCELED (let go away from it) is the throw. Both
// endings must pass through endToolDrag, or the copy stays visible and the button keeps its drag
// background.
void BattleTools::onTouchToolBtn(engine::Ref* sender, TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::ImageView*>(sender);
    ToolData* tool = toolOf(button);
    if (!tool) return;
    const bool release = type == TouchEventType::ENDED || type == TouchEventType::CANCELED;
    if (!battle()->isBattleStart() || throwing || !battle()->canDropTool()) {
        // A drag cut short (the battle ended, the tutorial took the buttons) leaves no copy
        // hanging under the finger; nothing is spent.
        if (release) endToolDrag(button);
        return;
    }
    // Set before the empty check because checkAddTool takes the id for its offer from the current
    // button.
    currentToolButton = button;
    if (tool->num < 1) {
        if (type == TouchEventType::BEGAN) {
            SoundManager::GetSingleton()->playEffectSoundById(kSoundEmptyTool, false);
            checkAddTool(tool);
        } else if (release) {
            endToolDrag(button);  // emptied under the finger (the saucer took it)
        }
        return;
    }
    auto* moving = findChild<engine::ui::ImageView>(button, "icon_move");
    if (!moving) return;
    // The touch positions are in screen space while the copy is placed relative to its parent, so
    // each is converted through the parent.
    engine::Node* holder = moving->getParent();
    // Done on every event that gets this far, the releases included; endToolDrag undoes it.
    button->loadTexture(kToolDragBack);
    moving->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    moving->setVisible(true);
    switch (type) {
        case TouchEventType::BEGAN:
            SoundManager::GetSingleton()->playEffectSoundById(kSoundDragStart, false);
            moving->setPosition(holder->convertToNodeSpace(button->getTouchBeganPosition()));
            // Lifts the copy above its siblings under the same parent.
            moving->setLocalZOrder(kDragCopyZ);
            break;
        case TouchEventType::MOVED:
            // The copy follows the finger anywhere on the screen.
            moving->setPosition(holder->convertToNodeSpace(button->getTouchMovePosition()));
            break;
        case TouchEventType::ENDED:
            endToolDrag(button);  // let go on the button itself: nothing is spent
            break;
        case TouchEventType::CANCELED:
            // releaseTool reads the landing point from the copy, so the copy is first brought to
            // where the finger was lifted.
            moving->setPosition(holder->convertToNodeSpace(button->getTouchEndPosition()));
            releaseTool(button, tool);
            break;
    }
}

// Ends the look of a drag and nothing more: no tool is spent here. It may be called when no drag
// is running, as it just sets the resting state again.
void BattleTools::endToolDrag(engine::ui::ImageView* button) {
    if (!button) return;
    if (auto* moving = findChild<engine::ui::ImageView>(button, "icon_move")) moving->setVisible(false);
    button->loadTexture(kToolBack);
}

// Turns a release into a throw. The area, the tool's row and the hero are all checked before
// anything is paid, so a refused throw costs nothing. After payment the counts are refreshed, the
// landing height is settled and throwTool takes over.
void BattleTools::releaseTool(engine::ui::ImageView* button, ToolData* tool) {
    RectData area;
    CellParser::readStringData(iniText("tool_throw_range"), area, 1.0f);
    const float heightScale = ScreenSize::GetSingleton()->getGameHeightScale();
    // Just the vertical part follows the screen's height scale: at a scale of 1.2, a y of 100 and
    // a height of 400 become 120 and 480, so the area reaches from 120 to 600.
    area.y *= heightScale;
    area.h *= heightScale;
    auto* moving = findChild<engine::ui::ImageView>(button, "icon_move");
    if (!moving || !tool) return;
    // Taken in world space because the throw area and the landing point are compared and passed on
    // in it, not in the button's own space.
    const engine::Vec2 world = moving->getParent()->convertToWorldSpace(moving->getPosition());
    endToolDrag(button);
    // Strictly inside: a release on an edge of the area is outside and spends nothing.
    if (!(world.x > area.x && world.x < area.x + area.w && world.y > area.y && world.y < area.y + area.h))
        return;

    TableRow* row = toolRow(tool);
    if (!row) {
        engine::logf(engine::LogLevel::Warning, "battle screen: tool %d has no row in tool.txt to throw", tool->id);
        return;
    }
    // A throw the hero makes needs a hero on the boat: without one nothing is thrown and
    // nothing is paid.
    if (cellInt(row, "throwfromrole") == kHeroThrows && !battle()->getRole()) {
        engine::logf(engine::LogLevel::Warning, "battle screen: no hero to throw tool %d", tool->id);
        return;
    }

    if (isRandomBattle(hud.getLevelRow())) {
        // The slot machine's tools are lent for this battle: counted here, never saved.
        if (tool->num > 0) tool->num -= 1;
    } else {
        ToolManager::GetSingleton()->expendTool(tool->id);
    }
    // Shows the new count at once, and greys the button if that was the last one.
    initToolsBtn(false);

    float endY = world.y;
    // A tool with a positive "endy" lands at that height wherever it was released; the finger then
    // decides just the x.
    if (cellFloat(row, "endy") > 0) endY = cellFloat(row, "endy") * heightScale;
    engine::Vec2 range;
    CellParser::readStringData(cellText(row, "y_range"), range, 1.0f);
    // A range whose two values are both about 0 means no limit. Otherwise x is the lowest and y
    // the highest landing height: with 100 and 300, a release at 350 lands at 300. This comes
    // after "endy", so it limits that height too.
    if (range.x > 0.001f || range.y > 0.001f) {
        if (endY < range.x) endY = range.x;
        if (endY > range.y) endY = range.y;
    }
    throwTool(engine::Vec2(world.x, endY), row, tool->level);

    // The tutorial's drag hint has been followed: the battle goes on.
    if (guideHand->isVisible()) {
        battle()->pauseBattle(false);
        guideHand->stopAllActions();
        guideHand->setVisible(false);
    }
}

// Two ways to throw. A falling tool is handed to the battle layer immediately; one thrown by the
// hero plays his animation and is handed over after a wait by throwToolEnd. Payment has already
// been made by releaseTool.
void BattleTools::throwTool(engine::Vec2 to, TableRow* row, int level) {
    if (!row) return;
    if (cellInt(row, "throwfromrole") != kHeroThrows) {
        // It falls from straight above where it lands, at once.
        engine::Vec2 from(to.x, static_cast<float>(iniDouble("tool_throw_posY")) *
                                    ScreenSize::GetSingleton()->getGameHeightScale());
        BattleLayer::GetSingleton()->addTool(from, to, row, kPlayerTool, level);
        return;
    }
    battle::Role* hero = battle()->getRole();
    if (!hero) return;
    engine::Vec2 from = hero->getPos();
    // The throw starts at the chosen gun's "bulletpos", 20 further left: a position of 80, 40 adds
    // 60, 40 to the hero's place. Without a gun row it starts from the hero's own position.
    if (TableRow* gun = gunRowOf(hud.guns().getCurrentGunButton())) {
        engine::Vec2 muzzle;
        CellParser::readStringData(cellText(gun, "bulletpos"), muzzle, 1.0f);
        from = from + engine::Vec2(muzzle.x - 20.0f, muzzle.y);
    }
    hero->playAni(battle::ANI_MAGIC, 0);
    // These fields hold just the latest throw, for the throwToolEnd without arguments. The queued
    // callback below carries its own copy and does not read them.
    throwFrom = from;
    throwTo = to;
    throwToolRow = row;
    throwToolLevel = level;
    // Every throw flies with its own tool and target: a second one released during the wait
    // is neither lost nor swapped for the first.
    const PendingThrow pending{from, to, row, level};
    // `throwing` is not yet set during the wait, so another tool can be dragged and released then;
    // each release queues its own sequence on the layout.
    hud.getLayout()->runAction(engine::Sequence::create(
        engine::DelayTime::create(static_cast<float>(iniDouble("tool_throw_wait"))),
        engine::CallFunc::create([this] { throwToolStart(); }),
        engine::CallFunc::create([this, pending] { throwToolEnd(pending); })));
}

void BattleTools::throwToolStart() {
    throwing = true;
}

void BattleTools::throwToolEnd() {
    throwToolEnd(PendingThrow{throwFrom, throwTo, throwToolRow, throwToolLevel});
}

// The flag is cleared before the row is checked, so a throw without a row cannot leave the tool
// buttons blocked.
void BattleTools::throwToolEnd(const PendingThrow& pending) {
    throwing = false;
    if (!pending.row) return;
    engine::Vec2 from = pending.from;
    engine::Vec2 to = pending.to;
    BattleLayer::GetSingleton()->addTool(from, to, pending.row, kPlayerTool, pending.level);
}

// Makes no offer for a tool that has no row or still has stock. The id offered is that of the
// button touched last, and the given tool's own id when no button is current.
void BattleTools::checkAddTool(ToolData* tool) {
    if (!tool || !toolRow(tool) || tool->num >= 1) return;
    ToolData* shown = toolOf(currentToolButton);
    hud.offerRefill(kRefillTools, shown ? shown->id : tool->id);
}

}  // namespace ui::window
