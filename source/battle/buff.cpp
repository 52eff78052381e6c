// Buffs on monsters.
#include "battle/buff.h"

namespace _battle {

Buff* Buff::create(Monster* buffOwner) {
    Buff* buff = new Buff();
    if (buff->init(buffOwner)) return buff;
    delete buff;
    return nullptr;
}

Buff::Buff() = default;

Buff::~Buff() {
    for (BattleBuffData* data : buffList) delete data;
    buffList.clear();
}

bool Buff::init(Monster* buffOwner) {
    if (buffOwner == nullptr) return false;
    snowTimer = 0.08f;
    owner = buffOwner;
    return true;
}

void Buff::addBuff(int buffId, int buffLevel) {
    (void)buffId, (void)buffLevel;
}

void Buff::tickBuff(float dt) {
    (void)dt;
}

bool Buff::haveBuff(int buffId) {
    for (BattleBuffData* data : buffList)
        if (data->id == buffId) return true;
    return false;
}

void Buff::removeBuffByType(int isfire) {
    (void)isfire;
}

void Buff::removeAllBuff() {}

void Buff::destroy() {
    for (BattleBuffData* data : buffList) delete data;
    buffList.clear();
    release();
}

void Buff::dealInterval(BattleBuffData* data) {
    (void)data;
}

void Buff::addBuffProp(BattleBuffData* data) {
    (void)data;
}

void Buff::removeBuffProp(BattleBuffData* data) {
    (void)data;
}

void Buff::changeBuffProp(BattleBuffData* data, bool add) {
    (void)data, (void)add;
}

void Buff::updateEffectPos(BattleBuffData* data) {
    (void)data;
}

void Buff::removeEffect(BattleBuffData* data) {
    (void)data;
}

void Buff::deleteBuff(BattleBuffData* data) {
    (void)data;
}

CEffect* Buff::removeSameEffect(int effectId) {
    (void)effectId;
    return nullptr;
}

void Buff::hideFreezeEffect(bool hide) {
    (void)hide;
}

void Buff::onEffectEnd(engine::Node* effect) {
    (void)effect;
}

void Buff::addSnow(float dt) {
    (void)dt;
}

}  // namespace _battle
