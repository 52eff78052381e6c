// Bullets: preparation, flight, bursts and strikes.
#include "battle/bullet.h"

#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_config.h"
#include "battle/battle_func.h"
#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/bullet_factory.h"
#include "battle/effect.h"
#include "battle/role.h"
#include "battle/shot_gun.h"
#include "core/callback_item.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/events_dispatcher.h"
#include "core/game_random.h"
#include "core/screen_size.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/scene/sprite_frame.h"
#include "services/sound_manager.h"

namespace battle {

namespace {

// Bullet "type".
constexpr int kFlyStraight = 0;
// Takes one pooled bullet from its start to its target and strikes there. init reads the row and
// the settings once, prepare aims a single shot, and go starts the flight when the bullet enters
// the scene. onUpdate then moves it one step a tick until onExplosion strikes, plays the burst and
// leads to onExplosionEnd, which gives the bullet back to the factory. prepare must run before
// each flight, because it clears the exploded flag that stops onUpdate.
constexpr int kFlyParabola = 1;
// The rotation's degrees use this value of pi.
constexpr double kRotatePi = 3.14159265;
// Seconds of one battle tick, for turning ticks of flight into action times.
constexpr double kTickSeconds = 0.016;

using BattleConfig::iniFloat;
using BattleConfig::iniInt;

const engine::Size& gameSize() {
    return ScreenSize::GetSingleton()->getGameSize();
}

// Columns of the bullet row read at every shot and strike.
const BattleConfig::Column kDisMax("dis_max");
const BattleConfig::Column kEffect("effect");
const BattleConfig::Column kEndatk("endatk");
const BattleConfig::Column kExplode("explode");
const BattleConfig::Column kFadeout("fadeout");
const BattleConfig::Column kFlyToEnd("fly_to_end");
const BattleConfig::Column kHitType("hit_type");
const BattleConfig::Column kMaxframe("maxframe");
const BattleConfig::Column kOffsetRatio("offset_ratio");
const BattleConfig::Column kPenetrate("penetrate");
const BattleConfig::Column kShake("shake");
const BattleConfig::Column kShakeLength("shake_length");
const BattleConfig::Column kSpeed("speed");
const BattleConfig::Column kType("type");

// A random part of a spread: draw % range, or nothing for a range below 1.
int randomBelow(float range) {
    int r = static_cast<int>(range);
    // A range of 30.7 draws below 30. One of 0.8 is cut to 0 and must not reach the modulo, which
    // would divide by zero.
    return r > 0 ? GameRandom::next() % r : 0;
}

// "maxframe" 1 or more: the bullet's picture is a frame chosen by its index.
bool isFrameRow(TableRow* row) {
    return row != nullptr && kMaxframe.of(row).toInt() >= 1;
}

bool sameTruncated(const engine::Vec2& a, const engine::Vec2& b) {
    // Whole units are compared, so a step that lands within the same unit counts as arrival:
    // (100.2, 50.9) matches (100.9, 50.1).
    return static_cast<int>(a.x) == static_cast<int>(b.x) && static_cast<int>(a.y) == static_cast<int>(b.y);
}

}  // namespace

Bullet* Bullet::create(TableRow* row) {
    return engine::createObject<Bullet>(row);
}

Bullet::Bullet() = default;

Bullet::~Bullet() {
    // The pause event must not reach a bullet that is gone.
    EventsDispatcher::GetSingleton()->UnregisterEventProc(this);
    config = nullptr;
}

bool Bullet::init(TableRow* row) {
    if (row == nullptr) return false;
    using_ = true;
    config = row;
    hasEffect = false;

    int effectId = row->Get("effect").toInt();
    // The body comes from one of three places: an effect, a picture file, or, for a frame row,
    // nothing yet, since prepare sets the frame once it knows the index.
    Effect* body = effectId >= 1 ? Effect::create(effectId, false) : nullptr;
    if (body != nullptr) {
        if (!engine::Sprite::initWithSpriteFrameName(body->getPointName())) return false;
        addChild(body);
        body->start(true, 0, 0);
        hasEffect = true;
    } else if (row->Get("maxframe").toInt() < 1) {
        if (!engine::Sprite::initWithFile(row->Get("pic").str())) return false;
    } else {
        if (!engine::Sprite::init()) return false;
    }

    // The burst is made with the bullet, hidden till its first blast: a pooled bullet's first
    // explosion in the middle of a battle makes nothing new.
    const int burst = kExplode.of(row).toInt();
    // A frame bullet with fadeout gets no burst, because onExplosion fades its own picture out. An
    // effect made by an earlier init is kept.
    if (explodeEffect == nullptr && burst >= 1 && !(isFrameRow(row) && kFadeout.of(row).toInt() > 0)) {
        explodeEffect = BattleLayer::GetSingleton()->addEffect(burst, false);
        if (explodeEffect != nullptr) explodeEffect->setVisible(false);
    }

    SoundManager* sound = SoundManager::GetSingleton();
    CellParser::readStringData(row->Get("explode_sound").str(), explodeSounds);
    for (int id : explodeSounds) sound->preloadEffectSoundById(id);
    CellParser::readStringData(row->Get("hit_range").str(), hitRange, 1.0f);
    CellParser::readStringData(row->Get("off_set_min").str(), offsetMin, 1.0f);
    CellParser::readStringData(row->Get("offset").str(), offsetRange, 1.0f);
    CellParser::readStringData(row->Get("attack").str(), attackFormula);
    if (isFrameRow(row)) frameSheet = row->Get("effpath").str() + ".plist";
    // Copied once here, so that flights and strikes do not look the settings up again.
    settings.firePosX = iniFloat("bullet_fire_pos_x");
    settings.firePosY = iniFloat("bullet_fire_pos_y");
    settings.rotateRatio = iniInt("bullet_rotate_ratio");
    settings.rotate = iniInt("bullet_rotate");
    settings.fireScale = iniFloat("bullet_fire_scale");
    settings.fadeOutDistance = iniFloat("bullet_fadeout_dis");
    settings.pierceDistance = iniFloat("bullet_chuantou_dis");
    settings.parabolaBase = iniFloat("bullet_parabola_base");
    settings.frameMax = iniInt("bullet_frame_max");

    CallbackItem* item = CallBackItemMaker(this, &Bullet::onPause);
    // A refused registration leaves the item with this bullet, which must release it.
    if (!EventsDispatcher::GetSingleton()->RegisterEventProc(GameEvent::BattlePause, item)) ReleaseCallBackItem(item);
    return true;
}

void Bullet::prepare(int owner, engine::Vec2 from, engine::Vec2& to, int bulletLevel, int bulletIndex) {
    using_ = true;
    exploded = false;
    index = bulletIndex;
    travelled = 0.0f;
    ownerCode = owner;
    // The spread below moves this copy, so the caller's point stays as it was. from is a copy as
    // well.
    targetPos = to;
    level = bulletLevel;
    if (config == nullptr) return;
    TableRow* row = config;

    attack = static_cast<int>(CellParser::calcLevelData(attackFormula, level));
    flyType = kType.of(row).toInt();
    flyToEnd = kFlyToEnd.of(row).toInt();
    fadeOut = kFadeout.of(row).toInt() > 0;
    pierce = kPenetrate.of(row).toInt() > 0;
    endAttack = kEndatk.of(row).toInt() > 0;
    // The last flight may have ended half or fully faded.
    setOpacity(255);

    bool frameBullet = isFrameRow(config);
    if (frameBullet) {
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        // The sheet is loaded by the first bullet that needs it; later ones find it in the cache.
        if (!cache->isSpriteFramesWithFileLoaded(frameSheet)) cache->addSpriteFramesWithFile(frameSheet);
        // The pool hands a bullet out again only for its own index: the name is made once.
        if (frameNameIndex != index) {
            frameName = kEffect.of(row).str() + std::to_string(index) + ".png";
            frameNameIndex = index;
        }
        setSpriteFrame(frameName);
    }

    setScale(1.0f);
    stopAllActions();

    if (flyType == kFlyStraight && !frameBullet) {
        // Spread around the target: far targets spread almost fully, near ones hardly.
        double k = 1.0;
        float ratio = kOffsetRatio.of(row).toFloat();
        if (ratio > 0.0f) {
            float d = BattleFunc::getPointDis(from, targetPos);
            float disMax = kDisMax.of(row).toFloat();
            float divisor = disMax * ratio;
            // With a dis_max of 800 and a ratio of 1, a target 600 away gives 200 / 800 = 0.25,
            // turned into 0.75 of the full spread below. A ratio of 0 or less skips this and
            // spreads fully.
            k = divisor != 0.0f ? std::fabs(static_cast<double>(disMax) - d) / divisor : 0.0;
            k = std::min(k, 0.99);
            k = std::max(k, 0.01);
            k = 1.0 - k;
        }
        float sx = offsetMin.x;
        if (offsetRange.x > 0.0f) {
            // A minimum of 10 and a range of 40 give 10 to 49. The sideways offset changes sign
            // half the time for targets on the right and keeps it otherwise, while the height
            // offset below may flip in either direction.
            sx = static_cast<float>(randomBelow(offsetRange.x)) + offsetMin.x;
            if (targetPos.x > from.x && GameRandom::next() % 2 == 0) sx = -sx;
        }
        float sy = offsetMin.y;
        if (offsetRange.y > 0.0f) {
            sy = static_cast<float>(randomBelow(offsetRange.y)) + offsetMin.y;
            if (GameRandom::next() % 2 == 0) sy = -sy;
        }
        targetPos.x += static_cast<float>(sx * k);
        targetPos.y += static_cast<float>(sy * k);

        // A shot of several bullets also spreads where they leave.
        Role* role = BattleManager::GetSingleton()->getRole();
        ShotGun* gun = role != nullptr ? role->getWeapon() : nullptr;
        if (gun != nullptr && gun->isMultipleBullet() && offsetRange.x > 0.0f) {
            // Moves only the start. The target has its own offset already, so the bullets of one
            // shot do not run side by side.
            from.x += static_cast<float>(randomBelow(offsetRange.x)) + offsetMin.x;
        }
    }

    if (frameBullet) {
        // The fan of a frame shot opens with the distance of this flight.
        float width = gameSize().width;
        float factor = width > 0.0f ? BattleFunc::getPointDis(from, targetPos) / width : 0.0f;
        // A flight of half the screen's width halves the steps: settings of 40 and 20 become 20
        // and 10. Index 3 then aims 20 lower and 20 to the left, index 4 aims 30 higher and 20 to
        // the left.
        int stepX = static_cast<int>(settings.firePosX * factor);
        int stepY = static_cast<int>(settings.firePosY * factor);
        int n = index - 1;
        if (n % 2 == 0) {
            targetPos.y -= static_cast<float>(n * stepY);
        } else {
            targetPos.y += static_cast<float>(n * stepY);
        }
        // At least one step, so the first bullets of the fan are shifted sideways too.
        int m = std::max(n / 2, 1);
        targetPos.x -= static_cast<float>(m * stepX);
    }

    // Comes after the spread, so the lengthened line keeps the spread direction. From 2 up the
    // column's value is itself a height: 120 sends the shot towards y 120, where onUpdate bursts
    // it.
    if (flyToEnd == 1) {
        targetPos = BattleFunc::getLinePosEnd(from, targetPos, gameSize().width);
    } else if (flyToEnd >= 2) {
        targetPos = BattleFunc::getLinePosEndY(from, targetPos, static_cast<float>(flyToEnd));
    }

    // Measured once the target is final: the parabola and the frame bullet's strike size both
    // build on it.
    flightDistance = BattleFunc::getPointDis(from, targetPos);
    speed = kSpeed.of(row).toFloat();

    double dy = static_cast<double>(from.y) - targetPos.y;
    double dx = static_cast<double>(from.x) - targetPos.x;
    double angle = 0.0;
    if (dx != 0.0) {
        // A flight from (0, 0) to (100, 100) has a slope of 1, so 45 degrees, set as -45 because
        // it goes right. Shots to the left and straight up or down take the other branch, with the
        // ratio and offset from the settings.
        angle = std::atan(dy / dx) / kRotatePi * 180.0;
    } else if (dy != 0.0) {
        angle = dy > 0.0 ? 90.0 : -90.0;  // straight up or down
    }
    if (targetPos.x > from.x) {
        setRotation(static_cast<float>(-angle));
    } else {
        setRotation(static_cast<float>(angle * settings.rotateRatio + settings.rotate));
    }

    setPosition(from);
    startPos = from;
    // Lower indexes are drawn in front: 0 gets 1000000 and 3 gets 970000.
    setLocalZOrder(1000000 - index * 10000);
}

void Bullet::go() {
    setVisible(true);
    fading = false;
    hitList.clear();
    if (isFrameRow(config)) {
        // The time to cross the screen: width 1000 at speed 20 is 50 ticks, or 0.8 seconds, during
        // which the picture grows to its full fire scale.
        scaleTime = speed > 0.0f ? static_cast<float>(gameSize().width / speed * kTickSeconds) : 0.0f;
        runAction(engine::ScaleTo::create(scaleTime, settings.fireScale));
    }
}

void Bullet::onEnter() {
    engine::Sprite::onEnter();
    // go reads the speed, so prepare has to come before the bullet is added to the scene.
    go();
}

void Bullet::onExit() {
    stopAllActions();
    removeAllChildren();
    // The burst effect stays on the battle layer; it no longer calls back into this bullet.
    if (explodeEffect != nullptr) explodeEffect->unbind();
    explodeEffect = nullptr;
    speed = 0.0f;
    flightDistance = 0.0f;
    engine::Sprite::onExit();
}

void Bullet::onUpdate(float dt) {
    (void)dt;  // a bullet flies its speed every tick
    // After the burst has begun the bullet stays in place until it is prepared again.
    if (config == nullptr || exploded) return;
    if (flyType != kFlyStraight && flyType != kFlyParabola) return;
    // A bullet without speed would hang in the air for good: it bursts where it is.
    if (!(speed > 0.0f)) {
        onExplosion();
        return;
    }

    if (flyType == kFlyStraight) {
        engine::Vec2 p = BattleFunc::getLinePos(getPosition(), targetPos, speed);
        setPosition(p);
        const engine::Size& screen = gameSize();
        // The target of such a shot may lie beyond the edge, so leaving the screen ends the
        // flight.
        if (flyToEnd == 1 && (p.x >= screen.width || p.x <= 0 || p.y >= screen.height || p.y <= 0)) {
            onExplosion();
            return;
        }
        if (flyToEnd <= 1 && sameTruncated(p, targetPos)) {
            onExplosion();
            return;
        }
        // A level shot never reaches the height it was sent to: it bursts at its target.
        if (flyToEnd >= 2 && (p.y <= static_cast<float>(flyToEnd) || p == targetPos)) {
            onExplosion();
            return;
        }
        float d = BattleFunc::getPointDis(p, targetPos);
        if (fadeOut && !fading && d <= settings.fadeOutDistance) {
            // Set so that one fade is started and not a new one each tick. At distance 100 and
            // speed 10 it lasts 10 ticks, 0.16 seconds, and so ends about when the bullet arrives.
            fading = true;
            runAction(engine::FadeTo::create(static_cast<float>(d / speed * kTickSeconds), 100));
        }
        if (pierce) {
            // In straight flight this counts the way since the last piercing strike. With speed 20
            // and a distance of 50 it goes 20, 40, 60, so the third tick strikes and the count
            // starts again.
            travelled += speed;
            if (travelled > settings.pierceDistance) {
                travelled = 0.0f;
                bool withAttack = true;
                if (endAttack) {
                    float half = getContentSize().width * getScale() / 2.0f;
                    // With endatk, a piercing strike carries the attack only within half the
                    // picture's width of the target; earlier strikes go out with the flag false.
                    withAttack = d < half;
                    if (withAttack) {
                        engine::logf(engine::LogLevel::Debug, "------width:%d----------------scale:%s-------------",
                                     static_cast<int>(half), std::to_string(getScale()).c_str());
                    }
                }
                dealDamage(withAttack);
            }
        }
        return;
    }

    // On a parabola this is the whole way flown. Speed is above 0 here, so a flight of length 0
    // goes straight to the burst and the division below is never by zero.
    travelled += speed;
    if (travelled <= flightDistance) {
        float base = settings.parabolaBase;
        float height = base != 0.0f ? flightDistance / base : 0.0f;
        // The control point lies above the middle of the flight: 600 long with a base of 3 puts it
        // 200 up. Longer shots rise higher, and a base of 0 gives a flat line.
        engine::Vec2 control = startPos.getMidpoint(targetPos) + engine::Vec2(0.0f, height);
        float t = travelled / flightDistance;
        engine::Vec2 p = BattleFunc::bezierCurve(startPos, targetPos, control, t);
        // Must come before setPosition, because the angle runs from the old point to the new one.
        setRotation(BattleFunc::bezierAngle(getPosition(), p));
        setPosition(p);
    } else {
        onExplosion();
    }
}

void Bullet::onExplosion() {
    exploded = true;
    // The final strike starts with an empty list, so monsters noted during piercing do not count
    // as already hit.
    hitList.clear();
    stopAllActions();
    dealDamage(true);
    if (config == nullptr) return;
    TableRow* row = config;

    int sound = CellParser::getRandValueByList(explodeSounds);
    SoundManager::GetSingleton()->playEffectSoundById(sound, false);

    if (isFrameRow(config) && kFadeout.of(row).toInt() > 0) {
        stopAllActions();
        runAction(engine::Sequence::create(engine::FadeTo::create(0.2f, 0),
                                           engine::CallFunc::create([this] { onExplosionEnd(nullptr); })));
    } else {
        setVisible(false);
        int burst = kExplode.of(row).toInt();
        // Made now if there is none, as after onExit, which lets the old one go.
        if (explodeEffect == nullptr && burst >= 1) explodeEffect = BattleLayer::GetSingleton()->addEffect(burst, false);
        if (explodeEffect != nullptr) {
            explodeEffect->bind(this, &Bullet::onExplosionEnd);
            explodeEffect->setVisible(true);
            explodeEffect->setPosition(getPosition());
            explodeEffect->start(false, 0, 0);
        } else {
            // With no burst to wait for, the bullet goes back at once.
            onExplosionEnd(nullptr);
        }
    }

    // Only the bullet with index 0 shakes the screen, so a shot of several shakes it once.
    if (kShake.of(row).toInt() > 0 && index == 0) {
        PUSH_EVENT(GameEvent::ScreenShake, kShakeLength.of(row).toFloat());
    }
}

void Bullet::onExplosionEnd(engine::Node* node) {
    (void)node;
    if (explodeEffect != nullptr) explodeEffect->setVisible(false);
    using_ = false;
    hitList.clear();
    // Comes last, since the factory may hand the bullet out again from here on.
    BulletFactory::GetSingleton()->bulletExplode(this);
}

void Bullet::dealDamage(bool withAttack) {
    if (config == nullptr) return;
    // Bullets above this index are for show: with a maximum of 3, indexes 0 to 3 strike and 4 does
    // not.
    if (index > settings.frameMax) return;
    TableRow* row = config;
    float factor = 1.0f;
    if (isFrameRow(config)) {
        float width = gameSize().width;
        // A frame bullet strikes wider the farther it flies: a range of 200 by 80 becomes 100 by
        // 40 over half the screen's width.
        factor = width > 0.0f ? flightDistance / width : 0.0f;
    }
    engine::Vec2 size(hitRange.x * factor, hitRange.y * factor);
    const engine::Vec2& p = getPosition();
    // Centred on the bullet: at (300, 200) a size of 100 by 40 starts at (250, 180).
    engine::Rect blow(p.x - size.x / 2.0f, p.y - size.y / 2.0f, size.x, size.y);
    BattleManager* mgr = BattleManager::GetSingleton();
    if (ownerCode == OWNER_MONSTER) {
        mgr->hitBoat(blow, attack, false);
    } else {
        mgr->hitMonster(blow, kHitType.of(row).toInt(), row, level, hitList, withAttack);
    }
}

void Bullet::onPause(bool paused) {
    // The burst is on the battle layer and not a child of the bullet, so it has to be paused
    // separately.
    if (explodeEffect != nullptr) explodeEffect->setPause(paused);
    if (paused) {
        pause();
    } else {
        resume();
    }
}

}  // namespace battle
