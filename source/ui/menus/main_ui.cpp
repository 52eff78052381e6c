/*
 * Runs the main menu: init looks up the layout's widgets, and onEnter builds the level map from
 * the level table, hooks up events and buttons and starts a one-second tick. The map is built once
 * per opening. After that setLevelImg redraws it from the current level, reading the int that each
 * button, dot and reward icon carries as user data. The flag canTouch gates both the menu buttons
 * and the level buttons, so a code path that clears it has to set it again. A level tap goes
 * through onTouchLevel and a short fly-out to levelStart, which hands the level to the battle
 * manager. onExit empties the lists and removes the clones, so that the next onEnter starts with a
 * bare map.
 */
#include "ui/menus/main_ui.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/battle_manager.h"
#include "battle/effect.h"
#include "core/base_function.h"
#include "core/callback_item.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/event_center.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/action/actions_ease.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/guide_manager.h"
#include "progression/player_manager.h"
#include "progression/prog_common.h"
#include "progression/pve_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "services/sound_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/pic_make.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

using engine::CallFunc;
using engine::CallFuncN;
using engine::Color3B;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;
using engine::ui::ImageView;
using engine::ui::findWidget;

constexpr int kClickSound = 1003;
constexpr int kMenuMusic = 1001;
constexpr int kRefusedSound = 1015;
constexpr int kEnergySound = 1016;
// Names the scheduled tick; onExit unschedules by this same key, so both calls must keep using it.
constexpr const char* kTickKey = "MainUI::tick";

constexpr const char* kLevelPassed = "gui/icon/mainui_lvlbtn1.png";
constexpr const char* kLevelLocked = "gui/icon/mainui_lvlbtn0.png";
constexpr const char* kRoadLit = "gui/icon/mainui_lu1.png";
constexpr const char* kRoadDark = "gui/icon/mainui_lu0.png";
constexpr const char* kLightPlain = "gui/icon/mainui_curlevellight.png";
constexpr const char* kLightBoss = "gui/pic/boos_light.png";
constexpr const char* kSkull = "gui/icon/boos_iskill.png";
constexpr const char* kBossLabel = "gui/txt/boss.png";
constexpr const char* kSaucer = "gui/pic/ufo.png";
constexpr const char* kBread = "gui/icon/bread.png";

// Both the place where a saucer is created on its button and the centre that ufoMove picks its
// targets around.
const Vec2 kSaucerHome(123, 98);
const Color3B kLockedTint{100, 100, 100};

CommonConfig* config() {
    return CommonConfig::GetSingleton();
}

int iniInt(const char* key) {
    return static_cast<int>(config()->ini[key]);
}

std::string iniText(const char* key) {
    return std::string(static_cast<const char*>(config()->ini[key]));
}

// Tints a node and, when it has one, its "icon" child.
void tintWithIcon(engine::Node* node, const Color3B& colour) {
    node->setColor(colour);
    if (engine::Node* icon = findWidget(node, "icon")) icon->setColor(colour);
}

// A level button's picture: a fresh texture every redraw (the button adapts to it).
void setPicture(ImageView* image, const std::string& path) {
    if (!path.empty()) image->loadTexture(path, engine::ui::TextureResType::LOCAL);
}

// Makes a picture that setLevelImg can find again by its tag and remove at the next redraw. It
// returns null when the image cannot be created, and the callers then leave that mark out.
ImageView* makeMark(const char* path, const Vec2& at, int tag) {
    ImageView* mark = ImageView::create(path);
    if (!mark) return nullptr;
    mark->setPosition(at);
    mark->setTag(tag);
    return mark;
}

// The row behind a reward entry and the row's picture, by item type; null when the item
// type has no place on the map or its row is missing.
TableRow* rewardRow(int type, int id) {
    switch (type) {
        case ItemType::Gun:
        case ItemType::Tool:
        case ItemType::Ally:
            return PicMake::itemRow(type, id);
        // Monsters have a table of their own; the other three types go through PicMake's lookup.
        case ItemType::NewMonster:
            return config()->monsterTable.FindRowById(id);
        default:
            return nullptr;
    }
}

}  // namespace

MainUI::MainUI() = default;
MainUI::~MainUI() = default;

// Reads back the number stored by setIntData. A null node gives 0, and so does a node whose user
// data is still null; 0 is also the value of kBtnShop.
int MainUI::intData(const engine::Node* node) {
    return node ? static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData())) : 0;
}

// The number itself is packed into the user data pointer, so nothing is allocated and nothing has
// to be freed. The pointer must never be dereferenced, and these widgets cannot use their user
// data for anything else.
void MainUI::setIntData(engine::Node* node, int value) {
    if (node) node->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

// Fails when a widget that later code uses without a test is absent: the scroll view, the light,
// the two background tiles, the templates and the four buttons. Finer pieces such as shopLight,
// imgNew, txtTimes, imgDot, shipLayer and energyFill may be null and are tested where they are
// used.
bool MainUI::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    scroll = findWidget<engine::ui::ScrollView>(layout, "scroll");
    if (!scroll) return false;
    engine::Node* inner = scroll->getInnerContainer();
    light = findWidget<ImageView>(inner, "light");
    item1 = findWidget(inner, "item1");
    item2 = findWidget(inner, "item2");
    // These five from the layout are templates: the map and the fly-out work with clones of temp,
    // road, icon_item, img_next and level_effect, and leave the originals where they are.
    temp = dynamic_cast<ImageView*>(layout->getChildByName("temp"));
    road = dynamic_cast<ImageView*>(layout->getChildByName("road"));
    iconItem = dynamic_cast<ImageView*>(layout->getChildByName("icon_item"));
    imgNext = dynamic_cast<Widget*>(layout->getChildByName("img_next"));
    levelEffect = dynamic_cast<Widget*>(layout->getChildByName("level_effect"));
    if (!light || !item1 || !item2 || !temp || !road || !iconItem || !imgNext || !levelEffect) return false;

    btnShop = dynamic_cast<Widget*>(layout->getChildByName("btn_shop"));
    slotBtn = dynamic_cast<Widget*>(layout->getChildByName("slot_btn"));
    btnLogin = dynamic_cast<Widget*>(layout->getChildByName("btn_login"));
    btnRecharge = dynamic_cast<Widget*>(layout->getChildByName("btn_recharge"));
    if (!btnShop || !slotBtn || !btnLogin || !btnRecharge) return false;
    shopLight = findWidget(btnShop, "light");
    imgNew = findWidget(btnShop, "img_new");
    const char* const panels[3] = {"num1", "num2", "num3"};
    for (int i = 0; i < 3; ++i) {
        Widget* panel = dynamic_cast<Widget*>(layout->getChildByName(panels[i]));
        numIcons[i] = findWidget<ImageView>(panel, "icon");
        numLabels[i] = findWidget<engine::ui::TextBMFont>(panel, "num");
    }
    txtTimes = findWidget<engine::ui::TextBMFont>(slotBtn, "txt_times");
    txtClock = findWidget(slotBtn, "txt_clock");
    imgDot = findWidget(btnRecharge, "img_dian");
    shipLayer = dynamic_cast<Widget*>(layout->getChildByName("ship_layer"));
    imgShip = dynamic_cast<ImageView*>(layout->getChildByName("img_ship"));
    timeTitle = dynamic_cast<Widget*>(layout->getChildByName("time_title"));
    timeLabel = findWidget<engine::ui::TextBMFont>(timeTitle, "time");
    energyFill = findWidget(timeTitle, "energy_fill");

    // onTouchBtn serves all four buttons with one handler and tells them apart by these numbers
    // alone.
    setIntData(btnShop, kBtnShop);
    setIntData(slotBtn, kBtnSlot);
    setIntData(btnLogin, kBtnLogin);
    setIntData(btnRecharge, kBtnRecharge);
    // The hero roles' bodies load in the background while the player looks at the menu.
    battle::BattleManager::GetSingleton()->loadRoleAvatars();
    return true;
}

// ---- entering and leaving -------------------------------------------------------------------

void MainUI::onEnter() {
    BaseWindow::onEnter();

    EventsDispatcher* events = EventsDispatcher::GetSingleton();
    CallbackItem* props = CallBackItemMaker(this, &MainUI::setPropNum);
    // When the dispatcher refuses the registration, the callback item still belongs to this method
    // and is released here; the same goes for the next one.
    if (props && !events->RegisterEventProc(GameEvent::PropsChanged, props)) ReleaseCallBackItem(props);
    CallbackItem* cleared = CallBackItemMaker(this, &MainUI::setLevelImg);
    if (cleared && !events->RegisterEventProc(GameEvent::LevelFirstCleared, cleared)) ReleaseCallBackItem(cleared);

    EventCenter::GetSingleton()->addEventListener(EventCenter::kCloseWindow, this,
                                                   EventCenter::WindowCallback([this](int id) { onWindowClose(id); }));

    SoundManager* sound = SoundManager::GetSingleton();
    // Music that is already playing is left alone, so coming back to the menu does not restart the
    // track.
    if (sound->isMusicEnabled() && !sound->isMusicPlaying()) sound->playMusicById(kMenuMusic, true);

    // The two background tiles start side by side; onScrollEvent moves them along in steps of one
    // tile width.
    item1->setPositionX(0);
    item2->setPositionX(item2->getCustomSize().width);

    // Called once by hand so that the plays and the countdown are right at once and not only after
    // the first second. On the very first opening heartTimer is 0, so this call also sends out a
    // pair of puffs.
    tick(1.0f);
    layout->schedule([this](float dt) { tick(dt); }, 1.0f, kTickKey);
    setPropNum(true);

    if (shopLight) {
        // Stopping the old actions first keeps a second opening from running two endless fades on
        // the same light.
        shopLight->stopAllActions();
        shopLight->setOpacity(255);
        shopLight->runAction(engine::RepeatForever::create(
            Sequence::create({engine::FadeTo::create(1.0f, 100), engine::FadeTo::create(1.0f, 255)})));
    }

    auto buttons = [this](engine::Ref* sender, TouchEventType type) { onTouchBtn(sender, type); };
    btnShop->addTouchEventListener(buttons);
    slotBtn->addTouchEventListener(buttons);
    slotBtn->setTouchEnabled(true);
    scroll->addEventListener(
        [this](engine::Ref* sender, engine::ui::ScrollView::EventType type) { onScrollEvent(sender, type); });
    btnLogin->setTouchEnabled(true);
    btnRecharge->setTouchEnabled(true);
    btnLogin->addTouchEventListener(buttons);
    btnRecharge->addTouchEventListener(buttons);

    // Numbers the widgets the guide can point at: 0 is the shop, 1 to 3 the counters, 6 the slot
    // button. Number 5, the first level button, is registered in buildLevelMap because it does not
    // exist before then.
    GuideManager* guide = GuideManager::GetSingleton();
    const char* const targets[] = {"num1", "num2", "num3"};
    for (int i = 0; i < 3; ++i) {
        if (auto* panel = dynamic_cast<Widget*>(layout->getChildByName(targets[i])))
            guide->registerWinBtn(WINDOW_ID, i + 1, panel, 1);
    }
    guide->registerWinBtn(WINDOW_ID, 0, btnShop, 1);
    guide->registerWinBtn(WINDOW_ID, 6, slotBtn, 1);

    buildLevelMap();
    setLevelImg();
    // Set before the sign-in check below, because signInPrompt clears it again for a moment. It
    // also frees a flag left false when the menu was closed during a fly-out.
    canTouch = true;

    // While the guide is bound to this window, neither the sign-in prompt nor the automatic scroll
    // may get in its way.
    if (guide->getGuideBindWin() != WINDOW_ID) {
        if (!PlayerManager::GetSingleton()->checkSignIn()) signInPrompt();
        scrollToCurLevel();
    }
    shipShowTick();
    refreshPackAndNew();
    if (imgDot) {
        imgDot->stopAllActions();
        imgDot->setRotation(0);
        CommonFunc::shakeMsgIcon(imgDot, 2.0f);
    }
}

// Undoes what onEnter built. buildLevelMap only appends to the lists, so skipping the clearing
// would give every level a second button on the next opening.
void MainUI::onExit() {
    layout->unschedule(kTickKey);
    EventsDispatcher::GetSingleton()->UnregisterEventProc(this);
    CommonFunc::clearImageList(levelBtns);
    CommonFunc::clearImageList(roadDots);
    CommonFunc::clearImageList(rewardIcons);
    // Nothing of this opening stays behind for the next one.
    if (endImage) {
        endImage->removeFromParent();
        endImage = nullptr;
    }
    // Reached when the window leaves while the energy fly-out is still running; otherwise
    // levelStart has already set the pointer to null.
    if (flyOut) {
        flyOut->removeFromParent();
        flyOut = nullptr;
    }
    if (shopLight) shopLight->stopAllActions();
    if (shipLayer) shipLayer->removeAllChildren();
    BaseWindow::onExit();
}

void MainUI::onTouchRoot(engine::Ref* sender, TouchEventType type) {
    if (CommonFunc::onTouchLayer(sender, type)) doBgAction(Private::WindowHide, [this] { onScaleEnd(); });
}

// ---- the other windows ------------------------------------------------------------------------

void MainUI::onWindowClose(int windowId) {
    if (windowId == WindowId::Battle) {
        scrollToCurLevel();
    } else if (windowId == WindowId::Shop) {
        if (GuideManager::GetSingleton()->getGuideBindWin() != WINDOW_ID &&
            !PlayerManager::GetSingleton()->checkSignIn())
            signInPrompt();
    }
    refreshPackAndNew();
}

// Blocks taps for 1.5 s, while the reward window opens after 1.0 s. The extra half second keeps a
// tap meant for the menu from landing just as that window appears. The release is an action of its
// own and does not depend on the opening.
void MainUI::signInPrompt() {
    canTouch = false;
    layout->runAction(Sequence::create({DelayTime::create(1.0f), CallFunc::create([this] { openLoginReward(); })}));
    layout->runAction(Sequence::create({DelayTime::create(1.5f), CallFunc::create([this] { setEnterBattle(); })}));
}

void MainUI::openLoginReward() {
    WindowManager::GetSingleton()->open(WindowId::LoginReward);
}

void MainUI::setEnterBattle() {
    canTouch = true;
}

// Hides the pack button once the pack is owned and switches its touch off along with it. The "new"
// mark on the shop shows if at least one weapon, tool, ally or boat is still new.
void MainUI::refreshPackAndNew() {
    const bool packOwned = PlayerManager::GetSingleton()->haveChangeSheep();
    btnRecharge->setVisible(!packOwned);
    btnRecharge->setTouchEnabled(!packOwned);
    if (imgNew) {
        PlayerManager* player = PlayerManager::GetSingleton();
        const bool anyNew = WeaponManager::GetSingleton()->haveWeaponIsNew() ||
                            ToolManager::GetSingleton()->haveToolIsNew() || player->haveAllyIsNew() ||
                            player->haveBoatIsNew();
        imgNew->setVisible(anyNew);
    }
}

// ---- buttons and counters -----------------------------------------------------------------------

void MainUI::onTouchBtn(engine::Ref* sender, TouchEventType type) {
    if (!canTouch) return;
    // Goes on only for the touch phase that the shared helper accepts as a click; the other phases
    // end here.
    if (!CommonFunc::onTouchBtn(sender, type, kClickSound)) return;
    WindowManager* windows = WindowManager::GetSingleton();
    switch (intData(dynamic_cast<engine::Node*>(sender))) {
        case kBtnShop:
            windows->open(WindowId::Shop);
            break;
        case kBtnSlot: {
            PveManager* pve = PveManager::GetSingleton();
            const int levelId = pve->getRandomGameId();
            // An id below 1 means that no bonus level was handed out, so there is no play to give
            // back on this path.
            if (levelId < 1) {
                // The level manager has already said why.
                SoundManager::GetSingleton()->playEffectSoundById(kRefusedSound, false);
                break;
            }
            // A bonus battle that does not start (too little energy for it, or a level the
            // data cannot set up) gives its play back.
            if (battle::BattleManager::GetSingleton()->prepareGame(levelId) != battle::PREPARE_STARTED)
                pve->giveBackRandomPlay();
            break;
        }
        case kBtnLogin:
            windows->open(WindowId::Login);
            break;
        case kBtnRecharge:
            windows->open(WindowId::PackOffer);
            break;
        default:
            break;
    }
}

// Called with false it does nothing. The three counters are matched by index: num1 shows bread,
// num2 energy and num3 coins.
void MainUI::setPropNum(bool refresh) {
    if (!refresh) return;
    PlayerManager* player = PlayerManager::GetSingleton();
    const int types[3] = {ItemType::Bread, ItemType::Energy, ItemType::Coin};
    for (int i = 0; i < 3; ++i)
        CommonFunc::setMoneyIcon(numIcons[i], numLabels[i], types[i], player->getProp(types[i]), false);
}

// The plays read as "left/maximum": 2 left with rand_times at 5 gives "2/5". They are read afresh
// each second, so a change made elsewhere shows up without an event of its own.
void MainUI::tick(float dt) {
    if (txtTimes)
        txtTimes->setString(std::to_string(PveManager::GetSingleton()->getRandLeftTimes()) + "/" +
                            iniText("rand_times"));
    if (txtClock) txtClock->setVisible(false);
    updateEnergyTime();
    showHeart(dt);
}

void MainUI::updateEnergyTime() {
    PlayerManager* player = PlayerManager::GetSingleton();
    const int energy = player->getProp(ItemType::Energy);
    const int cap = player->getProp(PlayerManager::kEnergyMax);
    // With energy at or above the cap there is no next point to wait for, so the fill is shown in
    // place of the countdown.
    if (energy >= cap) {
        if (energyFill) energyFill->setVisible(true);
        if (timeLabel) timeLabel->setVisible(false);
        return;
    }
    if (energyFill) energyFill->setVisible(false);
    if (!timeLabel) return;
    timeLabel->setVisible(true);
    // Last point's time plus the interval, minus now. With an interval of 300 and a point gained
    // 100 s ago, 200 s are left and the label reads "03:20".
    const double left = player->getLastAddEnergyTime() + iniInt("player_energy_interval") - prog::now();
    int seconds = static_cast<int>(left);
    // A clock set back or a point already due: the countdown stops at zero, never below.
    if (seconds < 0) seconds = 0;
    char text[32];
    // Minutes are not split into hours: 3700 s would show as "61:40".
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    timeLabel->setString(text);
}

// Sends two bread puffs up from the pack button, then waits about 2 to 4 s for the next pair. The
// timer only moves with tick, so the real gap is rounded up to whole seconds. The puffs are
// children of the button.
void MainUI::showHeart(float dt) {
    heartTimer -= dt;
    if (heartTimer > 0) return;
    heartTimer = static_cast<float>(BaseFunction::Random(20, 40)) * 0.1f;
    const engine::Size& size = btnRecharge->getContentSize();
    const Vec2 start(size.width / 2 - 27, size.height / 2 - 10);
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* puff = engine::Sprite::create(kBread);
        if (!puff) continue;
        puff->setScale(0.5f);
        puff->setPosition(start);
        btnRecharge->addChild(puff);
        // Made anew for each puff, since each needs its own removal. It sits at the end of the
        // scale sequence, which lasts as long as the move and the fade, so the puff goes when all
        // three are done.
        auto* end = CallFuncN::create([this](engine::Node* node) { heartShowEnd(node); });
        if (i == 0) {
            puff->runAction(engine::MoveBy::create(0.7f, Vec2(-50, 50)));
            puff->runAction(engine::FadeTo::create(0.7f, 100));
            puff->runAction(Sequence::create({engine::ScaleTo::create(0.7f, 0.8f), end}));
        } else {
            // The second puff follows the same path 0.2 s later and stays hidden until then;
            // otherwise it would sit still over the start point. It is gone after 0.9 s, well
            // before the next pair can start.
            puff->setVisible(false);
            puff->runAction(Sequence::create(
                {DelayTime::create(0.2f), engine::Show::create(), engine::MoveBy::create(0.7f, Vec2(-50, 50))}));
            puff->runAction(Sequence::create({DelayTime::create(0.2f), engine::FadeTo::create(0.7f, 100)}));
            puff->runAction(Sequence::create({DelayTime::create(0.2f), engine::ScaleTo::create(0.7f, 0.8f), end}));
        }
    }
}

void MainUI::heartShowEnd(engine::Node* node) {
    if (node) node->removeFromParent();
}

// ---- ships ------------------------------------------------------------------------------------

void MainUI::shipShowTick() {
    const int delay = BaseFunction::Random(10, 20);
    const int side = BaseFunction::Random(0, 10);
    shipMoveAction(side >= 6);
    layout->runAction(Sequence::create(
        {DelayTime::create(static_cast<float>(delay)), CallFunc::create([this] { shipShowTick(); })}));
}

// The height is drawn from the range in "main_ui_randY". A ship from the right goes from x 1400 to
// -600 and one from the left from -400 to 1600; the latter is mirrored to face the way it moves.
void MainUI::shipMoveAction(bool fromRight) {
    IdNum range;
    CellParser::readStringData(iniText("main_ui_randY"), range);
    const int y = BaseFunction::Random(range.id, range.num);
    if (!shipLayer || !imgShip) return;
    auto* ship = dynamic_cast<ImageView*>(imgShip->clone());
    if (!ship) return;
    shipLayer->addChild(ship);
    ship->setFlippedX(!fromRight);
    ship->setPosition(Vec2(fromRight ? 1400.0f : -400.0f, static_cast<float>(y)));
    ship->runAction(Sequence::create({engine::MoveBy::create(30.0f, Vec2(fromRight ? -2000.0f : 2000.0f, 0)),
                                      CallFuncN::create([this](engine::Node* node) { shipMoveEnd(node); })}));
}

void MainUI::shipMoveEnd(engine::Node* node) {
    if (node) node->removeFromParent();
}

// ---- the level map ------------------------------------------------------------------------------

int MainUI::mapLevelCount() {
    IdNum range;
    CellParser::readStringData(iniText("pve_lottery_id"), range);
    // The 2 stands for the header row and for the last level of the range, which b - a does not
    // count. For example, 60 rows and a range of 55_59 give 60 - 4 - 2 = 54 map levels.
    const int count = config()->gameTable.GetRowCount() - (range.num - range.id) - 2;
    return count > 0 ? count : 0;
}

// Walks the list from the front and returns null when no button carries the id.
ImageView* MainUI::getLevelBtn(int levelId) const {
    for (ImageView* button : levelBtns)
        if (intData(button) == levelId) return button;
    return nullptr;
}

void MainUI::buildLevelMap() {
    const int count = mapLevelCount();
    // Set before the loop because placeRewards reads it, and kept afterwards for scrollToCurLevel.
    slotWidth = temp->getCustomSize().width + kSlotGap;
    const float width = slotWidth;
    CommonFunc::initScrollWidth(scroll, width, count);
    const int cur = PveManager::GetSingleton()->getCurLevel();
    DataTable& levels = config()->gameTable;

    // Row 0 is the header, so the levels start at row 1. A row or clone that fails is skipped but
    // its slot stays empty, since x follows from i and not from the number of buttons made.
    for (int i = 1; i <= count; ++i) {
        TableRow* row = levels.GetRow(i);
        if (!row) continue;
        const int id = row->Get("id").toInt();
        const bool odd = i % 2 == 1;
        const float x = CommonFunc::getScrollItemX(width, i - 1);
        const float y = odd ? 70.0f : 135.0f;

        auto* button = dynamic_cast<ImageView*>(temp->clone());
        if (!button) continue;
        if (auto* label = findWidget<engine::ui::TextAtlas>(button, "txt")) label->setString(std::to_string(id));
        button->setPosition(Vec2(x, y));
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchLevel(sender, type); });
        // Buttons and dots keep the row's id while reward icons keep the position i. setLevelImg
        // compares both with the current level, so map rows need ids equal to their positions.
        setIntData(button, id);
        scroll->addChild(button, kZLevel);
        levelBtns.pushBack(button);
        if (i == 1) GuideManager::GetSingleton()->registerWinBtn(WINDOW_ID, 5, button, 1);

        // The last level has no road after it. From an odd level at y 70 the dots climb to 89, 103
        // and 117; from an even one at 135 they descend to 116, 102 and 88. Each dot carries the
        // id of the level it leaves.
        if (i < count) {
            for (int j = 1; j <= 3; ++j) {
                auto* dot = dynamic_cast<ImageView*>(road->clone());
                if (!dot) continue;
                const float rise = 14.0f * static_cast<float>(j) + 5.0f;
                dot->setPosition(Vec2(x + 18 + (width / 5) * static_cast<float>(j), odd ? y + rise : y - rise));
                setIntData(dot, id);
                scroll->addChild(dot, kZRoad);
                roadDots.pushBack(dot);
            }
        }
        placeRewards(i, row, x, y, odd, cur);
    }

    // The end of the map: one more slot for the picture that closes it.
    engine::Size inner = scroll->getInnerContainerSize();
    // The inner width grows before the end picture is placed, which makes room for it in the slot
    // after the last level.
    inner.width += imgNext->getContentSize().width;
    scroll->setInnerContainerSize(inner);
    if (auto* end = imgNext->clone()) {
        end->setPosition(Vec2(CommonFunc::getScrollItemX(width, count), scroll->getInnerContainerSize().height / 2));
        scroll->addChild(end);
        endImage = end;
    }
}

// Puts one icon on the map for each reward that has a row, at an offset that depends on its type,
// on the zigzag side and on whether the level has a boss. The icon remembers the level's position,
// from which setLevelImg tints it later.
void MainUI::placeRewards(int position, TableRow* row, float x, float y, bool odd, int curLevel) {
    std::vector<TypeIdNum> rewards;
    CellParser::readStringData(row->Get("reward").str(), rewards);
    const bool boss = row->Get("isboss").toInt() >= 1;
    const float half = slotWidth / 2;
    for (const TypeIdNum& reward : rewards) {
        TableRow* itemRow = rewardRow(reward.type, reward.id);
        if (!itemRow) continue;
        Vec2 at;
        Vec2 anchor(0.5f, 0.5f);
        switch (reward.type) {
            case ItemType::Gun:
                at.x = boss ? half + x + 55 : x - 20;
                // The boss offsets differ by 70 between odd and even levels, which nearly cancels
                // the zigzag step of 65: 70 - 25 = 45 against 135 - 95 = 40. An ordinary level has
                // its gun above the button when odd and below it when even.
                at.y = boss ? (odd ? y - 25 : y - 95) : (odd ? y + 90 : y - 90);
                break;
            case ItemType::Tool:
                at = Vec2(half + x, odd ? y + 75 : y + 5);
                break;
            case ItemType::Ally:
                at.x = boss ? half + x + 55 : x + 50;
                at.y = boss ? (odd ? y + 55 : y - 15) : (odd ? y + 90 : y - 90);
                anchor = Vec2(0.5f, 0.3f);
                break;
            default:  // a monster the level brings in for the first time
                at = Vec2(half + x, odd ? y - 5 : y - 75);
                anchor = Vec2(0.5f, 0.35f);
                break;
        }
        auto* icon = dynamic_cast<ImageView*>(iconItem->clone());
        if (!icon) continue;
        icon->setPosition(at);
        if (auto* picture = findWidget<ImageView>(icon, "icon")) {
            picture->setAnchorPoint(anchor);
            setPicture(picture, itemRow->Get("icon").str());
        }
        scroll->addChild(icon, kZReward);
        setIntData(icon, position);
        rewardIcons.pushBack(icon);
        tintWithIcon(icon, position > curLevel ? kLockedTint : Color3B::WHITE);
    }
}

// Redraws the whole map from the current level and can be called any number of times. Levels up to
// and including the current one are open to touch, later ones are locked. With the current level
// at 8, a boss at 7 wears the skull, a boss at 8 is in full colour without it, and a boss at 9 is
// darkened.
void MainUI::setLevelImg() {
    const int cur = PveManager::GetSingleton()->getCurLevel();
    // Hidden first and shown again only by the button whose id matches, so the light stays off
    // when the current level is not on the map. Stopping its actions keeps the pulses from piling
    // up.
    light->setVisible(false);
    light->stopAllActions();

    for (ImageView* icon : rewardIcons) tintWithIcon(icon, intData(icon) > cur ? kLockedTint : Color3B::WHITE);

    const float midHeight = scroll->getContentSize().height / 2;
    for (ImageView* button : levelBtns) {
        const int id = intData(button);
        // A row that cannot be found by the button's id draws as a plain level.
        TableRow* row = config()->gameTable.FindRowById(id);
        const bool boss = row && row->Get("isboss").toInt() >= 1;
        const bool saucer = row && row->Get("isUFO").toInt() >= 1;
        const bool locked = id > cur;
        const Vec2 before = button->getPosition();

        button->setTouchEnabled(!locked);
        // Marks of the last redraw go before this one's are added, so none stacks.
        button->removeChildByTag(kTagSkull);
        button->removeChildByTag(kTagBossLabel);
        if (boss) {
            setPicture(button, row->Get("boss_path").str());
            button->setColor(locked ? kLockedTint : Color3B::WHITE);
            if (id < cur) {
                if (ImageView* skull = makeMark(kSkull, Vec2(170, 70), kTagSkull)) button->addChild(skull, kZSkull);
            }
            if (ImageView* label = makeMark(kBossLabel, Vec2(125, 45), kTagBossLabel)) {
                if (locked) label->setColor(kLockedTint);
                button->addChild(label);
            }
            button->setPositionY(midHeight);
        } else {
            setPicture(button, locked ? kLevelLocked : kLevelPassed);
        }
        // Placed after the new picture is loaded, because the position is taken from the button's
        // size, which adapts to that picture.
        if (auto* label = findWidget<engine::ui::TextAtlas>(button, "txt")) {
            label->setVisible(true);
            label->setPosition(Vec2(button->getContentSize().width - 30, 20));
        }

        if (saucer) {
            // A redraw replaces the saucer with a new one at its home point. Only on an open level
            // does it drift; on a locked one it stays still and dark.
            button->removeChildByTag(kTagSaucer);
            if (ImageView* ufo = makeMark(kSaucer, kSaucerHome, kTagSaucer)) {
                button->addChild(ufo);
                if (locked) {
                    ufo->setColor(kLockedTint);
                } else {
                    ufoMove(ufo);
                }
            }
        }

        if (id == cur) {
            light->loadTexture(boss ? kLightBoss : kLightPlain, engine::ui::TextureResType::LOCAL);
            light->setPosition(boss ? Vec2(before.x, before.y - 10) : Vec2(before.x, before.y + 6));
            light->setLocalZOrder(kZLight);
            light->setScale(1.0f);
            light->setVisible(true);
            light->runAction(engine::RepeatForever::create(
                Sequence::create({engine::ScaleTo::create(1.0f, 0.5f), engine::ScaleTo::create(1.0f, 1.0f)})));
        }
    }

    // A road is lit once the level it leaves lies behind the current one, so the dots after the
    // current level stay dark.
    for (ImageView* dot : roadDots) setPicture(dot, intData(dot) < cur ? kRoadLit : kRoadDark);
}

// Each 1.3 s leg starts the next when it ends, so one call keeps the saucer moving. Targets are
// measured from kSaucerHome and not from where it is now, which holds it within 15 units of home
// on each axis.
void MainUI::ufoMove(engine::Node* node) {
    if (!node) return;
    const int dx = BaseFunction::Random(0, 30) - 15;
    const int dy = BaseFunction::Random(0, 30) - 15;
    node->runAction(Sequence::create(
        {engine::MoveTo::create(1.3f, Vec2(kSaucerHome.x + static_cast<float>(dx), kSaucerHome.y + static_cast<float>(dy))),
         CallFuncN::create([this](engine::Node* moved) { ufoMove(moved); })}));
}

void MainUI::scrollToCurLevel() {
    // A map without width has nowhere to go.
    if (slotWidth < 1) return;
    const int cur = PveManager::GetSingleton()->getCurLevel();
    // Leaves the slot before the current level in view: level 5 with slots of 300 scrolls by (5 -
    // 2) * 300 = 900. Levels 1 and 2 come out at or below 0 and stay at the start.
    float x = static_cast<float>(cur - 2) * slotWidth;
    const float room = scroll->getInnerContainerSize().width - scroll->getContentSize().width;
    // The upper limit comes before the lower one: on a map narrower than the view, room is
    // negative, and the second test then brings x back to 0.
    if (x > room) x = room;
    if (x < 0) x = 0;
    engine::Node* inner = scroll->getInnerContainer();
    inner->stopAllActions();
    inner->runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(0.3f, Vec2(-x, 0))));
}

void MainUI::onScrollEvent(engine::Ref* sender, engine::ui::ScrollView::EventType type) {
    (void)sender;
    if (type != engine::ui::ScrollView::EventType::SCROLLING) return;
    const int w = static_cast<int>(item2->getCustomSize().width);
    // Tiles without width cannot follow the map.
    if (w < 1) return;
    const int innerX = static_cast<int>(scroll->getInnerContainer()->getPositionX());
    // Counts the whole tiles scrolled past. With tiles of 800 and the map at -1700, k is 2, so the
    // tiles stand at 1600 and 2400 and cover the left edge of the view at 1700. Being children of
    // the map, they need moving only when k changes.
    const int k = std::abs(innerX / w);
    item1->setPositionX(static_cast<float>(w * k));
    item2->setPositionX(static_cast<float>(w * k + w));
}

// Starts a level from a tap. canTouch is cleared at once so that a second tap cannot start another
// level during the fly-out; the early exits below set it again themselves, and a fly-out that runs
// to its end leaves that to levelStart.
void MainUI::onTouchLevel(engine::Ref* sender, TouchEventType type) {
    if (!canTouch) return;
    if (!CommonFunc::onTouchBtn(sender, type, kClickSound)) return;
    auto* button = dynamic_cast<ImageView*>(sender);
    if (!button) return;
    canTouch = false;
    CommonConfig* cfg = config();
    if (!WeaponManager::GetSingleton()->checkWeapon()) {
        CommonFunc::showAlertResult(1, cfg->getMsgString("ui_no_weapon").c_str());
        canTouch = true;
        return;
    }
    const int levelId = intData(button);
    const engine::Size& size = button->getContentSize();
    const Vec2 at = button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)) + Vec2(20, 5);

    Effect* effect = Effect::create(kEnergyEffect, false);
    if (!effect) {
        canTouch = true;
        return;
    }
    TableRow* row = cfg->gameTable.FindRowById(levelId);
    const int cost = row ? row->Get("energy").toInt() : 0;
    battle::BattleManager* battle = battle::BattleManager::GetSingleton();
    // No row: the battle manager reports the broken level at once.
    if (!row || !PlayerManager::GetSingleton()->checkProp(ItemType::Energy, cost)) {
        canTouch = true;
        battle->prepareGame(levelId);
        return;
    }

    SoundManager::GetSingleton()->playEffectSoundById(kEnergySound, false);
    Widget* fly = levelEffect->clone();
    if (!fly) {
        canTouch = true;
        battle->prepareGame(levelId);
        return;
    }
    // The button's centre was taken in world space because the fly-out hangs on the layout and not
    // on the map, whose inner container may be scrolled.
    fly->setPosition(layout->convertToNodeSpace(at));
    layout->addChild(fly);
    flyOut = fly;
    fly->addChild(effect, -1);  // beneath the icon and its "-cost", which read over it
    Widget* icon = findWidget(fly, "icon");
    auto* num = findWidget<engine::ui::TextBMFont>(icon, "num");
    if (icon) icon->setOpacity(0);
    if (num) {
        num->setOpacity(0);
        std::string text = std::to_string(cost);
        text.insert(text.begin(), '-');  // built in place: GCC 12 warns on a literal added at -O3
        num->setString(text);
        num->runAction(Sequence::create({engine::FadeIn::create(0.2f), DelayTime::create(0.4f),
                                         engine::FadeTo::create(0.4f, 150)}));
    }
    // The battle manager takes the level when the fly-out ends, 1.0 s after the tap.
    engine::Node* chain = icon ? static_cast<engine::Node*>(icon) : static_cast<engine::Node*>(fly);
    chain->runAction(Sequence::create({engine::FadeIn::create(0.2f), DelayTime::create(0.4f),
                                       engine::MoveBy::create(0.4f, Vec2(0, 70)),
                                       CallFunc::create([this, fly, levelId] { levelStart(fly, levelId); })}));
    if (icon)
        icon->runAction(Sequence::create({DelayTime::create(0.6f), engine::FadeTo::create(0.4f, 150)}));
    effect->start(false, 0, 0.0f);
}

void MainUI::levelStart(engine::Node* fly, int levelId) {
    // Forgotten before it is removed, so that onExit cannot remove the same node a second time.
    if (flyOut == fly) flyOut = nullptr;
    // It goes from inside the action of one of its children: kept alive to the frame's end.
    fly->retain();
    fly->autorelease();
    fly->removeFromParent();
    battle::BattleManager::GetSingleton()->prepareGame(levelId);
    canTouch = true;
}

}  // namespace ui::window
