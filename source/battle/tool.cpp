// Thrown tools: flight, landing, barrels, mines, blasts and thieves.
#include "battle/tool.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/ally.h"
#include "battle/battle_config.h"
#include "battle/battle_func.h"
#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/effect.h"
#include "battle/monster.h"
#include "battle/moveable.h"
#include "core/base_function.h"
#include "core/callback_item.h"
#include "core/cell_parser.h"
#include "core/data_table.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"
#include "services/sound_manager.h"

namespace battle {

namespace {

constexpr int kEffectZ = 1000;
// One turn of the spin: the player's tools spin faster than a monster's.
constexpr float kPlayerSpinSeconds = 0.6f;
constexpr float kMonsterSpinSeconds = 1.5f;
// How high a dead thunder cloud drifts before it is removed, and how long it takes.
constexpr float kCloudLeaveY = 900.0f;
constexpr float kCloudLeaveSeconds = 1.0f;

BattleManager* mgr() {
    return Singleton<BattleManager>::GetSingleton();
}

// Keeps a node alive until the end of the scope: a tool may be removed (and released) from
// inside its own handlers.
class Hold {
public:
    explicit Hold(engine::Ref* ref) : ref_(ref) { ref_->retain(); }
    ~Hold() { ref_->release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    engine::Ref* ref_;
};

// Read for every tool whenever a monster looks for its target.
const BattleConfig::Column kType("type");
const BattleConfig::Column kCanTake("can_take");

void playSound(int id) {
    if (id > 0) Singleton<SoundManager>::GetSingleton()->playEffectSoundById(id, false);
}

// A kept effect (a body effect or a blast from the tool's last throw) goes to the battle
// layer's spares when the new row plays another one, or none.
void letGoUnlessPlays(Effect*& spare, int id) {
    if (spare == nullptr || (id > 0 && spare->getId() == id)) return;
    ::BattleLayer::GetSingleton()->keepSpareEffect(spare);
    spare->release();
    spare = nullptr;
}

// The kept effect of that id, handed over to be the tool's child, or one of the layer's.
Effect* takeOrCreate(Effect*& spare, int id) {
    if (spare == nullptr) return ::BattleLayer::GetSingleton()->takeEffect(id);
    Effect* effect = spare;
    effect->autorelease();  // the tool's child from here on
    spare = nullptr;
    return effect;
}

}  // namespace

// The way to the landing point, in an arc (a cubic curve through two control points) or
// straight, and the landing on arrival, in one action a tool keeps and aims anew for every
// throw.
class Flight : public engine::ActionInterval {
public:
    static Flight* create(Tool* owner) {
        auto* made = new Flight(owner);
        made->autorelease();
        return made;
    }
    Flight* clone() const override {
        Flight* copy = create(tool);
        copy->setDuration(getDuration());
        copy->arc = arc;
        copy->path = path;
        return copy;
    }
    // Straight to path.endPosition when arc is false.
    void aim(float seconds, bool curved, const engine::BezierConfig& absolute) {
        setDuration(seconds);
        arc = curved;
        path = absolute;
    }
    void startWithTarget(engine::Node* node) override {
        engine::ActionInterval::startWithTarget(node);
        from = node->getPosition();
    }
    void update(float t) override {
        if (target_ == nullptr) return;
        if (!arc) {
            target_->setPosition(from + (path.endPosition - from) * t);
            return;
        }
        float u = 1 - t;
        engine::Vec2 p1 = path.controlPoint1 - from;
        engine::Vec2 p2 = path.controlPoint2 - from;
        engine::Vec2 p3 = path.endPosition - from;
        target_->setPosition(from + (p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t)));
    }
    void progress(double linear, double eased) override {
        update(static_cast<float>(eased));
        if (linear >= 1.0 && target_ != nullptr) tool->onMoveToDest(target_);
    }

private:
    explicit Flight(Tool* owner) : tool(owner) {}
    Tool* tool;  // the tool that keeps this flight
    bool arc = false;
    engine::BezierConfig path;
    engine::Vec2 from;
};

Tool* Tool::create(TableRow* row) {
    return engine::createObject<Tool>(row);
}

Tool::Tool() = default;

Tool::~Tool() {
    // A tool that never left the scene the normal way still leaves no handler behind, and
    // no monster keeps aiming at it.
    EventsDispatcher::GetSingleton()->UnregisterEventProc(this);
    forgetHolders();
    config = nullptr;
    for (engine::Ref* kept : {static_cast<engine::Ref*>(sparePicture), static_cast<engine::Ref*>(spareBody),
                              static_cast<engine::Ref*>(spareBlast), static_cast<engine::Ref*>(flight),
                              static_cast<engine::Ref*>(spin)})
        if (kept) kept->release();
    engine::log("---------------------~Tool");
}

bool Tool::init(TableRow* row) {
    if (!engine::Node::init()) return false;
    if (row == nullptr) return false;
    return dress(row);
}

bool Tool::reuse(TableRow* row) {
    if (row == nullptr || !finished) return false;
    // Whatever the last throw left on the node goes: its actions, its spin, a pause.
    stopAllActions();
    resume();
    setRotation(0.0f);
    setVisible(true);
    finished = false;
    launched = false;
    monsterBullet = false;
    arrived = false;
    taken = false;
    level = 1;
    hp = 1;
    owner = TOOL_OWNER_PLAYER;
    startPos = engine::Vec2();
    destPos = engine::Vec2();
    distance = 0.0f;
    flightTime = 0.0f;
    explodeEffect = nullptr;
    bodyEffect = nullptr;
    picture = nullptr;
    if (dress(row)) return true;
    // A row whose picture cannot be shown makes no tool: this one stays spare.
    finished = true;
    return false;
}

bool Tool::dress(TableRow* row) {
    config = row;
    const std::string& pic = row->Get("pic").str();
    if (sparePicture != nullptr) {
        // The picture as a new sprite of that file would be: whole, upright, full size.
        picture = sparePicture;
        picture->setTexture(pic);
        picture->setScale(1.0f);
        picture->setVisible(true);
        addChild(picture);
        sparePicture->release();
        sparePicture = nullptr;
    } else {
        picture = engine::Sprite::create(pic);
        if (picture == nullptr) return false;
        addChild(picture);
    }

    int bodyEffectId = row->Get("body_effect").toInt();
    letGoUnlessPlays(spareBody, bodyEffectId);
    if (bodyEffect == nullptr && bodyEffectId > 0) {
        bodyEffect = takeOrCreate(spareBody, bodyEffectId);
        if (bodyEffect) {
            engine::Vec2 at;
            CellParser::readStringData(row->Get("body_effect_pos").str(), at, 1.0f);
            bodyEffect->setPosition(at);
            bodyEffect->start(true, 0, 0);
            addChild(bodyEffect, kEffectZ);
        }
    }
    return true;
}

int Tool::getType() const {
    return BattleConfig::cellInt(config, kType);
}

void Tool::prepare(const engine::Vec2& start, const engine::Vec2& dest, int toolOwner, int toolLevel) {
    monsterBullet = false;
    arrived = false;
    taken = false;
    level = toolLevel;
    startPos = start;
    destPos = dest;
    owner = toolOwner;
    hp = config ? static_cast<int>(BattleConfig::levelCell(config, "hp", level)) : 0;
    setPosition(start);

    bool arc = config && config->Get("throwfromrole").toInt() == 1;
    distance = arc && owner != TOOL_OWNER_MONSTER ? std::fabs(start.x - dest.x) : BattleFunc::getPointDis(start, dest);
    float speed = config ? config->Get("speed").toFloat() : 0.0f;
    if (speed > 0.0f) {
        flightTime = distance / speed;
    } else {
        // A tool whose data gives it no speed cannot fly: it lands where it is.
        destPos = start;
        distance = 0.0f;
        flightTime = 0.0f;
    }
}

void Tool::onEnter() {
    engine::Node::onEnter();
    if (!isDead()) mgr()->addBattleTools(this);
    CallbackItem* item = CallBackItemMaker(this, &Tool::onPause);
    if (item && !EventsDispatcher::GetSingleton()->RegisterEventProc(GameEvent::BattlePause, item))
        ReleaseCallBackItem(item);

    // The flight is started once; a tool that comes back on stage (its layer was moved) goes
    // on with the flight it had, which entering resumes.
    if (launched || config == nullptr) return;
    launched = true;

    int type = getType();
    if (config->Get("throwfromrole").toInt() == 1) {
        float controlX = (startPos.x + destPos.x) * 0.6f;
        float controlY = 0.0f;
        if (owner == TOOL_OWNER_MONSTER) {
            const IdNum& midY = midYCell.read(config->Get("midy").str());
            if (midY.id >= 1) {
                controlY = startPos.y + static_cast<float>(BaseFunction::Random(midY.id, midY.num));
            } else {
                controlY = (startPos.y + destPos.y) * 0.5f;
            }
        } else {
            controlY = (startPos.y + destPos.y) * 0.5f + (startPos.x + destPos.x) * 0.5f * (distance / 1500.0f);
        }
        engine::BezierConfig path;
        path.controlPoint1 = startPos;
        path.controlPoint2 = engine::Vec2(controlX, controlY);
        path.endPosition = destPos;
        fly(true, path);
        if (type != TOOL_MINE) {
            float turn = owner == TOOL_OWNER_PLAYER ? kPlayerSpinSeconds : kMonsterSpinSeconds;
            if (spin == nullptr) {
                spin = engine::RepeatForever::create(engine::RotateBy::create(turn, 360.0f));
                spin->retain();
            }
            spin->getInnerAction()->setDuration(turn);
            runAction(spin);
        }
    } else {
        engine::BezierConfig path;
        path.endPosition = destPos;
        fly(false, path);
    }
    playSound(config->Get("throw_sound").toInt());
}

void Tool::fly(bool arc, const engine::BezierConfig& path) {
    if (flight == nullptr) {
        flight = Flight::create(this);
        flight->retain();
    }
    flight->aim(flightTime, arc, path);
    runAction(flight);
}

void Tool::onExit() {
    EventsDispatcher::GetSingleton()->UnregisterEventProc(this);
    // The explosion no longer calls back into a tool that has left the stage.
    if (explodeEffect) explodeEffect->unbind();
    explodeEffect = nullptr;
    distance = 0.0f;
    engine::Node::onExit();
}

void Tool::onPause(bool paused) {
    specialPause(paused);
    if (explodeEffect) explodeEffect->setPause(paused);
    if (paused) {
        pause();
    } else {
        resume();
    }
}

void Tool::onMoveToDest(engine::Node* node) {
    (void)node;
    if (config == nullptr) return;
    arrived = true;
    stopAllActions();
    int type = getType();
    bool dies = true;
    if (type == TOOL_TURRET || type == TOOL_THUNDER) {
        dies = false;
        dealSpecial();
    } else {
        dealDamage();
    }
    if ((type == TOOL_BARREL || type == TOOL_MINE) && owner == TOOL_OWNER_PLAYER) dies = false;

    // The flash is read before the tool may go: a tool without an explosion effect is
    // removed at once.
    bool flash = config->Get("blinkscreen").toInt() > 0;
    Hold keep(this);
    if (dies) {
        hp = 0;
        if (picture) picture->setVisible(false);
        if (owner == TOOL_OWNER_MONSTER && !monsterBullet) mgr()->someOneDead(UNIT_MONSTER, engine::Vec2(0, 0), DEAD_NORMAL);
        mgr()->removeBattleTools(this);
        showEffect();
    }
    if (flash) PUSH_EVENT(GameEvent::ScreenFlash);
}

engine::Rect Tool::getRangeRect(bool below) const {
    engine::Vec2 size = config ? rangeCell.read(config->Get("range").str(), 1.0f) : engine::Vec2();
    engine::Vec2 at = getPosition();
    float bottom = below ? at.y - size.y : at.y - size.y / 2.0f;
    return engine::Rect(at.x - size.x / 2.0f, bottom, size.x, size.y);
}

void Tool::dealDamage() {
    if (config == nullptr) return;
    int type = getType();
    engine::Rect area = getRangeRect(type == TOOL_THUNDER);
    if (type == TOOL_BOMB || type == TOOL_BOMB2 || type == TOOL_THUNDER) {
        mgr()->toolHitMonsters(area, config, level);
    } else if (type == TOOL_MINE && owner == TOOL_OWNER_MONSTER) {
        hp = 0;
        int damage = static_cast<int>(BattleConfig::levelCell(config, "atk", level));
        mgr()->hitBoat(area, damage, true);
    }
}

bool Tool::beenHit(int damage) {
    if (isDead() || config == nullptr) return false;
    hp -= damage;
    updateBrokePicture();

    int type = getType();
    if (!isDead() && type != TOOL_MINE) return false;
    Hold keep(this);
    if (type == TOOL_MINE) {
        // A mine goes off at the first hit, whatever the damage.
        hp = 0;
        if (owner == TOOL_OWNER_MONSTER) {
            stopAllActions();
            dealDamage();
        } else {
            mgr()->toolHitMonsters(getRangeRect(false), config, level);
        }
    }
    deadExplode();
    return true;
}

void Tool::updateBrokePicture() {
    engine::Vec2 broke;
    CellParser::readStringData(config->Get("broke").str(), broke, 1.0f);
    if (broke.x <= 0.01f || picture == nullptr) return;
    double full = BattleConfig::levelCell(config, "hp", level);
    // A zero full health from the data reads as 0 %.
    int percent = full != 0.0 ? static_cast<int>(hp / full * 100.0) : 0;
    int index = -1;
    if (percent <= broke.y) {
        index = 1;
    } else if (percent <= broke.x) {
        index = 0;
    }
    if (index < 0) return;
    std::vector<std::string> pics;
    BaseFunction::SplitString(config->Get("broke_pic").str(), "|", pics);
    if (index >= static_cast<int>(pics.size()) || pics[index].empty()) return;
    // The texture cache loads the picture; the sprite takes its size.
    picture->setTexture(pics[index]);
}

void Tool::deadExplode() {
    Hold keep(this);
    if (owner == TOOL_OWNER_MONSTER && !monsterBullet) mgr()->someOneDead(UNIT_MONSTER, engine::Vec2(0, 0), DEAD_NORMAL);
    mgr()->removeBattleTools(this);
    if (getType() == TOOL_THUNDER) {
        // The cloud drifts up and off the screen instead of exploding.
        runAction(engine::Sequence::create(
            engine::MoveTo::create(kCloudLeaveSeconds, engine::Vec2(getPositionX(), kCloudLeaveY)),
            engine::CallFuncN::create([this](engine::Node* n) { onExplosionEnd(n); })));
    } else {
        if (picture) picture->setVisible(false);
        showEffect();
    }
}

void Tool::showEffect() {
    if (config == nullptr) return;
    playSound(config->Get("explode_sound").toInt());
    int explodeId = config->Get("explode").toInt();
    letGoUnlessPlays(spareBlast, explodeId);
    if (explodeEffect == nullptr && explodeId > 0) explodeEffect = takeOrCreate(spareBlast, explodeId);
    if (explodeEffect == nullptr) {
        onExplosionEnd(this);
        return;
    }
    // The blast stands upright whatever the spin left the tool at.
    explodeEffect->setRotation(-getRotation());
    explodeEffect->bind(this, &Tool::onExplosionEnd);
    if (config->Get("shake").toInt() > 0) PUSH_EVENT(GameEvent::ScreenShake, config->Get("shake_length").toFloat());
    explodeEffect->start(false, 0, 0);
    if (explodeEffect->getParent() == nullptr) addChild(explodeEffect, kEffectZ);
}

void Tool::onExplosionEnd(engine::Node* node) {
    (void)node;
    // The tool may be removed from inside one of its own callbacks: it stays alive until the
    // end of the frame.
    retain();
    autorelease();
    mgr()->removeBattleTools(this);
    forgetHolders();
    specialExit();
    if (explodeEffect) explodeEffect->unbind();
    // The picture and the effects wait, off the tool, for its next throw.
    keep(sparePicture, picture);
    keep(spareBody, bodyEffect);
    keep(spareBlast, explodeEffect);
    explodeEffect = nullptr;
    bodyEffect = nullptr;
    picture = nullptr;
    removeAllChildren();
    finished = true;
    removeFromParent();
}

template <class T>
void Tool::keep(T*& spare, T* node) {
    if (node == nullptr || node == spare) return;
    node->retain();
    if (spare) spare->release();
    spare = node;
}

void Tool::forgetHolders() {
    // Monsters and allies keep the tool they go for (a barrel in the way, a thief's loot)
    // without holding it: a tool that leaves the field for good is forgotten by all of them.
    BattleManager* battle = mgr();
    auto forget = [this](Monster* m) {
        if (m && m->getTargetHinder() == this) m->setTargetHinder(nullptr);
    };
    for (Monster* m : battle->getMonsters()) forget(m);
    for (Monster* m : battle->getMonsterPool()) forget(m);
    for (Ally* a : battle->getAllies()) forget(a);
}

bool Tool::hitByRect(const engine::Rect& rect) {
    if (picture == nullptr) return false;
    engine::Size size = picture->getContentSize();
    engine::Vec2 at = getPosition();
    engine::Rect box(at.x - size.width / 2.0f, at.y - size.height / 2.0f, size.width, size.height);
    return box.intersectsRect(rect);
}

bool Tool::canBeTakeAway() {
    return !isDead() && owner == TOOL_OWNER_PLAYER && BattleConfig::cellInt(config, kCanTake) >= 1 && !arrived &&
           !taken;
}

void Tool::beTakeAway() {
    if (taken) return;
    taken = true;
    // The flight ends where it is: the tool never lands.
    stopAllActions();
    if (picture == nullptr) return;
    engine::Vec2 size;
    CellParser::readStringData(BattleConfig::iniText("tool_takeawy_size"), size, 1.0f);
    engine::Size pic = picture->getContentSize();
    if (pic.width <= 0.0f || pic.height <= 0.0f) return;
    picture->setScale(std::min(size.x / pic.width, size.y / pic.height));
}

engine::Vec2 Tool::getToolPos() {
    return getPosition();
}

void Tool::dealSpecial() {}

void Tool::onUpdate(float dt) {
    (void)dt;
}

void Tool::specialExit() {}

void Tool::specialPause(bool paused) {
    (void)paused;
}

}  // namespace battle
