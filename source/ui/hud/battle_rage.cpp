// The battle HUD's rage: the bar and its button, the refill offer, the stars of a full rage and
// the rage intro.
#include "ui/hud/battle_rage.h"

#include <string>

#include "battle/battle_manager.h"
#include "battle/moveable.h"
#include "battle/role.h"
#include "core/base_function.h"
#include "core/common_config.h"
#include "core/screen_size.h"
#include "engine/action/actions_ease.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "item_types.h"
#include "progression/guide_manager.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "services/sound_manager.h"
#include "ui/common/common_func.h"
#include "widgets/rolling_bar.h"
#include "ui/common/window_manager.h"
#include "ui/hud/battle.h"
#include "ui/hud/battle_helpers.h"
#include "window_ids.h"

namespace ui::window {

using namespace battlehud;
using TouchEventType = engine::ui::Widget::TouchEventType;

namespace {

constexpr int kSoundClick = 1003;
constexpr int kSoundRageStart = 1012;
constexpr int kSoundRageSecond = 1013;

constexpr const char* kRageIcon = "gui/icon/anger2.png";
constexpr const char* kRageIconBack = "gui/icon/iconbg_gray.png";
constexpr const char* kRageFullIcon = "gui/icon/bomb.png";
constexpr const char* kRageFullIconBack = "gui/icon/iconbg_yellow.png";
constexpr const char* kRageStar = "gui/pic/plistStar.png";
// Seconds between two stars. At 60 ticks a second this comes to a star every fifth tick.
constexpr float kRageStarGap = 0.08f;
// The rage button's number among the tutorial's buttons of this window.
constexpr int kGuideRageButton = 2;
// The refill kind of rage.
constexpr int kRefillRage = 4;
// The hero's picture in the rage intro, by role id 1 to 3.
const char* heroSkillPicture(int roleId) {
    // An id outside 1 to 3 gives null, and the caller then leaves the picture as it is.
    switch (roleId) {
        case 1:
            return "gui/pic/hero_skillimg.png";
        case 2:
            return "gui/pic/hero_skillimg2.png";
        case 3:
            return "gui/pic/hero_skillimg3.png";
        default:
            return nullptr;
    }
}

// The slide of one skill-panel piece: in after `in` seconds, out after a further `hold`.
engine::Action* skillSlide(float x, float in, float hold) {
    // Both moves are relative and cancel out (-x, then +x), so a slide that runs to its end leaves
    // the piece where it started. One that is cut short does not, which is why the resting
    // positions are kept.
    return engine::Sequence::create(
        engine::DelayTime::create(in),
        engine::EaseBackOut::create(engine::MoveBy::create(0.5f, engine::Vec2(-x, 0))),
        engine::DelayTime::create(hold), engine::MoveBy::create(0.2f, engine::Vec2(x, 0)));
}

battle::BattleManager* battle() {
    return battle::BattleManager::GetSingleton();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building and the battle's course

BattleRage::~BattleRage() {
    // The bar was added to the layout's rage box by makeBar and is not part of the layout itself,
    // so it is taken out here.
    if (rageBar) rageBar->removeFromParent();
}

void BattleRage::find(Finder& find) {
    engine::Node* layout = hud.getLayout();
    colorLayer = find.get<engine::ui::Widget>(layout, "layer_color");
    skillPanel = find.get<engine::ui::Widget>(layout, "skill_bg");
    skillText = find.get<engine::ui::Widget>(layout, "skill_dec");
    skillImage = find.get<engine::ui::ImageView>(layout, "skill_img");
    rageBox = find.get<engine::ui::Widget>(hud.getUiLayer(), "bg_anger");
    rageIcon = find.get<engine::ui::ImageView>(rageBox, "icon");
    rageIconBack = find.get<engine::ui::ImageView>(rageBox, "icon_bg");
    rageLight = find.get<engine::ui::Widget>(rageBox, "light");
    // The result is not kept: makeBar looks the same template up again in build, and this lookup
    // makes the finder report it if it is missing.
    find.get<engine::ui::LoadingBar>(rageBox, "bar");
}

// Needs find to have succeeded, since the widgets are used unchecked. A false result means there
// is no bar, and post and updateAnger must not run then because they use it directly.
bool BattleRage::build() {
    rageMax = static_cast<int>(CommonConfig::GetSingleton()->ini["anger_max"]);
    rageBar = makeBar(rageBox, "gui/bar/bar_yellowred.png");
    if (!rageBar) return false;
    rageIcon->setUserInt(kGuideRageButton);
    // Recorded before any intro has moved the pieces, so these are the layout's own positions.
    skillPanelX = skillPanel->getPositionX();
    skillImageX = skillImage->getPositionX();
    skillTextX = skillText->getPositionX();
    return true;
}

void BattleRage::post() {
    rageStarTimer = 0;
    rageBar->stopRoll();
    // The old blink is stopped first; otherwise every new battle would add another endless one. It
    // may stop at a faint moment, hence the opacity put back to 255.
    rageLight->stopAllActions();
    rageLight->setOpacity(255);
    rageLight->runAction(foreverBlink());
    updateAnger(false);
    colorLayer->setVisible(false);
}

// Puts the three pieces back where build found them. The intro's slides start from the current
// position, so a leftover offset would carry into the next one.
void BattleRage::resetScreen() {
    skillPanel->setPositionX(skillPanelX);
    skillImage->setPositionX(skillImageX);
    skillText->setPositionX(skillTextX);
}

void BattleRage::onEnter() {
    rageIcon->setTouchEnabled(true);
    rageIcon->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { onTouchAnger(s, t); });
    GuideManager::GetSingleton()->registerWinBtn(WindowId::Battle, kGuideRageButton, rageIcon, 1);
}

// Undoes onEnter's touch setup. The listener captures this object, so it must not stay on the icon
// after the screen is left.
void BattleRage::onExit() {
    rageIcon->setTouchEnabled(false);
    rageIcon->addTouchEventListener(nullptr);
}

// The stars from tick are children of the icon; this removes those still rising.
void BattleRage::clear() {
    rageIcon->removeAllChildren();
}

// ---------------------------------------------------------------------------------------------
// Rage

void BattleRage::updateAnger(bool animate) {
    const int rage = PlayerManager::GetSingleton()->getProp(ItemType::Rage);
    // A full rage of 0 from data shows an empty bar.
    const int percent = rageMax > 0 ? static_cast<int>(static_cast<double>(rage) / rageMax * 100.0) : 0;
    // The percentage is cut to a whole number, not rounded: with a maximum of 300, a rage of 299
    // gives 99, so the button does not look full until the rage really reaches the maximum.
    rageBar->setPercent(percent, animate);
    const bool full = rageMax > 0 && percent >= 100;
    // This visibility is also the switch for the stars, as tick reads it.
    rageLight->setVisible(full);
    rageIcon->loadTexture(full ? kRageFullIcon : kRageIcon);
    rageIconBack->loadTexture(full ? kRageFullIconBack : kRageIconBack);
}

void BattleRage::checkAddAnger() {
    // A partly filled bar gets the offer too, not just an empty one.
    if (PlayerManager::GetSingleton()->getProp(ItemType::Rage) >= rageMax) return;
    hud.offerRefill(kRefillRage, 0);
}

// The refill check comes before useAnger, so it judges the rage as the tap found it. Any result of
// useAnger other than 0 ends the tap there, with no intro.
void BattleRage::onTouchAnger(engine::Ref* sender, TouchEventType type) {
    if (!battle()->isBattleStart()) return;
    if (!CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    checkAddAnger();
    if (PlayerManager::GetSingleton()->useAnger() != 0) return;
    battle()->pauseBattle(false);
    updateAnger(true);
    rootMoveAction();
}

// Starts the intro as several timelines side by side, on the layout, the three skill pieces and
// the dark layer. They are matched by their durations alone, so a change to one delay usually
// needs the others changed too.
void BattleRage::rootMoveAction() {
    battle()->setUIIsMove(true);
    hud.getUiLayer()->setVisible(false);
    onMonsterPause(nullptr, true);

    // Zoomed in at 0.2 s, when the hero acts; onRootMoveEnd at 2.9 s; zoomed out at 3.1 s, when
    // the monsters are let go.
    hud.getLayout()->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 1.5f), engine::CallFunc::create([this] { onRoleAction(); }),
        engine::DelayTime::create(2.7f), engine::CallFunc::create([this] { onRootMoveEnd(); }),
        engine::ScaleTo::create(0.2f, 1.0f),
        engine::CallFuncN::create([this](engine::Node* node) { onMonsterPause(node, false); })));

    // All three pieces travel the panel's resting x, so they keep their laid-out distances and the
    // panel itself comes to rest at x 0.
    const float x = skillPanelX;
    // The pieces enter 0.2 s apart but leave together. Delay plus hold is 2.2 s for each, so with
    // the 0.5 s entry all start out at 2.7 s and are gone at 2.9 s, when onRootMoveEnd brings the
    // HUD back.
    skillPanel->runAction(skillSlide(x, 1.2f, 1.0f));
    skillImage->runAction(skillSlide(x, 1.4f, 0.8f));
    skillText->runAction(skillSlide(x, 1.6f, 0.6f));
    colorLayer->runAction(engine::Sequence::create(engine::DelayTime::create(1.2f), engine::Show::create()));
    const int roleId = static_cast<int>(PlayerManager::GetSingleton()->getRoleProp(0));
    if (const char* picture = heroSkillPicture(roleId)) skillImage->loadTexture(picture);
}

void BattleRage::onRoleAction() {
    SoundManager::GetSingleton()->playEffectSoundById(kSoundRageStart, false);
    if (battle::Role* role = battle()->getRole()) role->playAni(battle::ANI_COMMAND, 0);
}

// Ends the visible part of the intro, while the flag set by rootMoveAction stays up 1.5 s longer:
// 1 s to the second sound and 0.5 s more. These callbacks capture nothing, so they do not depend
// on this object.
void BattleRage::onRootMoveEnd() {
    hud.getUiLayer()->setVisible(true);
    colorLayer->setVisible(false);
    colorLayer->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::CallFunc::create([] {
            SoundManager::GetSingleton()->playEffectSoundById(kSoundRageSecond, false);
        }),
        engine::DelayTime::create(0.5f), engine::CallFunc::create([] { battle()->setUIIsMove(false); })));
}

// The node is there for the callback form used at the end of the intro; the direct call passes
// null.
void BattleRage::onMonsterPause(engine::Node* node, bool paused) {
    (void)node;
    battle()->pauseMonster(paused);
}

// The timer keeps running down while the light is hidden, so the first star appears on the first
// tick after the rage becomes full.
void BattleRage::tick(float dt) {
    rageStarTimer -= dt;
    if (rageStarTimer > 0 || !rageLight->isVisible()) return;
    const int x = BaseFunction::Random(0, 100);
    const int y = BaseFunction::Random(0, 50);
    // Drawn as whole numbers and divided to get tenths: a draw of 4 gives a scale of 0.4.
    const float scale = static_cast<float>(BaseFunction::Random(1, 8)) / 10.0f;
    const int rise = BaseFunction::Random(100, 130);
    const float seconds = static_cast<float>(BaseFunction::Random(8, 10)) / 10.0f;
    engine::Sprite* star = engine::Sprite::create(kRageStar);
    if (!star) return;  // tried again next tick
    star->setScale(scale);
    star->setPosition(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    rageIcon->addChild(star);
    // The rise and the fade run side by side for the same time, and the star then removes itself,
    // so stars do not pile up on the icon.
    star->runAction(
        engine::Sequence::create(engine::MoveBy::create(seconds, engine::Vec2(0, static_cast<float>(rise))),
                                 engine::RemoveSelf::create()));
    star->runAction(engine::FadeTo::create(seconds, 100));
    rageStarTimer = kRageStarGap;
}

}  // namespace ui::window
