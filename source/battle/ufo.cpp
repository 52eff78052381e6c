// The flying saucer: theft, crossings, hits, the return of the goods and the crash.
#include "battle/ufo.h"

#include "battle/battle_config.h"
#include "battle/battle_manager.h"
#include "core/base_function.h"
#include "core/cell_parser.h"
#include "core/data_table.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/anim/armature.h"
#include "engine/base/log.h"
#include "item_types.h"
#include "progression/guide_manager.h"
#include "ui_port.h"
#include "window_ids.h"

namespace battle {

namespace {

// Fixed points of the flights.
const engine::Vec2 kStealExit(316, 900);     // where the theft flight leaves the screen
const engine::Vec2 kHomeExit(-150, 353);     // the left exit of the return
const engine::Vec2 kHomeEntry(840, 800);     // where the return comes in again
const engine::Vec2 kGiveBackPos(424, 353);   // where the goods are given back
// How far right of "show_UFO_pos" a downed saucer is put to wait for its next crossing.
constexpr float kDownedOffsetX = 1000.0f;
// The tutorial steps the saucer drives on the HUD window.
constexpr int kGuideCondStolen = 3;
constexpr int kGuideCondCrashed = 4;
constexpr int kGuideCondOutArea = 5;

RectData iniRect(const char* key) {
    RectData r;
    CellParser::readStringData(BattleConfig::iniText(key), r, 1.0f);
    return r;
}

// A random point of an INI rectangle, in whole units.
engine::Vec2 randomPointIn(const char* key) {
    RectData r = iniRect(key);
    int x = static_cast<int>(r.x + BaseFunction::Random(0, static_cast<int>(r.w)));
    int y = static_cast<int>(r.y + BaseFunction::Random(0, static_cast<int>(r.h)));
    return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

void pushGoods(const engine::Vec2& pos, UfoActionCode code) {
    PUSH_EVENT(GameEvent::UfoGoods, pos, code);
}

GuideManager* guide() {
    return Singleton<GuideManager>::GetSingleton();
}

}  // namespace

UFO* UFO::create(int monsterId, int ufoLevel) {
    UFO* ufo = new UFO();
    if (ufo->init(monsterId, ufoLevel)) return ufo;
    delete ufo;
    return nullptr;
}

UFO::UFO() = default;

UFO::~UFO() {
    destroy();
    engine::log("---------------------~UFO");
}

bool UFO::init(int monsterId, int ufoLevel) {
    id = monsterId;
    stopped = false;
    guideAreaReached = false;
    return Monster::init(monsterId, ufoLevel, UNIT_UFO);
}

void UFO::destroy() {
    Monster::destroy();
}

float UFO::skillSpeed() const {
    return skillConfig ? skillConfig->Get("speed").toFloat() : 0.0f;
}

void UFO::startMove(int action) {
    leg = 0;
    moveAction = action;
    setHp(mConfig ? mConfig->Get("hp").toInt() : 0);
    switch (action) {
        case ACTION_STEAL:
            speed = 2.0f * skillSpeed();
            moveType = MOVE_WALK;
            setPos(randomPointIn("show_UFO_pos"), true);
            {
                engine::Vec2 stop;
                CellParser::readStringData(BattleConfig::iniText("UFO_getProp_pos"), stop, 1.0f);
                setDestPos(stop, true);
            }
            break;
        case ACTION_CROSS:
            moveType = MOVE_JUMP;
            setPos(randomPointIn("show_UFO_pos_left"), true);
            speed = 2.0f * skillSpeed();
            setDestPos(randomPointIn("show_UFO_pos_right"), true);
            break;
        case ACTION_HOME:
            moveType = MOVE_WALK;
            speed = 3.0f * skillSpeed();
            setDestPos(kHomeExit, true);
            break;
        default:
            break;
    }
    playAni(ANI_RUN, 1);
}

void UFO::Tick(float dt) {
    if (isAttacking() || isDead() || stopped) return;
    // The tutorial overlay holds the saucer where it is, mid-flight or not.
    if (UiPort::get().isOpen(WindowId::Guide)) return;
    moveTo(dt);
    if (moveAction != ACTION_CROSS || guideAreaReached || guide()->getCurGuideConfig() == nullptr) return;
    RectData area = iniRect("guide_ufo_out_area");
    if (pos.x >= area.x && pos.x <= area.x + area.w && pos.y >= area.y && pos.y <= area.y + area.h) {
        guideAreaReached = true;
        guide()->checkWinGuide(WindowId::Battle, kGuideCondOutArea, 0);
    }
}

void UFO::onMoveArrived() {
    switch (moveAction) {
        case ACTION_STEAL:
            if (leg == 0) {
                pushGoods(pos, UFO_TAKE);
                playAni(ANI_ATK, 0);
                if (armature) armature->getAnimation()->gotoAndPlay(1);
                leg = 1;
            } else if (leg == 1) {
                setDestPos(kStealExit, true);
                leg = 2;
            } else if (leg == 2) {
                PUSH_EVENT(GameEvent::UfoLeft);
                leg = 3;
            }
            break;
        case ACTION_CROSS:
            if (leg == 0) {
                setDestPos(randomPointIn("show_UFO_pos_left"), true);
                leg = 1;
            }
            break;
        case ACTION_HOME:
            if (leg == 0) {
                moveType = MOVE_WALK;
                setPos(kHomeEntry, true);
                setDestPos(kGiveBackPos, true);
                leg = 1;
            } else if (leg == 1) {
                pushGoods(pos, UFO_GIVEBACK);
                setDestPos(kHomeExit, true);
                leg = 2;
            } else if (leg == 2) {
                stopped = true;
                leg = 3;
            }
            break;
        default:
            break;
    }
}

void UFO::onAnimationEvent(engine::anim::Armature* arm, engine::anim::MovementEventType kind,
                           const std::string& movementName) {
    (void)arm;
    if (kind == engine::anim::MovementEventType::COMPLETE) {
        if (movementName == getAniName(ANI_ATK)) {
            playAni(ANI_RUN, 1);
            guide()->checkWinGuide(WindowId::Battle, kGuideCondStolen, 0);
        } else if (movementName == getAniName(ANI_DEAD)) {
            if (isDead()) {
                // Shot down: it waits off the right edge for its next crossing.
                RectData show = iniRect("show_UFO_pos");
                setPos(engine::Vec2(show.x + kDownedOffsetX, show.y), true);
            } else {
                // Only shaken by the hit: it flies on as it was.
                playAni(ANI_RUN, 1);
            }
        }
    } else if (kind == engine::anim::MovementEventType::LOOP_COMPLETE && stopped) {
        guide()->checkWinGuide(WindowId::Battle, kGuideCondCrashed, 0);
        Singleton<BattleManager>::GetSingleton()->ending().ufoIsCrashed(true);
    }
}

int UFO::beenHit(int damage, int hitType) {
    if (!guideAreaReached) {
        // The tutorial step that waits for the saucer to reach its area keeps it whole.
        TableRow* step = guide()->getCurGuideConfig();
        if (step && step->Get("cond").toInt() == kGuideCondOutArea) return 0;
    }
    return Monster::beenHit(damage, hitType);
}

}  // namespace battle
