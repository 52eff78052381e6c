// Frame effects: one effect.txt row's frame animation on a sprite.
#include "battle/effect.h"

#include "engine/scene/sprite_frame.h"

CEffect* CEffect::create(int id, bool atEnd) {
    CEffect* effect = new CEffect();
    if (effect->init(id, atEnd)) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

CEffect::CEffect() = default;

CEffect::~CEffect() {
    releaseTarget();
    releaseFrames();
}

bool CEffect::init(int effectId, bool atEnd) {
    (void)effectId, (void)atEnd;
    return false;
}

void CEffect::start(bool doLoop, int ani, float speed) {
    (void)doLoop, (void)ani, (void)speed;
}

void CEffect::stop() {
    running = false;
}

void CEffect::setPause(bool pause) {
    paused = pause;
}

void CEffect::bind(engine::Ref* boundTarget, SEL_CallFuncN boundCallback) {
    (void)boundTarget, (void)boundCallback;
}

void CEffect::unbind() {
    releaseTarget();
}

void CEffect::update() {}

void CEffect::onUpdate() {}

void CEffect::onExit() {
    stop();
    engine::Sprite::onExit();
}

std::string CEffect::getPointName() const {
    return std::string();
}

void CEffect::releaseFrames() {
    for (engine::SpriteFrame* f : frames) f->release();
    frames.clear();
}

void CEffect::releaseTarget() {
    engine::safeRelease(target);
    callback = nullptr;
}

void CEffect::fireCallback() {}
