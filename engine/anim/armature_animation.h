#pragma once

// The animation of one armature: which movement plays, its time, and the
// movement and frame events it raises.
//
// Timing: on each armature pass the movement time advances by dt x speed scale
// (dt already carries the director's time scale); the frame shown is
// floor(time x fps), at most the last frame. A one-shot movement queues
// COMPLETE when its time reaches frames / fps and rests on its last frame; a
// looping one queues LOOP_COMPLETE at each wrap. play() queues START. Events are
// delivered in the armature pass right after the advance, never inside play();
// a movement played from inside a handler advances from the next pass. A play()
// or stop() drops the events of the previous movement that were not delivered
// yet. A paused animation neither advances nor delivers; its events wait for
// resume(). An unknown movement plays a 0.5 s placeholder (a warning is logged
// once per skeleton and movement) and still completes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"

namespace engine::anim {

class Armature;
class Bone;

enum class MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

using MovementEventCallback =
    std::function<void(Armature*, MovementEventType, const std::string& movementID)>;
using FrameEventCallback =
    std::function<void(Bone*, const std::string& frameEvent, int originFrameIndex, int currentFrameIndex)>;

inline constexpr float kPlaceholderSeconds = 0.5f;

class ArmatureAnimation {
public:
    ArmatureAnimation(Armature* owner, std::shared_ptr<const SkeletonData> data);
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // durationTo: cross-fade in frames, -1 for the movement's own; it shapes
    // the pose only, never the timing. loop: -1 the movement's own flag, 0 once,
    // above 0 looping.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    // The movement at that position of the descriptor; out of range does nothing.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    // Jumps to the frame (clamped to the movement) and plays on from there; no START.
    void gotoAndPlay(int frameIndex);
    // Jumps to the frame and pauses there.
    void gotoAndPause(int frameIndex);
    void pause();
    void resume();
    // Ends the movement where it is: no more time, no events; the pose stays.
    void stop();

    // Negative values count as 0, which freezes time and events.
    void setSpeedScale(float scale);
    float getSpeedScale() const { return speedScale_; }

    // The movement last played (kept after it completes or is stopped); empty before any.
    const std::string& getCurrentMovementID() const { return movementName_; }
    int getCurrentFrameIndex() const { return frameIndex_; }
    // Frames and seconds of the current movement (0 before any).
    int getRawDuration() const { return current_ ? current_->frames : 0; }
    float getDurationSeconds() const;
    float getCurrentTime() const { return static_cast<float>(time_); }
    bool isPlaying() const { return active_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isComplete() const { return complete_; }
    bool hasMovement(const std::string& movementName) const;
    int getMovementCount() const { return data_ ? static_cast<int>(data_->movements.size()) : 0; }
    int getBlendFrames() const { return blend_; }
    // True while the current movement is the 0.5 s stand-in for an unknown name.
    bool isPlaceholder() const { return current_ == &placeholder_; }

    void setMovementEventCallFunc(MovementEventCallback callback) { movementCallback_ = std::move(callback); }
    void setFrameEventCallFunc(FrameEventCallback callback) { frameCallback_ = std::move(callback); }

    // Driven by the armature pass.
    void advance(float dt);
    void deliverEvents();
    bool hasPendingEvents() const { return !events_.empty(); }

    // The armature pass counter; engine use only.
    static void beginPass();
    static void endPass();

private:
    struct Event {
        bool isFrame = false;
        MovementEventType type = MovementEventType::START;
        std::string movement;
        std::string name;  // frame event name
        std::string bone;
        int originFrame = 0;
        int currentFrame = 0;
        uint64_t generation = 0;
    };

    void markPlayed();
    void queueMovementEvent(MovementEventType type);
    void fireFrameEvents(int fromExclusive, int toInclusive);
    void applyPose();

    Armature* owner_;
    std::shared_ptr<const SkeletonData> data_;
    const MovementData* current_ = nullptr;
    MovementData placeholder_;
    std::string movementName_;
    double time_ = 0;
    int frameIndex_ = 0;
    int lastEventFrame_ = -1;
    bool loop_ = false;
    bool active_ = false;
    bool paused_ = false;
    bool complete_ = false;
    int blend_ = 0;
    float speedScale_ = 1.0f;
    uint64_t playedPass_ = 0;
    bool playedInPass_ = false;
    uint64_t generation_ = 0;
    static constexpr std::size_t kEventRoom = 4;
    std::vector<Event> events_;
    std::vector<Event> delivering_;  // the room of the last delivered batch, for the next
    MovementEventCallback movementCallback_;
    FrameEventCallback frameCallback_;
};

}  // namespace engine::anim
