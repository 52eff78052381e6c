/*
 * Runs the shop window: it binds the layout's widgets, switches tabs, fills the scrolling list and
 * routes taps on card buttons to replaceable handlers. init finds the widgets, post resets the tab
 * state, and onEnter hooks up listeners and calls updateTab, which leads through initScrollView to
 * loadTick. loadTick builds one card and schedules itself again on the layout until the rows run
 * out. curTab, loadIndex, rowCount and itemTemplate are shared by all steps of a build, so
 * clearScrollList has to stop the pending step before a new list sets them up. What a card looks
 * like is left to the ShopCard kind registered for its tab.
 */
#include "ui/shop/shop.h"

#include <string>

#include "battle/battle_manager.h"
#include "core/callback_item.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/event_center.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/anim/armature.h"
#include "engine/base/log.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/guide_manager.h"
#include "progression/player_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"
#include "ui/shop/shop_ally_card.h"
#include "ui/shop/shop_boat_card.h"
#include "ui/shop/shop_gun_card.h"
#include "ui/shop/shop_role_card.h"
#include "ui/shop/shop_tool_card.h"

namespace ui::window {

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;

// One tab: the digit of its button's name, its card template and its two label pictures.
struct TabInfo {
    // The value kept in the tab button's user int. It is not the digit: the roles tab has digit 6
    // but id 26.
    int id;
    // Completes the button's name ("btn" plus the digit) and, from 1 to 5, is also the button's
    // tutorial index.
    int digit;
    const char* templateName;  // null: the tab keeps the template it had
    const char* labelOn;
    const char* labelOff;
};

// init wants one button for each row here, so a row without its button in the layout keeps the
// shop from opening. The rows stand in digit order, which init relies on when it picks tabPosX.
const TabInfo kTabs[] = {
    {ShopTab::Guns, 1, "img_item_gun", "gui/txt/gun.png", "gui/txt/shop_gun.png"},
    {ShopTab::Tools, 2, "img_item_tool", "gui/txt/tool.png", "gui/txt/shop_item.png"},
    {ShopTab::Allies, 3, "img_item_ally", "gui/txt/ally.png", "gui/txt/shop_ally.png"},
    {ShopTab::Boats, 4, "img_item_ally", "gui/txt/boat.png", "gui/txt/shop_boat.png"},
    {ShopTab::Other, 5, nullptr, "gui/txt/item.png", "gui/txt/shop_sheep.png"},
    {ShopTab::Roles, 6, "img_item_role", "gui/txt/role.png", "gui/txt/shop_role.png"},
};

const TabInfo* tabInfo(int tab) {
    for (const TabInfo& t : kTabs) {
        if (t.id == tab) return &t;
    }
    return nullptr;
}

// Tutorial targets on the cards: the child of the card of row id on that tab, by index.
struct CardTarget {
    int tab;
    int id;
    // Card targets share one number space with the tab buttons (1 to 5) and the close button (9),
    // because all are registered under the shop's window id; a new index must avoid those.
    int index;
    const char* child;
};

// One card may own several entries: the card of gun 2 supplies targets 11, 12 and 13 from three of
// its children.
const CardTarget kCardTargets[] = {
    {ShopTab::Guns, 1, 10, "bg2"},        {ShopTab::Guns, 2, 11, "bg1"},
    {ShopTab::Guns, 2, 12, "bg2"},        {ShopTab::Guns, 2, 13, "btn_equip"},
    {ShopTab::Tools, 1, 14, "bg1"},       {ShopTab::Tools, 1, 15, "bg2"},
    {ShopTab::Tools, 1, 16, "btn_equip"}, {ShopTab::Tools, 2, 17, "bg1"},
    {ShopTab::Tools, 2, 18, "bg2"},       {ShopTab::Tools, 2, 19, "btn_equip"},
    {ShopTab::Allies, 2000, 20, "bg2"},   {ShopTab::Allies, 2001, 21, "bg2"},
    {ShopTab::Allies, 2001, 22, "btn_equip"}, {ShopTab::Boats, 3000, 23, "bg2"},
    {ShopTab::Boats, 3001, 24, "bg2"},
};

// The tab buttons that are tutorial targets (1 to 5, by their tab's digit) and the close button.
constexpr int kCloseTarget = 9;

// The pulse of the lights on the close button and the tab buttons.
constexpr uint8_t kLightLow = 100;
constexpr uint8_t kLightHigh = 255;
// The length of one fade; a whole pulse, down and up again, takes two of them.
constexpr float kLightSeconds = 1.0f;

// The role cards' idle animation.
constexpr float kRoleAnimSpeed = 0.4f;
constexpr const char* kRoleIdle = "idle1";

// Extra height of a list row beyond its card.
constexpr float kRowGap = 6;

CommonConfig* config() {
    return CommonConfig::GetSingleton();
}

// A null row reads as 0, so the result of a lookup can be passed in unchecked.
int cell(TableRow* row, const char* column) {
    return row ? row->Get(column).toInt() : 0;
}

void setShown(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

// A null widget, or one that is not an image, is passed over, since the cast then gives null.
void loadPicture(engine::ui::Widget* widget, const std::string& file) {
    if (auto* image = dynamic_cast<ImageView*>(widget)) image->loadTexture(file, engine::ui::TextureResType::LOCAL);
}

// The other-items and roles tabs have no "new" state here and fall to the default. Keep the cases
// in step with clearTabNew, or a badge would stay lit after its tab was viewed.
bool tabHasNew(int tab) {
    switch (tab) {
        case ShopTab::Guns:
            return WeaponManager::GetSingleton()->haveWeaponIsNew();
        case ShopTab::Tools:
            return ToolManager::GetSingleton()->haveToolIsNew();
        case ShopTab::Allies:
            return PlayerManager::GetSingleton()->haveAllyIsNew();
        case ShopTab::Boats:
            return PlayerManager::GetSingleton()->haveBoatIsNew();
        default:
            return false;
    }
}

void clearTabNew(int tab) {
    switch (tab) {
        case ShopTab::Guns:
            WeaponManager::GetSingleton()->haveShowWeapons();
            break;
        case ShopTab::Tools:
            ToolManager::GetSingleton()->haveShowTool();
            break;
        case ShopTab::Allies:
            PlayerManager::GetSingleton()->haveShowAlly();
            break;
        case ShopTab::Boats:
            PlayerManager::GetSingleton()->haveShowBoat();
            break;
        default:
            break;
    }
}

// Registers a member of the shop for an event; a record the queue refuses goes back to the pool.
template <class F>
void listen(Shop* shop, unsigned int id, F handler) {
    CallbackItem* item = CallBackItemMaker(shop, handler);
    if (!item) return;
    if (!EventsDispatcher::GetSingleton()->RegisterEventProc(id, item)) ReleaseCallBackItem(item);
}

}  // namespace

// The kinds have to be in place before the first list is built, because renderCard draws nothing,
// without a message, for a tab that has no kind. The other-items tab has none, as it lists no
// cards.
Shop::Shop() {
    // The kinds of cards, one per tab that has them.
    addCardKind(std::make_unique<ShopGunCard>(*this));
    addCardKind(std::make_unique<ShopToolCard>(*this));
    addCardKind(std::make_unique<ShopAllyCard>(*this));
    addCardKind(std::make_unique<ShopBoatCard>(*this));
    addCardKind(std::make_unique<ShopRoleCard>(*this));
    installActions();
    // Set after installActions: a later call for the same button replaces the earlier handler, so
    // this one holds.
    setButtonHandler(ShopButton::Unequip, [this](ShopCard& kind, Widget* button, TouchEventType type) {
        onTouchUnequipCard(kind, button, type);
    });
}

// Repeats part of onExit for a shop that is destroyed without having been left. The event records
// are bound to this object and have to go before it does.
Shop::~Shop() {
    removeSlots();
    EventCenter::GetSingleton()->removeEventListener(this, nullptr);
    EventsDispatcher::GetSingleton()->UnregisterEventProc(this);
}

// ---- binding and opening ----------------------------------------------------------------

bool Shop::init(UILayoutEx* root) {
    // The base goes first, since the searches below start from layout.
    if (!BaseWindow::init(root, true)) return false;
    imgBg = dynamic_cast<ImageView*>(layout->getChildByName("img_bg"));
    uiPanel = dynamic_cast<Widget*>(layout->getChildByName("ui_panel"));
    if (imgBg) {
        btnClose = findWidget(imgBg, "btn_close");
        scroll = findWidget<engine::ui::ScrollView>(imgBg, "scroll");
        // Only the starting template; initScrollView exchanges it for that of the current tab.
        itemTemplate = findWidget<ImageView>(imgBg, "img_item_gun");
        for (int i = 0; i < 3; ++i) counters[i] = findWidget(imgBg, "num" + std::to_string(i + 1));
    }
    if (btnClose) closeLight = findWidget(btnClose, "light");
    // These four are optional: they are not among the names checked below, so the shop opens
    // without them.
    slotTemplate = findWidget<ImageView>(layout, "icon_item_btn");
    gunSlotTemplate = findWidget<ImageView>(layout, "icon_itemgun_btn");
    coinAlter = findWidget(layout, "coin_alter");
    infoAlter = findWidget(layout, "info_alter");

    // Emptied so that a second init does not collect the buttons twice, which would fail the count
    // check below.
    tabBtns.clear();
    for (const TabInfo& t : kTabs) {
        auto* button = findWidget<ImageView>(imgBg, "btn" + std::to_string(t.digit));
        if (!button) continue;
        button->setUserInt(t.id);
        tabBtns.push_back(button);
        // Serves as the x of whichever tab is selected, the sixth included; updateTab puts the
        // unselected ones 3 to its left.
        if (t.digit <= 5) tabPosX = button->getPositionX();  // the fifth button's x remains
    }

    // Without these the shop has nothing to show or to close with.
    const char* missing = !imgBg          ? "img_bg"
                          : !scroll       ? "scroll"
                          : !btnClose     ? "btn_close"
                          : !itemTemplate ? "img_item_gun"
                          : !uiPanel      ? "ui_panel"
                          : tabBtns.size() != std::size(kTabs) ? "btn1 to btn6"
                                                               : nullptr;
    // The tests run in order, so the log names the first part that is missing. onEnter uses
    // btnClose without a null check and depends on this refusal.
    if (missing) {
        engine::logf(engine::LogLevel::Error, "%s: the shop has no \"%s\"; it cannot open", kLayoutFile, missing);
        return false;
    }
    return true;
}

bool Shop::post() {
    curTab = ShopTab::Guns;
    // 0 is no tab's id, so the first updateTab sees a change and builds the guns list. With
    // lastTab equal to curTab it would return at once and the shop would open empty.
    lastTab = 0;
    if (coinAlter) coinAlter->setPosition(engine::Vec2(kParkX, kParkY));
    if (infoAlter) infoAlter->setPosition(engine::Vec2(kParkX, kParkY));
    // Raised before the window is entered, so tab taps are dropped until loadTick reaches the end
    // of the first list.
    setLoadingStatus(true, scroll);
    return true;
}

// Old actions are stopped first so that reopening the shop does not run two pulses on one light.
// Each round fades from 255 to 100 in one second and back in the next.
void Shop::runPulse(engine::Node* light) {
    if (!light) return;
    light->stopAllActions();
    light->setOpacity(kLightHigh);
    light->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeTo::create(kLightSeconds, kLightLow), engine::FadeTo::create(kLightSeconds, kLightHigh)})));
}

// The event handlers are registered before the first list is built. updateTab comes after the tab
// buttons have their listeners and builds the first card at once, so setPropNum already finds that
// card in the list.
void Shop::onEnter() {
    listen(this, GameEvent::PropsChanged, &Shop::setPropNum);
    listen(this, GameEvent::HeroAnimsLoaded, &Shop::onLoadRoleBack);

    runPulse(closeLight);
    btnClose->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchClose(sender, type); });
    for (ImageView* button : tabBtns) {
        button->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { onTouchBtn(sender, type); });
        runPulse(findWidget(button, "light"));
    }

    GuideManager* guide = GuideManager::GetSingleton();
    for (ImageView* button : tabBtns) {
        const TabInfo* t = tabInfo(button->getUserInt());
        if (t && t->digit <= 5) guide->registerWinBtn(WindowId::Shop, t->digit, button, 1);
    }
    guide->registerWinBtn(WindowId::Shop, kCloseTarget, btnClose, 1);

    updateTab();
    setPropNum(true);
    updateBtnsNew();
    BaseWindow::onEnter();
}

// Events are cut off first, so that no handler walks the cards while they are being removed.
// clearScrollList then drops the pending build step, and the button listeners are cleared because
// their lambdas hold this shop's pointer.
void Shop::onExit() {
    EventsDispatcher::GetSingleton()->UnregisterEventProc(this);
    clearScrollList();
    for (ImageView* button : tabBtns) {
        button->addTouchEventListener(nullptr);
        if (engine::Node* light = findWidget(button, "light")) light->stopAllActions();
    }
    removeSlots();
    BaseWindow::onExit();
    if (btnClose) btnClose->addTouchEventListener(nullptr);
    if (closeLight) closeLight->stopAllActions();
    // Pop-ups still rising go with the shop.
    if (uiPanel) uiPanel->removeAllChildren();
}

// ---- counters ---------------------------------------------------------------------------

void Shop::setPropNum(bool refresh) {
    // Every change of the currencies (a purchase on another card included) colours every
    // price by what the player can afford now.
    for (ImageView* card : getCards()) ShopCard::recolourPrices(card);
    // With false just the prices on the cards are recoloured, and the three counters keep what
    // they show.
    if (!refresh) return;
    PlayerManager* player = PlayerManager::GetSingleton();
    // "num1" bread, "num2" energy, "num3" coins; never coloured as short.
    const int types[3] = {ItemType::Bread, ItemType::Energy, ItemType::Coin};
    for (int i = 0; i < 3; ++i) {
        if (!counters[i]) continue;
        auto* icon = findWidget<ImageView>(counters[i], "icon");
        engine::ui::Widget* num = findWidget(counters[i], "num");
        const int amount = player->getProp(types[i]);
        CommonFunc::setMoneyIcon(icon, num, types[i], amount, false);
    }
}

// ---- tabs -------------------------------------------------------------------------------

void Shop::onTouchClose(engine::Ref* sender, TouchEventType type) {
    if (CommonFunc::onTouchBtn(sender, type, ShopSound::Click)) WindowManager::GetSingleton()->close(WINDOW_ID);
}

void Shop::onTouchBtn(engine::Ref* sender, TouchEventType type) {
    // While a list is being built a tab tap is dropped whole: no sound, no tint.
    if (isWaitLoading()) return;
    if (!CommonFunc::onTouchBtn(sender, type, ShopSound::Click)) return;
    auto* button = dynamic_cast<Widget*>(sender);
    if (!button) return;
    // The old tab has to be saved before curTab changes. From guns to roles this gives lastTab 1
    // and curTab 26 and the list is rebuilt; a tap on the tab already open gives 1 and 1, and
    // updateTab returns early.
    lastTab = curTab;
    curTab = button->getUserInt();
    updateTab();
}

ImageView* Shop::getTabBtn(int tab) const {
    for (ImageView* button : tabBtns) {
        if (button->getUserInt() == tab) return button;
    }
    return nullptr;
}

void Shop::updateTab() {
    if (lastTab == curTab) return;
    // Blocks further tab taps before the old list goes; loadTick lifts it when the new list is
    // complete.
    setLoadingStatus(true, scroll);
    for (ImageView* button : tabBtns) {
        const TabInfo* t = tabInfo(button->getUserInt());
        if (!t) continue;
        const bool selected = t->id == curTab;
        button->loadTexture(selected ? "gui/button/shopbtn1.png" : "gui/button/shopbtn2.png",
                            engine::ui::TextureResType::LOCAL);
        setShown(findWidget(button, "light"), selected);
        // Both positions are worked out from the stored x and not from the button's present one,
        // so repeated switching does not make the buttons drift.
        button->setPositionX(selected ? tabPosX : tabPosX - 3);
        loadPicture(findWidget(button, "btnimg"), selected ? t->labelOn : t->labelOff);
    }
    initScrollView();
}

void Shop::updateBtnsNew() {
    for (ImageView* button : tabBtns) {
        engine::ui::Widget* badge = findWidget(button, "img_new");
        if (!badge) continue;
        badge->setVisible(false);
        if (tabHasNew(button->getUserInt())) badge->setVisible(true);
    }
}

// ---- the list ---------------------------------------------------------------------------

DataTable* Shop::tabTable(int tab) {
    switch (tab) {
        case ShopTab::Guns:
            return &config()->weaponTable;
        case ShopTab::Tools:
            return &config()->toolTable;
        case ShopTab::Allies:
        // Both tabs read one table; tabLists separates them by "isAlly".
        case ShopTab::Boats:
            return &config()->monsterTable;
        case ShopTab::Roles:
            return &config()->roleTable;
        default:
            // Null makes loadTick finish on its first call, which is how the other-items tab
            // completes.
            return nullptr;
    }
}

// Used twice for each list: initScrollView counts with it to size the scroll area, and loadTick
// skips rows with it. Both have to go by the same rule, or the height would not match the number
// of cards. An "isAlly" of 99 goes to the allies, 100 to the boats, and 0 to neither.
bool Shop::tabLists(int tab, TableRow* row) {
    if (!row) return false;
    switch (tab) {
        case ShopTab::Tools:
            return cell(row, "cost_type") >= 1;
        case ShopTab::Allies: {
            const int kind = cell(row, "isAlly");
            return kind >= 1 && kind < 100;
        }
        case ShopTab::Boats:
            return cell(row, "isAlly") >= 100;
        case ShopTab::Guns:
        case ShopTab::Roles:
            return true;
        default:
            return false;
    }
}

void Shop::initScrollView() {
    // Comes first because it stops the pending step of the previous list and sets loadIndex to 0
    // before the template and row count change.
    clearScrollList();

    const TabInfo* t = tabInfo(curTab);
    DataTable* table = tabTable(curTab);
    // A tab without a template name, or whose template is not found, goes on with the one used
    // before.
    if (t && t->templateName) {
        if (auto* found = findWidget<ImageView>(imgBg, t->templateName)) {
            itemTemplate = found;
        } else {
            engine::logf(engine::LogLevel::Error, "%s: the shop has no card template \"%s\"", kLayoutFile,
                         t->templateName);
        }
    }
    // Data rows are numbered from 1, and the table's count includes one row that is not data: a
    // count of 5 gives rowCount 4 and rows 1 to 4.
    rowCount = table ? table->GetRowCount() - 1 : 0;
    // A table that counts no rows at all would give -1.
    if (rowCount < 0) rowCount = 0;

    // A tab whose table has no data rows goes on as an empty list, so its build still ends
    // (the loading flag cleared, event 8 pushed) and the tabs and the tutorial go on.
    int rows = rowCount;
    if (curTab == ShopTab::Tools || curTab == ShopTab::Allies || curTab == ShopTab::Boats) {
        rows = 0;
        // Guns and roles list every row, so only these three tabs need counting. A null table
        // leaves rowCount at 0, and the loop never touches it.
        for (int i = 1; i <= rowCount; ++i) rows += tabLists(curTab, table->GetRow(i)) ? 1 : 0;
    }
    if (curTab == ShopTab::Other) rows = 0;
    // Division rounded up, three cards to a row: 7 roles give 9 / 3 = 3 rows, 6 give 8 / 3 = 2,
    // and 0 give none.
    if (curTab == ShopTab::Roles) rows = (rowCount + 2) / 3;
    const float rowHeight = (itemTemplate ? itemTemplate->getContentSize().height : 0) + kRowGap;
    // The full height is set before the first card exists, because placeCard works out the role
    // cards' places from it while the list is still growing.
    CommonFunc::initScrollHeight(scroll, rowHeight, rows);

    updateItemBtn();
    loadTick();
    clearTabNew(curTab);
    // The tab being viewed has nothing new any more: its badge goes out with the flags.
    updateBtnsNew();
}

void Shop::loadTick() {
    DataTable* table = tabTable(curTab);
    // Rows the tab does not list cost no step.
    while (loadIndex < rowCount && table && !tabLists(curTab, table->GetRow(loadIndex + 1))) ++loadIndex;

    // Reached when the rows run out, including when the skipping above ran past the last one. The
    // loading flag is lowered before the event is pushed, so whoever reacts to the event finds the
    // tabs taking taps again.
    if (loadIndex >= rowCount || !table) {
        // A true result adds the idle animations right away; otherwise they come with
        // HeroAnimsLoaded, which onEnter listens for.
        if (curTab == ShopTab::Roles && battle::BattleManager::GetSingleton()->loadRoleAvatars()) onLoadRoleBack();
        setLoadingStatus(false, scroll);
        PUSH_EVENT(GameEvent::WindowReady, static_cast<int>(WINDOW_ID));
        return;
    }
    createItem(table->GetRow(loadIndex + 1));
    // Counted up only after the card is made, since placeCard takes the row and column from
    // loadIndex.
    ++loadIndex;
    // The next step is an action on the layout, so stopping the layout's actions in
    // clearScrollList cancels it. That matters because the lambda holds this shop.
    layout->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kBuildStep), engine::CallFunc::create([this]() { loadTick(); })}));
}

void Shop::createItem(TableRow* row) {
    if (!row || !itemTemplate) return;
    auto* card = dynamic_cast<ImageView*>(itemTemplate->clone());
    if (!card) return;
    // The row travels with the card; findCard and renderCardsOf later identify a card by the row
    // it carries. The pointer is borrowed from the table.
    card->setUserData(row);
    renderCard(card, false);
    registerCardTargets(card, cell(row, "id"));
    placeCard(card);
}

void Shop::placeCard(ImageView* card) {
    const engine::Size templateSize = itemTemplate->getContentSize();
    if (curTab != ShopTab::Roles) {
        CommonFunc::verScrollAddItem(scroll, card, templateSize.height + kRowGap);
        return;
    }
    // Three role cards to a row: the middle one at the centre, the others a card's width
    // plus 6 to either side.
    const int row = loadIndex / 3;
    // loadIndex 7 gives row 2, column 1, the middle place; loadIndex 3 starts row 1 at the left.
    // With a card 200 wide, columns 0 and 2 lie 206 left and right of the centre. Counting by
    // loadIndex leaves no gaps because the roles tab skips no row.
    const int column = loadIndex % 3;
    const engine::Size inner = scroll->getInnerContainerSize();
    const float x = inner.width / 2 + (templateSize.width + kRowGap) * static_cast<float>(column - 1);
    // The row height has to be the one initScrollView sized the area with, template height plus
    // gap.
    const float y = CommonFunc::getScrollItemY(inner.height, templateSize.height + kRowGap, row);
    card->setPosition(engine::Vec2(x, y));
    scroll->addChild(card);
}

void Shop::registerCardTargets(ImageView* card, int id) {
    GuideManager* guide = GuideManager::GetSingleton();
    for (const CardTarget& target : kCardTargets) {
        // The tab is compared as well as the id, since ids 1 and 2 occur for both guns and tools.
        // The loop goes on after a match because a card can own several targets.
        if (target.tab != curTab || target.id != id) continue;
        if (engine::ui::Widget* child = findWidget(card, target.child))
            guide->registerWinBtn(WindowId::Shop, target.index, child, 1);
    }
}

void Shop::forgetCardTargets() {
    // The cards go with the list: the tutorial must never be handed one of them again.
    GuideManager* guide = GuideManager::GetSingleton();
    // Goes through the targets of every tab, not just curTab's: on a tab switch curTab already
    // names the new tab while the old tab's cards are being dropped.
    for (const CardTarget& target : kCardTargets) {
        if (guide->getBtn(WindowId::Shop, target.index)) guide->registerWinBtn(WindowId::Shop, target.index, nullptr, 0);
    }
}

void Shop::onLoadRoleBack() {
    // The event can arrive while another tab is open; the roles list then gets its animations at
    // the end of its own build.
    if (curTab != ShopTab::Roles) return;
    DataTable& avatars = config()->avatarTable;
    for (ImageView* card : getCards()) {
        // A list built again, or an event 22 after the direct call, never adds a second one.
        if (card->getChildByTag(kRoleAnimTag)) continue;
        TableRow* avatar = avatars.FindRowById(cell(ShopCard::cardRow(card), "id"));
        // A role without a row of the same id in the avatar table keeps its card, without an
        // animation.
        if (!avatar) continue;
        engine::anim::Armature* armature = engine::anim::Armature::create(avatar->Get("role").str());
        if (!armature) continue;
        armature->getAnimation()->setSpeedScale(kRoleAnimSpeed);
        armature->getAnimation()->play(kRoleIdle, -1, 1);
        if (engine::Node* place = findWidget(card, "role")) armature->setPosition(place->getPosition());
        // The tag is what the check at the top of the loop looks for, so it has to stay the same
        // in both places.
        card->addChild(armature, 0, kRoleAnimTag);
    }
}

// Redraws the existing cards in place, where initScrollView would remove and rebuild them. During
// a build it reaches only the cards made so far.
void Shop::updateAllScrollItem() {
    for (ImageView* card : getCards()) renderCard(card, false);
}

void Shop::clearScrollList() {
    // Stops every action on the layout, not just the build step, so any other action run on the
    // layout ends here too.
    if (layout) layout->stopAllActions();
    // Has to come before the cards are removed, while the registered buttons still exist.
    forgetCardTargets();
    CommonFunc::clearScrollList(scroll);
    loadIndex = 0;
}

// Returns a fresh list of plain pointers that is good only until the list is next cleared.
// Children of the scroll view that are not images are left out.
std::vector<ImageView*> Shop::getCards() const {
    std::vector<ImageView*> cards;
    if (!scroll) return cards;
    for (engine::Node* child : scroll->getChildren()) {
        if (auto* card = dynamic_cast<ImageView*>(child)) cards.push_back(card);
    }
    return cards;
}

ImageView* Shop::findCard(int id) const {
    for (ImageView* card : getCards()) {
        if (cell(ShopCard::cardRow(card), "id") == id) return card;
    }
    // Also the answer for a row whose card has not been built yet.
    return nullptr;
}

// ---- cards ------------------------------------------------------------------------------

void Shop::addCardKind(std::unique_ptr<ShopCard> kind) {
    if (!kind) return;
    const int tab = kind->getTab();
    // A kind already there for the tab is destroyed. Buttons bound by bindButton keep a plain
    // pointer to their kind, so replace one only while none of its cards stand.
    cardKinds[tab] = std::move(kind);
}

ShopCard* Shop::getCardKind(int tab) const {
    auto it = cardKinds.find(tab);
    return it == cardKinds.end() ? nullptr : it->second.get();
}

void Shop::renderCard(ImageView* card, bool animate) {
    if (ShopCard* kind = getCardKind(curTab)) kind->render(card, animate);
}

void Shop::renderCardsOf(int id, bool animate) {
    for (ImageView* card : getCards()) {
        if (cell(ShopCard::cardRow(card), "id") == id) renderCard(card, animate);
    }
}

// This and the four methods below use a fixed kind whatever tab is open, where renderCard goes by
// curTab. The card has to belong to that kind.
void Shop::updateGunItem(ImageView* card, bool animate) {
    if (ShopCard* kind = getCardKind(ShopTab::Guns)) kind->render(card, animate);
}

void Shop::updateToolItem(ImageView* card, bool animate) {
    if (ShopCard* kind = getCardKind(ShopTab::Tools)) kind->render(card, animate);
}

void Shop::updateAllyItem(ImageView* card, bool animate) {
    if (ShopCard* kind = getCardKind(ShopTab::Allies)) kind->render(card, animate);
}

void Shop::updateBoatItem(ImageView* card, bool animate) {
    if (ShopCard* kind = getCardKind(ShopTab::Boats)) kind->render(card, animate);
}

void Shop::updateRoleItem(ImageView* card) {
    if (ShopCard* kind = getCardKind(ShopTab::Roles)) kind->render(card, false);
}

// ---- card buttons -----------------------------------------------------------------------

void Shop::setButtonHandler(ShopButton button, ButtonHandler handler) {
    // An empty function erases the entry instead of being stored, so onCardButton finds nothing
    // and never calls an empty handler.
    if (handler) {
        buttonHandlers[button] = std::move(handler);
    } else {
        buttonHandlers.erase(button);
    }
}

// The listener remembers the kind and the action but not the handler, which onCardButton looks up
// at each touch. A handler set after the cards were built therefore works on them too. The user
// data is stored as a plain pointer and has to stay valid as long as the button can be tapped.
void Shop::bindButton(Widget* button, ShopCard& kind, ShopButton action, void* userData) {
    if (!button) return;
    button->setUserData(userData);
    button->setUserInt(static_cast<int>(action));
    ShopCard* bound = &kind;
    button->addTouchEventListener([this, bound, action](engine::Ref* sender, TouchEventType type) {
        onCardButton(*bound, action, sender, type);
    });
}

ShopButton Shop::getBoundAction(const Widget* button) {
    // The user int alone cannot tell that a button was never bound, so a missing listener decides
    // it. Meant for card buttons only: a tab button also has a listener, but its user int is a tab
    // id.
    if (!button || !button->getTouchEventListener()) return ShopButton::None;
    return static_cast<ShopButton>(button->getUserInt());
}

void Shop::onCardButton(ShopCard& kind, ShopButton action, engine::Ref* sender, TouchEventType type) {
    auto it = buttonHandlers.find(action);
    auto* button = dynamic_cast<Widget*>(sender);
    // The touch ends here when the action has no handler or the sender is not a widget.
    if (it == buttonHandlers.end() || !button) return;
    // A copy: the handler may replace the handlers (or the button's own listener).
    ButtonHandler handler = it->second;
    handler(kind, button, type);
}

void Shop::onTouchUnequipCard(ShopCard& kind, Widget* button, TouchEventType type) {
    // The helper for buttons inside a scroll view, so that dragging the list by this button does
    // not unequip the item.
    if (!CommonFunc::onTouchBtnInScroll(button, type, ShopSound::Equip)) return;
    void* record = button->getUserData();
    if (!record) return;
    // Read before the record is changed; afterUnequip then needs only the id to find the cards to
    // redraw.
    const int id = kind.getRecordId(record);
    kind.equip(record, false);
    afterUnequip(id);
}

}  // namespace ui::window
