// The battle HUD: set-up, the start of a level, the tick, the events and leaving the screen.
#include "ui/hud/battle.h"

#include <string>

#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/role.h"
#include "battle/ufo.h"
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
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/guide_manager.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "services/sound_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"
#include "ui/hud/battle_helpers.h"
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
constexpr int kBarZ = 10;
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
// The rage button's number among the tutorial's buttons of this window.
constexpr int kGuideRageButton = 2;
// The hero bar's head shows below this percent.
constexpr int kHeadShownBelow = 98;
constexpr float kTickSeconds = 0.016f;

// A progress bar made in place of a layout template: the template's picture slot, size,
// position and fill direction, the bar's own picture; the template is hidden.
RollingBar* makeBar(engine::ui::Widget* box, const char* picture) {
    auto* model = findChild<engine::ui::LoadingBar>(box, "bar");
    RollingBar* bar = RollingBar::create();
    if (!bar || !model) return nullptr;
    model->setVisible(false);
    box->addChild(bar, kBarZ);
    bar->loadTexture(picture);
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(model->getContentSize());
    bar->setAnchorPoint(model->getAnchorPoint());
    bar->setDirection(model->getDirection());
    bar->setPosition(model->getPosition());
    return bar;
}

engine::Action* foreverBlink() {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1.0f, 100), engine::FadeTo::create(1.0f, 255)));
}

}  // namespace

Battle::Battle() = default;

Battle::~Battle() {
    for (RollingBar* bar : {heroHpBar, enemyHpBar, rageBar})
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
    Finder find(kLayoutFile);

    boatLayer = find.get<engine::ui::Widget>(layout, "boat_layer");
    uiLayer = find.get<engine::ui::Widget>(layout, "ui_layer");
    cableLayer = find.get<engine::ui::Widget>(layout, "cable_layer");
    rewardLayer = find.get<engine::ui::Widget>(layout, "reward_layer");
    colorLayer = find.get<engine::ui::Widget>(layout, "layer_color");
    titleLayer = find.get<engine::ui::Widget>(layout, "layer_title");
    hurtWarning = find.get<engine::ui::Widget>(layout, "ui_hurt");
    guideHand = find.get<engine::ui::Widget>(layout, "img_hand");
    skillPanel = find.get<engine::ui::Widget>(layout, "skill_bg");
    skillText = find.get<engine::ui::Widget>(layout, "skill_dec");
    skillImage = find.get<engine::ui::ImageView>(layout, "skill_img");
    bossSign = find.get<engine::ui::Widget>(layout, "img_boss");
    rewardBox = find.get<engine::ui::ImageView>(layout, "reward_box");

    pauseButton = find.get<engine::ui::Widget>(uiLayer, "btn_pause");
    heroHpBox = find.get<engine::ui::ImageView>(uiLayer, "bg_hp_my");
    enemyHpBox = find.get<engine::ui::ImageView>(uiLayer, "bg_hp_monster");
    rageBox = find.get<engine::ui::Widget>(uiLayer, "bg_anger");
    toolButtonBox = find.get<engine::ui::ImageView>(uiLayer, "icon_bomb_bg");
    gunButtonBox = find.get<engine::ui::ImageView>(uiLayer, "icon_gun_bg");
    clipPanel = find.get<engine::ui::Widget>(uiLayer, "clip_bullet");
    clipMax = find.get<engine::ui::Widget>(uiLayer, "clip_max");
    clipBulletTemplate = find.get<engine::ui::ImageView>(uiLayer, "bullet_temp");
    coinBox = find.get<engine::ui::Widget>(uiLayer, "coin_bg");
    rewardIcon = find.get<engine::ui::ImageView>(uiLayer, "icon_reward");
    clipBack1 = find.get<engine::ui::ImageView>(clipPanel, "clip_bg1");
    clipBack2 = find.get<engine::ui::ImageView>(clipPanel, "clip_bg2");
    coinIcon = find.get<engine::ui::ImageView>(coinBox, "img_coin");
    coinNumber = find.get<engine::ui::TextAtlas>(coinBox, "coin_num");
    rageIcon = find.get<engine::ui::ImageView>(rageBox, "icon");
    rageIconBack = find.get<engine::ui::ImageView>(rageBox, "icon_bg");
    rageLight = find.get<engine::ui::Widget>(rageBox, "light");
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
    find.get<engine::ui::LoadingBar>(rageBox, "bar");
    find.get<engine::ui::ImageView>(gunButtonBox, "icon_gun");
    find.get<engine::ui::TextBMFont>(gunButtonBox, "bullet_num");
    find.get<engine::ui::ImageView>(toolButtonBox, "icon_bomb");
    find.get<engine::ui::ImageView>(toolButtonBox, "icon_move");
    find.get<engine::ui::TextBMFont>(toolButtonBox, "num");
    find.get<engine::ui::LoadingBar>(clipBack2, "bar");
    find.get<engine::ui::TextBMFont>(clipBack2, "num");
    find.get<engine::ui::Widget>(clipBulletTemplate, "icon");
    find.get<engine::ui::Widget>(bossSign, "sign");
    for (const char* pic : {"pic_1", "pic_2", "pic_3", "pic_4"})
        find.get<engine::ui::Widget>(hurtWarning, pic);
    if (!find.ok()) return false;

    // The layers take the game's size, so what they place by percent follows the screen.
    const engine::Size& game = ScreenSize::GetSingleton()->getGameSize();
    for (engine::ui::Widget* w :
         {boatLayer, uiLayer, cableLayer, rewardLayer, colorLayer, titleLayer, hurtWarning})
        w->setContentSize(game);
    uiLayer->setLocalZOrder(kUiLayerZ);
    cableLayer->setLocalZOrder(kCableLayerZ);
    rageMax = static_cast<int>(CommonConfig::GetSingleton()->ini["anger_max"]);
    currentGunButton = nullptr;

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

    enemyHpBar = makeBar(enemyHpBox, "gui/bar/bar_red.png");
    if (!enemyHpBar) return false;
    enemyHpBar->setUserData(enemyHead);
    enemyHpBar->setPercentTxt(enemyLabel);

    rageBar = makeBar(rageBox, "gui/bar/bar_yellowred.png");
    if (!rageBar) return false;

    toolButtonBox->setScale(1.0f);
    gunButtonBox->setScale(0.9f);
    clipMax->setVisible(false);
    rageIcon->setUserInt(kGuideRageButton);
    skillPanelX = skillPanel->getPositionX();
    skillImageX = skillImage->getPositionX();
    skillTextX = skillText->getPositionX();
    bossSignHome = findChild<engine::ui::Widget>(bossSign, "sign")->getPosition();
    return true;
}

// ---------------------------------------------------------------------------------------------
// A battle on the HUD

bool Battle::post(int level) {
    titleLayer->setVisible(false);
    throwing = false;
    guideHand->setVisible(false);
    levelId = level;
    guideMarker = nullptr;
    guideDropsLeft = 4;
    lastKillPos = engine::Vec2(0, 0);
    stage = STAGE_POSTED;
    waitingDescription = false;
    winStarted = false;
    rageStarTimer = 0;
    bossBox = nullptr;
    boxOpened = false;
    boxRewardCount = 0;

    resetScreen();

    levelRow = CommonConfig::GetSingleton()->gameTable.FindRowById(level);
    if (auto* head = static_cast<engine::Node*>(heroHpBar->getUserData())) head->setVisible(false);
    clipMax->setVisible(false);
    if (!levelRow) {
        engine::logf(engine::LogLevel::Warning, "battle screen: level %d has no row in game.txt", level);
        return false;
    }

    const bool deck = cellInt(levelRow, "deck") >= 1;
    boatShadow->setVisible(deck);
    bridge->setVisible(deck);
    rightBoat->setVisible(deck);

    shownCoins = targetCoins = 0;
    CommonFunc::setMoneyIcon(coinIcon, coinNumber, ItemType::Coin, 0, false);

    for (RollingBar* bar : {heroHpBar, enemyHpBar}) {
        bar->stopRoll();
        bar->setPercent(100, false);
    }
    rageBar->stopRoll();

    rageLight->stopAllActions();
    rageLight->setOpacity(255);
    rageLight->runAction(foreverBlink());
    updateAnger(false);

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
    colorLayer->setVisible(false);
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
    skillPanel->setPositionX(skillPanelX);
    skillImage->setPositionX(skillImageX);
    skillText->setPositionX(skillTextX);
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
    listen(GameEvent::ShowDrop, CallBackItemMaker(this, &Battle::showReward));
    listen(GameEvent::UfoGoods, CallBackItemMaker(this, &Battle::showUFO));
    listen(GameEvent::BattleOver, CallBackItemMaker(this, &Battle::onGameOverEnd));
    listen(GameEvent::ShowTimedReward, CallBackItemMaker(this, &Battle::showRewardByTime));
    listen(GameEvent::UfoLeft, CallBackItemMaker(this, &Battle::startGameEnd));
    listen(GameEvent::ScreenFlash, CallBackItemMaker(this, &Battle::whiteScreen));
    listen(GameEvent::GuideToolDrop, CallBackItemMaker(this, &Battle::showGuideDropTool));
    listen(GameEvent::SlotMachineDone, CallBackItemMaker(this, &Battle::onLotteryEnd));
    EventCenter::GetSingleton()->addEventListener(
        EventCenter::kCloseWindow, this, EventCenter::WindowCallback([this](int id) { onWinClose(id); }));

    BattleLayer* battleLayer = BattleLayer::GetSingleton();
    battleLayer->start(levelId);

    boatShadow->setOpacity(0);
    bridge->setRotation(90.0f);
    boatWreck->setVisible(false);
    battle::BattleManager::GetSingleton()->createStab(
        battleLayer->convertToNodeSpace(stabSpot->getParent()->convertToWorldSpace(stabSpot->getPosition())));

    rageIcon->setTouchEnabled(true);
    rageIcon->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { onTouchAnger(s, t); });
    GuideManager::GetSingleton()->registerWinBtn(WindowId::Battle, kGuideRageButton, rageIcon, 1);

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
    initToolsBtn(true);
    initGunBtn();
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
    dropRewardTick(dt);
    addCoinNumTick();
    checkRewardNum();
    setClip();
    setAngerStarPlist(dt);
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
                                           engine::CallFunc::create([this] { onAllMonsterDead(); })));
}

void Battle::onBulletChange() {
    updateGunBtn(currentGunButton, false);
    updateBullet();
}

void Battle::onBattleResult() {
    battle::BattleManager::GetSingleton()->gameOver(false);
}

void Battle::onGameOverEnd() {
    if (cellInt(levelRow, "isUFO") < 1) return;
    PveManager::GetSingleton()->returnAllThings();
    for (engine::ui::ImageView* button : gunButtons) updateGunBtn(button, true);
    initToolsBtn(false);
}

void Battle::showGuideDropTool() {
    const engine::Vec2 start(670.0f, 50.0f * ScreenSize::GetSingleton()->getGameHeightScale());
    guideHand->stopAllActions();
    guideHand->setVisible(true);
    guideHand->setPosition(start);
    guideHand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(1.0f, engine::Vec2(1080.0f, 220.0f)), engine::MoveTo::create(0.01f, start))));
}

void Battle::onTouchPause(engine::Ref* sender, TouchEventType type) {
    if (battle::BattleManager::GetSingleton()->isGuideBattle()) return;
    if (!CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    WindowManager::GetSingleton()->open(WindowId::Pause, true);
}

void Battle::setPropNum(int n) {
    battle::BattleManager* battle = battle::BattleManager::GetSingleton();
    shownCoins = battle->getRewardNum();
    targetCoins = battle->addRewardNum(n);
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
    EventsDispatcher::GetSingleton()->UnregisterEventProc(this);
    engine::Director::getInstance()->getScheduler()->unschedule(kTickKey, this);

    BattleLayer* battleLayer = BattleLayer::GetSingleton();
    if (battleLayer->getParent()) battleLayer->removeFromParentAndCleanup(false);
    battleLayer->finish();

    pauseButton->addTouchEventListener(nullptr);
    rageIcon->setTouchEnabled(false);
    rageIcon->addTouchEventListener(nullptr);
    currentGunButton = nullptr;
    currentToolButton = nullptr;
    clearBattleLists();
    stage = STAGE_POSTED;
    waitingDescription = false;
}

void Battle::clearBattleLists() {
    for (engine::Vector<engine::ui::ImageView*>* list : {&clipIcons, &toolButtons, &gunButtons}) {
        for (engine::ui::ImageView* w : *list) w->removeFromParent();
        list->clear();
    }
    rewardLayer->removeAllChildren();
    dropIcons.clear();
    boxIcons.clear();
    rageIcon->removeAllChildren();
    guideMarker = nullptr;
    bossBox = nullptr;
}

}  // namespace ui::window
