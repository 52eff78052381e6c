// The unit base: body, path, health and animation names of every battle unit.
#include "battle/moveable.h"

#include "engine/anim/armature.h"

namespace _battle {

const char* const kAniNames[ANI_COUNT] = {"nil",  "idle", "run", "atk",    "atk_hide", "load",     "magic",
                                          "hit",  "hurt", "dead", "zhihui", "tele",     "tele_back"};

Moveable::Moveable() = default;

Moveable::~Moveable() = default;

bool Moveable::init() {
    return true;
}

void Moveable::destroy() {}

void Moveable::Tick(float dt) {
    (void)dt;
}

int Moveable::getId() {
    return id;
}

engine::ui::Widget* Moveable::getBody() {
    return body;
}

engine::Size Moveable::getBodySize() {
    return bodySize;
}

void Moveable::onTouchEvent(engine::Ref* sender, int phase) {
    (void)sender, (void)phase;
}

void Moveable::onTouche() {}

void Moveable::onAnimationEvent(engine::anim::Armature* arm, engine::anim::MovementEventType kind,
                                const std::string& movementName) {
    (void)arm, (void)kind, (void)movementName;
}

void Moveable::onFrameEvent(engine::anim::Bone* bone, const std::string& frameEvent, int originFrame,
                            int currentFrame) {
    (void)bone, (void)frameEvent, (void)originFrame, (void)currentFrame;
}

void Moveable::moveTo(float dt) {
    (void)dt;
}

void Moveable::onMoveArrived() {}

int Moveable::beenHit(int damage, int hitType) {
    (void)damage, (void)hitType;
    return 0;
}

void Moveable::dead() {}

float Moveable::getAtkRange() {
    return 0.0f;
}

bool Moveable::initBase() {
    return false;
}

bool Moveable::initBody() {
    return false;
}

void Moveable::clearBody() {}

void Moveable::updateSize() {}

void Moveable::setBodyDir(int targetX) {
    (void)targetX;
}

void Moveable::setPos(const engine::Vec2& p, bool updateZ) {
    (void)updateZ;
    pos = p;
}

void Moveable::setDestPos(const engine::Vec2& dest, bool flag) {
    (void)flag;
    destPos = dest;
}

void Moveable::playAni(int index, int loop) {
    (void)loop;
    aniIndex = index;
}

void Moveable::stopAni() {
    aniIndex = ANI_NIL;
}

std::string Moveable::getAniName(int index) const {
    return index >= 0 && index < ANI_COUNT ? kAniNames[index] : kAniNames[0];
}

void Moveable::setAtkSpeedRatio(float r) {
    atkSpeedRatio = r;
}

void Moveable::setLoadSpeedRatio(float r) {
    loadSpeedRatio = r;
}

void Moveable::setAniSpeedRatio(float r) {
    aniSpeedRatio = r;
}

void Moveable::updateAniSpeed() {}

void Moveable::setHp(int v) {
    hp = maxHp = v;
}

void Moveable::setMaxHp(int v) {
    maxHp = v;
}

int Moveable::subHp(int damage) {
    (void)damage;
    return 0;
}

bool Moveable::changeBone(const char* bone, const char* display, const engine::Color3B& colour, int index) {
    (void)bone, (void)display, (void)colour, (void)index;
    return false;
}

void Moveable::onPause(bool paused) {
    (void)paused;
}

void Moveable::onMonsterPause(bool paused) {
    (void)paused;
}

void Moveable::onGameOver() {}

float Moveable::calcPropSpeed(int value) {
    (void)value;
    return 2.0f;
}

}  // namespace _battle
