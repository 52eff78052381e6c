// Buffs on monsters: stacking, damage when added and over time, property changes and their
// undo, fire against ice, the pictures on the monster and the snow some of them bring.
#include "battle/buff.h"

#include <algorithm>

#include "battle/battle_config.h"
#include "battle/battle_layer.h"
#include "battle/effect.h"
#include "battle/monster.h"
#include "core/base_function.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/data_table.h"

namespace battle {

namespace {

// Runs the buffs of one monster. addBuff deals the damage due at once, removes buffs of the
// opposite element, builds a record with its picture and applies its property changes; tickBuff
// then counts the records down, deals interval damage and drops those that have run out. Damage
// can kill the owner, and its death clears the list, so isDead is checked after a hit before a
// listed record is used again. A record holds one reference to its picture and may outlive its
// place in the list, in pendingEnds, until that picture ends.
constexpr int kFreezePicture = 10;
constexpr int kShockPicture = 1000;
constexpr int kBurnPicture = 33;
constexpr int kBurnFlyerPicture = 34;
constexpr int kDazedWalkerPicture = 37;
constexpr int kDazedOtherPicture = 38;
constexpr float kSnowGap = 0.08f;
constexpr float kSnowTick = 0.016f;
constexpr double kMaxBuffDef = 99.9;

using BattleConfig::cellFloat;
using BattleConfig::cellInt;
using BattleConfig::cellText;

// Columns of the buff row read at every tick of every buff.
const BattleConfig::Column kEffectMonster("effect_monster");
const BattleConfig::Column kSnow("snow");
const BattleConfig::Column kType("type");

// The share of buff damage the monster shrugs off, in percent, at most 99.9.
double buffDefence(Monster* owner) {
    double def = CellParser::calcLevelData(cellText(owner->getMConfig(), "buff_def"), owner->getLevel());
    // The cap lets at least 0.1 percent of the damage through, however high the column climbs with
    // the monster's level.
    return std::min(def, kMaxBuffDef);
}

bool playsOnce(Effect* picture) {
    return picture != nullptr && static_cast<int>(cellFloat(picture->getConfig(), "once")) > 0;
}

}  // namespace

Buff* Buff::create(Monster* buffOwner) {
    Buff* buff = new Buff();
    if (buff->init(buffOwner)) return buff;
    delete buff;
    return nullptr;
}

Buff::Buff() = default;

Buff::~Buff() {
    for (BattleBuffData* data : buffList) deleteBuff(data);
    buffList.clear();
    for (BattleBuffData* data : pendingEnds) deleteBuff(data);
    pendingEnds.clear();
}

bool Buff::init(Monster* buffOwner) {
    if (buffOwner == nullptr) return false;
    snowTimer = kSnowGap;
    owner = buffOwner;
    return true;
}

void Buff::addBuff(int buffId, int buffLevel) {
    if (owner == nullptr || owner->isDead()) return;
    TableRow* row = CommonConfig::GetSingleton()->buffTable.FindRowById(buffId);
    if (row == nullptr) return;
    int rowId = cellInt(row, "id");
    int maxNum = cellInt(row, "buff_max_num");
    if (maxNum > 0) {
        int count = 0;
        for (BattleBuffData* data : buffList) count += data->id == rowId ? 1 : 0;
        // A full stack refuses the whole buff, its instant damage included. With a limit of 3 and
        // three records listed nothing happens; a limit of 0 or less means no limit. Records in
        // pendingEnds are not counted.
        if (count >= maxNum) return;
    }

    BaseAddPercent damage;
    CellParser::readStringData(cellText(row, "damage"), damage);
    if (damage.base > 0.001f) {
        // Level 1 gets the bare base. Base 20 and add 5 at level 3 give 30; as a percentage of 500
        // health that is 150, and a defence of 40 leaves 90. Defence is applied to percentage
        // damage and not to flat damage.
        double d = damage.base + (buffLevel - 1) * damage.add;
        if (damage.isPercent) {
            d = owner->getMaxHp() * d / 100.0;
            double def = buffDefence(owner);
            if (def > 0.0001) d = d * (100.0 - def) / 100.0;
        }
        owner->beenHit(static_cast<int>(d), HIT_BUFF);
        if (owner->isDead()) return;
    }

    int isfire = cellInt(row, "isfire");
    // Done before the new record exists, so the opposite buffs have given back their properties
    // and pictures by the time the new picture is chosen.
    if (isfire != 0) removeBuffByType(isfire);

    BattleBuffData* data = new BattleBuffData();
    data->id = rowId;
    data->config = row;
    data->level = buffLevel;
    int kind = cellInt(row, "type");
    int effectId = cellInt(row, "effect_monster");
    if (kind == 0) {
        data->timer = cellFloat(row, "time_interval");
        data->times = cellInt(row, "times");
        // The first tick falls at once: a buff with 3 times hits now and has 2 left for tickBuff.
        dealInterval(data);
        // The record is not in the list yet, so the owner's death has not freed it and it must be
        // deleted here. A buff with no ticks left and no picture has nothing more to do either.
        if (owner->isDead() || (data->times < 1 && effectId < 1)) {
            delete data;
            return;
        }
    } else if (kind == 1) {
        data->timer = CellParser::calcLevelData(cellText(row, "time"), buffLevel);
    }

    if (effectId >= 1) {
        float* props = owner->getBuffProps();
        int thunder = cellInt(owner->getMConfig(), "thunderbuff");
        if (thunder == 0) {
            // A monster whose thunderbuff is 0 shows neither the freeze nor the shock picture, but
            // the buff itself still works.
            if (effectId == kFreezePicture || effectId == kShockPicture) effectId = 0;
        } else if (effectId == kShockPicture) {
            // The shock picture replaces the freeze and burn ones on view. removeEffect shows them
            // again when a picture with an id from 1000 to 2000 goes.
            if (props[BUFF_PROP_FREEZE] > 0.001f || props[BUFF_PROP_CANT_ATK] > 0.0f) hideFreezeEffect(true);
            effectId = thunder;
            // Manic wins over the barrel: with thunderbuff 1005 a manic monster gets 1105, one
            // with a barrel 1000, any other 1005. An attack block overrules all three below.
            if (owner->isManic()) {
                effectId = thunder + 100;
            } else if (owner->haveBarrel()) {
                effectId = kShockPicture;
            }
            if (props[BUFF_PROP_CANT_ATK] > 0.0f)
                effectId = owner->getMoveType() == MOVE_WALK ? kDazedWalkerPicture : kDazedOtherPicture;
        }
        if (effectId == kBurnPicture && owner->getMoveType() >= MOVE_BIRD) effectId = kBurnFlyerPicture;
        Effect* picture = nullptr;
        if (effectId >= 1) {
            // The monster carries one copy of a picture. The older buff hands its copy over and
            // runs on without one.
            picture = removeSameEffect(effectId);
            if (picture == nullptr) {
                picture = BattleLayer::GetSingleton()->addEffect(effectId, false);
                if (picture) picture->retain();
            }
        }
        if (picture) {
            float scale = effectId == kShockPicture ? 1.0f : static_cast<float>(static_cast<int>(
                                                                 cellFloat(owner->getMConfig(), "bodysize")));
            picture->setScale(scale * cellFloat(picture->getConfig(), "scale"));
            data->effect = picture;
            updateEffectPos(data);
            // onEffectEnd finds its record through this pointer, so a picture taken over must be
            // pointed at its new record.
            picture->setUserData(data);
            bool once = playsOnce(picture);
            // A picture taken over from another buff may still be bound to its old run.
            picture->unbind();
            if (once) picture->bind(this, &Buff::onEffectEnd);
            picture->start(!once, 0, 0.0f);
        }
    }
    // Applied after the picture is chosen, so the choice above sees the properties of earlier
    // buffs and not those of this one.
    addBuffProp(data);
    buffList.push_back(data);
}

bool Buff::haveBuff(int buffId) {
    for (BattleBuffData* data : buffList)
        if (data->id == buffId) return true;
    return false;
}

void Buff::dealInterval(BattleBuffData* data) {
    TableRow* row = data->config;
    data->timer = cellFloat(row, "time_interval");
    // Counted down before the property is looked at, so a buff whose property deals no damage
    // still uses up its ticks and ends.
    data->times -= 1;
    PropValueAddData prop;
    CellParser::readStringData(cellText(row, "property"), prop);
    if (prop.type != 2) return;
    // The total is spread over the ticks; a "times" below 1 counts as one tick.
    double ticks = std::max(1.0, static_cast<double>(cellFloat(row, "times")));
    // Base 100 and add 20 at level 3 over 4 times give 140 / 4 = 35 a tick. If that were a
    // percentage, 400 health would lose 140, or 70 with a defence of 50. The floor of 1 below
    // holds for percentages alone.
    double d = (prop.base + (data->level - 1) * prop.add) / ticks;
    if (prop.isPercent) {
        double def = buffDefence(owner);
        if (def > 0.0001) d = d * (100.0 - def) / 100.0;
        d = owner->getMaxHp() * d / 100.0;
        if (d < 1.0) d = 1.0;
    }
    // The owner may die of it, and its death clears the list: data is not touched after this.
    owner->beenHit(static_cast<int>(d), HIT_BUFF);
}

void Buff::addBuffProp(BattleBuffData* data) {
    if (cellInt(data->config, "type") == 1) changeBuffProp(data, true);
}

void Buff::removeBuffProp(BattleBuffData* data) {
    if (cellInt(data->config, "type") == 1) changeBuffProp(data, false);
}

void Buff::changeBuffProp(BattleBuffData* data, bool add) {
    if (owner == nullptr) return;
    TableRow* row = data->config;
    PropValueAddData prop;
    CellParser::readStringData(cellText(row, "property"), prop);
    if (prop.type <= 0) return;
    // The level counts in full here, unlike in the damage formulas: base -20 and add -5 at level 2
    // give -30, a change of -0.3. It rests on the row and the level alone, so removal works out
    // the same value and takes it back with the opposite sign.
    float v = prop.base + data->level * prop.add;
    float sign = add ? 1.0f : -1.0f;
    float* props = owner->getBuffProps();
    if (cellInt(row, "hide") > 0) props[BUFF_PROP_HIDE] += sign;
    if (cellInt(row, "cant_atk") > 0) props[BUFF_PROP_CANT_ATK] += sign;
    // These entries are counters, not switches: two freezes make 2, and when one ends the 1 left
    // still holds the monster.
    if (prop.type == 1) props[BUFF_PROP_FREEZE] += sign;
    if (prop.type == 3) {
        if (!prop.isPercent) return;
        float r = v / 100.0f;
        // The clamp keeps the sign, so one buff changes the speeds by at most 1 either way.
        r = v > 0.0f ? std::clamp(r, 0.0f, 1.0f) : std::clamp(r, -1.0f, 0.0f);
        props[BUFF_PROP_MOVE_SPEED] += sign * r;
        props[BUFF_PROP_ANI_SPEED] += sign * r;
    }
    owner->setHideStatus();
    owner->updateAniSpeed();
}

void Buff::tickBuff(float dt) {
    if (buffList.empty() || owner == nullptr) return;
    bool snow = false;
    for (size_t i = 0; i < buffList.size();) {
        BattleBuffData* data = buffList[i];
        data->timer -= dt;
        updateEffectPos(data);
        if (!snow) {
            if (cellInt(data->config, kEffectMonster) == kFreezePicture) {
                // Ice brings snow while its picture is on view; when a shock has hidden that
                // picture, the snow stops too.
                snow = data->effect != nullptr && data->effect->isVisible();
            } else {
                snow = cellInt(data->config, kSnow) > 0;
            }
        }
        if (data->timer > 0.0) {
            ++i;
            continue;
        }
        int kind = cellInt(data->config, kType);
        if (kind == 0 && data->times > 0) {
            dealInterval(data);
            // The death has cleared the list, so data and i mean nothing any more.
            if (owner->isDead()) return;
        }
        // A timed buff ends when its timer runs out, an interval buff when its ticks are used up.
        // Records of other types stay until something else removes them.
        if (!((kind == 0 && data->times < 1) || kind == 1)) {
            ++i;
            continue;
        }
        removeBuffProp(data);
        // Taken out before it is deleted, because deleting can walk the list through
        // hideFreezeEffect. i stays put, as the next record slides into this place.
        buffList.erase(buffList.begin() + static_cast<long>(i));
        // If the picture has already ended, removeEffect has cleared it and playsOnce says no, so
        // the record is freed now and does not wait for a call that will not come.
        if (kind == 0 && playsOnce(data->effect)) {
            // Its picture plays on to its end, which frees the record.
            pendingEnds.push_back(data);
        } else {
            deleteBuff(data);
        }
    }
    // One fixed step a call, whatever dt was: a gap of 0.08 at 0.016 a step gives a flake about
    // every five calls.
    if (snow && !buffList.empty()) addSnow(kSnowTick);
}

void Buff::addSnow(float dt) {
    if (owner == nullptr || owner->isDead()) return;
    snowTimer -= dt;
    if (snowTimer > 0.0f) return;
    engine::Vec2 p = owner->getPos();
    p.x += static_cast<float>(BaseFunction::Random(0, 200) - 100);
    p.y += static_cast<float>(BaseFunction::Random(100, 150));
    BattleLayer::GetSingleton()->addSnow(p);
    snowTimer = kSnowGap;
}

void Buff::updateEffectPos(BattleBuffData* data) {
    if (data->effect == nullptr || owner == nullptr) return;
    engine::Size size = owner->getBodySize();
    engine::Vec2 p = owner->getPos();
    p.y += size.height / 2.0f;
    int effectId = data->effect->getId();
    // Pictures sit at half the body's height by default. Shock pictures above 1000 add the
    // monster's own offset, and ids 33 to 38 go back down to its position.
    if (effectId >= 1001 && effectId <= 1999) {
        p += owner->getThunderOffset();
    } else if (effectId >= kBurnPicture && effectId <= kDazedOtherPicture) {
        p.y -= size.height / 2.0f;
    }
    data->effect->setFlippedX(owner->getBodyDir() == DIR_RIGHT);
    data->effect->setPosition(p);
    // What stands lower on the screen is drawn in front: y 300 gives depth 700, y 500 gives 500.
    data->effect->setLocalZOrder(static_cast<int>(1000.0f - p.y));
}

Effect* Buff::removeSameEffect(int effectId) {
    Effect* found = nullptr;
    for (BattleBuffData* data : buffList) {
        if (data->effect == nullptr || data->effect->getId() != effectId) continue;
        if (found == nullptr) {
            found = data->effect;  // handed over with the reference the list held
            data->effect = nullptr;
        } else {
            // Any further copies are stopped and released, so no second picture of this id is
            // left.
            removeEffect(data);
        }
    }
    return found;
}

void Buff::hideFreezeEffect(bool hide) {
    if (owner == nullptr || owner->isDead()) return;
    for (BattleBuffData* data : buffList) {
        if (data->effect == nullptr) continue;
        int effectId = data->effect->getId();
        if (effectId == kFreezePicture || effectId == kBurnPicture || effectId == kBurnFlyerPicture)
            data->effect->setVisible(!hide);
    }
}

void Buff::removeEffect(BattleBuffData* data) {
    Effect* picture = data->effect;
    if (picture == nullptr) return;
    int effectId = picture->getId();
    if (effectId >= 1000 && effectId <= 2000) hideFreezeEffect(false);
    data->effect = nullptr;
    // Unbound before it is stopped, so that stopping cannot call onEffectEnd. The release comes
    // last, since the picture may be gone after it.
    picture->unbind();
    picture->setUserData(nullptr);
    picture->stop();
    picture->removeFromParent();
    picture->release();
}

void Buff::onEffectEnd(engine::Node* node) {
    if (node == nullptr) return;
    auto* data = static_cast<BattleBuffData*>(node->getUserData());
    // The pointer is looked up in both lists before it is followed, because the record may have
    // been freed already; an unknown one is dropped.
    bool listed = std::find(buffList.begin(), buffList.end(), data) != buffList.end();
    auto pending = std::find(pendingEnds.begin(), pendingEnds.end(), data);
    if (data == nullptr || (!listed && pending == pendingEnds.end())) return;
    removeEffect(data);
    // Only a record waiting in pendingEnds is freed here. One still listed just loses its picture
    // and runs on until tickBuff ends it.
    if (data->times < 1 && !listed) {
        pendingEnds.erase(pending);
        delete data;
    }
}

void Buff::deleteBuff(BattleBuffData* data) {
    removeEffect(data);
    delete data;
}

void Buff::removeBuffByType(int isfire) {
    if (buffList.empty()) return;
    // 1 and -1 cancel each other, and any other value cancels nothing. Adding a buff with 1
    // removes the records with -1 and leaves those with 1 stacked.
    int opposite = isfire == 1 ? -1 : isfire == -1 ? 1 : 0;
    if (opposite == 0) return;
    for (size_t i = 0; i < buffList.size();) {
        BattleBuffData* data = buffList[i];
        if (cellInt(data->config, "isfire") != opposite) {
            ++i;
            continue;
        }
        removeBuffProp(data);
        buffList.erase(buffList.begin() + static_cast<long>(i));
        deleteBuff(data);
    }
}

void Buff::removeAllBuff() {
    std::vector<BattleBuffData*> all;
    // The list is emptied first, so hideFreezeEffect, called while pictures go, finds no record
    // that has just been deleted.
    all.swap(buffList);
    for (BattleBuffData* data : all) {
        removeBuffProp(data);
        deleteBuff(data);
    }
}

void Buff::destroy() {
    for (BattleBuffData* data : buffList) deleteBuff(data);
    buffList.clear();
    // Pictures still playing to their end are stopped and let go: none calls back into a
    // list that is gone.
    for (BattleBuffData* data : pendingEnds) deleteBuff(data);
    pendingEnds.clear();
    owner = nullptr;
    // Gives up the reference from create; no member may be used after this line.
    release();
}

}  // namespace battle
