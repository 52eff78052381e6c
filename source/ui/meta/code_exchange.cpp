/*
 * Takes a typed code through check, payment and display. The confirm button's handler strips and
 * measures the text, asks PlayerManager for a verdict, and only on 0 goes on to showReward, which
 * grants the reward, fills the cards and shrinks the entry panel. The callback at the end of the
 * shrinking brings up the reward panel, and a tap there fades the cards and closes the window.
 * Positions saved in init and the resets in post and showRewardUI let the same widgets serve the
 * next opening.
 */
#include "ui/meta/code_exchange.h"

#include <vector>

#include "core/common_config.h"
#include "core/data_table.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "item_types.h"
#include "progression/item_grant.h"
#include "progression/player_manager.h"
#include "services/sound_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/pic_make.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

using engine::ui::ImageView;
using engine::ui::TextBMFont;

CommonConfig* config() {
    return CommonConfig::GetSingleton();
}

// The picture of a reward card: the currencies' icons and the "icon" cell of the item's row
// (store items' too); empty for an item without one.
std::string cardPicture(const TypeIdNum& item) {
    TableRow* row = nullptr;
    switch (item.type) {
        case ItemType::Coin:
        case ItemType::Gold:
        case ItemType::Energy:
        case ItemType::Bread: {
            engine::Color3B colour;
            std::string icon;
            CommonFunc::getIconColor(item.type, colour, icon);
            return icon;
        }
        case ItemType::Store:
            row = config()->storeTable.FindRowById(item.id);
            break;
        default:
            row = PicMake::itemRow(item.type, item.id);
            break;
    }
    return row ? row->Get("icon").str() : std::string();
}

// Sets full opacity in one step, with no animation. showRewardUI uses it to undo the fade to 100
// that onTouchPanel leaves behind.
void fadeIn(engine::Node* node) {
    if (node) node->setOpacity(255);
}

// A running action keeps its own target and progress, so one pattern cannot drive several nodes;
// each gets a clone.
void runClone(engine::Node* node, engine::FiniteTimeAction* action) {
    if (node && action) node->runAction(action->clone());
}

}  // namespace

bool CodeExchange::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    bg = dynamic_cast<Widget*>(layout->getChildByName("img_bg"));
    if (!bg) return false;
    imgCodeBg = engine::ui::findWidget<ImageView>(bg, "img_code_bg");
    btnClose = engine::ui::findWidget<engine::ui::Button>(bg, "btn_close");
    if (!imgCodeBg || !btnClose) return false;
    btnOk = engine::ui::findWidget<engine::ui::Button>(imgCodeBg, "btn");
    inputBg = engine::ui::findWidget<ImageView>(imgCodeBg, "input_bg");
    inputField = engine::ui::findWidget<engine::ui::TextField>(imgCodeBg, "input");
    inputDec = engine::ui::findWidget<engine::ui::Text>(imgCodeBg, "input_dec");
    rewardPanel = dynamic_cast<engine::ui::Layout*>(layout->getChildByName("ui_reward_panel"));
    // inputDec, the title and the cards may be missing from the layout and are tested where they
    // are used. The widgets checked here are used later without a test.
    if (!btnOk || !inputBg || !inputField || !rewardPanel) return false;
    rewardTitle = engine::ui::findWidget(rewardPanel, "title");
    // The resting places are kept because onTouchPanel moves the title and the cards up by 100;
    // showRewardUI puts them back from here.
    if (rewardTitle) titlePos = rewardTitle->getPosition();
    for (int i = 0; i < kCards; ++i) {
        rewardItems[i] = engine::ui::findWidget(rewardPanel, "reward" + std::to_string(i + 1));
        if (rewardItems[i]) itemPos[i] = rewardItems[i]->getPosition();
    }
    inputField->setTouchSize(inputBg->getContentSize());
    inputField->setTouchAreaEnabled(true);
    inputField->setMaxLengthEnabled(true);
    inputField->setMaxLength(kMaxCodeBytes);
    return true;
}

bool CodeExchange::post() {
    inputField->setString("");
    showMessage("ui_code_nocode");
    rewardPanel->setVisible(false);
    // The panel stays deaf to taps until showRewardUI, though its listener is attached right away.
    rewardPanel->setTouchEnabled(false);
    rewardPanel->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchPanel(sender, type); });
    bg->stopAllActions();
    // A redeemed code leaves the entry panel scaled to 0, so without this reset the panel could
    // come back invisible.
    bg->setScale(1.0f);
    bg->setVisible(true);
    btnOk->setTouchEnabled(true);
    btnOk->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchOK(sender, type); });
    inputBg->setTouchEnabled(true);
    inputBg->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchNameBg(sender, type); });
    return true;
}

void CodeExchange::onEnter() {
    btnClose->setTouchEnabled(true);
    btnClose->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchClose(sender, type); });
    CommonFunc::onEnterAction(bg);
    BaseWindow::onEnter();
}

void CodeExchange::showMessage(const char* key) {
    messageKey = key;
    if (inputDec) inputDec->setString(config()->getMsgString(key));
}

void CodeExchange::onTouchNameBg(engine::Ref* sender, TouchEventType type) {
    (void)sender;
    if (type != TouchEventType::BEGAN) return;
    inputField->attachWithIME();
}

void CodeExchange::onTouchOK(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchBtn(sender, type, kClickSound)) return;
    inputField->detachWithIME();
    // Only the blank itself goes; tabs, line breaks and every other byte stay and are
    // compared as they are.
    codeText.clear();
    for (char c : inputField->getString()) {
        if (c != ' ') codeText.push_back(c);
    }
    SoundManager* sound = SoundManager::GetSingleton();
    if (codeText.empty()) {
        sound->playEffectSoundById(kRefusalSound, false);
        showMessage("ui_code_nocode");
        return;
    }
    // size() counts bytes, not characters: 28 bytes pass and 29 are refused. In UTF-8 text, ten
    // characters of three bytes are already 30.
    if (codeText.size() > static_cast<size_t>(kMaxCodeBytes)) {
        sound->playEffectSoundById(kRefusalSound, false);
        showMessage("ui_code_error_length");
        return;
    }
    // Only 0 pays out. A result other than -2, -1 and 0 changes nothing, and the earlier message
    // stays.
    switch (PlayerManager::GetSingleton()->getCodeResult(codeText)) {
        case -2:
            sound->playEffectSoundById(kRefusalSound, false);
            showMessage("ui_code_error_unable");
            break;
        case -1:
            sound->playEffectSoundById(kRefusalSound, false);
            showMessage("ui_code_error_already");
            break;
        case 0:
            showMessage("ui_code_succeed");
            showReward(codeText);
            break;
        default:
            break;
    }
}

void CodeExchange::showReward(const std::string& code) {
    PlayerManager* player = PlayerManager::GetSingleton();
    // Recorded before anything is granted: a code never pays twice.
    player->addCode(code);
    TableRow* row = player->getCodeConfig(code);
    if (!row) return;
    const std::string reward = row->Get("reward").str();
    ItemGrant::grantText(reward, kSource);

    std::vector<TypeIdNum> items;
    CellParser::readStringData(reward, items);
    // The whole reward text went to grantText above; the cards are display only. With two items,
    // cards 0 and 1 are filled and cards 2 and 3 hidden, while a fifth item gets no card.
    for (int i = 0; i < kCards; ++i) {
        Widget* card = rewardItems[i];
        if (!card) continue;
        if (i >= static_cast<int>(items.size())) {
            card->setVisible(false);
            continue;
        }
        card->setVisible(true);
        if (Widget* light = engine::ui::findWidget(card, "light")) {
            // A spin left from an earlier reward would add to the new one. At 180 degrees a second
            // the light makes a full turn every two seconds.
            light->stopAllActions();
            light->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 180)));
        }
        Widget* face = engine::ui::findWidget(card, "icon_bg");
        setIconImg(engine::ui::findWidget<ImageView>(face, "icon"), engine::ui::findWidget<TextBMFont>(face, "num"),
                   items[static_cast<size_t>(i)]);
    }
    // The entry action may still be running on the panel and would compete with the shrinking.
    // After 0.3 seconds of waiting and 0.2 of shrinking, the reward panel appears at 0.5.
    bg->stopAllActions();
    bg->runAction(engine::Sequence::create({engine::DelayTime::create(0.3f), engine::ScaleTo::create(0.2f, 0.0f),
                                            engine::CallFunc::create([this]() { showRewardUI(); })}));
}

bool CodeExchange::setIconImg(ImageView* icon, TextBMFont* num, const TypeIdNum& item) {
    // A type out of range leaves both widgets untouched. Within the range the count is set even
    // when there is no picture, so false alone does not mean that the card is unchanged.
    if (item.type < ItemType::Coin || item.type > ItemType::TimedBox) return false;
    const std::string picture = cardPicture(item);
    // An item without a picture shows its count alone rather than another item's picture.
    if (icon) {
        icon->setVisible(!picture.empty());
        if (!picture.empty()) icon->loadTexture(picture, engine::ui::TextureResType::LOCAL);
    }
    if (num) num->setString(std::to_string(item.num));
    return !picture.empty();
}

// Undoes what onTouchPanel did at an earlier reward: lights hidden, places raised, opacity
// lowered. It does not set the visibility of the cards themselves, so those that showReward hid
// stay hidden.
void CodeExchange::showRewardUI() {
    rewardPanel->setVisible(true);
    rewardPanel->setTouchEnabled(true);
    if (rewardTitle) {
        rewardTitle->stopAllActions();
        rewardTitle->setPosition(titlePos);
        rewardTitle->setOpacity(255);
    }
    for (int i = 0; i < kCards; ++i) {
        Widget* card = rewardItems[i];
        if (!card) continue;
        if (Widget* light = engine::ui::findWidget(card, "light")) light->setVisible(true);
        card->stopAllActions();
        card->setPosition(itemPos[i]);
        Widget* face = engine::ui::findWidget(card, "icon_bg");
        fadeIn(face);
        fadeIn(engine::ui::findWidget(face, "icon"));
        fadeIn(engine::ui::findWidget(face, "num"));
    }
}

void CodeExchange::onTouchPanel(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchLayer(sender, type)) return;
    // The panel is leaving: a second tap would only start it again.
    rewardPanel->setTouchEnabled(false);
    // These two are patterns, and just their clones run. A card at height 200 ends at 300 after
    // half a second.
    engine::MoveBy* rise = engine::MoveBy::create(0.5f, engine::Vec2(0, 100));
    engine::FadeTo* fade = engine::FadeTo::create(0.5f, 100);
    for (Widget* card : rewardItems) {
        if (!card) continue;
        if (Widget* light = engine::ui::findWidget(card, "light")) light->setVisible(false);
        runClone(card, rise);
        Widget* face = engine::ui::findWidget(card, "icon_bg");
        runClone(face, fade);
        runClone(engine::ui::findWidget(face, "icon"), fade);
        runClone(engine::ui::findWidget(face, "num"), fade);
    }
    auto* closeNow = engine::CallFunc::create([]() { WindowManager::GetSingleton()->close(WINDOW_ID); });
    if (rewardTitle) {
        runClone(rewardTitle, rise);
        rewardTitle->runAction(engine::Sequence::create({engine::FadeTo::create(0.5f, 150), closeNow}));
    } else {
        // Either way the close comes after 0.5 seconds, when the clones are done; without a title
        // the layout has to carry the wait.
        layout->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), closeNow}));
    }
}

void CodeExchange::onTouchClose(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchBtn(sender, type, kClickSound)) return;
    WindowManager::GetSingleton()->close(WINDOW_ID);
}

void CodeExchange::onExit() {
    // The keyboard is let go first, so that it does not stay attached to the field of a closed
    // window.
    inputField->detachWithIME();
    // The listeners capture this; post and onEnter attach them again. init refuses a layout that
    // lacks one of these four, so they need no null check.
    for (Widget* w : std::initializer_list<Widget*>{btnOk, btnClose, inputBg, rewardPanel}) {
        w->setTouchEnabled(false);
        w->addTouchEventListener(nullptr);
    }
    BaseWindow::onExit();
}

}  // namespace ui::window
