// The stab trap's line: the trap, its interval and its strike.
#include "battle/battle_stab.h"

#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/buff.h"
#include "battle/effect.h"
#include "battle/monster.h"
#include "battle/moveable.h"
#include "battle/owned_ally.h"
#include "battle/safe_walk.h"
#include "engine/action/actions_interval.h"
#include "services/sound_manager.h"

namespace battle {

namespace {

constexpr int kStabZ = 0;

// A unit's left edge: its x less half its body width, truncated toward zero.
int leftEdge(Monster* m) {
    return static_cast<int>(m->getPos().x - m->getBodySize().width / 2.0f);
}

}  // namespace

void BattleStab::countTarget(Monster* m) {
    if (m->getMoveType() == MOVE_WALK && leftEdge(m) <= stabLineX) stabTargetNum += 1;
}

void BattleStab::remove() {
    if (stabEffect) {
        stabEffect->removeFromParent();
        stabEffect = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// The stab line

void BattleStab::createStab(engine::Vec2 position) {
    OwnedAlly ally = ownedAlly(ALLY_STAB);
    if (ally.row == nullptr) return;
    Effect* effect = Effect::create(ally.row->Get("avatar").toInt(), false);
    if (effect == nullptr) return;
    if (stabEffect) {
        // A trap made twice for one battle: the first one goes.
        stabEffect->removeFromParent();
        stabEffect = nullptr;
    }
    effect->bind(this, &BattleStab::onStabEnd);
    stabLineX = ally.row->Get("dead_sound").toInt();
    SoundManager::GetSingleton()->preloadEffectSoundById(ally.row->Get("barrelhp").toInt());
    int interval = ally.row->Get("thunderbuff").toInt();
    effect->setUserInt(interval);
    stabTimer = interval;
    effect->setOpacity(0);
    effect->setPosition(position);
    BattleLayer::GetSingleton()->addNode(effect, kStabZ);
    effect->runAction(engine::Sequence::create(engine::DelayTime::create(0.8f), engine::FadeIn::create(0.5f)));
    stabEffect = effect;
}

void BattleStab::tickStab(float dt) {
    if (stabEffect == nullptr) return;
    stabTimer -= dt;
    if (stabTimer < 0 && !stabEffect->isRunning() && stabTargetNum > 0) {
        stabEffect->start(false, 0, 0.0f);
        stabTimer = stabEffect->getUserInt();
    }
}

void BattleStab::onStabEnd(engine::Node* node) {
    (void)node;
    OwnedAlly ally = ownedAlly(ALLY_STAB);
    if (ally.row == nullptr) return;
    SoundManager::GetSingleton()->playEffectSoundById(ally.row->Get("barrelhp").toInt(), false);
    int buffId = ally.row->Get("hurt_change_percent").toInt();
    // Taken at the end of the strike: a monster that reached the line meanwhile is hit too.
    SafeWalk walk(monsters);
    for (std::size_t i = 0; i < walk.size(); ++i) {
        Monster* m = walk.at<Monster>(i);
        if (m->isDead() || m->getMoveType() != MOVE_WALK || leftEdge(m) > stabLineX) continue;
        if (Buff* buff = m->getBuff()) buff->addBuff(buffId, ally.level);
    }
}

}  // namespace battle
