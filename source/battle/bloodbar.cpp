// Health bars over monsters, pooled by the battle manager.
#include "battle/bloodbar.h"

#include "battle/battlelayer.h"
#include "battle/monster.h"
#include "core/tablefile.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "ui/CLoadingBar.h"

namespace _battle {

namespace {

// Shows a health bar over a monster for a moment, then fades it out. init joins the bar to the
// battle layer, show ties it to a monster and starts the fade, and showCallback unties it and
// parks it off screen for its next use. The object lives until destroy gives up the reference from
// create.
constexpr const char* kBackground = "other/bar_blood_bg.png";
constexpr const char* kFill = "other/bar_blood.png";
constexpr float kHoldSeconds = 0.2f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kBarrelHeight = 150.0f;

}  // namespace

BloodBar* BloodBar::create() {
    BloodBar* bar = new BloodBar();
    if (bar->init()) return bar;
    delete bar;
    return nullptr;
}

BloodBar::BloodBar() = default;

BloodBar::~BloodBar() { engine::safeRelease(fade); }

bool BloodBar::init() {
    if (!engine::Sprite::initWithFile(kBackground)) return false;
    // Without this the fade would dim the background alone and leave the fill at full strength.
    setCascadeOpacityEnabled(true);
    bar = CLoadingBar::create();
    if (bar) {
        addChild(bar, 1);
        bar->setPositionType(engine::ui::Widget::PositionType::PERCENT);
        bar->setPositionPercent(engine::Vec2(0.5f, 0.5f));
        bar->loadTexture(kFill);
        bar->setPercent(100, false);
    }
    CBattleLayer::GetSingleton()->addNode(this, CBattleLayer::kZTop);
    return true;
}

void BloodBar::show(engine::Ref* monster, int percent) {
    if (bar == nullptr) return;
    owner = monster;
    updatePos();
    // A fade still running from the last show must stop first, or it would go on dimming the bar
    // and call showCallback too early.
    stopAllActions();
    setOpacity(255);
    bar->setPercent(percent, false);
    if (fade == nullptr) {
        fade = engine::Sequence::create(engine::DelayTime::create(kHoldSeconds), engine::FadeOut::create(kFadeSeconds),
                                        engine::CallFunc::create([this] { showCallback(); }));
        // The sequence is built once and kept for later shows, so it needs its own reference,
        // which the destructor releases.
        fade->retain();
    }
    runAction(fade);
}

void BloodBar::updatePos() {
    Monster* monster = dynamic_cast<Monster*>(owner);
    if (monster == nullptr) return;
    engine::Vec2 p = monster->getPos();
    if (!monster->haveBarrel()) {
        RecoderItem* avatarRow = monster->getConfig();
        RecoderItem* monsterRow = monster->getMConfig();
        float height = avatarRow ? avatarRow->Get("bloodheight").toFloat() : 0.0f;
        float size = monsterRow ? monsterRow->Get("bodysize").toFloat() : 0.0f;
        // Cut to whole units: height 83 and size 1.25 give 103.
        p.y += static_cast<float>(static_cast<int>(height * size));
    } else {
        p.y += kBarrelHeight;
    }
    setPosition(p);
}

void BloodBar::showCallback() {
    // With no owner, updatePos returns early and cannot pull the parked bar back.
    owner = nullptr;
    setPosition(engine::Vec2(-1000.0f, -1000.0f));
}

void BloodBar::destroy() {
    removeAllChildren();
    removeFromParent();
    bar = nullptr;
    release();
}

}  // namespace _battle
