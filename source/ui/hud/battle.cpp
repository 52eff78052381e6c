// The battle HUD: set-up, the start of a level, the tick, the events and leaving the screen.
#include "ui/hud/battle.h"

#include <algorithm>
#include <string>

#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/role.h"
#include "battle/shot_gun.h"
#include "battle/ufo.h"
#include "core/base_function.h"
#include "core/callback_item.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/event_center.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "core/object_pool.h"
#include "core/screen_size.h"
#include "engine/action/actions_ease.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/guide_manager.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "services/sound_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"
#include "ui/hud/battle_box.h"
#include "ui/hud/battle_drops.h"
#include "ui/hud/battle_guns.h"
#include "ui/hud/battle_helpers.h"
#include "ui/hud/battle_rage.h"
#include "ui/hud/battle_tools.h"
#include "widgets/rolling_bar.h"

namespace ui::window {

using namespace battlehud;

namespace {

constexpr int kSoundClick = 1003;
constexpr int kSoundBattleStart = 1004;
constexpr int kSoundScreenOpens = 1011;
constexpr int kMusicMenu = 1001;
constexpr int kMusicBattle = 1002;

constexpr int kBattleLayerZ = 8;
constexpr int kCableLayerZ = 10;
constexpr int kUiLayerZ = 11;
constexpr float kBarGlobalZ = 10;
constexpr float kBarLabelGlobalZ = 11;  // the label and the head ride above their bar

// The boats whose badges the deck shows (the owned ally's type).
constexpr int kBoatRaft = 100;
constexpr int kBoatSloop = 101;
constexpr int kBoatFrigate = 102;
// The role avatar that wears the dress on the boat.
constexpr int kDressedAvatar = 3;
// The phase of a level's opening dialogue.
constexpr int kOpeningChat = 1;
// The hero bar's head shows below this percent.
constexpr int kHeadShownBelow = 98;
constexpr float kTickSeconds = 0.016f;
// The refill window's offer of an owned refill, and its kinds (also the store kinds of the
// refills).
constexpr int kRefillOwnedItem = 2;
constexpr int kRefillAmmo = 2;
constexpr int kRefillTools = 3;
constexpr int kRefillRage = 4;

// What flies between the saucer and the HUD, by index.
constexpr const char* kSaucerIcons[5] = {"icon/weapon/handgun_2.png", "icon/tool/icon_lei.png",
                                         "icon/weapon/handgun_4.png", "icon/weapon/handgun_3.png",
                                         "icon/tool/icon_frozen.png"};

}  // namespace

Battle::Battle() = default;

void Battle::ReleasePart::operator()(engine::Ref* part) const {
    // A frame effect may still hold the part; it goes with the effect's reference.
    if (part) part->release();
}

Battle::~Battle() {
    for (RollingBar* bar : {heroHpBar, enemyHpBar})
        if (bar) bar->removeFromParent();
    // The battle layer is told to clean up only when it is this screen's.
    BattleLayer* battleLayer = BattleLayer::GetSingleton();
    if (layout && battleLayer->getParent() == layout) {
        battleLayer->removeFromParentAndCleanup(false);
        battleLayer->cleanup();
    }
}

// ---------------------------------------------------------------------------------------------
// Building

bool Battle::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    ragePart = std::make_unique<BattleRage>(*this);
    gunsPart = std::make_unique<BattleGuns>(*this);
    toolsPart = std::make_unique<BattleTools>(*this);
    dropsPart.reset(new BattleDrops(*this));
    boxPart.reset(new BattleBox(*this));
    Finder find(kLayoutFile);

    boatLayer = find.get<engine::ui::Widget>(layout, "boat_layer");
    uiLayer = find.get<engine::ui::Widget>(layout, "ui_layer");
    cableLayer = find.get<engine::ui::Widget>(layout, "cable_layer");
    rewardLayer = find.get<engine::ui::Widget>(layout, "reward_layer");
    titleLayer = find.get<engine::ui::Widget>(layout, "layer_title");
    hurtWarning = find.get<engine::ui::Widget>(layout, "ui_hurt");
    bossSign = find.get<engine::ui::Widget>(layout, "img_boss");

    pauseButton = find.get<engine::ui::Widget>(uiLayer, "btn_pause");
    heroHpBox = find.get<engine::ui::ImageView>(uiLayer, "bg_hp_my");
    enemyHpBox = find.get<engine::ui::ImageView>(uiLayer, "bg_hp_monster");
    ragePart->find(find);
    gunsPart->find(find);
    toolsPart->find(find);
    dropsPart->find(find);
    boxPart->find(find);
    bossHead = find.get<engine::ui::ImageView>(enemyHpBox, "iconbg_head");

    boatShadow = find.get<engine::ui::ImageView>(boatLayer, "img_shadow");
    boatWreck = find.get<engine::ui::ImageView>(boatLayer, "img_destroy");
    allyBadgeA1 = find.get<engine::ui::ImageView>(boatLayer, "img_jiaxue11");
    allyBadgeB1 = find.get<engine::ui::ImageView>(boatLayer, "img_jiaxue21");
    allyBadgeC = find.get<engine::ui::ImageView>(boatLayer, "img_jiaxue3");
    stabSpot = find.get<engine::ui::ImageView>(boatLayer, "img_luzhang");
    bridge = find.get<engine::ui::ImageView>(boatLayer, "img_brige");
    rightBoat = find.get<engine::ui::ImageView>(boatLayer, "img_rightboat");
    dressBoat = find.get<engine::ui::Widget>(boatLayer, "img_dress");
    allyBadgeA2 = find.get<engine::ui::ImageView>(cableLayer, "img_jiaxue12");
    allyBadgeB2 = find.get<engine::ui::ImageView>(cableLayer, "img_jiaxue22");
    dressCable = find.get<engine::ui::Widget>(cableLayer, "img_dress");
    titleImage = find.get<engine::ui::Widget>(titleLayer, "img_bg");
    titleName = find.get<engine::ui::Widget>(titleImage, "txt_name");

    // The children the HUD reaches for later are checked here too, so a broken layout
    // refuses the window instead of failing in the middle of a battle.
    find.get<engine::ui::LoadingBar>(heroHpBox, "bar");
    auto* heroLabel = find.get<engine::ui::TextBMFont>(heroHpBox, "hp_num");
    auto* heroHead = find.get<engine::ui::Widget>(heroHpBox, "icon");
    find.get<engine::ui::LoadingBar>(enemyHpBox, "bar");
    auto* enemyLabel = find.get<engine::ui::TextBMFont>(enemyHpBox, "hp_num");
    auto* enemyHead = find.get<engine::ui::Widget>(enemyHpBox, "icon");
    find.get<engine::ui::Widget>(bossSign, "sign");
    for (const char* pic : {"pic_1", "pic_2", "pic_3", "pic_4"})
        find.get<engine::ui::Widget>(hurtWarning, pic);
    if (!find.ok()) return false;

    // The layers take the game's size, so what they place by percent follows the screen.
    const engine::Size& game = ScreenSize::GetSingleton()->getGameSize();
    for (engine::ui::Widget* w : {boatLayer, uiLayer, cableLayer, rewardLayer, titleLayer, hurtWarning})
        w->setContentSize(game);
    // The backdrop reaches past the screen by the farthest shake, so a shaking battle screen
    // never uncovers what lies under it.
    if (bg) {
        if (auto* backdrop = dynamic_cast<engine::ui::ImageView*>(bg)) backdrop->ignoreContentAdaptWithSize(false);
        bg->setAnchorPoint(engine::Vec2(0, 0));
        bg->setContentSize(engine::Size(game.width + 2 * kShakeReach, game.height + 2 * kShakeReach));
        bg->setPosition(engine::Vec2(-kShakeReach, -kShakeReach));
    }
    uiLayer->setLocalZOrder(kUiLayerZ);
    cableLayer->setLocalZOrder(kCableLayerZ);

    // The hero's bar: a head riding on its edge and the percent label, above the battle. The
    // global z-orders lift them within this window only: a window opened over the battle
    // covers them (the window manager draws each window as one block).
    heroLabel->setGlobalZOrder(kBarLabelGlobalZ);
    heroHpBar = makeBar(heroHpBox, "gui/bar/bar_green.png");
    if (!heroHpBar) return false;
    heroHead->setVisible(false);
    heroHead->setGlobalZOrder(kBarLabelGlobalZ);
    heroHpBar->setUserData(heroHead);
    heroHpBar->setPercentTxt(heroLabel);
    heroHpBar->setGlobalZOrder(kBarGlobalZ);

    // The enemies' bar the same way: its label (and head) read above the red fill.
    enemyLabel->setGlobalZOrder(kBarLabelGlobalZ);
    enemyHpBar = makeBar(enemyHpBox, "gui/bar/bar_red.png");
    if (!enemyHpBar) return false;
    enemyHead->setGlobalZOrder(kBarLabelGlobalZ);
    enemyHpBar->setUserData(enemyHead);
    enemyHpBar->setPercentTxt(enemyLabel);
    enemyHpBar->setGlobalZOrder(kBarGlobalZ);

    if (!ragePart->build()) return false;
    toolsPart->build();
    gunsPart->build();
    bossSignHome = findChild<engine::ui::Widget>(bossSign, "sign")->getPosition();
    return true;
}

// ---------------------------------------------------------------------------------------------
// A battle on the HUD

bool Battle::post(int level) {
    titleLayer->setVisible(false);
    toolsPart->post();
    levelId = level;
    dropsPart->post();
    lastKillPos = engine::Vec2(0, 0);
    stage = STAGE_POSTED;
    waitingDescription = false;
    winStarted = false;
    boxPart->post();

    resetScreen();

    levelRow = CommonConfig::GetSingleton()->gameTable.FindRowById(level);
    if (auto* head = static_cast<engine::Node*>(heroHpBar->getUserData())) head->setVisible(false);
    gunsPart->post();
    if (!levelRow) {
        engine::logf(engine::LogLevel::Warning, "battle screen: level %d has no row in game.txt", level);
        return false;
    }

    const bool deck = cellInt(levelRow, "deck") >= 1;
    boatShadow->setVisible(deck);
    bridge->setVisible(deck);
    rightBoat->setVisible(deck);

    for (RollingBar* bar : {heroHpBar, enemyHpBar}) {
        bar->stopRoll();
        bar->setPercent(100, false);
    }
    ragePart->post();

    BattleLayer* battleLayer = BattleLayer::GetSingleton();
    if (battleLayer->getParent() != layout) {
        battleLayer->retain();
        if (battleLayer->getParent()) battleLayer->removeFromParentAndCleanup(false);
        layout->addChild(battleLayer, kBattleLayerZ);
        battleLayer->release();
    }

    for (engine::Node* badge :
         {static_cast<engine::Node*>(allyBadgeA1), static_cast<engine::Node*>(allyBadgeB1),
          static_cast<engine::Node*>(allyBadgeA2), static_cast<engine::Node*>(allyBadgeB2),
          static_cast<engine::Node*>(allyBadgeC), static_cast<engine::Node*>(stabSpot)})
        badge->setVisible(false);
    PlayerManager* player = PlayerManager::GetSingleton();
    if (player->getAllyByType(kBoatRaft)) {
        allyBadgeA1->setVisible(true);
        allyBadgeA2->setVisible(true);
    }
    if (player->getAllyByType(kBoatSloop)) {
        allyBadgeB1->setVisible(true);
        allyBadgeB2->setVisible(true);
    }
    if (player->getAllyByType(kBoatFrigate)) allyBadgeC->setVisible(true);

    pauseButton->setTouchEnabled(false);
    hurtWarning->setVisible(false);
    for (const char* pic : {"pic_1", "pic_2", "pic_3", "pic_4"}) {
        engine::Node* edge = findChild<engine::ui::Widget>(hurtWarning, pic);
        edge->stopAllActions();
        edge->runAction(foreverBlink());
    }

    if (cellInt(levelRow, "isboss") < 1) {
        bossHead->setVisible(false);
    } else {
        bossHead->setVisible(true);
        bossHead->loadTexture("icon/boss/icon_boss" + std::to_string(cellInt(levelRow, "isboss")) + ".png");
    }

    dressCable->setVisible(false);
    dressBoat->setVisible(false);
    TableRow* roleRow =
        CommonConfig::GetSingleton()->roleTable.FindRowById(static_cast<int>(player->getRoleProp(0)));
    if (roleRow && cellInt(roleRow, "avatar") == kDressedAvatar) {
        dressCable->setVisible(true);
        dressBoat->setVisible(true);
    }
    return true;
}

void Battle::resetScreen() {
    // A battle left in the middle of the rage intro, a shake or the boss sign leaves the screen
    // zoomed, moved or half hidden: every battle starts from the layout's own places.
    layout->setScale(1.0f);
    layout->setPosition(engine::Vec2(0, 0));
    uiLayer->setVisible(true);
    ragePart->resetScreen();
    bossSign->setPosition(engine::Vec2(-1000.0f, -1000.0f));
    battle::BattleManager::GetSingleton()->setUIIsMove(false);
}

void Battle::onEnter() {
    BaseWindow::onEnter();
    pauseButton->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { onTouchPause(s, t); });

    SoundManager* sound = SoundManager::GetSingleton();
    sound->playEffectSoundById(kSoundScreenOpens, false);
    sound->stopMusic();
    layout->runAction(engine::Sequence::create(
        engine::DelayTime::create(4.0f),
        engine::CallFunc::create([] { SoundManager::GetSingleton()->playMusicById(kMusicBattle, true); })));

    EventsDispatcher* events = EventsDispatcher::GetSingleton();
    auto listen = [events](unsigned int id, CallbackItem* item) {
        if (item && !events->RegisterEventProc(id, item))
            ObjectPool<CallbackItem>::GetSingleton()->ReleaseObject(item);
    };
    listen(GameEvent::HeroHealthPercent, CallBackItemMaker(this, &Battle::onRoleHurt));
    listen(GameEvent::BattleProgress, CallBackItemMaker(this, &Battle::onMonsterDead));
    listen(GameEvent::AmmoChanged, CallBackItemMaker(this, &Battle::onBulletChange));
    listen(GameEvent::HeroDead, CallBackItemMaker(this, &Battle::onBattleResult));
    listen(GameEvent::ScreenShake, CallBackItemMaker(this, &Battle::shake));
    listen(GameEvent::ShowDrop, CallBackItemMaker(dropsPart.get(), &BattleDrops::showReward));
    listen(GameEvent::UfoGoods, CallBackItemMaker(this, &Battle::showUFO));
    listen(GameEvent::BattleOver, CallBackItemMaker(this, &Battle::onGameOverEnd));
    listen(GameEvent::ShowTimedReward, CallBackItemMaker(dropsPart.get(), &BattleDrops::showRewardByTime));
    listen(GameEvent::UfoLeft, CallBackItemMaker(this, &Battle::startGameEnd));
    listen(GameEvent::ScreenFlash, CallBackItemMaker(this, &Battle::whiteScreen));
    listen(GameEvent::GuideToolDrop, CallBackItemMaker(toolsPart.get(), &BattleTools::showGuideDropTool));
    listen(GameEvent::SlotMachineDone, CallBackItemMaker(this, &Battle::onLotteryEnd));
    EventCenter::GetSingleton()->addEventListener(
        EventCenter::kCloseWindow, this, EventCenter::WindowCallback([this](int id) { onWinClose(id); }));

    BattleLayer* battleLayer = BattleLayer::GetSingleton();
    battleLayer->start(levelId);

    boatShadow->setOpacity(0);
    bridge->setRotation(90.0f);
    boatWreck->setVisible(false);
    battle::BattleManager::GetSingleton()->stab().createStab(
        battleLayer->convertToNodeSpace(stabSpot->getParent()->convertToWorldSpace(stabSpot->getPosition())));

    ragePart->onEnter();

    stage = STAGE_ENTERED;
    // A slot-machine battle waits for the slot machine, which the loading screen opened over
    // the HUD, to end.
    if (!isRandomBattle(levelRow)) onLotteryEnd();
}

// ---------------------------------------------------------------------------------------------
// The start sequence

void Battle::onLotteryEnd() {
    if (stage != STAGE_ENTERED) return;  // once per battle, and only once the HUD is up
    stage = STAGE_SEQUENCE;
    toolsPart->initToolsBtn(true);
    gunsPart->initGunBtn();
    if (battle::Role* role = battle::BattleManager::GetSingleton()->getRole()) role->setWeapons();
    showLevelMsg();
}

void Battle::showLevelMsg() {
    titleLayer->setVisible(false);
    titleImage->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                                   engine::CallFunc::create([this] { showDes(); })));
}

void Battle::showDes() {
    PveManager* pve = PveManager::GetSingleton();
    int monsterId = pve->needShowNewMonster(levelId);
    if (monsterId > 0) {
        // A description that cannot open (no row for the monster, no window) is not waited for,
        // and stays due, so the player still sees it once it can open.
        if (WindowManager::GetSingleton()->open(WindowId::Description, ItemType::NewMonster, monsterId)) {
            pve->setNewMonsterShowed(levelId);
            waitingDescription = true;
            return;
        }
        engine::logf(engine::LogLevel::Warning, "battle screen: the description of monster %d did not open",
                     monsterId);
    }
    showChat();
}

void Battle::onWinClose(int windowId) {
    if (windowId != WindowId::Description || !waitingDescription) return;
    waitingDescription = false;
    showChat();
}

void Battle::showChat() {
    PveManager* pve = PveManager::GetSingleton();
    if (!pve->needShowChat(levelId, kOpeningChat)) {
        startGame();
        return;
    }
    std::vector<ChatInfo> lines;
    CellParser::readStringData(cellText(levelRow, "chat1"), lines);
    if (lines.empty()) {
        pve->setChatShowed(levelId, kOpeningChat);
        startGame();
        return;
    }
    // The dialogue calls startGame when it ends; one that cannot open is not waited for, and
    // stays due.
    if (WindowManager::GetSingleton()->open(WindowId::Dialogue, levelId, kOpeningChat, this,
                                            &Battle::startGame)) {
        pve->setChatShowed(levelId, kOpeningChat);
        return;
    }
    engine::logf(engine::LogLevel::Warning, "battle screen: the dialogue of level %d did not open", levelId);
    startGame();
}

void Battle::startGame() {
    if (stage != STAGE_SEQUENCE) return;
    stage = STAGE_BRIDGE;
    if (cellInt(levelRow, "deck") >= 1) {
        SoundManager::GetSingleton()->playEffectSoundById(kSoundBattleStart, false);
        boatWreck->runAction(engine::Sequence::create(engine::Hide::create(), engine::DelayTime::create(0.4f),
                                                      engine::Show::create()));
        boatShadow->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.6f), engine::FadeIn::create(0.5f)));
    }
    // The bridge comes down on every level; without a deck it is hidden but still takes its second.
    bridge->runAction(engine::EaseBounceOut::create(
        engine::Sequence::create(engine::RotateBy::create(1.0f, -90.0f),
                                 engine::CallFunc::create([this] { bridgeRotateCallBack(); }))));
}

void Battle::bridgeRotateCallBack() {
    if (stage != STAGE_BRIDGE) return;
    stage = STAGE_INTRO;
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { tick(dt); }, this,
                                                              kTickSeconds, false, kTickKey);
    if (cellInt(levelRow, "isUFO") >= 1) {
        battle::BattleManager* battle = battle::BattleManager::GetSingleton();
        battle->createUFO();
        // The saucer's departure (event 34) goes on; without a saucer nothing would.
        if (battle->getUFO() != nullptr) return;
        engine::logf(engine::LogLevel::Warning, "battle screen: level %d has no saucer to fly in", levelId);
    }
    startGameEnd();
}

void Battle::startGameEnd() {
    if (stage != STAGE_INTRO) return;  // the saucer leaves once; the boss sign plays once
    if (cellInt(levelRow, "isboss") >= 1) {
        stage = STAGE_BOSS_SIGN;
        showBossSign();
        return;
    }
    startBattle();
}

void Battle::startBattle() {
    if (stage == STAGE_RUNNING) return;
    stage = STAGE_RUNNING;
    battle::BattleManager::GetSingleton()->startGame(BattleLayer::GetSingleton());
    pauseButton->setTouchEnabled(true);
}

bool Battle::isTicking() const {
    return engine::Director::getInstance()->getScheduler()->isScheduled(kTickKey, this);
}

void Battle::tick(float dt) {
    battle::BattleManager* battle = battle::BattleManager::GetSingleton();
    battle->tick(dt);
    if (battle->isBattlePause() || !battle->isBattleStart()) return;
    dropsPart->tick(dt);
    ragePart->tick(dt);
}

// ---------------------------------------------------------------------------------------------
// Events

void Battle::onRoleHurt(int hp) {
    if (auto* head = static_cast<engine::Node*>(heroHpBar->getUserData()))
        head->setVisible(hp < kHeadShownBelow);
    heroHpBar->setPercent(hp, true);
    hurtWarning->setVisible(hp <= static_cast<int>(CommonConfig::GetSingleton()->ini["hero_hp_num"]));
}

void Battle::onMonsterDead(int percent, engine::Vec2 pos) {
    if (percent < 0) percent = 0;
    enemyHpBar->setPercent(percent, true);
    if (percent != 0) return;
    // The close of a won battle starts once, however many reports of "none left" come (several
    // kills in one tick, each boss-class monster reporting its own end).
    if (winStarted) return;
    winStarted = true;
    lastKillPos = pos;
    const bool plain = cellInt(levelRow, "isboss") < 1 && cellInt(levelRow, "drop_box") < 1;
    bg->runAction(engine::Sequence::create(engine::DelayTime::create(plain ? 1.5f : 0.0f),
                                           engine::CallFunc::create([this] { boxPart->onAllMonsterDead(); })));
}

void Battle::onBulletChange() {
    gunsPart->updateGunBtn(gunsPart->getCurrentGunButton(), false);
    gunsPart->updateBullet();
}

void Battle::onBattleResult() {
    battle::BattleManager::GetSingleton()->gameOver(false);
}

void Battle::onGameOverEnd() {
    if (cellInt(levelRow, "isUFO") < 1) return;
    PveManager::GetSingleton()->returnAllThings();
    gunsPart->updateAllButtons();
    toolsPart->initToolsBtn(false);
}

void Battle::onTouchPause(engine::Ref* sender, TouchEventType type) {
    if (battle::BattleManager::GetSingleton()->isGuideBattle()) return;
    if (!CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    WindowManager::GetSingleton()->open(WindowId::Pause, true);
}

void Battle::offerRefill(int kind, int id) {
    if (isRandomBattle(levelRow) || cellInt(levelRow, "isUFO") >= 1) return;
    OtherToolData* refill = PveManager::GetSingleton()->getOtherDataByType(kind);
    if (!refill || refill->num < 1) return;
    // An offer already up is not made again (a tap on a dry gun asks twice).
    WindowManager* windows = WindowManager::GetSingleton();
    if (windows->isOpen(WindowId::FillBullet)) return;
    windows->open(WindowId::FillBullet, kRefillOwnedItem, kind, id, this, &Battle::onAddOthers);
}

void Battle::onAddOthers(int choice, int kind) {
    PveManager* pve = PveManager::GetSingleton();
    if (choice >= 1) {
        if (kind == kRefillAmmo) {
            engine::ui::ImageView* currentGunButton = gunsPart->getCurrentGunButton();
            WeaponData* gun =
                currentGunButton ? static_cast<WeaponData*>(currentGunButton->getUserData()) : nullptr;
            if (gun && pve->useOtherItem(kRefillAmmo, 1)) {
                WeaponManager::GetSingleton()->fillWeaponBullet(gun);
                // The refill comes loaded: the clip is full at once, so the button and the
                // clip show the new stock now, not after a reload.
                if (battle::Role* role = battle::BattleManager::GetSingleton()->getRole()) {
                    for (battle::ShotGun* shot : role->getWeapons())
                        if (shot->getWeaponData() == gun) shot->loaded(true);
                }
                gunsPart->updateGunBtn(currentGunButton, false);
                gunsPart->updateClip();
            }
        } else if (kind == kRefillTools) {
            engine::ui::ImageView* currentToolButton = toolsPart->getCurrentToolButton();
            ToolData* tool = currentToolButton ? static_cast<ToolData*>(currentToolButton->getUserData()) : nullptr;
            if (tool && pve->useOtherItem(kRefillTools, 1)) {
                ToolManager::GetSingleton()->addToolByOther(tool);
                toolsPart->initToolsBtn(false);
            }
        } else if (kind == kRefillRage) {
            if (pve->useOtherItem(kRefillRage, 1)) {
                PlayerManager::GetSingleton()->fillAnger();
                ragePart->updateAnger(true);
            }
        }
    }
    battle::BattleManager::GetSingleton()->pauseBattle(false);
}

// ---------------------------------------------------------------------------------------------
// Shake and flash

void Battle::shake(float amplitude) {
    // Never past the backdrop's reach, so nothing under the battle screen shows at its edges.
    const float n = std::clamp(static_cast<float>(static_cast<int>(amplitude)), -kShakeReach, kShakeReach);
    layout->setPosition(engine::Vec2(0, 0));
    const engine::Vec2 steps[8] = {{n, n}, {-n, -n}, {n, -n}, {-n, n}, {-n, -n}, {n, n}, {n, -n}, {-n, n}};
    engine::Vector<engine::FiniteTimeAction*> moves;
    for (const engine::Vec2& step : steps) moves.pushBack(engine::MoveBy::create(0.05f, step));
    layout->runAction(engine::Sequence::create(moves));
}

void Battle::whiteScreen() {
    const engine::Size& game = ScreenSize::GetSingleton()->getGameSize();
    engine::LayerColor* flash =
        engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), game.width, game.height);
    if (!flash) return;
    flash->setOpacity(0);
    flash->setAnchorPoint(engine::Vec2(0, 0));
    uiLayer->addChild(flash);
    flash->runAction(engine::Sequence::create(
        engine::FadeIn::create(0.1f), engine::FadeOut::create(0.5f),
        engine::CallFuncN::create([this](engine::Node* node) { whiteScreenEnd(node); })));
}

void Battle::whiteScreenEnd(engine::Node* node) {
    if (node) node->removeFromParent();
}

// ---------------------------------------------------------------------------------------------
// The boss sign

void Battle::showBossSign() {
    const engine::Size& game = ScreenSize::GetSingleton()->getGameSize();
    auto* sign = findChild<engine::ui::Widget>(bossSign, "sign");
    bossSign->setVisible(true);
    bossSign->setOpacity(255);
    bossSign->setPosition(engine::Vec2(game.width * 0.5f + 70.0f, game.height * 0.5f + 50.0f));
    sign->setVisible(false);
    sign->setOpacity(0);
    sign->setPosition(engine::Vec2(bossSignHome.x + 200.0f, bossSignHome.y));
    bossSign->stopAllActions();
    bossSign->runAction(engine::Sequence::create(
        {engine::FadeOut::create(0.2f), engine::FadeIn::create(0.2f), engine::FadeOut::create(0.2f),
         engine::FadeIn::create(0.2f), engine::FadeOut::create(0.2f), engine::FadeIn::create(0.2f),
         engine::CallFunc::create([this] { showBossDownSign(); }), engine::DelayTime::create(0.8f),
         engine::FadeOut::create(0.5f)}));
}

void Battle::showBossDownSign() {
    auto* sign = findChild<engine::ui::Widget>(bossSign, "sign");
    sign->stopAllActions();
    sign->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.3f, bossSignHome)));
    sign->runAction(engine::Sequence::create({engine::Show::create(), engine::FadeIn::create(0.3f),
                                              engine::DelayTime::create(0.5f), engine::FadeOut::create(0.5f),
                                              engine::CallFunc::create([this] {
                                                  startBattle();
                                                  bossSign->setPosition(engine::Vec2(-1000.0f, -1000.0f));
                                              })}));
}

// ---------------------------------------------------------------------------------------------
// The saucer's icons

void Battle::showUFO(engine::Vec2 pos, int code) {
    if (code != UFO_TAKE && code != UFO_GIVEBACK) return;
    if (code == UFO_TAKE) {
        // The loot stays with the saucer for the rest of the battle; it comes back at the end.
        PveManager::GetSingleton()->takeAllThings();
        gunsPart->updateAllButtons();
        toolsPart->initToolsBtn(false);
    }
    const engine::Vec2 point(pos.x, pos.y + 100.0f);
    for (int i = 0; i < 5; ++i) ufoGetItemAction(i, point, code);
}

void Battle::ufoGetItemAction(int index, engine::Vec2 pos, int code) {
    const float delay = static_cast<float>(BaseFunction::Random(2, 5)) / 10.0f;
    auto* icon = static_cast<engine::ui::ImageView*>(gunsPart->getButtonModel()->clone());
    if (!icon) return;
    auto* picture = findChild<engine::ui::ImageView>(icon, "icon_gun");
    if (picture && index >= 0 && index < 5) picture->loadTexture(kSaucerIcons[index]);
    if (auto* count = findChild<engine::ui::Widget>(icon, "bullet_num")) count->setVisible(false);

    RectData area;
    CellParser::readStringData(
        std::string(static_cast<const char*>(CommonConfig::GetSingleton()->ini["UFO_getItem_pos"])), area,
        1.0f);
    const int sx =
        static_cast<int>(area.x + static_cast<float>(BaseFunction::Random(0, static_cast<int>(area.w))));
    const int sy =
        static_cast<int>(area.y + static_cast<float>(BaseFunction::Random(0, static_cast<int>(area.h))));
    const engine::Vec2 spot(static_cast<float>(sx), static_cast<float>(sy));
    const engine::Vec2 from = code == UFO_TAKE ? spot : pos;
    const engine::Vec2 to = code == UFO_TAKE ? pos : spot;

    icon->setPosition(from);
    icon->setVisible(false);
    uiLayer->addChild(icon);
    icon->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::Show::create(), engine::MoveTo::create(0.8f, to),
         engine::CallFuncN::create([this](engine::Node* node) { ufoGetItemActionEnd(node); })}));
    icon->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeOut::create(0.8f)));
    if (picture)
        picture->runAction(
            engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeOut::create(0.8f)));
}

void Battle::ufoGetItemActionEnd(engine::Node* node) {
    if (node) node->removeFromParent();
}

// ---------------------------------------------------------------------------------------------
// Leaving

void Battle::onExit() {
    SoundManager* sound = SoundManager::GetSingleton();
    sound->stopMusic();
    sound->playMusicById(kMusicMenu, true);
    // Whatever way the player leaves (closed, the quit's closeAll), the saucer's loot comes
    // back before the battle goes and before anything is saved.
    PveManager::GetSingleton()->returnAllThings();

    BaseWindow::onExit();
    EventsDispatcher* events = EventsDispatcher::GetSingleton();
    events->UnregisterEventProc(this);
    events->UnregisterEventProc(dropsPart.get());
    events->UnregisterEventProc(toolsPart.get());
    engine::Director::getInstance()->getScheduler()->unschedule(kTickKey, this);

    BattleLayer* battleLayer = BattleLayer::GetSingleton();
    if (battleLayer->getParent()) battleLayer->removeFromParentAndCleanup(false);
    battleLayer->finish();

    pauseButton->addTouchEventListener(nullptr);
    ragePart->onExit();
    clearBattleLists();
    stage = STAGE_POSTED;
    waitingDescription = false;
}

void Battle::clearBattleLists() {
    gunsPart->clear();
    toolsPart->clear();
    rewardLayer->removeAllChildren();
    dropsPart->clear();
    boxPart->clear();
    ragePart->clear();
}

}  // namespace ui::window
