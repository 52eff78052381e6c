// Battle manager: the tick, the monsters the waves bring, the monster pool and rage.
#include "battle/battle_manager.h"

#include <optional>
#include <vector>

#include "battle/ally.h"
#include "battle/battle_config.h"
#include "battle/battle_layer.h"
#include "battle/buff.h"
#include "battle/bullet_factory.h"
#include "battle/effect.h"
#include "battle/monster.h"
#include "battle/owned_ally.h"
#include "battle/role.h"
#include "battle/safe_walk.h"
#include "battle/tool.h"
#include "battle/ufo.h"
#include "core/base_function.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "core/game_random.h"
#include "core/screen_size.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"
#include "progression/player_manager.h"
#include "services/sound_manager.h"

namespace battle {

namespace {

constexpr const char* kGuideTargetPicture = "other/target_mon.png";
constexpr float kGuideTargetScale = 0.6f;
constexpr int kGuideTargetZ = 1000000;
constexpr int kRageBulletIndex = 10;  // every bullet of a volley but the last
constexpr int kRageLastBulletIndex = 0;
constexpr int kGuideWaveX = 800;      // the tutorial's first wave stands from here ...
constexpr int kGuideWaveSpread = 250;  // ... over this many points

float heightScale() {
    return ScreenSize::GetSingleton()->getGameHeightScale();
}

// rand() % n with the game's generator, 0 when there is nothing to spread over (a range
// from data that is empty or negative never takes a remainder by zero).
int randBelow(int n) {
    return n >= 1 ? GameRandom::next() % n : 0;
}

// Uses the pair as a range, id being the low end and num the high one.
int randRange(const IdNum& range) {
    return BaseFunction::Random(range.id, range.num);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The tick

void BattleManager::tick(float dt) {
    // The order below matters: closing the battle, bullets, saucer, rage, drops, hero, monsters,
    // stab line, allies, tools, and spawning last. A monster created in this step is therefore
    // first moved by the next one.
    if (isBattlePause()) return;
    // The saucer flies its entry before the battle starts.
    if (ufo) ufo->Tick(dt);
    if (!isBattleStart()) return;

    // May call gameOverEnd, which clears the started flag; hence the same test again right after
    // it.
    stopGameTick();
    // A battle that has just ended drives nothing more.
    if (!isBattleStart()) return;
    // Bullets in flight keep moving while the box is shown; everything after the next line stands
    // still.
    BulletFactory::GetSingleton()->tick(dt);
    if (isBoxShow()) return;

    showUFOTick(dt);

    // Rage: the volleys, then its end; held while the HUD moves.
    if (roleAngry && !uiIsMove) {
        // setRoleAngry leaves the timer at 0, so the first volley leaves on the first tick with a
        // dt above 0. After that, each throw sets the wait for the next.
        if (volleyNum >= 1) {
            volleyTimer -= dt;
            if (volleyTimer < 0) throwAngryBullet();
        } else {
            // With no volleys left the counter runs on below zero and serves the tutorial as a
            // wait measured in ticks. A guide_box_wait of -30 ends the rage on the 31st such tick,
            // when the counter reaches -31. Outside the tutorial the first of these ticks ends it.
            volleyNum -= 1;
            if (!guideBattle) {
                setRoleAngry(false);
            } else if (volleyNum < BattleConfig::iniInt("guide_box_wait")) {
                setRoleAngry(false);
                PUSH_EVENT(GameEvent::ShowTimedReward);
            }
        }
    }

    rewardState.dropRewardTick(dt);

    if (role) role->Tick(dt);

    int alive = 0;
    if (!isMonsterPause()) {
        // The stab line's targets are gathered afresh from monsters that have already moved in
        // this tick, so tickStab below works with current positions. While the monsters are
        // frozen, the targets last gathered stay.
        stabLine->resetTargets();
        SafeWalk walk(monsters);
        for (std::size_t i = 0; i < walk.size(); ++i) {
            Monster* m = walk.at<Monster>(i);
            m->Tick(dt);
            // A monster can die within its own Tick; it then counts neither as alive nor as a stab
            // target.
            if (m->isDead()) continue;
            alive += 1;
            stabLine->countTarget(m);
        }
    }

    stabLine->tickStab(dt);

    if (!allies.empty()) {
        SafeWalk walk(allies);
        for (std::size_t i = 0; i < walk.size(); ++i) walk.at<Ally>(i)->Tick(dt);
    }

    if (!tools.empty()) {
        SafeWalk walk(tools);
        for (std::size_t i = 0; i < walk.size(); ++i) walk.at<Tool>(i)->onUpdate(dt);
    }

    // Spawning: a summons takes the whole step.
    if (spawnState.getCallMonsterId() >= 1) {
        createSpMonster();
        return;
    }
    // Stands after the summons, so a dead boss ends the regular waves while a pending summons is
    // still dealt with.
    if (bossDead) return;
    if (spawnState.tickWait(dt, alive)) createMonsters();
}

// gameOverEnd has to come first: it clears the started flag, so tick turns back before reaching
// this method again and the result is shown once. The level row is still needed by
// showBattleResult and is cleared only with the banner.
void BattleManager::stopGameTick() {
    if (endState.canClose()) {
        gameOverEnd();
        showBattleResult();
    }
}

void BattleManager::showUFOTick(float dt) {
    if (getGameConfig() == nullptr || endState.getGameIsWin()) return;
    if (getGameConfig()->Get("isUFO").toInt() <= 0) return;
    if (ufoTimer > 0) {
        // The tick that brings the timer to zero or below still returns; the crossing begins on
        // the next one.
        ufoTimer -= dt;
        return;
    }
    IdNum interval;
    CellParser::readStringData(getGameConfig()->Get("time_UFO").str(), interval);
    // The next wait is rolled as the crossing starts, so it counts from take-off and not from the
    // saucer's return.
    ufoTimer = static_cast<float>(randRange(interval));
    if (ufo) ufo->startMove(UFO::ACTION_CROSS);
}

// ---------------------------------------------------------------------------------------------
// Waves and spawning

void BattleManager::createMonsters() {
    std::optional<int> monsterId = spawnState.nextMonster(waveState);
    // An empty result means the wave has nothing to send in this step.
    if (!monsterId) return;
    int level = randRange(waveState.getLevels());
    Monster* m = createMonster(*monsterId, level);
    if (m == nullptr) return;  // no row, or a tool thrown in its place
    setMonsterDestPos(m, true);
    if (guideBattle && spawnState.getWaveIndex() == 0) {
        m->showGuideTarget(true);
        engine::Vec2 p = m->getPos();
        // The spread adds 0 to 249, so the first tutorial monsters stand at x 800 to 1049. Their
        // height and destination stay as setMonsterDestPos chose them.
        p.x = static_cast<float>(randBelow(kGuideWaveSpread) + kGuideWaveX);
        m->setPos(p, true);
    }
    // Reached only when a monster was really placed; the early returns above leave the burst count
    // as it was.
    spawnState.countBurst();
}

// Brings one summoned monster to its summoner's side. Every path has to clear the summons: while
// an id is pending, tick comes here and returns, so a summons left standing would hold back the
// waves.
void BattleManager::createSpMonster() {
    // The id is asked first: the summoner is only looked at while a summons is pending.
    Monster* summoner = spawnState.getCallMonster();
    if (spawnState.getCallMonsterId() < 1 || summoner == nullptr || summoner->isDead()) {
        spawnState.clearSummons();
        return;
    }
    TableRow* skill = summoner->getSkillConfig();
    summoner->playAni(ANI_COMMAND, 0);
    if (skill) SoundManager::GetSingleton()->playEffectSoundById(skill->Get("atk_sound").toInt(), false);

    Monster* m = createMonster(spawnState.getCallMonsterId(), randRange(waveState.getLevels()));
    if (m) {
        // This first pass gives the ordinary birth placement and the barrel roll; the position is
        // then replaced by one near the summoner.
        setMonsterDestPos(m, true);
        IdNum spread;
        if (skill) CellParser::readStringData(skill->Get("call_pos").str(), spread);
        engine::Vec2 p = summoner->getPos();
        // Taking off half the spread centres it on the summoner: a spread of 100 gives offsets
        // from -50 to 50. The height is only ever raised, from 0 up to the spread's num.
        p.x += static_cast<float>(BaseFunction::Random(0, spread.id) - spread.id / 2);
        p.y += static_cast<float>(BaseFunction::Random(0, spread.num));
        m->setPos(p, true);
        m->setCall(true);
        // The second pass leaves the monster where it is and does not roll for a barrel again. It
        // only works out the destination anew, which for runners and thieves depends on their
        // birth height.
        setMonsterDestPos(m, false);
        waveState.countSummon();
    }
    spawnState.clearSummons();
}

// Returns a monster that is already in the active list, or null. Null is an ordinary outcome,
// since a row with a "toolid" throws a tool instead, so callers must test for it before placing
// anything.
Monster* BattleManager::createMonster(int id, int level) {
    CommonConfig* cfg = BattleConfig::config();
    TableRow* row = cfg->monsterTable.FindRowById(id);
    if (row == nullptr) return nullptr;
    int toolId = row->Get("toolid").toInt();
    if (toolId >= 1) {
        // A tool thrower: the tool flies at the upper half of the boat and no monster comes.
        TableRow* toolRow = cfg->toolTable.FindRowById(toolId);
        if (toolRow) {
            engine::Vec2 from = CellParser::getRandBirthPos(row->Get("birthpos").str(), heightScale());
            engine::Vec2 to = getRandBoatPos(2);
            BattleLayer::GetSingleton()->addTool(from, to, toolRow, TOOL_OWNER_MONSTER, level);
        }
        return nullptr;
    }
    Monster* m = findCanUseMonster(row->Get("avatar").toInt());
    if (m) {
        // A pooled monster was put in the active list by findCanUseMonster, so it must not go
        // through adoptMonster as well, or it would be listed twice.
        m->reset(id, level);
        return m;
    }
    m = Monster::create(id, level);
    if (m) adoptMonster(m);
    return m;
}

void BattleManager::adoptMonster(Monster* monster) {
    monsters.pushBack(monster);
}

// Prefers a pooled monster with the same avatar and otherwise takes the last one, so null means
// only that the pool is empty. The caller must reset what it gets, because it still carries its
// former life.
Monster* BattleManager::findCanUseMonster(int avatarId) {
    if (monsterPool.empty()) return nullptr;
    Monster* found = nullptr;
    for (Monster* m : monsterPool) {
        if (m->getAvatar() == avatarId) {
            found = m;
            break;
        }
    }
    if (found == nullptr) found = monsterPool.back();  // reset rebuilds its body
    // Joins the active list before leaving the pool, so at no moment is it in neither.
    // monsterDeadEnd moves it back in the same order.
    monsters.pushBack(found);
    monsterPool.eraseObject(found);
    return found;
}

// Works out where a monster is heading and, with atBirth, also where it appears. Without atBirth
// the monster isn't moved; its birth position only supplies the height for runners and thieves.
void BattleManager::setMonsterDestPos(Monster* monster, bool atBirth) {
    if (monster == nullptr || getGameConfig() == nullptr) return;
    TableRow* monsterRow = monster->getMConfig();
    TableRow* avatarRow = monster->getConfig();
    int moveType = avatarRow ? avatarRow->Get("move_type").toInt() : monster->getMoveType();

    // The hero's position is the starting point for every move type. Walkers and birds keep its
    // height and replace only x.
    engine::Vec2 dest = role ? role->getPos() : engine::Vec2();
    engine::Vec2 start;
    if (!atBirth) {
        start = monster->getBirthPos();
    } else {
        // Cleared first because a monster from the pool may still carry the barrel of its former
        // life.
        monster->setBarrel(false);
        int barrel = getGameConfig()->Get("barrel").toInt();
        // The cell is a percentage: the roll is 0 to 99, so 30 succeeds for 0 to 29 and 100 always
        // does.
        if (barrel > 0 && barrel > GameRandom::next() % 100) monster->setBarrel(true);
        std::string birth = monsterRow ? monsterRow->Get("birthpos").str() : std::string();
        start = CellParser::getRandBirthPos(birth, heightScale());
        if (getGameConfig()->Get("deck").toInt() < 1 && moveType == MOVE_RUN && monsterRow) {
            engine::Vec2 band;
            CellParser::readStringData(monsterRow->Get("bulletpos").str(), band, 1.0f);
            // On a level without a deck a runner's height comes from the "bulletpos" pair, read as
            // the two ends of a band; x stays as rolled from "birthpos".
            start.y = static_cast<float>(BaseFunction::Random(static_cast<int>(band.x), static_cast<int>(band.y)));
        }
    }

    float range = monster->getAtkRange();
    float boatRight = boatHitArea.x + boatHitArea.w;
    switch (moveType) {
        case MOVE_WALK:
            // The goal lies half a range inside reach. With the boat's edge at 300 and a range of
            // 80 it is 340, while isTargetInAtkRange already agrees at 380.
            dest.x = boatRight + range / 2;
            break;
        case MOVE_RUN:
            dest.x = boatRight + range / 2;
            // Keeping the start height makes it run in a level line instead of slanting toward the
            // hero.
            dest.y = start.y;
            break;
        case MOVE_BIRD:
            dest.x = boatRight + range - monster->getAtkRangeOffset();
            break;
        case MOVE_THIEF:
            dest.x = boatRight + range;
            dest.y = start.y;
            break;
        default:
            break;  // the hero's position
    }
    if (atBirth) monster->setPos(start, true);
    monster->setDestPos(dest, false);
}

engine::Vec2 BattleManager::getRandBoatPos(int part) {
    // A hit area narrower than 50 or lower than 2 gives its edge instead of a random point.
    float y0 = boatHitArea.y + (part >= 2 ? boatHitArea.h / 2 : 0.0f);
    // Taking 50 off the width keeps the point clear of the right edge: an area 200 wide gives
    // offsets 0 to 149. For the height, an area at y 100 and 80 high gives 140 to 179 with part 2,
    // and 100 to 139 with a smaller part.
    float x = boatHitArea.x + static_cast<float>(randBelow(static_cast<int>(boatHitArea.w) - 50));
    float y = y0 + static_cast<float>(randBelow(static_cast<int>(boatHitArea.h / 2)));
    return engine::Vec2(x, y);
}

engine::Vec2 BattleManager::getRandMonsterPos() {
    int n = static_cast<int>(monsters.size());
    // Without monsters the remainder below would be by zero, so the caller gets a default position
    // instead. A dead monster counts until monsterDeadEnd takes it off the list.
    if (n == 0) return engine::Vec2();
    return monsters.at(static_cast<std::size_t>(GameRandom::next() % n))->getPos();
}

// If none can be made, ufo stays as it is. showUFOCrash reads a null there as nothing to wait for,
// so the battle can still close.
void BattleManager::createUFO() {
    UFO* saucer = UFO::create(kSaucerMonsterId, 1);
    if (saucer == nullptr) return;
    setUFO(saucer);
    ufo->startMove(UFO::ACTION_STEAL);
}

void BattleManager::setUFO(UFO* saucer) {
    if (ufo) {
        // A saucer made twice for one battle: the first one goes.
        ufo->setTarget(nullptr);
        // Gives up the manager's own reference to the old saucer. The new one arrives with its
        // creation reference, which is why it is stored without a further retain.
        ufo->release();
    }
    ufo = saucer;  // the creation reference
}

// A marker counts as free while it is invisible, so hiding one is enough to give it back. New ones
// are made only when all are showing, and they stay in the list for reuse.
engine::Sprite* BattleManager::findCanUseGuideTarget() {
    for (engine::Sprite* s : guideTargets) {
        if (!s->isVisible()) return s;
    }
    engine::Sprite* s = engine::Sprite::create(kGuideTargetPicture);
    if (s == nullptr) return nullptr;
    s->setScale(kGuideTargetScale);
    guideTargets.pushBack(s);
    BattleLayer::GetSingleton()->addNode(s, kGuideTargetZ);
    return s;
}

void BattleManager::monsterDeadEnd(Monster* monster) {
    // Only an active monster joins the pool, and only once: a unit that is not in the active
    // list (an ally, a saucer, one already pooled) stays where it is.
    if (monster == nullptr || !monsters.contains(monster)) return;
    monsterPool.pushBack(monster);
    monsters.eraseObject(monster);
    monster->setInUse(false);
}

// Sends the event only on a real change, so repeated calls are harmless. Only the monsters' part
// of tick is held; bullets, hero, allies and tools go on.
void BattleManager::pauseMonster(bool freeze) {
    if (!isBattleStart() || freeze == isMonsterPause()) return;
    statusState.setMonsterPause(freeze);
    PUSH_EVENT(GameEvent::MonstersPause, freeze);
}

void BattleManager::boxIsShow() {
    statusState.setBoxShow(true);
}

void BattleManager::onRoleRevive() {
    engine::log("-------BattleManager--onRoleRevive------------------------------------");
    engine::log("-------BattleManager--onRoleRevive--END----------------------------------");
}

// ---------------------------------------------------------------------------------------------
// Rage

void BattleManager::setRoleAngry(bool on) {
    roleAngry = on;
    if (!on) return;
    volleyTimer = 0.0;
    volleyNum = 0;
    OwnedAlly ally = ownedAlly(ALLY_RAGE);
    // Without a rage ally the volley count stays 0, so the rage throws nothing and tick lets it
    // run out.
    if (ally.row == nullptr) return;
    volleyNum = static_cast<int>(ally.row->Get("buff_def").toFloat());
}

void BattleManager::throwAngryBullet() {
    // Counted before the row is looked up, so the rage still comes to its end if the ally is gone.
    volleyNum -= 1;
    OwnedAlly ally = ownedAlly(ALLY_RAGE);
    if (ally.row == nullptr) return;
    // For this ally the "hp" cell holds the wait between volleys, in the unit of dt.
    volleyTimer = ally.row->Get("hp").toFloat();

    int n = ally.row->Get("skill_s").toInt();
    engine::Vec2 from;
    CellParser::readStringData(ally.row->Get("bulletpos").str(), from, 1.0f);
    RectData area;
    CellParser::readStringData(ally.row->Get("birthpos").str(), area, 1.0f);
    TableRow* bulletRow = BattleConfig::config()->bulletTable.FindRowById(ally.row->Get("toolid").toInt());
    BattleLayer* layer = BattleLayer::GetSingleton();
    // A landing area lower than 1 lands every bullet on its bottom edge.
    int height = static_cast<int>(area.h);
    for (int i = 0; i < n; ++i) {
        engine::Vec2 start = from;
        // Divides the width evenly from the left edge: an area at x 400, 300 wide, with three
        // bullets gives 400, 500 and 600. The right edge itself is not reached. With n below 1 the
        // loop doesn't run, so there is no division by zero.
        engine::Vec2 target(area.x + area.w * static_cast<float>(i) / static_cast<float>(n),
                            area.y + static_cast<float>(randBelow(height)));
        layer->addBullet(start, target, 0, bulletRow, ally.level, i == n - 1 ? kRageLastBulletIndex : kRageBulletIndex);
    }
}

}  // namespace battle
