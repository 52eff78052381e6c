// Health bars over monsters, pooled by the battle manager.
#include "battle/health_bar.h"

#include "battle/battle_layer.h"
#include "battle/monster.h"
#include "core/data_table.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "widgets/rolling_bar.h"

namespace battle {

namespace {

constexpr const char* kBackground = "other/bar_blood_bg.png";
constexpr const char* kFill = "other/bar_blood.png";
constexpr float kHoldSeconds = 0.2f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kBarrelHeight = 150.0f;

}  // namespace

HealthBar* HealthBar::create() {
    HealthBar* bar = new HealthBar();
    if (bar->init()) return bar;
    delete bar;
    return nullptr;
}

HealthBar::HealthBar() = default;

// The fade is the one member held by a reference of its own; the rolling bar is a child and goes
// with the sprite.
HealthBar::~HealthBar() { engine::safeRelease(fade); }

bool HealthBar::init() {
    if (!engine::Sprite::initWithFile(kBackground)) return false;
    // Lets the fade run on this sprite also fade the fill, which is a child node.
    setCascadeOpacityEnabled(true);
    bar = RollingBar::create();
    if (bar) {
        addChild(bar, 1);
        bar->setPositionType(engine::ui::Widget::PositionType::PERCENT);
        bar->setPositionPercent(engine::Vec2(0.5f, 0.5f));
        bar->loadTexture(kFill);
        bar->setPercent(100, false);
    }
    // Joined to the layer once, here; later shows just move the bar and change its opacity.
    BattleLayer::GetSingleton()->addNode(this, BattleLayer::kZTop);
    makeFade();
    return true;
}

void HealthBar::makeFade() {
    // The hold and fade-out, made with the bar and run again at every show.
    if (fade != nullptr) return;
    fade = engine::Sequence::create(engine::DelayTime::create(kHoldSeconds), engine::FadeOut::create(kFadeSeconds),
                                    engine::CallFunc::create([this] { showCallback(); }));
    // The sequence comes autoreleased, so without this reference it would be gone before the next
    // show.
    fade->retain();
}

void HealthBar::show(engine::Ref* monster, int percent) {
    if (bar == nullptr) return;
    owner = monster;
    updatePos();
    // Stopped before the opacity is reset: a fade left running would dim the bar again, and its
    // callback would clear the owner just set.
    stopAllActions();
    setOpacity(255);
    bar->setPercent(percent, false);
    makeFade();
    runAction(fade);
}

void HealthBar::updatePos() {
    // A free bar has a null owner, the cast gives null, and the bar stays where it is parked.
    Monster* monster = dynamic_cast<Monster*>(owner);
    if (monster == nullptr) return;
    engine::Vec2 p = monster->getPos();
    if (!monster->haveBarrel()) {
        TableRow* avatarRow = monster->getConfig();
        TableRow* monsterRow = monster->getMConfig();
        float height = avatarRow ? avatarRow->Get("bloodheight").toFloat() : 0.0f;
        float size = monsterRow ? monsterRow->Get("bodysize").toFloat() : 0.0f;
        // Cut to whole units: a bloodheight of 130 at a bodysize of 0.85 gives 110.5, so the bar
        // rises by 110.
        p.y += static_cast<float>(static_cast<int>(height * size));
    } else {
        p.y += kBarrelHeight;
    }
    setPosition(p);
}

void HealthBar::showCallback() {
    owner = nullptr;
    setPosition(engine::Vec2(-1000.0f, -1000.0f));
}

void HealthBar::destroy() {
    removeAllChildren();
    removeFromParent();
    bar = nullptr;
    // Last, because dropping the creator's reference may delete this object.
    release();
}

}  // namespace battle
