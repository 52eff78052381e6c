// The battle HUD: the rage bar and button, the rage intro, rage stars, the screen shake and
// flash, the boss sign and the icons that fly between the HUD and the flying saucer.
#include <string>

#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/moveable.h"
#include "battle/role.h"
#include "core/base_function.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/screen_size.h"
#include "engine/action/actions_ease.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "services/sound_manager.h"
#include "ui/common/common_func.h"
#include "ui/hud/battle.h"
#include "ui/hud/battle_helpers.h"
#include "widgets/rolling_bar.h"

namespace ui::window {

using namespace battlehud;

namespace {

constexpr int kSoundClick = 1003;
constexpr int kSoundRageStart = 1012;
constexpr int kSoundRageSecond = 1013;

constexpr const char* kRageIcon = "gui/icon/anger2.png";
constexpr const char* kRageIconBack = "gui/icon/iconbg_gray.png";
constexpr const char* kRageFullIcon = "gui/icon/bomb.png";
constexpr const char* kRageFullIconBack = "gui/icon/iconbg_yellow.png";
constexpr const char* kRageStar = "gui/pic/plistStar.png";
constexpr float kRageStarGap = 0.08f;

// The hero's picture in the rage intro, by role id 1 to 3.
const char* heroSkillPicture(int roleId) {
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

// What flies between the saucer and the HUD, by index.
constexpr const char* kSaucerIcons[5] = {"icon/weapon/handgun_2.png", "icon/tool/icon_lei.png",
                                         "icon/weapon/handgun_4.png", "icon/weapon/handgun_3.png",
                                         "icon/tool/icon_frozen.png"};

// The slide of one skill-panel piece: in after `in` seconds, out after a further `hold`.
engine::Action* skillSlide(float x, float in, float hold) {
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
// Rage

void Battle::updateAnger(bool animate) {
    const int rage = PlayerManager::GetSingleton()->getProp(ItemType::Rage);
    // A full rage of 0 from data shows an empty bar.
    const int percent = rageMax > 0 ? static_cast<int>(static_cast<double>(rage) / rageMax * 100.0) : 0;
    rageBar->setPercent(percent, animate);
    const bool full = rageMax > 0 && percent >= 100;
    rageLight->setVisible(full);
    rageIcon->loadTexture(full ? kRageFullIcon : kRageIcon);
    rageIconBack->loadTexture(full ? kRageFullIconBack : kRageIconBack);
}

void Battle::onTouchAnger(engine::Ref* sender, TouchEventType type) {
    if (!battle()->isBattleStart()) return;
    if (!CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    checkAddAnger();
    if (PlayerManager::GetSingleton()->useAnger() != 0) return;
    battle()->pauseBattle(false);
    updateAnger(true);
    rootMoveAction();
}

void Battle::rootMoveAction() {
    battle()->setUIIsMove(true);
    uiLayer->setVisible(false);
    onMonsterPause(nullptr, true);

    layout->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 1.5f), engine::CallFunc::create([this] { onRoleAction(); }),
        engine::DelayTime::create(2.7f), engine::CallFunc::create([this] { onRootMoveEnd(); }),
        engine::ScaleTo::create(0.2f, 1.0f),
        engine::CallFuncN::create([this](engine::Node* node) { onMonsterPause(node, false); })));

    const float x = skillPanelX;
    skillPanel->runAction(skillSlide(x, 1.2f, 1.0f));
    skillImage->runAction(skillSlide(x, 1.4f, 0.8f));
    skillText->runAction(skillSlide(x, 1.6f, 0.6f));
    colorLayer->runAction(engine::Sequence::create(engine::DelayTime::create(1.2f), engine::Show::create()));
    const int roleId = static_cast<int>(PlayerManager::GetSingleton()->getRoleProp(0));
    if (const char* picture = heroSkillPicture(roleId)) skillImage->loadTexture(picture);
}

void Battle::onRoleAction() {
    SoundManager::GetSingleton()->playEffectSoundById(kSoundRageStart, false);
    if (battle::Role* role = battle()->getRole()) role->playAni(battle::ANI_COMMAND, 0);
}

void Battle::onRootMoveEnd() {
    uiLayer->setVisible(true);
    colorLayer->setVisible(false);
    colorLayer->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::CallFunc::create([] {
            SoundManager::GetSingleton()->playEffectSoundById(kSoundRageSecond, false);
        }),
        engine::DelayTime::create(0.5f), engine::CallFunc::create([] { battle()->setUIIsMove(false); })));
}

void Battle::onMonsterPause(engine::Node* node, bool paused) {
    (void)node;
    battle()->pauseMonster(paused);
}

void Battle::setAngerStarPlist(float dt) {
    rageStarTimer -= dt;
    if (rageStarTimer > 0 || !rageLight->isVisible()) return;
    const int x = BaseFunction::Random(0, 100);
    const int y = BaseFunction::Random(0, 50);
    const float scale = static_cast<float>(BaseFunction::Random(1, 8)) / 10.0f;
    const int rise = BaseFunction::Random(100, 130);
    const float seconds = static_cast<float>(BaseFunction::Random(8, 10)) / 10.0f;
    engine::Sprite* star = engine::Sprite::create(kRageStar);
    if (!star) return;  // tried again next tick
    star->setScale(scale);
    star->setPosition(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    rageIcon->addChild(star);
    star->runAction(
        engine::Sequence::create(engine::MoveBy::create(seconds, engine::Vec2(0, static_cast<float>(rise))),
                                 engine::RemoveSelf::create()));
    star->runAction(engine::FadeTo::create(seconds, 100));
    rageStarTimer = kRageStarGap;
}

// ---------------------------------------------------------------------------------------------
// Shake and flash

void Battle::shake(float amplitude) {
    const float n = static_cast<float>(static_cast<int>(amplitude));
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
        for (engine::ui::ImageView* button : gunButtons) updateGunBtn(button, true);
        initToolsBtn(false);
    }
    const engine::Vec2 point(pos.x, pos.y + 100.0f);
    for (int i = 0; i < 5; ++i) ufoGetItemAction(i, point, code);
}

void Battle::ufoGetItemAction(int index, engine::Vec2 pos, int code) {
    const float delay = static_cast<float>(BaseFunction::Random(2, 5)) / 10.0f;
    auto* icon = static_cast<engine::ui::ImageView*>(gunButtonBox->clone());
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

}  // namespace ui::window
