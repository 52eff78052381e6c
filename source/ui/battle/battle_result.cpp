/*
 * Shows how a battle ended and offers the way on. init finds the widgets, post computes the coin
 * targets and dresses the screen for a win or a loss, onEnter sets up the buttons and onEnterEnd
 * starts the animations, in that order. After a win three coin rows count up one after another,
 * then the total, which the lucky sheep can raise once; each step starts the next through a
 * callback. Every counter is a pair of a shown and a target number. canTouch gates the three
 * buttons, and onExit takes back the tick and the handlers.
 */
#include "ui/battle/battle_result.h"

#include <string>

#include "battle/battle_manager.h"
#include "core/base_function.h"
#include "core/common_config.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/guide_manager.h"
#include "progression/pve_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/energy_fly_out.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

using Widget = engine::ui::Widget;
using engine::Vec2;
using engine::ui::findWidget;

constexpr int kSoundClick = 1003;
// The tutorial's condition of a won battle on this screen.
constexpr int kGuideCondWin = 2;
// A slot-machine level's "isboss".
constexpr int kRandomLevel = -1;
// The lucky sheep in the store table.
constexpr int kSheepOtherType = 1;

constexpr float kCountStep = 0.01f;
constexpr float kTickInterval = 0.016f;
// Compared with a timer that tick lowers: at steps of 0.016 it falls from 0.05 to 0.002 after
// three ticks and passes zero on the fourth, which makes a star.
constexpr float kStarGap = 0.05f;
// Where the sheep jumps to, on the screen.
const Vec2 kSheepTarget(562, 290);

TableRow* levelRow(int level) {
    return CommonConfig::GetSingleton()->gameTable.FindRowById(level);
}

// A level without a row reads as 0, the same as a cell holding 0, so its coins count as none and
// it is never taken for a slot-machine level.
int levelCell(int level, const char* column) {
    TableRow* row = levelRow(level);
    return row ? row->Get(column).toInt() : 0;
}

// This and setScale accept null, so decorations and reward rows the layout lacks are passed over.
void show(Widget* widget, bool on) {
    if (widget) widget->setVisible(on);
}

void setScale(Widget* widget, float scale) {
    if (widget) widget->setScale(scale);
}

}  // namespace

bool BattleResult::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    imgBg = findWidget<engine::ui::ImageView>(layout, "img_bg");
    if (!imgBg) return false;
    btnMap = findWidget<engine::ui::ImageView>(imgBg, "btn_map");
    btnAgain = findWidget<engine::ui::ImageView>(imgBg, "btn_again");
    btnNext = findWidget<engine::ui::ImageView>(imgBg, "btn_next");
    // Without its buttons the screen would be a dead end.
    if (!btnMap || !btnAgain || !btnNext) return false;
    // The same numbers, 0 map, 1 again and 2 next, are given to the guide manager in onEnter and
    // have to stay in step with it.
    btnMap->setUserInt(0);
    btnAgain->setUserInt(1);
    btnNext->setUserInt(2);
    // The next button keeps its size whichever picture it wears (the grey one of a loss is
    // shaped otherwise), so its caption and icon stay where the layout put them.
    const engine::Size nextSize = btnNext->getContentSize();
    btnNext->ignoreContentAdaptWithSize(false);
    btnNext->setContentSize(nextSize);

    rewardFen = findWidget(imgBg, "reward_fen");
    reward1 = findWidget(rewardFen, "reward1");
    reward2 = findWidget(rewardFen, "reward2");
    reward3 = findWidget(rewardFen, "reward3");
    reward1Icon = findWidget<engine::ui::ImageView>(reward1, "icon");
    reward1Num = findWidget<engine::ui::TextBMFont>(reward1, "num");
    reward2Icon = findWidget<engine::ui::ImageView>(reward2, "icon");
    reward2Num = findWidget<engine::ui::TextBMFont>(reward2, "num");
    reward3Icon = findWidget<engine::ui::ImageView>(reward3, "icon");
    reward3Num = findWidget<engine::ui::TextBMFont>(reward3, "num");
    rewardTotal = findWidget(imgBg, "reward_total");
    totalIcon = findWidget<engine::ui::ImageView>(rewardTotal, "icon");
    totalNum = findWidget<engine::ui::TextBMFont>(rewardTotal, "num");
    totalDec = findWidget<engine::ui::ImageView>(rewardTotal, "total_dec");
    imgSheep = findWidget(imgBg, "img_sheep");
    titleImg = findWidget<engine::ui::ImageView>(imgBg, "title_img");
    imgCloud = findWidget(imgBg, "img_cloud");
    lightBg = findWidget(imgBg, "light_bg");
    starTemplate = findWidget(layout, "star");
    levelEffectTemplate = findWidget(layout, "level_effect");
    // Kept because a loss lowers the title by 70; a win puts it back to this place, and repeated
    // losses do not add up.
    if (titleImg) titlePos = titleImg->getPosition();
    return true;
}

// Either sign is enough: the battle manager says the battle was a random one, or the level's own
// row carries the slot-machine mark.
bool BattleResult::isRandomLevel() const {
    return battle::BattleManager::GetSingleton()->isRandBattle() ||
           (levelRow(gameId) && levelCell(gameId, "isboss") == kRandomLevel);
}

// Takes the setting's two numbers as the first and last lottery level, both included. With 111
// rows and a range of 101 to 110 that is 10 levels, and 111 - 1 - 10 = 100. The result is a count
// used as a level id, so it fits only while the ordinary levels are numbered from 1 without gaps.
int BattleResult::lastLevel() {
    IdNum lottery;
    CellParser::readStringData(std::string((const char*)CommonConfig::GetSingleton()->ini["pve_lottery_id"]), lottery);
    const int rows = CommonConfig::GetSingleton()->gameTable.GetRowCount();
    return rows - 1 - (lottery.num - lottery.id + 1);
}

bool BattleResult::post(int result) {
    // Stays off until onEnterEnd, so a tap during the entry animation does nothing.
    canTouch = false;
    PveManager* pve = PveManager::GetSingleton();
    battle::BattleManager* battle = battle::BattleManager::GetSingleton();
    sheepDays = pve->getSheepDays();
    sheepStep = 0;
    // The shown numbers start again from 0 with the targets; countStep goes on from whatever they
    // hold.
    pickupShown = pickupTarget = coinShown = coinTarget = 0;
    hpCoinShown = hpCoinTarget = totalShown = totalTarget = 0;
    starTimer = 0;
    won = result > 0;

    gameId = battle->getGameId();
    const int pickups = battle->getRewardNum();
    const float hp = battle->getRoleHpPercent();
    const int levelCoin = levelCell(gameId, "coin");

    engine::log("---------------BattleResult::post level %d %s-------------", gameId, won ? "won" : "lost");
    CommonFunc::setMoneyIcon(reward1Icon, reward1Num, ItemType::Coin, 0, false);
    CommonFunc::setMoneyIcon(reward2Icon, reward2Num, ItemType::Coin, 0, false);
    CommonFunc::setMoneyIcon(totalIcon, totalNum, ItemType::Coin, 0, false);
    CommonFunc::setMoneyIcon(reward3Icon, reward3Num, ItemType::Coin, 0, false);
    show(imgSheep, false);
    sheepShown = false;
    // A sheep whose jump was cut short last time would still hang here.
    if (imgSheep) imgSheep->removeChildByTag(kSheepTag);
    if (totalIcon) {
        // Stopping the pulse also drops the sheepAddCoin call at its end, which would otherwise
        // raise the new total. The scale is reset because the pulse may have stopped halfway.
        totalIcon->stopAllActions();
        totalIcon->setScale(1.0f);
    }
    if (totalDec) totalDec->loadTexture("gui/txt/heji.png", engine::ui::TextureResType::LOCAL);

    Widget* nextIcon = findWidget(btnNext, "icon");
    // A loss has no count-up: the rows are put away, the total stands at 0 from the start and the
    // next button is grey and dead. The targets stay 0.
    if (!won) {
        show(nextIcon, false);
        btnNext->loadTexture("gui/icon/btn_gray.png", engine::ui::TextureResType::LOCAL);
        btnNext->setTouchEnabled(false);
        imgBg->loadTexture("gui/background/battle_fail_bg.png", engine::ui::TextureResType::LOCAL);
        if (titleImg) {
            titleImg->loadTexture("gui/background/battle_fail.png", engine::ui::TextureResType::LOCAL);
            titleImg->setPosition(Vec2(titlePos.x, titlePos.y - 70));
        }
        show(imgCloud, true);
        show(lightBg, false);
        setScale(rewardFen, 0);
        show(rewardFen, false);
        setScale(rewardTotal, 1);
        show(rewardTotal, true);
        return true;
    }

    const float mod = (float)CommonConfig::GetSingleton()->ini["hp_reward_mod"];
    show(lightBg, true);
    show(imgCloud, false);
    const float healthBonus = static_cast<float>(levelCoin) * hp * mod;
    pickupTarget = pickups;
    coinTarget = levelCoin;
    hpCoinTarget = static_cast<int>(healthBonus);
    // The bonus is added before the cut to whole coins, and the rows still add up. With 105 for
    // the level, 7 picked up and a bonus of 52.5, the rows show 7, 105 and 52, and 164.5 becomes
    // 164.
    totalTarget = static_cast<int>(static_cast<float>(levelCoin + pickups) + healthBonus);
    engine::log("battle result: %d picked up + %d for the level + %d for the health left = %d coins", pickupTarget,
                coinTarget, hpCoinTarget, totalTarget);

    show(nextIcon, true);
    btnNext->loadTexture("gui/icon/iconbg_yellow.png", engine::ui::TextureResType::LOCAL);
    btnNext->setTouchEnabled(true);
    // The next button gets its handler here and not in setButtonHandlers, because only a win makes
    // it usable.
    btnNext->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchNext(sender, type); });
    imgBg->loadTexture("gui/background/battle_win_bg.png", engine::ui::TextureResType::LOCAL);
    if (titleImg) {
        titleImg->loadTexture("gui/background/battle_win.png", engine::ui::TextureResType::LOCAL);
        titleImg->setPosition(titlePos);
    }
    if (sheepDays > 0) {
        sheepShown = true;
        show(imgSheep, true);
        if (auto* num = findWidget<engine::ui::TextBMFont>(imgSheep, "num")) num->setString("");
    }
    initLightAction();
    // The count-up of an earlier win shrinks this panel to 0, and a loss hides it too, so both
    // scale and visibility are restored.
    setScale(rewardFen, 1);
    show(rewardFen, true);
    // popIn grows each row from the scale it finds, so the rows have to start at 0 to appear one
    // by one.
    setScale(reward1, 0);
    setScale(reward2, 0);
    setScale(reward3, 0);
    setScale(rewardTotal, 0);
    show(rewardTotal, false);
    return true;
}

// Covers the map and again buttons only. Switching off also removes the listeners, which hold this
// window's pointer.
void BattleResult::setButtonHandlers(bool on) {
    btnMap->setTouchEnabled(on);
    btnAgain->setTouchEnabled(on);
    if (on) {
        btnMap->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchMap(sender, type); });
        btnAgain->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { onTouchAgain(sender, type); });
    } else {
        btnMap->addTouchEventListener(nullptr);
        btnAgain->addTouchEventListener(nullptr);
    }
}

void BattleResult::onEnter() {
    BaseWindow::onEnter();
    CommonFunc::onEnterAction(imgBg, this, &BattleResult::onEnterEnd);
    setButtonHandlers(true);
    // Needs the gameId set by post. There is nothing to go on to after the last ordinary level or
    // a random one: with lastLevel at 100, level 100 hides the button and 99 keeps it. This
    // overrides the touch setting post made for a win.
    if (gameId >= lastLevel() || isRandomLevel()) {
        btnNext->setTouchEnabled(false);
        btnNext->setVisible(false);
    } else {
        // Brought back explicitly, since an earlier showing may have hidden it.
        btnNext->setVisible(true);
    }
    GuideManager* guide = GuideManager::GetSingleton();
    guide->registerWinBtn(WINDOW_ID, 0, btnMap, 1);
    guide->registerWinBtn(WINDOW_ID, 1, btnAgain, 1);
    guide->registerWinBtn(WINDOW_ID, 2, btnNext, 1);
    WindowManager* windows = WindowManager::GetSingleton();
    if (windows->isOpen(WindowId::Pause)) windows->close(WindowId::Pause);
}

void BattleResult::onEnterEnd() {
    if (won && !isRandomLevel()) GuideManager::GetSingleton()->checkWinGuide(WINDOW_ID, kGuideCondWin, gameId);
    // Starts the counting chain; a loss never enters it. The buttons work from here on, also while
    // the numbers are still running.
    if (won) popIn(reward1, [this]() { addRewardTick(); });
    canTouch = true;
    engine::Director::getInstance()->getScheduler()->schedule(&BattleResult::tick, this, kTickInterval);
}

void BattleResult::onExit() {
    // Goes first, so that no new star is made after the title's children are removed.
    engine::Director::getInstance()->getScheduler()->unschedule(&BattleResult::tick, this);
    setButtonHandlers(false);
    // The stars hang on the title; removing them takes their pending callbacks along.
    if (titleImg) titleImg->removeAllChildren();
    // A fly-out cut short by the closing leaves nothing behind.
    while (layout->getChildByTag(kFlyOutTag)) layout->removeChildByTag(kFlyOutTag);
    BaseWindow::onExit();
}

// ---- count-up ---------------------------------------------------------------------------------

bool BattleResult::countStep(int& shown, int target, engine::ui::TextBMFont* num) {
    // Adds a tenth of what is left and at least 1, so the count starts fast and slows down.
    // Towards 100 it goes 0, 10, 19, 27, and from 19 left on it moves by ones. A target of 0 is
    // done at the first call: the step of 1 overshoots and is cut back to 0.
    int step = (target - shown) / 10;
    if (step < 1) step = 1;
    shown += step;
    if (shown >= target) shown = target;
    if (num) num->setString(std::to_string(shown));
    return shown >= target;
}

// The wait is an action of the layout, so stopping the layout's actions breaks off the counting
// chain.
void BattleResult::after(float seconds, std::function<void()> next) {
    layout->runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(next))}));
}

// Makes the widget visible, bounces it to full size in 0.32 seconds and then calls next. Stopping
// the widget's earlier actions also drops the callback they carried, so a second popIn on the same
// widget replaces the first one's continuation.
void BattleResult::popIn(Widget* widget, std::function<void()> next) {
    if (!widget) {
        // A row the layout lacks: the count goes on without it.
        after(kCountStep, std::move(next));
        return;
    }
    widget->setVisible(true);
    widget->stopAllActions();
    widget->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1.05f), engine::ScaleTo::create(0.12f, 0.97f),
         engine::ScaleTo::create(0.1f, 1.0f), engine::CallFunc::create(std::move(next))}));
}

// Calls itself again every kCountStep until the row reaches its target, then brings in the next
// row. The two methods after it work the same way on their own row.
void BattleResult::addRewardTick() {
    if (!countStep(pickupShown, pickupTarget, reward1Num)) {
        after(kCountStep, [this]() { addRewardTick(); });
        return;
    }
    popIn(reward2, [this]() { addGameCoinTick(); });
}

void BattleResult::addGameCoinTick() {
    if (!countStep(coinShown, coinTarget, reward2Num)) {
        after(kCountStep, [this]() { addGameCoinTick(); });
        return;
    }
    popIn(reward3, [this]() { addHpCoinTick(); });
}

void BattleResult::addHpCoinTick() {
    if (!countStep(hpCoinShown, hpCoinTarget, reward3Num)) {
        after(kCountStep, [this]() { addHpCoinTick(); });
        return;
    }
    // The three rows shrink away together before the total appears; without their panel the total
    // comes at once.
    if (!rewardFen) {
        totalIconBgAction();
        return;
    }
    rewardFen->runAction(engine::Sequence::create({engine::DelayTime::create(0.4f), engine::ScaleTo::create(0.1f, 0),
                                                   engine::CallFunc::create([this]() { totalIconBgAction(); })}));
}

void BattleResult::totalIconBgAction() {
    popIn(rewardTotal, [this]() { addTotalTick(); });
}

// Runs in up to two rounds. The first counts to the battle's total and, if the sheep is visible,
// sends it jumping; the second counts on to the raised total. By then sheepStep is 1, which ends
// the chain here and keeps the sheep from jumping again.
void BattleResult::addTotalTick() {
    if (!countStep(totalShown, totalTarget, totalNum)) {
        after(kCountStep, [this]() { addTotalTick(); });
        return;
    }
    if (sheepStep >= 1 || !imgSheep || !imgSheep->isVisible()) return;
    engine::Sprite* sheep = engine::Sprite::create("icon/other/sheep.png");
    if (!sheep) return;
    Widget* from = findWidget(imgSheep, "icon");
    sheep->setPosition(from ? from->getPosition() : Vec2(imgSheep->getContentSize().width / 2,
                                                         imgSheep->getContentSize().height / 2));
    sheep->setTag(kSheepTag);
    imgSheep->addChild(sheep);
    // The target is a place on the screen, while the sprite moves in the coordinates of its
    // parent.
    const Vec2 to = imgSheep->convertToNodeSpace(kSheepTarget);
    sheep->runAction(engine::Sequence::create({engine::JumpTo::create(0.5f, to, 50, 1), engine::FadeOut::create(0.2f),
                                               engine::CallFunc::create([this, sheep]() { removeSprite(sheep); })}));
}

void BattleResult::removeSprite(engine::Node* node) {
    if (node) node->removeFromParent();
    // The coin icon pulses first and the bonus follows at the end of the pulse; if the icon is
    // missing the bonus comes straight away.
    if (imgSheep && imgSheep->isVisible() && totalIcon) {
        totalIcon->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.3f),
                                                       engine::ScaleTo::create(0.2f, 1.0f),
                                                       engine::CallFunc::create([this]() { sheepAddCoin(); })}));
        return;
    }
    sheepAddCoin();
}

void BattleResult::sheepAddCoin() {
    if (sheepDays > 0) {
        TableRow* row = CommonConfig::GetSingleton()->storeTable.FindRow(
            "othertype", std::to_string(kSheepOtherType).c_str());
        if (!row) return;
        // prop is used as a percentage and the division drops the rest: a total of 164 with a prop
        // of 20 gives 3280 / 100 = 32, so the new target is 196. The shown number stays at 164 and
        // the next round counts on from there.
        const int bonus = totalTarget * row->Get("prop").toInt() / 100;
        totalTarget += bonus;
        if (auto* num = findWidget<engine::ui::TextBMFont>(imgSheep, "num")) num->setString("");
        after(kCountStep, [this]() { addTotalTick(); });
    }
    // Raised at once, before the delayed addTotalTick runs, so that round already finds the sheep
    // done.
    sheepStep += 1;
}

// ---- win decorations --------------------------------------------------------------------------

void BattleResult::initLightAction() {
    if (!lightBg) return;
    for (int i = 1; i <= 8; ++i) {
        auto* light = dynamic_cast<engine::ui::ImageView*>(lightBg->getChildByName("light" + std::to_string(i)));
        if (!light) continue;
        // Neighbouring lights run in opposite phase. The starting opacity has to match the
        // direction given to setLightAction, or the first fade would not cover the full range.
        const bool odd = i % 2 == 1;
        light->setOpacity(odd ? 150 : 255);
        setLightAction(light, 0.7f, !odd);
    }
    auto* inner = dynamic_cast<Widget*>(lightBg->getChildByName("light_bg2"));
    if (!inner) return;
    for (int i = 1; i <= 4; ++i) {
        auto* light = dynamic_cast<engine::ui::ImageView*>(inner->getChildByName("light" + std::to_string(i)));
        if (!light) continue;
        const bool bright = i == 1 || i == 3;
        light->setOpacity(bright ? 255 : 150);
        // A slightly slower beat than the outer lights: their cycle takes 1.4 seconds and this one
        // 1.5, so the two rings drift apart and meet again after 21 seconds.
        setLightAction(light, 0.75f, bright);
    }
}

void BattleResult::setLightAction(engine::ui::ImageView* light, float seconds, bool startBright) {
    if (!light) return;
    // post starts the lights anew with each win, and two pulses on one light would fight over its
    // opacity.
    light->stopAllActions();
    auto* pulse = startBright ? engine::Sequence::create({engine::FadeTo::create(seconds, 150),
                                                          engine::FadeTo::create(seconds, 255)})
                              : engine::Sequence::create({engine::FadeTo::create(seconds, 255),
                                                          engine::FadeTo::create(seconds, 150)});
    // Each cycle ends at the opacity it began with, so the repeat shows no jump.
    light->runAction(engine::RepeatForever::create(pulse));
}

void BattleResult::tick(float dt) {
    // The tick is scheduled after a loss as well, where it has nothing to do.
    if (!won) return;
    starTimer -= dt;
    if (starTimer > 0) return;
    starTimer = kStarGap;
    if (!starTemplate || !titleImg) return;
    // The place is relative to the title, the star's parent, and may lie up to 100 left of or
    // below its origin.
    const float x = static_cast<float>(BaseFunction::Random(0, 575) - 100);
    const float y = static_cast<float>(BaseFunction::Random(0, 600) - 100);
    const float peak = static_cast<float>(BaseFunction::Random(1, 8));
    const float d = static_cast<float>(BaseFunction::Random(8, 10)) / 10.0f;
    Widget* star = starTemplate->clone();
    if (!star) return;
    star->setScale(1.0f);
    star->setPosition(Vec2(x, y));
    star->setVisible(true);
    titleImg->addChild(star);
    star->setOpacity(100);
    // Fading and scaling run side by side, each for twice d, so a star with d at 0.8 lives 1.6
    // seconds. The end of the fade removes it; without that the stars would pile up on the title
    // until the window closes.
    star->runAction(engine::Sequence::create({engine::FadeTo::create(d, 255), engine::FadeOut::create(d),
                                              engine::CallFunc::create([this, star]() { starRemoveEnd(star); })}));
    star->runAction(engine::Sequence::create({engine::ScaleTo::create(d, peak), engine::ScaleTo::create(d, 1.0f)}));
}

void BattleResult::starRemoveEnd(engine::Node* node) {
    if (node) node->removeFromParent();
}

// ---- buttons ----------------------------------------------------------------------------------

void BattleResult::onTouchNext(engine::Ref* sender, TouchEventType type) {
    // canTouch is tested first, so onTouchBtn is not even called while the buttons are locked.
    if (!canTouch || !CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    showEffect(btnNext, gameId + 1);
}

void BattleResult::onTouchAgain(engine::Ref* sender, TouchEventType type) {
    if (!canTouch || !CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    // A slot-machine level is not repeated: another one is drawn and started directly, without the
    // energy fly-out that showEffect plays. Only a positive id starts a battle.
    if (levelRow(gameId) && levelCell(gameId, "isboss") == kRandomLevel) {
        WindowManager* windows = WindowManager::GetSingleton();
        windows->close(WindowId::Battle);
        windows->close(WINDOW_ID);
        const int next = PveManager::GetSingleton()->getRandomGameId();
        if (next > 0) battle::BattleManager::GetSingleton()->prepareGame(next);
        return;
    }
    showEffect(btnAgain, gameId);
}

void BattleResult::onTouchMap(engine::Ref* sender, TouchEventType type) {
    if (!canTouch || !CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    WindowManager* windows = WindowManager::GetSingleton();
    windows->close(WindowId::Battle);
    windows->close(WINDOW_ID);
    // A battle started from the command line has no map under it: the map opens now.
    if (!windows->isOpen(WindowId::MainUI)) windows->open(WindowId::MainUI);
}

void BattleResult::showEffect(engine::ui::ImageView* button, int level) {
    // Locked before the fly-out starts, so a second tap on this or another button cannot start
    // another level meanwhile. It opens again at once when the fly-out is refused, otherwise in
    // gameStart.
    canTouch = false;
    // Without the energy the battle manager tells the player; the screen stays as it was.
    if (!flyOutEnergyCost(layout, levelEffectTemplate, kFlyOutTag, button, level,
                          [this, level]() { gameStart(level); }))
        canTouch = true;
}

void BattleResult::gameStart(int level) {
    WindowManager* windows = WindowManager::GetSingleton();
    // The old battle and this screen are closed before the new level is prepared.
    windows->close(WindowId::Battle);
    windows->close(WINDOW_ID);
    battle::BattleManager::GetSingleton()->prepareGame(level);
    // Written after this window was closed, so close has to leave the object alive; the fly-out's
    // callback counts on the same.
    canTouch = true;
}

}  // namespace ui::window
