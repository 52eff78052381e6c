// Frame effects: one effect.txt row's frame animation on a sprite.
#include "battle/effect.h"

#include <algorithm>
#include <cstdio>

#include "battle/shot_wait.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "engine/action/action.h"
#include "engine/anim/sprite_sheet_loader.h"
#include "engine/scene/sprite_frame.h"

namespace {

constexpr float kFrameSeconds = 0.041666668f;  // one speed unit: 1/24 s

}  // namespace

Effect* Effect::create(int effectId, bool atEnd) {
    Effect* effect = new Effect();
    if (effect->init(effectId, atEnd)) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

Effect::Effect() = default;

Effect::~Effect() {
    engine::safeRelease(frameWait);
    releaseTarget();
    releaseFrames();
}

bool Effect::init(int effectId, bool atEnd) {
    if (!engine::Sprite::init()) return false;
    if (effectId < 1) return false;
    startAtEnd = atEnd;
    TableRow* row = CommonConfig::GetSingleton()->effectTable.FindRowById(effectId);
    if (row == nullptr) return false;
    id = effectId;
    config = row;

    path = row->Get("path").str();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    const std::string sheet = path + ".plist";
    if (!path.empty() && !cache->isSpriteFramesWithFileLoaded(sheet)) {
        engine::anim::installSheetLoader();
        cache->addSpriteFramesWithFile(sheet);
    }

    CellParser::readStringData(row->Get("ancpoint").str(), anchor, 1.0f);
    setScale(row->Get("scale").toFloat());

    const std::string name = row->Get("name").str();
    int first = std::clamp(row->Get("start").toInt(), 0, kLastFrameNumber);
    int last = std::clamp(row->Get("end").toInt(), 0, kLastFrameNumber);
    int count = (last >= first ? last - first : first - last) + 1;
    int step = last < first ? -1 : 1;
    CellParser::readStringData(row->Get("ani1").str(), ranges[1]);
    CellParser::readStringData(row->Get("ani2").str(), ranges[2]);
    CellParser::readStringData(row->Get("ani3").str(), ranges[3]);

    releaseFrames();
    char frameName[512];
    for (int k = 0; k < count; ++k) {
        std::snprintf(frameName, sizeof frameName, "%s%04d.png", name.c_str(), first + k * step);
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(frameName);
        if (frame == nullptr) continue;
        frame->retain();
        frames.push_back(frame);
    }
    if (frames.empty()) return false;
    // Made with the effect, so its first start (a kept burst's first blast) makes nothing new.
    makeFrameWait();
    // The whole range covers the frames that were loaded, in their play order: a row written
    // backwards ("end" below "start") plays backwards, and a missing frame never leaves the
    // effect waiting on a frame that is not there.
    ranges[0].start = 1;
    ranges[0].end = static_cast<int>(frames.size());

    setSpriteFrame(startAtEnd ? frames.back() : frames.front());
    setAnchorPoint(anchor);
    float rowSpeed = row->Get("speed").toFloat();
    speedScale = rowSpeed > 0.01f ? rowSpeed : 1.0f;
    return true;
}

void Effect::start(bool doLoop, int ani, float speed) {
    running = true;
    loop = doLoop;
    ++runCount;
    if (speed > 0.01f) speedScale = speed;
    aniIndex = ani >= 0 && ani < 4 ? ani : 0;
    const FrameInfo& r = range();
    if (aniIndex == 0) {
        frameIndex = startAtEnd ? static_cast<int>(frames.size()) - 1 : 0;
    } else {
        frameIndex = r.start - 1;
    }
    callbackIndex = r.end - 1;
    int rowCallback = config ? config->Get("callback").toInt() : 0;
    if (rowCallback >= 1) callbackIndex = rowCallback;
    // A callback frame outside the range would never come, and whoever waits for the end of a
    // one-shot effect would wait for ever: it fires on the range's last frame instead.
    int lo = aniIndex == 0 ? 0 : r.start - 1;
    if (callbackIndex < lo || callbackIndex > r.end - 1) callbackIndex = r.end - 1;
    update();
}

void Effect::stop() {
    running = false;
    ++runCount;
    stopAllActions();
}

void Effect::setPause(bool pause) {
    bool resume = paused && !pause;
    paused = pause;
    if (pause) {
        stopAllActionsByTag(kFrameActionTag);
    } else if (resume && running) {
        update();
    }
}

void Effect::bind(engine::Ref* boundTarget, SEL_CallFuncN boundCallback) {
    if (boundTarget) boundTarget->retain();
    releaseTarget();
    target = boundTarget;
    callback = boundTarget ? boundCallback : nullptr;
}

void Effect::unbind() {
    releaseTarget();
}

void Effect::update() {
    if (paused) return;
    if (frameIndex >= 0 && frameIndex < static_cast<int>(frames.size())) setSpriteFrame(frames[frameIndex]);
    stopAllActionsByTag(kFrameActionTag);
    makeFrameWait();
    frameWait->set(speedScale * kFrameSeconds, 0.0f, 1);
    runAction(frameWait);
}

void Effect::makeFrameWait() {
    // One wait of a single call, kept and run again for every frame.
    if (frameWait != nullptr) return;
    frameWait = new battle::ShotWait([this] { onUpdate(); });
    frameWait->setTag(kFrameActionTag);
}

void Effect::onUpdate() {
    if (paused || !running) return;
    if (!loop) {
        if (frameIndex == callbackIndex && target && callback) {
            // The callback may remove the effect from its parent, restart or stop it: both
            // objects are held until the step is over.
            engine::Ref* boundTarget = target;
            retain();
            boundTarget->retain();
            unsigned before = runCount;
            (boundTarget->*callback)(this);
            bool restarted = runCount != before || !running;
            boundTarget->release();
            if (restarted) {
                release();
                return;
            }
            finishStep();
            release();
            return;
        }
    }
    finishStep();
}

void Effect::finishStep() {
    const FrameInfo& r = range();
    if (!loop && frameIndex >= r.end - 1) {
        running = false;
        return;
    }
    frameIndex += 1;
    if (frameIndex >= r.end) frameIndex = r.start - 1;
    update();
}

void Effect::onExit() {
    stop();
    engine::Sprite::onExit();
}

std::string Effect::getPointName() const {
    return config ? config->Get("name").str() + "point.png" : std::string();
}

void Effect::releaseFrames() {
    for (engine::SpriteFrame* f : frames) f->release();
    frames.clear();
}

void Effect::releaseTarget() {
    engine::Ref* old = target;
    target = nullptr;
    callback = nullptr;
    if (old) old->release();
}
