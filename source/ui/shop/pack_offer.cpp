/*
 * Sells one pack from the store table: it lays out a card for each item of the pack, shows the
 * price and charges the player on a tap. post() does the whole layout and can run again, since it
 * first drops the event record and the cards of the last call. A purchase does not close the
 * window directly: onTouchGetReward() calls unlockMage(), and the event handled by
 * onPackObtained() swaps the offer for the celebration. The cards are retained in rewardItems
 * until clearRewardItems() lets them go.
 */
#include "ui/shop/pack_offer.h"

#include <algorithm>
#include <string>

#include "core/base_function.h"
#include "core/callback_item.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/player_manager.h"
#include "progression/prog_common.h"
#include "services/sound_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/pic_make.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;
using engine::ui::TextBMFont;

constexpr int kClickSound = 1003;
constexpr int kRefuseSound = 1015;

PlayerManager* player() {
    return PlayerManager::GetSingleton();
}

void setShown(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

// Draws the label smaller when its text is wider than `width` (never larger than it was).
void fitWidth(TextBMFont* label, float width) {
    if (!label) return;
    const float textWidth = label->getContentSize().width;
    const float scale = label->getScaleX();
    // The content size leaves out the scale, so the new scale is worked out from the plain text
    // width. With 150 to fill, a text 200 wide at scale 1 goes to 0.75; at scale 0.5 it draws 100
    // wide and is left alone.
    if (textWidth * scale > width && textWidth > 0) label->setScale(width / textWidth);
}

}  // namespace

// Covers a window that goes without onExit(): the dispatcher must not keep a record of it, and the
// cards still hold the reference taken in post().
PackOffer::~PackOffer() {
    EventsDispatcher::GetSingleton()->UnregisterEventProc(this);
    clearRewardItems();
}

// The result can be null, and post() and showPrice() both allow for that: no cards are laid out
// and the button is switched off.
TableRow* PackOffer::packRow() {
    return CommonConfig::GetSingleton()->storeTable.FindRow("othertype", kPackOtherType);
}

bool PackOffer::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    imgBg = findWidget<ImageView>(layout, "img_bg");
    itemTemplate = dynamic_cast<ImageView*>(layout->getChildByName("icon_bg"));
    if (imgBg) {
        btnClose = findWidget(imgBg, "btn_close");
        btnBuy = findWidget<ImageView>(imgBg, "btn");
        heart = findWidget<ImageView>(imgBg, "img_heart");
    }
    // The heart is left out of this check because it is only decoration; the places that use it
    // test for null.
    const char* missing = !imgBg          ? "img_bg"
                          : !btnClose     ? "btn_close"
                          : !btnBuy       ? "btn"
                          : !itemTemplate ? "icon_bg"
                                          : nullptr;
    if (missing) {
        engine::logf(engine::LogLevel::Error, "%s: the pack offer has no \"%s\"; it cannot open", kLayoutFile, missing);
        return false;
    }
    // heartMove() picks each target around this fixed point, not around the heart's present place,
    // so the heart cannot drift away over time.
    if (heart) heartPos = heart->getPosition();
    return true;
}

bool PackOffer::post() {
    // Event 20 while the offer is up; a record the queue refuses goes back to its pool.
    EventsDispatcher* events = EventsDispatcher::GetSingleton();
    // Dropping the old record first keeps a second post() without an onExit() between from
    // registering the window twice.
    events->UnregisterEventProc(this);
    CallbackItem* item = CallBackItemMaker(this, &PackOffer::onPackObtained);
    if (item && !events->RegisterEventProc(GameEvent::SpecialAllyObtained, item)) ReleaseCallBackItem(item);

    clearRewardItems();
    btnClose->setTouchEnabled(true);
    btnClose->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchClose(sender, type); });

    TableRow* row = packRow();
    // A player who already has the pack sees a grey button that takes no taps. onTouchGetReward()
    // asks the same question again, because the answer can change while the offer is up.
    if (player()->haveChangeSheep()) {
        btnBuy->loadTexture("gui/icon/iconbg_gray.png", engine::ui::TextureResType::LOCAL);
        btnBuy->setTouchEnabled(false);
        btnBuy->addTouchEventListener(nullptr);
    } else {
        btnBuy->loadTexture("gui/icon/iconbg_yellow.png", engine::ui::TextureResType::LOCAL);
        btnBuy->setTouchEnabled(true);
        btnBuy->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { onTouchGetReward(sender, type); });
    }

    if (row) {
        std::vector<TypeIdNum> items;
        CellParser::readStringData(prog::cellText(row, "prop"), items);
        const engine::Size panel = imgBg->getContentSize();
        const float x0 = static_cast<float>(static_cast<int>(panel.width * 0.5f - kFirstCardLeft));
        const float y0 = static_cast<float>(static_cast<int>(panel.height * 0.5f - kFirstCardBelow));
        // The row stays inside the panel: the cards close up when there are many.
        const float cardWidth = itemTemplate->getContentSize().width;
        const float right = panel.width - kPanelMargin;
        // The x values are card centres. Say cards are 100 wide with a gap of 10, x0 is 80 and
        // right is 480: the step is 110, but five cards allow only (480 - 50 - 80) / 4 = 87.5, so
        // they overlap a little and the last one ends exactly at 480. A single card skips the
        // division, which would be by zero.
        float step = cardWidth + kCardGap;
        if (items.size() > 1)
            step = std::min(step, (right - cardWidth * 0.5f - x0) / static_cast<float>(items.size() - 1));
        // In the same example this is 80 + 4 * 87.5 = 430, which leaves a centred name 2 * (480 -
        // 430) = 100 of room before the margin.
        const float lastX = x0 + step * static_cast<float>(items.empty() ? 0 : items.size() - 1);
        // Each name fits between its neighbours, and the last one inside the panel.
        const float nameWidth = std::max(0.0f, std::min(step - kNameGap, 2 * (right - lastX)));
        for (size_t k = 0; k < items.size(); ++k) {
            auto* card = dynamic_cast<ImageView*>(itemTemplate->clone());
            if (!card) continue;
            // This reference belongs to rewardItems and is paired with the release() in
            // clearRewardItems(); it keeps the pointer valid even if the card leaves the panel.
            card->retain();
            rewardItems.push_back(card);
            card->setPosition(engine::Vec2(x0 + static_cast<float>(k) * step, y0));
            imgBg->addChild(card);
            if (auto* num = findWidget<TextBMFont>(card, "num")) num->setString(std::to_string(items[k].num));
            auto* icon = findWidget<ImageView>(card, "icon");
            auto* name = findWidget<TextBMFont>(card, "name");
            PicMake::setIconPic(icon, items[k].type, items[k].id);
            PicMake::setIconName(name, items[k].type, items[k].id);
            // Has to follow the two PicMake calls, because for store goods it replaces the picture
            // and name they set.
            showStoreItem(icon, name, items[k]);
            // Comes last because it measures the final text.
            fitWidth(name, nameWidth);
        }
    }

    if (heart) {
        // heartMove() restarts itself without end, so a second post() would otherwise set two
        // chains pulling at the same heart.
        heart->stopAllActions();
        heartMove(heart);
    }
    // Must come after the button is set up above: for a pack that is not for sale it switches the
    // button off again.
    showPrice(row);
    return true;
}

void PackOffer::showPrice(TableRow* row) {
    auto* icon = findWidget<ImageView>(btnBuy, "img_use");
    Widget* num = findWidget(btnBuy, "num");
    // Without a pack to sell (no row, or no price) there is nothing to show or to buy.
    const bool forSale = row && prog::cellInt(row, "cost") >= 1;
    setShown(icon, forSale);
    setShown(num, forSale);
    if (!forSale) {
        btnBuy->setTouchEnabled(false);
        btnBuy->addTouchEventListener(nullptr);
        return;
    }
    const int type = prog::cellInt(row, "pay_type");
    const int cost = prog::cellInt(row, "cost");
    CommonFunc::setMoneyIcon(icon, num, type, cost, false);
}

void PackOffer::showStoreItem(ImageView* icon, TextBMFont* name, const TypeIdNum& item) {
    // The item icons know no store goods (refills, potions): their row of "store.txt" gives
    // their picture and name, so they never show as the card's own picture.
    if (item.type != ItemType::Store) return;
    TableRow* row = CommonConfig::GetSingleton()->storeTable.FindRowById(item.id);
    if (!row) return;
    if (icon) icon->loadTexture(prog::cellText(row, "icon"), engine::ui::TextureResType::LOCAL);
    if (name) {
        StringConv conv(prog::cellText(row, "name"));
        name->setString(conv.ToUtf8());
    }
}

void PackOffer::heartMove(engine::Node* node) {
    if (!node) return;
    // Shifts a draw from zero upwards into one around zero: with a stray of 10, a draw of 14 gives
    // +4 and a draw of 3 gives -7.
    const int dx = BaseFunction::Random(0, 2 * kHeartStray) - kHeartStray;
    const int dy = BaseFunction::Random(0, 2 * kHeartStray) - kHeartStray;
    node->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kHeartSeconds,
                                heartPos + engine::Vec2(static_cast<float>(dx), static_cast<float>(dy))),
         engine::CallFunc::create([this, node]() { heartMove(node); })}));
}

void PackOffer::onEnter() {
    BaseWindow::onEnter();
    CommonFunc::onEnterAction<BaseWindow>(imgBg, this, &BaseWindow::onEnterEnd);
}

void PackOffer::onTouchRoot(engine::Ref* sender, TouchEventType type) {
    if (CommonFunc::onTouchLayer(sender, type)) WindowManager::GetSingleton()->close(WINDOW_ID);
}

void PackOffer::onTouchClose(engine::Ref* sender, TouchEventType type) {
    if (CommonFunc::onTouchBtn(sender, type, kClickSound)) WindowManager::GetSingleton()->close(WINDOW_ID);
}

void PackOffer::onTouchGetReward(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchBtn(sender, type, kClickSound)) return;
    // The pack is sold once. Until the next tick closes the offer the button still takes taps,
    // so ownership is asked before anything is charged.
    if (player()->haveChangeSheep()) return;
    TableRow* row = packRow();
    // The result is used only to report a refusal: too little currency brings the purchase prompt,
    // an invalid pack an error message. Other results pass without a word here.
    const ShopResult result = player()->unlockMage(row);
    if (result == SHOP_NO_CURRENCY) {
        SoundManager::GetSingleton()->playEffectSoundById(kRefuseSound, false);
        const int type = prog::cellInt(row, "pay_type");
        // Any pay type other than gold gets the coin message.
        const char* key = type == ItemType::Gold ? "ui_gold_notenough" : "ui_coin_notenough";
        CommonFunc::openNeedBuy(1, CommonConfig::GetSingleton()->getMsgString(key).c_str(), type);
    } else if (result == SHOP_INVALID) {
        CommonFunc::showAlertResult(1, CommonConfig::GetSingleton()->getMsgString("ui_error_data").c_str());
    }
    // Done: event 20 closes the offer and opens the celebration on the next tick.
}

void PackOffer::onPackObtained() {
    WindowManager* windows = WindowManager::GetSingleton();
    windows->close(WINDOW_ID);
    windows->open(WindowId::BuySuccess);
}

void PackOffer::clearRewardItems() {
    for (ImageView* card : rewardItems) {
        // The reference taken in post() keeps the card alive through the removal. After release()
        // the pointer may be dead, so nothing may touch the card from then on, and the list is
        // emptied below.
        if (card->getParent()) card->removeFromParent();
        card->release();
    }
    rewardItems.clear();
}

void PackOffer::onExit() {
    // Once the offer has closed, the event must not reach onPackObtained(), which would open the
    // celebration; post() registers the window again.
    EventsDispatcher::GetSingleton()->UnregisterEventProc(this);
    if (btnBuy) {
        btnBuy->setTouchEnabled(false);
        btnBuy->addTouchEventListener(nullptr);
    }
    if (btnClose) {
        btnClose->setTouchEnabled(false);
        btnClose->addTouchEventListener(nullptr);
    }
    clearRewardItems();
    BaseWindow::onExit();
}

}  // namespace ui::window
