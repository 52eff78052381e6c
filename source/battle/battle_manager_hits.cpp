// Battle manager: hits on monsters, tools, the boat and the saucer, and targets.
#include "battle/battle_manager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/battle_config.h"
#include "battle/buff.h"
#include "battle/monster.h"
#include "battle/role.h"
#include "battle/safe_walk.h"
#include "battle/tool.h"
#include "battle/ufo.h"
#include "core/base_function.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/events_dispatcher.h"
#include "engine/anim/armature.h"
#include "item_types.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "services/sound_manager.h"

namespace battle {

namespace {

// Sides of a blow on the tools.
constexpr int kSideMonster = 1;
constexpr int kSidePlayer = 2;
// The saucer's head counts like its body: every blow that meets it is a hit.
constexpr int kUfoCrit = 100;
// The buff of the ally that turns monsters into sheep.
constexpr int kSheepBuff = 14;
// Matched against the "sptype" of the ally's own skill row. In findTarget it makes the ally pass
// over monsters its buff already holds, runners and boss-class ones.
constexpr int kSheepSkill = 4;
// Skill "sptype" from which a monster is boss-class.
constexpr int kBossSkill = 1;
// An ally's "hp" cell: which monsters it aims at.
constexpr int kAimWalkers = 0;
// Flyers are the move types from MOVE_BIRD upward. A cell holding neither of these two aims
// filters nothing, so such an ally takes walkers and flyers alike.
constexpr int kAimFlyers = 1;

// Columns read for every monster, tool and blow of a tick.
const BattleConfig::Column kToolBuff("buffid");
const BattleConfig::Column kSkillKind("sptype");
const BattleConfig::Column kAllyAim("hp");
const BattleConfig::Column kBulletPierce("penetrate");
const BattleConfig::Column kBulletCrit("crit");
// Shares its header with kToolBuff but is read from bullet rows; hitMonster uses this one,
// toolHitMonsters the other.
const BattleConfig::Column kBulletBuff("buffid");

int skillKind(Monster* monster) {
    return BattleConfig::cellInt(monster->getSkillConfig(), kSkillKind);
}

// The event carries whole points, so a drop at x 412.8 is announced at 412.
void pushDrop(const engine::Vec2& pos, int type, int id, int count) {
    PUSH_EVENT(GameEvent::ShowDrop, static_cast<int>(pos.x), static_cast<int>(pos.y), type, id, count);
}

}  // namespace

// Deals one blow to the monsters, then to the mines and the saucer. The caller owns hitList and
// must pass the same list for the whole flight of a piercing bullet, since it is what stops a
// second strike on the same monster. Without a bullet row, damage and buff stay 0 and the monsters
// are only tested. With withAttack false the buff still lands, but no damage does.
void BattleManager::hitMonster(engine::Rect rect, int hitType, TableRow* bulletRow, int level,
                               engine::Vector<engine::Ref*>& hitList, bool withAttack) {
    bool piercing = false;
    int crit = 0;
    int buff = 0;
    int damage = 0;
    if (bulletRow != nullptr) {
        piercing = kBulletPierce.of(bulletRow).toInt() >= 1;
        crit = kBulletCrit.of(bulletRow).toInt();
        buff = kBulletBuff.of(bulletRow).toInt();
        // The cast drops the fraction: 12.9 strikes for 12, and anything under 1 becomes 0, which
        // skips beenHit for the monsters.
        if (withAttack) damage = static_cast<int>(BattleConfig::levelCell(bulletRow, "attack", level));
    }

    // A struck monster may die and leave the list while it is walked.
    SafeWalk walk(monsters);
    for (std::size_t i = 0; i < walk.size(); ++i) {
        Monster* monster = walk.at<Monster>(i);
        if (monster->isDead() || !monster->canBeHit()) continue;
        // Tested before the rectangle, so a monster struck earlier neither takes the blow again
        // nor uses up a single-target one.
        if (piercing && hitList.contains(monster)) continue;
        int result = monster->hitByRect(rect, crit);
        if (result == 0) continue;
        if (piercing) hitList.pushBack(monster);
        // The result of hitByRect is handed on as the kind of hit, so the crit chance rolled for
        // this monster decides how its damage is dealt.
        if (damage >= 1) monster->beenHit(damage, result);
        if (buff >= 1 && monster->getBuff() != nullptr) monster->getBuff()->addBuff(buff, level);
        // The break leaves the monster walk only; the same blow still goes on to the mines and the
        // saucer below.
        if (hitType == 1) break;  // a single-target bullet strikes the first it meets
    }

    // The return value is dropped because it reports barrels, which the player's side is never
    // paired with.
    hitTool(rect, damage, hitType, kSidePlayer);
    hitUFO(rect, damage);
}

// Strikes the tools that belong to the given side and tells whether a barrel was among them.
// hitBoat relies on that answer to know that the blow has been absorbed; a struck mine leaves it
// false.
bool BattleManager::hitTool(engine::Rect rect, int damage, int hitType, int side) {
    if (tools.empty()) return false;
    bool barrelHit = false;
    SafeWalk walk(tools);
    for (std::size_t i = 0; i < walk.size(); ++i) {
        Tool* tool = walk.at<Tool>(i);
        if (tool->isDead()) continue;
        int type = tool->getType();
        // A monster's blow meets the barrels, the player's side sets the mines off.
        bool pairs = side == kSideMonster ? type == TOOL_BARREL : type == TOOL_MINE;
        if (!pairs || !tool->hitByRect(rect)) continue;
        if (type == TOOL_BARREL) barrelHit = true;
        tool->beenHit(damage);
        if (hitType == 1) break;
    }
    return barrelHit;
}

// One monster blow lands either on a barrel or on the boat, never on both. The boat has no health
// of its own here: what meets its area is taken from the hero. With skipTools the barrels give no
// cover.
void BattleManager::hitBoat(engine::Rect rect, int damage, bool skipTools) {
    if (!skipTools && hitTool(rect, damage, 1, kSideMonster)) return;  // a barrel took it
    engine::Rect boat(boatHitArea.x, boatHitArea.y, boatHitArea.w, boatHitArea.h);
    if (role != nullptr && boat.intersectsRect(rect)) role->beenHit(damage, HIT_PLAIN);
}

// A saucer that is dead or already flying home can't be struck, so a late bullet brings no further
// drop.
void BattleManager::hitUFO(engine::Rect rect, int damage) {
    if (ufo == nullptr || ufo->isDead() || ufo->getActionType() == UFO::ACTION_HOME) return;
    if (ufo->hitByRect(rect, kUfoCrit) == 0) return;
    // Its head is no weak spot: the saucer always takes a plain blow.
    if (ufo->beenHit(damage, HIT_PLAIN) < 0) return;
    // The drop should appear where the body is drawn, so the armature's position comes first and
    // the unit's own is the fallback.
    engine::Vec2 at = ufo->getArmature() != nullptr ? ufo->getArmature()->getPosition() : ufo->getPos();
    ufo->playAni(ANI_DEAD, 0);
    if (TableRow* row = ufo->getMConfig()) {
        SoundManager::GetSingleton()->playEffectSoundById(row->Get("dead_sound").toInt(), false);
    }
    showUfoDrop(at);
}

// Chooses between ammunition and a tool, rolls id and amount, and announces them through pushDrop.
// Nothing is added to the player's stock here. Each early return means that this blow drops
// nothing.
void BattleManager::showUfoDrop(engine::Vec2 position) {
    if (getGameConfig() == nullptr) return;
    std::vector<WeaponData*> guns;
    WeaponManager::GetSingleton()->getUseGunList(guns);
    std::vector<ToolData*> useTools;
    ToolManager::GetSingleton()->getUseToolList(useTools);
    if (guns.empty() && useTools.empty()) return;

    // First entry: the guns' weight; second: the tools' weight, least and most.
    std::vector<TypeIdNum> drops;
    CellParser::readStringData(getGameConfig()->Get("ufo_drop_info").str(), drops);
    bool haveToolEntry = drops.size() >= 2;
    bool ammo = false;
    if (!guns.empty() && !useTools.empty() && haveToolEntry) {
        int gunWeight = drops[0].type;
        int r = BaseFunction::Random(0, gunWeight + drops[1].type);
        // A roll equal to the gun weight still counts for the guns. With weights 70 and 30, a roll
        // of 70 gives ammunition and 71 gives a tool.
        ammo = r <= gunWeight;
    } else if (!guns.empty()) {
        ammo = true;  // with no tool entry only ammunition can drop
    } else if (!haveToolEntry) {
        // Only tools are in use here, and without the second entry there is no range to roll from.
        // This return is what guarantees that drops[1] exists whenever the tool branch below is
        // reached.
        return;
    }

    int id = 0;
    int count = 0;
    int type = 0;
    if (ammo) {
        type = ItemType::Ammo;
        id = WeaponManager::GetSingleton()->getDropGunRandomId();
        TableRow* gunRow = CommonConfig::GetSingleton()->weaponTable.FindRowById(id);
        if (gunRow == nullptr) return;
        // The pair serves as a range: id is the least amount and num the most.
        IdNum range;
        CellParser::readStringData(gunRow->Get("ufo_dropbullet").str(), range);
        count = BaseFunction::Random(range.id, range.num);
    } else {
        type = ItemType::Tool;
        id = ToolManager::GetSingleton()->getDropToolRandomId();
        if (id < 1) return;
        // In this entry type was the weight, so id and num are left for the amount: 30, 1, 3 means
        // weight 30 and one to three tools.
        count = BaseFunction::Random(drops[1].id, drops[1].num);
    }
    // A range that allows nothing (or less) drops nothing rather than taking goods away.
    if (count < 1) return;
    pushDrop(position, type, id, count);
}

// Unlike hitMonster, this strikes every living monster the area meets, without a crit chance, a
// canBeHit test or a list of those already struck. A caller that repeats it deals the damage
// again.
void BattleManager::toolHitMonsters(engine::Rect rect, TableRow* toolRow, int level) {
    if (toolRow == nullptr) return;
    float attack = static_cast<float>(BattleConfig::levelCell(toolRow, "atk", level));
    int buff = kToolBuff.of(toolRow).toInt();
    SafeWalk walk(monsters);
    for (std::size_t i = 0; i < walk.size(); ++i) {
        Monster* monster = walk.at<Monster>(i);
        if (monster->isDead()) continue;
        // With a crit chance of 0 the result only says whether the area met the monster; the
        // damage below is dealt as HIT_NORMAL whatever it was.
        if (monster->hitByRect(rect, 0) < 1) continue;
        if (attack > 0.0f) monster->beenHit(static_cast<int>(attack), HIT_NORMAL);
        if (buff >= 1 && monster->getBuff() != nullptr) monster->getBuff()->addBuff(buff, level);
    }
}

// Measures along x only, so a difference in height never keeps a unit out of range. It reads the
// target and hinder that findTarget stored, which therefore has to run first.
bool BattleManager::isTargetInAtkRange(Moveable* unit) {
    if (unit == nullptr) return false;
    float reference = 0.0f;
    switch (unit->getType()) {
        case UNIT_ROLE:
            return true;
        case UNIT_MONSTER: {
            reference = boatHitArea.x + boatHitArea.w;
            auto* monster = dynamic_cast<Monster*>(unit);
            Tool* hinder = monster != nullptr ? monster->getTargetHinder() : nullptr;
            // Monsters come from the right, so the obstacle farther right is met first. With the
            // boat's edge at 300, a barrel at 420 and a range of 100, a monster at 510 may attack
            // the barrel (90 away) though the boat is 210 away. The list is asked before the tool
            // is read, since the tool may have left the field after it was chosen.
            if (hinder != nullptr && tools.contains(hinder)) reference = std::max(reference, hinder->getToolPos().x);
            break;
        }
        case UNIT_ALLY: {
            Moveable* target = unit->getTarget();
            if (target == nullptr) return false;
            auto* monster = dynamic_cast<Monster*>(target);
            // A monster is measured to the left edge of its body, the side facing the boat; other
            // targets to their position.
            reference = monster != nullptr ? static_cast<float>(monster->getHitX(DIR_LEFT)) : target->getPos().x;
            break;
        }
        default:
            return false;
    }
    // The limit itself is in range: a thief whose goal lies exactly one range from the boat still
    // qualifies.
    return std::fabs(unit->getPos().x - reference) <= unit->getAtkRange();
}

// Stores the choice in the unit. The hero and the monsters get true in every case, a monster even
// without a hinder; an ally gets true only when a monster fits.
bool BattleManager::findTarget(Moveable* unit) {
    if (unit == nullptr) return false;
    if (unit->getType() == UNIT_ROLE) return true;

    if (unit->getType() == UNIT_MONSTER) {
        unit->setTarget(role);
        auto* monster = dynamic_cast<Monster*>(unit);
        if (monster == nullptr) return true;
        if (monster->getMoveType() == MOVE_WALK) {
            // The nearest barrel in its way: on its left, the largest x wins.
            int ownX = static_cast<int>(monster->getPos().x);
            Tool* best = nullptr;
            int bestX = 0;
            for (Tool* tool : tools) {
                if (tool->isDead() || tool->getType() != TOOL_BARREL) continue;
                int x = static_cast<int>(tool->getToolPos().x);
                // Barrels level with the monster or behind it are passed over. For a monster at
                // 900 with barrels at 400, 650 and 950, the one at 650 is chosen.
                if (x >= ownX) continue;
                if (best == nullptr || x > bestX) {
                    best = tool;
                    bestX = x;
                }
            }
            // Also stored when null, which clears a barrel that has since been destroyed or
            // passed.
            monster->setTargetHinder(best);
        } else if (monster->getMoveType() == MOVE_THIEF) {
            // A thief goes for tools, not the hero. It keeps its choice between calls while that
            // tool can still be taken; otherwise it gets the first one in list order, not the
            // nearest.
            monster->setTarget(nullptr);
            Tool* hinder = monster->getTargetHinder();
            // A tool no longer on the field is never kept.
            if (hinder == nullptr || !tools.contains(hinder) || !hinder->canBeTakeAway()) {
                hinder = nullptr;
                for (Tool* tool : tools) {
                    if (tool->canBeTakeAway()) {
                        hinder = tool;
                        break;
                    }
                }
                monster->setTargetHinder(hinder);
            }
        }
        return true;
    }

    if (unit->getType() == UNIT_ALLY) {
        unit->setTarget(nullptr);
        auto* ally = dynamic_cast<Monster*>(unit);
        if (ally == nullptr) return false;
        int aim = BattleConfig::cellInt(ally->getMConfig(), kAllyAim);
        bool sheepCaster = skillKind(ally) == kSheepSkill;
        Monster* best = nullptr;
        for (Monster* monster : monsters) {
            if (monster->isDead() || !monster->isUsing()) continue;
            int move = monster->getMoveType();
            if (aim == kAimWalkers && move != MOVE_WALK) continue;
            if (aim == kAimFlyers && move < MOVE_BIRD) continue;
            if (sheepCaster) {
                if (monster->getBuff() != nullptr && monster->getBuff()->haveBuff(kSheepBuff)) continue;
                if (move == MOVE_RUN || skillKind(monster) >= kBossSkill) continue;
            }
            // The monster farthest left, so the closest to the boat, wins; on equal x the earlier
            // one in the list stays.
            if (best == nullptr || monster->getPos().x < best->getPos().x) best = monster;
        }
        unit->setTarget(best);
        return best != nullptr;
    }
    return false;
}

// Returns a fraction, not a percentage: 30 of 120 gives 0.25. A missing hero or a maximum of 0
// reads as 0, which also avoids the division by zero.
float BattleManager::getRoleHpPercent() {
    if (role == nullptr || role->getMaxHp() <= 0.0f) return 0.0f;
    return static_cast<float>(role->getHp()) / role->getMaxHp();
}

}  // namespace battle
