#pragma once

#include <string>
#include <vector>

#include "core/cell_parser.h"
#include "engine/base/geometry.h"
#include "engine/scene/sprite.h"

class TableRow;
namespace engine {
class SpriteFrame;
}
namespace battle {
class ShotWait;
}

// A sprite that plays the frame animation of one effect.txt row: frames "path" + ".plist",
// frame names "name" + four-digit number + ".png". Range 0 is the row's "start".."end";
// ranges 1 to 3 are its "ani1".."ani3" (1-based positions in the frame list).
class Effect : public engine::Sprite {
public:
    // Frame numbers are four digits: "start" and "end" are held to 0..kLastFrameNumber, so a
    // row of a huge (or negative) number sets up in a bounded time instead of trying billions
    // of frame names.
    static constexpr int kLastFrameNumber = 9999;

public:
    // Called with the effect when a non-looping run reaches its callback frame.
    using SEL_CallFuncN = void (engine::Ref::*)(engine::Node*);

    // The effect, autoreleased and not started, or null when the row or its frames are missing.
    // atEnd: the effect rests on its last frame (a whole-range run starts there).
    static Effect* create(int id, bool atEnd);

    Effect();
    ~Effect() override;

    using engine::Sprite::init;
    bool init(int id, bool atEnd);

    // Plays range `ani` (0 whole, 1..3 the row's sub-ranges) from its first frame, looping or
    // once. A speed above 0.01 replaces the row's frame duration (in 1/24 s units).
    void start(bool loop, int ani, float speed);
    // No further step comes.
    void stop();
    // Holds or resumes the frame cycle.
    void setPause(bool pause);
    // The bound member runs once a non-looping run reaches its callback frame. The effect
    // holds a reference to the target while it is bound (until unbind, another bind or the
    // effect's end), so a callback never reaches a released object; an effect that is stopped
    // or has left the scene calls nothing.
    void bind(engine::Ref* target, SEL_CallFuncN callback);
    template <class T>
    void bind(T* target, void (T::*callback)(engine::Node*)) {
        bind(static_cast<engine::Ref*>(target), static_cast<SEL_CallFuncN>(callback));
    }
    // Forgets the bound callback (and lets its target go).
    void unbind();

    // Shows the current frame and schedules the next step. (The node's per-frame update stays
    // reachable; an effect steps on its own schedule.)
    using engine::Node::update;
    void update();
    // One step of the frame cycle.
    virtual void onUpdate();
    void onExit() override;

    // The row's "name" followed by "point.png": a further frame a bullet with this effect
    // takes as its own picture.
    std::string getPointName() const;
    bool isRunning() const { return running; }
    int getAniIndex() const { return aniIndex; }
    TableRow* getConfig() const { return config; }
    int getId() const { return id; }
    // Made to start on its last frame (a reversed effect).
    bool isReversed() const { return startAtEnd; }
    // The frame index shown now (0-based in the frame list); tests and callers that place
    // things by frame read it.
    int getFrameIndex() const { return frameIndex; }
    int getCallbackIndex() const { return callbackIndex; }
    int getFrameCount() const { return static_cast<int>(frames.size()); }
    bool isPaused() const { return paused; }

private:
    static constexpr int kFrameActionTag = 0x4546;  // the frame cycle's own action

    // The frame wait, made once.
    void makeFrameWait();
    // After the callback frame: end a one-shot run on its last frame, else go on.
    void finishStep();
    void releaseFrames();
    void releaseTarget();
    // The range being played, clamped to sensible positions.
    const FrameInfo& range() const { return ranges[aniIndex >= 0 && aniIndex < 4 ? aniIndex : 0]; }

    int id = 0;
    std::string path;
    bool loop = false;
    bool startAtEnd = false;
    bool paused = false;
    bool running = false;
    int frameIndex = 0;
    FrameInfo ranges[4];
    float speedScale = 1.0f;
    int aniIndex = 0;
    int callbackIndex = 0;
    std::vector<engine::SpriteFrame*> frames;
    engine::Ref* target = nullptr;  // retained while a bound run may call it
    SEL_CallFuncN callback = nullptr;
    engine::Vec2 anchor;
    TableRow* config = nullptr;
    unsigned runCount = 0;  // changes with every start and stop (a callback may restart the effect)
    battle::ShotWait* frameWait = nullptr;  // the frame cycle's one action, run again every frame
};
