/*
 * Shows the buff table as a scrolling list with the player's coins, and starts a level once the
 * panel has slid away. post() stores the level and undoes the last slide, then onEnter() starts
 * the list, which loadTick() fills row by row. A tap on the close button runs a chain in which
 * each step starts the next: onTouchClose(), closeBtnMove(), bgImgMove(), bgImgMoveEnd(). The
 * callbacks hold a bare pointer to the window, so onExit() stops the actions and drops the
 * listener.
 */
#include "ui/overlays/pre_battle_buff.h"

#include <string>

#include "battle/battle_manager.h"
#include "core/callback_item.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/action/actions_ease.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/player_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

using engine::ui::ImageView;
using engine::ui::TextBMFont;

constexpr int kSoundClick = 1003;

DataTable& buffTable() {
    return CommonConfig::GetSingleton()->perbattlebuffTable;
}

void setLabel(engine::Node* item, const char* name, const std::string& text) {
    if (auto* label = engine::ui::findWidget<TextBMFont>(item, name)) label->setString(text);
}

}  // namespace

bool PreBattleBuff::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    listPanel = dynamic_cast<ImageView*>(layout->getChildByName("img_bg"));
    closeBox = dynamic_cast<Widget*>(layout->getChildByName("btn_bg"));
    // Without the panel, its list or the close button nothing could be shown or started.
    if (!listPanel || !closeBox) return false;
    closeBtnImage = dynamic_cast<Widget*>(closeBox->getChildByName("btn_close"));
    buffScroll = dynamic_cast<engine::ui::ScrollView*>(listPanel->getChildByName("scroll"));
    itemTemplate = dynamic_cast<ImageView*>(listPanel->getChildByName("img_item"));
    if (!closeBtnImage || !buffScroll || !itemTemplate) return false;
    // The slide moves both widgets by relative offsets, so their places are noted here, before
    // anything has moved them; post() puts them back from these.
    panelHome = listPanel->getPosition();
    closeBoxHome = closeBox->getPosition();
    return true;
}

bool PreBattleBuff::post(int levelId) {
    // loadTick() carries on from loadedCount, so without this reset a reopened window whose list
    // had filled would load no rows.
    itemCount = 0;
    loadedCount = 0;
    level = levelId;
    // The last closing slid them away.
    listPanel->setPosition(panelHome);
    closeBox->setPosition(closeBoxHome);
    // onExit() may have stopped the pulse half way, with the button still enlarged.
    closeBtnImage->setScale(1.0f);
    starting = false;
    setPropNum();
    return true;
}

void PreBattleBuff::setPropNum() {
    engine::Node* coins = listPanel->getChildByName("propNum");
    if (!coins) return;
    CommonFunc::setMoneyIcon(engine::ui::findWidget<ImageView>(coins, "icon"),
                             engine::ui::findWidget<TextBMFont>(coins, "num"), ItemType::Coin,
                             PlayerManager::GetSingleton()->getProp(ItemType::Coin), false);
}

void PreBattleBuff::onEnter() {
    EventsDispatcher* events = EventsDispatcher::GetSingleton();
    CallbackItem* item = CallBackItemMaker(this, &PreBattleBuff::setPropNum);
    // A record the dispatcher does not take is given back here, since nothing else in the window
    // keeps it.
    if (item && !events->RegisterEventProc(GameEvent::PropsChanged, item)) ReleaseCallBackItem(item);
    closeBtnImage->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { onTouchClose(sender, type); });
    CommonFunc::onEnterAction(listPanel, this, &PreBattleBuff::onEnterEnd);
    initScrollView();
    closeBtnScaleAction();
    BaseWindow::onEnter();
}

// The scroll height and the placing of the items both use this, so the two agree; a template 100
// high gives 106.
float PreBattleBuff::itemHeight() const {
    return itemTemplate->getContentSize().height + kItemGap;
}

void PreBattleBuff::initScrollView() {
    clearScrollList();
    // Row 0 is not counted as a buff: with 5 rows itemCount is 4 and loadTick() reads rows 1 to 4.
    // A count of 0 gives -1, which becomes 0.
    itemCount = buffTable().GetRowCount() - 1;
    if (itemCount < 0) itemCount = 0;
    if (itemCount > 0) {
        CommonFunc::initScrollHeight(buffScroll, itemHeight(), itemCount);
        loadTick();
    }
}

// Adds one row, then queues itself again after kLoadStep, which spreads the cloning over time. The
// first call is direct, so the list starts at once; the call that finds the two counts equal ends
// the chain.
void PreBattleBuff::loadTick() {
    if (loadedCount >= itemCount) return;
    // Rows are taken in table order; a row that is not there is skipped, the count goes on.
    if (TableRow* row = buffTable().GetRow(loadedCount + 1)) createItem(row);
    ++loadedCount;
    layout->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kLoadStep), engine::CallFunc::create([this]() { loadTick(); })}));
}

void PreBattleBuff::createItem(TableRow* row) {
    auto* copy = dynamic_cast<ImageView*>(itemTemplate->clone());
    if (!copy) return;
    // The item keeps a plain pointer to the row for updateItem(), so the table has to outlive the
    // item.
    copy->setUserData(row);
    copy->setVisible(true);
    copy->setTouchEnabled(false);
    updateItem(copy);
    CommonFunc::verScrollAddItem(buffScroll, copy, itemHeight());
}

void PreBattleBuff::updateItem(ImageView* item) {
    if (!item) return;
    auto* row = static_cast<TableRow*>(item->getUserData());
    if (!row) return;
    if (auto* icon = engine::ui::findWidget<ImageView>(item, "icon")) {
        const std::string path = row->Get("icon").str();
        if (!path.empty()) icon->loadTexture(path);
    }
    setLabel(item, "title", CommonFunc::tableText(row->Get("name").str()));
    setLabel(item, "base_atk", CommonFunc::tableText(row->Get("prop_name").str()));
    PropValueAddData prop;
    CellParser::readStringData(row->Get("property").str(), prop);
    // Each part is cut to a whole number before the sum, so 2.7 and 1.6 would give 3, not 4. Parts
    // of 10 and 5 show as +15, or as +15% for a percentage.
    const int bonus = static_cast<int>(prop.add) * 1 + static_cast<int>(prop.base);
    setLabel(item, "addatk_num", "+" + std::to_string(bonus) + (prop.isPercent ? "%" : ""));
    // A buff of one battle says so; one use is all a battle gets.
    const bool oneBattle = row->Get("one_time").toInt() >= 1;
    setLabel(item, "use_num", oneBattle ? CommonConfig::GetSingleton()->getMsgString("ui_buff_one_time") : "");
}

void PreBattleBuff::clearScrollList() {
    // Ends a list that is still filling.
    layout->stopAllActions();
    CommonFunc::clearScrollList(buffScroll);
}

void PreBattleBuff::closeBtnScaleAction() {
    closeBtnImage->stopAllActions();
    auto pulse = [] {
        return engine::Sequence::create({engine::EaseOut::create(engine::ScaleTo::create(0.2f, 1.2f), 0.2f),
                                         engine::EaseOut::create(engine::ScaleTo::create(0.1f, 1.0f), 0.2f)});
    };
    // One round lasts 4.9 s: 2 s of rest, three pulses of 0.3 s and 2 s of rest, so 4 s pass
    // between two bursts.
    closeBtnImage->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::DelayTime::create(2.0f), engine::Repeat::create(pulse(), 3),
                                  engine::DelayTime::create(2.0f)})));
}

void PreBattleBuff::onTouchClose(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    // One start per opening, however often the button is tapped while the panel slides away.
    if (starting) return;
    starting = true;
    // The wait runs on layout, so onExit() cancels it if it is still pending. From tap to level
    // the chain takes 0.08 + 0.5 + 0.5 = 1.08 s.
    layout->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.08f), engine::CallFunc::create([this]() { closeBtnMove(); })}));
}

void PreBattleBuff::closeBtnMove() {
    closeBox->runAction(engine::Sequence::create(
        {engine::EaseBackIn::create(engine::MoveBy::create(0.5f, engine::Vec2(1000, 0))),
         engine::CallFunc::create([this]() { bgImgMove(); })}));
}

void PreBattleBuff::bgImgMove() {
    listPanel->runAction(engine::Sequence::create(
        {engine::EaseBackIn::create(engine::MoveBy::create(0.5f, engine::Vec2(0, 1000))),
         engine::CallFunc::create([this]() { bgImgMoveEnd(); })}));
}

void PreBattleBuff::bgImgMoveEnd() {
    // The level is copied first so that nothing is read from the window after close().
    const int levelId = level;
    close();
    battle::BattleManager::GetSingleton()->prepareGame(levelId);
}

void PreBattleBuff::onTouchRoot(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchLayer(sender, type)) return;
    close();
}

void PreBattleBuff::onExit() {
    EventsDispatcher::GetSingleton()->UnregisterEventProc(this);
    layout->stopAllActions();
    // The slide runs on these widgets; a move left running would still reach bgImgMoveEnd() and
    // start the level after the window had closed.
    listPanel->stopAllActions();
    closeBox->stopAllActions();
    closeBtnImage->stopAllActions();
    closeBtnImage->addTouchEventListener(nullptr);
    clearScrollList();
    BaseWindow::onExit();
}

}  // namespace ui::window
