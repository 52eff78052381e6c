/*
 * Runs the banner between the end of a battle and the result screen. init finds the widgets, post
 * takes the result and works out which rewards are new, and onEnter starts a chain in which the
 * end of one step starts the next. post has to come before onEnter, because the chain relies on
 * hasReward and result. With or without rewards the chain ends in showBattleResultEnd, which hands
 * the same result on. Collecting the rewards also clears flags in the weapon, tool and player
 * managers, so a post changes state outside this window.
 */
#include "ui/battle/battle_over.h"

#include <string>

#include "battle/battle_manager.h"
#include "core/base_function.h"
#include "core/common_config.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/player_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "services/sound_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/pic_make.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

constexpr int kSoundWin = 1005;
constexpr int kSoundLoss = 1006;
// One picture serves both a win and a loss; the sound and the rewards make the difference.
constexpr const char* kResultPicture = "gui/point.png";
// The colour of a reward's caption.
constexpr engine::Color3B kCaptionColour{154, 205, 50};
constexpr float kRaySpin = 2.0f;

std::string slotName(const char* prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}

}  // namespace

bool BattleOver::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    bgPanel = bg;
    if (!bgPanel) return false;
    imgResult = engine::ui::findWidget<engine::ui::ImageView>(bgPanel, "img_result");
    rewardIcon = engine::ui::findWidget(bgPanel, "reward_icon");
    if (rewardIcon) {
        rewardImg0 = engine::ui::findWidget(rewardIcon, "reward_img0");
        rewardImg1 = engine::ui::findWidget(rewardIcon, "reward_img1");
        rewardImg2 = engine::ui::findWidget(rewardIcon, "reward_img2");
    }
    // The first slot's place in the layout is taken as the middle of the row. It is read here
    // because arrangeSlots moves that slot, and a later reading would take the moved place for the
    // centre.
    if (rewardImg0) centerX = static_cast<int>(rewardImg0->getPositionX());
    return true;
}

bool BattleOver::post(int value) {
    engine::log("---------------BattleOver::post %s-------------", value == 1 ? "won" : "lost");
    result = value;
    // Cleared before collecting, so a second post does not add to the list of the first.
    hasReward = false;
    shownItems.clear();
    SoundManager* sound = SoundManager::GetSingleton();
    sound->stopMusic();
    // Only 1 counts as a win here; any other value gets the loss sound and no rewards.
    sound->playEffectSoundById(result == 1 ? kSoundWin : kSoundLoss, false);
    if (imgResult) imgResult->loadTexture(kResultPicture, engine::ui::TextureResType::LOCAL);
    if (result == 1) collectRewards();
    // The result picture comes first even when there are rewards; showBattleResult swaps in the
    // panel after the pop-in.
    updateImg(false);
    return true;
}

void BattleOver::collectRewards() {
    gameId = battle::BattleManager::GetSingleton()->getGameId();
    TableRow* level = CommonConfig::GetSingleton()->gameTable.FindRowById(gameId);
    std::vector<TypeIdNum> rewards;
    if (level) CellParser::readStringData(level->Get("reward").str(), rewards);

    for (const TypeIdNum& item : rewards) {
        // Will point into the manager's own record, so that clearing the flag below changes the
        // record and not a copy. It stays null when the manager has no record of the item.
        bool* granted = nullptr;
        bool owned = false;
        switch (item.type) {
            case ItemType::Gun:
                if (WeaponData* gun = WeaponManager::GetSingleton()->getWeaponData(item.id)) {
                    owned = true;
                    granted = &gun->flag;
                }
                break;
            case ItemType::Tool:
                if (ToolData* tool = ToolManager::GetSingleton()->getToolData(item.id)) {
                    owned = true;
                    granted = &tool->flag;
                }
                break;
            case ItemType::Ally:
                if (AllyData* ally = PlayerManager::GetSingleton()->getAllyData(item.id)) {
                    owned = true;
                    granted = &ally->flag;
                }
                break;
            default:
                continue;  // coins, energy, the new-monster note and the rest are not shown
        }
        // Skips only an item whose record has its flag down already; one without a record has no
        // flag to test and is listed. A gun with a record that the level names twice is shown
        // once: the first pass clears the flag and the second finds it down.
        if (owned && !*granted) continue;
        // Shown once: a later banner does not list it again. Every flag goes, also of the items
        // beyond the slots.
        if (granted) *granted = false;
        shownItems.push_back(item);
    }
    if (shownItems.empty()) return;
    hasReward = true;
    if (static_cast<int>(shownItems.size()) > kSlots) {
        engine::logf(engine::LogLevel::Info, "battle over: level %d gives %d new items; the banner shows %d",
                     gameId, static_cast<int>(shownItems.size()), kSlots);
    }
    arrangeSlots(static_cast<int>(shownItems.size()) > kSlots ? kSlots : static_cast<int>(shownItems.size()));
}

// Expects a count from 1 to kSlots. Neighbouring slots stand 220 apart: with centerX at 300 a
// single item goes to 300, two go to 190 and 410, and three to 80, 300 and 520.
void BattleOver::arrangeSlots(int count) {
    Widget* slots[kSlots] = {rewardImg0, rewardImg1, rewardImg2};
    float xs[kSlots] = {0, 0, 0};
    const float cx = static_cast<float>(centerX);
    if (count == 1) {
        xs[0] = cx;
    } else if (count == 2) {
        xs[0] = cx - kSlotGapTwo;
        xs[1] = cx + kSlotGapTwo;
    } else {
        xs[0] = cx - kSlotGapThree;
        xs[1] = cx;
        xs[2] = cx + kSlotGapThree;
    }
    for (int i = 0; i < kSlots; ++i) {
        const bool shown = i < count;
        Widget* caption = engine::ui::findWidget(rewardIcon, slotName("reward_dec", i));
        if (caption) {
            caption->setVisible(shown);
            if (shown) caption->setPositionX(xs[i]);
        }
        Widget* slot = slots[i];
        if (!slot) continue;
        slot->setVisible(shown);
        if (!shown) continue;
        slot->setPositionX(xs[i]);
        if (Widget* light = engine::ui::findWidget(slot, "light")) {
            // Without the stop, another post would add a second rotation to the one still running.
            light->stopAllActions();
            light->runAction(engine::RepeatForever::create(engine::RotateBy::create(kRaySpin, 360)));
        }
    }
    // The texts are set before the captions are arranged, because arrangeCaptions measures their
    // widths.
    for (int i = 0; i < count; ++i) fillSlot(i, shownItems[static_cast<size_t>(i)]);
    arrangeCaptions(count, xs);
}

void BattleOver::arrangeCaptions(int count, const float* xs) {
    if (!rewardIcon) return;
    Widget* captions[kSlots] = {nullptr, nullptr, nullptr};
    float widths[kSlots] = {0, 0, 0};
    for (int i = 0; i < kSlots; ++i) {
        captions[i] = engine::ui::findWidget(rewardIcon, slotName("reward_dec", i));
        // An earlier call may have left the captions shrunk, and the early returns below keep the
        // scale set here.
        if (captions[i]) captions[i]->setScale(1.0f);
    }
    bool crowded = false;
    for (int i = 0; i < count; ++i) {
        // With a caption missing there is no row to lay out; the others keep the places
        // arrangeSlots gave them.
        if (!captions[i]) return;
        widths[i] = captions[i]->getContentSize().width;
        // Two neighbours are crowded when less than kCaptionGap is left between their edges. At 0
        // and 220 with widths of 200, 0 + 100 + 24 = 124 is past 220 - 100 = 120, so they are;
        // with widths of 190, 119 stays short of 125.
        if (i > 0 && xs[i - 1] + widths[i - 1] / 2 + kCaptionGap > xs[i] - widths[i] / 2) crowded = true;
    }
    if (!crowded) return;
    // Side by side in the slots' order, the row centred under the slots, smaller when it is
    // wider than the banner.
    float row = kCaptionGap * static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i) row += widths[i];
    const float room = rewardIcon->getContentSize().width - 2 * kCaptionMargin;
    // Three captions of 224 make a row of 720 with the two gaps. A banner 616 wide has room for
    // 576, so the scale is 0.8 and the row starts 288 left of the centre.
    const float scale = row > room && row > 0 ? room / row : 1.0f;
    float x = static_cast<float>(centerX) - row * scale / 2;
    for (int i = 0; i < count; ++i) {
        captions[i]->setScale(scale);
        // x is the left edge of the caption, while the position set is its middle, so this counts
        // on captions anchored at their centre.
        captions[i]->setPositionX(x + widths[i] * scale / 2);
        x += (widths[i] + kCaptionGap) * scale;
    }
}

void BattleOver::fillSlot(int index, const TypeIdNum& item) {
    if (!rewardIcon) return;
    TableRow* row = PicMake::itemRow(item.type, item.id);
    Widget* slot = engine::ui::findWidget(rewardIcon, slotName("reward_img", index));
    Widget* frame = engine::ui::findWidget(slot, "icon_bg");
    auto* icon = engine::ui::findWidget<engine::ui::ImageView>(frame, "icon");
    if (icon && row) {
        icon->loadTexture(row->Get("icon").str(), engine::ui::TextureResType::LOCAL);
        // With the anchor at 0.3 of its height, an ally's picture sits a fifth of its height
        // further up than a centred one.
        icon->setAnchorPoint(item.type == ItemType::Ally ? engine::Vec2(0.5f, 0.3f) : engine::Vec2(0.5f, 0.5f));
    }
    auto* caption = engine::ui::findWidget<engine::ui::TextBMFont>(rewardIcon, slotName("reward_dec", index));
    if (caption) {
        std::string text = CommonConfig::GetSingleton()->getMsgString("level_unlock");
        // The underscore in the message marks the place of the item's name; without a table row it
        // is replaced by an empty text.
        BaseFunction::StringReplace(text, "_", row ? CommonFunc::tableText(row->Get("name").str()) : std::string());
        caption->setString(text);
        caption->setColor(kCaptionColour);
    }
}

void BattleOver::updateImg(bool showReward) {
    if (imgResult) imgResult->setVisible(!showReward);
    if (rewardIcon) rewardIcon->setVisible(showReward);
}

void BattleOver::onEnter() {
    BaseWindow::onEnter();
    CommonFunc::onEnterAction(bgPanel, this, &BattleOver::onEnterEnd);
}

void BattleOver::onEnterEnd() {
    // The short delay makes the next step start from an action of its own and not from inside the
    // pop-in's callback.
    layout->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.01f), engine::CallFunc::create([this]() { showBattleResult(); })}));
}

void BattleOver::showBattleResult() {
    updateImg(hasReward);
    // Both outcomes pass through the same background action; its callback then either presents the
    // rewards or ends the banner.
    doBgAction(Private::WindowHide, [this]() {
        if (hasReward) {
            battleResultWin();
        } else {
            showBattleResultEnd();
        }
    });
}

void BattleOver::battleResultWin() {
    updateImg(true);
    // Ends scaling that is still running, which would work against the new one. The closing hangs
    // on the sequence below, so stopping the panel's actions during it would leave the banner up.
    // It takes 0.1 + 0.12 + 0.1 + 2.5 = 2.82 seconds.
    bgPanel->stopAllActions();
    bgPanel->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1.05f), engine::ScaleTo::create(0.12f, 0.97f),
         engine::ScaleTo::create(0.1f, 1.0f), engine::DelayTime::create(kRewardHold),
         engine::CallFunc::create([this]() { battleResultWinEnd(); })}));
}

void BattleOver::battleResultWinEnd() {
    doBgAction(Private::WindowHide, [this]() { showBattleResultEnd(); });
}

void BattleOver::showBattleResultEnd() {
    WindowManager* windows = WindowManager::GetSingleton();
    windows->close(WINDOW_ID);
    // result is a member read after the close, so close must leave this object alive until the
    // call is made.
    windows->open<WindowId::BattleResult>(result);
}

void BattleOver::onExit() {
    BaseWindow::onExit();
}

}  // namespace ui::window
