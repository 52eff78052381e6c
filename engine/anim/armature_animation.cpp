/*
 * Keeps the clock of one movement and turns its progress into a pose and a queue of events. play()
 * or gotoAndPlay() sets the state, advance() moves time, queues what was passed and poses the
 * armature, and deliverEvents() then calls the handlers. Handlers may call play(), stop() or
 * pause() on the same animation, so queued events carry a generation number that is compared at
 * delivery. The pass counter is shared by all animations and lets advance() recognise a movement
 * that began in the pass now running.
 */
#include "engine/anim/armature_animation.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/armature.h"
#include "engine/anim/bone.h"
#include "engine/base/log.h"

namespace engine::anim {

namespace {
// Slack on time comparisons, so that n steps of 1/60 s reach n/60 s.
constexpr double kTimeEpsilon = 1e-7;
// A huge dt on a tiny looping movement must not queue thousands of events.
constexpr int kMaxWrapsPerPass = 64;

uint64_t g_pass = 0;
bool g_inPass = false;

void warnUnknownOnce(const std::string& skeleton, const std::string& movement) {
    // The newline keeps the pairs apart: "a" with "bc" and "ab" with "c" would otherwise share one
    // key.
    static std::set<std::string> warned;
    if (warned.insert(skeleton + "\n" + movement).second) {
        logf(LogLevel::Warning, "armature \"%s\" has no movement \"%s\"; playing a %.1f s placeholder",
             skeleton.c_str(), movement.c_str(), static_cast<double>(kPlaceholderSeconds));
    }
}
}  // namespace

void ArmatureAnimation::beginPass() {
    ++g_pass;
    g_inPass = true;
}

void ArmatureAnimation::endPass() {
    g_inPass = false;
}

ArmatureAnimation::ArmatureAnimation(Armature* owner, std::shared_ptr<const SkeletonData> data)
    : owner_(owner), data_(std::move(data)) {
    // Room for the events of a few frames is made with the armature, not at its first
    // movements in the middle of a battle.
    events_.reserve(kEventRoom);
    delivering_.reserve(kEventRoom);
}

// 30 frames at 60 fps give 0.5 s; the speed scale is not counted in.
float ArmatureAnimation::getDurationSeconds() const {
    if (!current_ || !data_) return 0;
    return static_cast<float>(current_->frames / static_cast<double>(data_->fps));
}

bool ArmatureAnimation::hasMovement(const std::string& movementName) const {
    return data_ && data_->findMovement(movementName) != nullptr;
}

// NaN and infinity also become 0, and advance() does nothing on a zero step.
void ArmatureAnimation::setSpeedScale(float scale) {
    speedScale_ = (std::isfinite(scale) && scale > 0) ? scale : 0.0f;
}

// Records both values because g_pass keeps its number between passes: a play() after the pass has
// ended must not be held back.
void ArmatureAnimation::markPlayed() {
    playedPass_ = g_pass;
    playedInPass_ = g_inPass;
}

// Restarts from frame 0 even when the same movement is already playing, and shows the first pose
// at once instead of at the next pass.
void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
    if (!data_) return;
    const MovementData* m = data_->findMovement(movementName);
    if (!m) {
        warnUnknownOnce(data_->name, movementName);
        placeholder_ = MovementData{};
        placeholder_.name = movementName;
        // At 30 fps this is 15 frames. At least one frame is kept, since gotoAndPlay() clamps to
        // frames - 1.
        placeholder_.frames = std::max(1, static_cast<int>(std::lround(data_->fps * kPlaceholderSeconds)));
        m = &placeholder_;
    }
    current_ = m;
    movementName_ = movementName;
    loop_ = loop < 0 ? m->loop : loop > 0;
    blend_ = durationTo < 0 ? m->blend : durationTo;
    time_ = 0;
    frameIndex_ = 0;
    // The lower bound of fireFrameEvents() is exclusive, so -1 lets an event on frame 0 fire.
    lastEventFrame_ = -1;
    active_ = true;
    paused_ = false;
    complete_ = false;
    // Must come before START is queued, or START itself would count as outdated.
    ++generation_;  // what the previous movement still had queued is dropped
    queueMovementEvent(MovementEventType::START);
    markPlayed();
    applyPose();
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    if (!data_ || index < 0 || index >= static_cast<int>(data_->movements.size())) return;
    play(data_->movements[static_cast<size_t>(index)].name, durationTo, loop);
}

void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (!current_ || !data_) return;
    int f = std::clamp(frameIndex, 0, current_->frames - 1);
    time_ = f / static_cast<double>(data_->fps);
    frameIndex_ = f;
    // One before the target, so an event on the target frame fires at the next advance while those
    // jumped over do not. The generation is unchanged: events already queued are still delivered.
    lastEventFrame_ = f - 1;
    active_ = true;
    paused_ = false;
    complete_ = false;
    markPlayed();
    applyPose();
}

void ArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    // Has to follow the jump, which clears paused_.
    pause();
}

void ArmatureAnimation::pause() {
    paused_ = true;
}

void ArmatureAnimation::resume() {
    paused_ = false;
}

void ArmatureAnimation::stop() {
    active_ = false;
    paused_ = false;
    ++generation_;
}

void ArmatureAnimation::queueMovementEvent(MovementEventType type) {
    Event e;
    e.type = type;
    // A copy, because a handler may start another movement before this event is delivered.
    e.movement = movementName_;
    e.generation = generation_;
    events_.push_back(std::move(e));
}

// Covers the frames after the first bound up to and including the second: 3 to 6 fires 4, 5 and 6.
// Events are queued in the order of the movement's list.
void ArmatureAnimation::fireFrameEvents(int fromExclusive, int toInclusive) {
    if (!current_ || current_->events.empty() || toInclusive <= fromExclusive) return;
    for (const auto& fe : current_->events) {
        if (fe.frame <= fromExclusive || fe.frame > toInclusive) continue;
        Event e;
        e.isFrame = true;
        e.movement = movementName_;
        e.name = fe.name;
        e.bone = fe.bone;
        e.originFrame = fe.frame;
        e.currentFrame = toInclusive;
        e.generation = generation_;
        events_.push_back(std::move(e));
    }
}

void ArmatureAnimation::advance(float dt) {
    if (!active_ || paused_ || !current_ || !data_) return;
    if (playedInPass_ && playedPass_ == g_pass) return;  // started during this pass: next pass
    double step = static_cast<double>(dt) * speedScale_;
    // Written this way round so that a NaN step is turned away too.
    if (!(step > 0)) return;
    const double fps = data_->fps;
    const int n = current_->frames;
    const double duration = n / fps;
    time_ += step;
    if (loop_) {
        int wraps = 0;
        // One step may span several rounds. With a duration of 0.5 s, time 0.4 and step 0.7 give
        // 1.1: two wraps, and 0.1 s is left. Each wrap first fires the rest of its round, then
        // queues LOOP_COMPLETE.
        while (time_ + kTimeEpsilon >= duration) {
            // The slack can count a wrap slightly early, which would leave a tiny negative time.
            time_ = std::max(0.0, time_ - duration);
            fireFrameEvents(lastEventFrame_, n - 1);
            lastEventFrame_ = -1;
            queueMovementEvent(MovementEventType::LOOP_COMPLETE);
            if (++wraps >= kMaxWrapsPerPass) {
                // Drops the remaining whole rounds with their events but keeps the position within
                // the round.
                time_ = std::fmod(time_, duration);
                break;
            }
        }
        // The slack is in seconds, so it is multiplied by fps to become frames.
        frameIndex_ = std::clamp(static_cast<int>(std::floor(time_ * fps + kTimeEpsilon * fps)), 0, n - 1);
        fireFrameEvents(lastEventFrame_, frameIndex_);
        lastEventFrame_ = frameIndex_;
    } else if (time_ + kTimeEpsilon >= duration) {
        time_ = duration;
        frameIndex_ = n - 1;
        fireFrameEvents(lastEventFrame_, n - 1);
        lastEventFrame_ = n - 1;
        // Cleared before COMPLETE is delivered: its handler sees isPlaying() false and may call
        // play().
        active_ = false;
        complete_ = true;
        queueMovementEvent(MovementEventType::COMPLETE);
    } else {
        frameIndex_ = std::clamp(static_cast<int>(std::floor(time_ * fps + kTimeEpsilon * fps)), 0, n - 1);
        fireFrameEvents(lastEventFrame_, frameIndex_);
        lastEventFrame_ = frameIndex_;
    }
    // Comes before delivery, so handlers find the bones in the new pose.
    applyPose();
}

void ArmatureAnimation::deliverEvents() {
    if (paused_ || events_.empty()) return;
    // The batch leaves events_ (which takes what the handlers queue) for the list of the last
    // delivery, and the room of both lists is kept: a movement event then allocates nothing.
    std::vector<Event> batch;
    // The order matters: batch first takes the empty spare list, then trades it for the queued
    // events.
    batch.swap(delivering_);
    batch.swap(events_);
    auto keepRoom = [this, &batch] {
        batch.clear();
        delivering_.swap(batch);
    };
    for (size_t i = 0; i < batch.size(); ++i) {
        const Event& e = batch[i];
        // Checked per event, since an earlier handler in this same batch may have changed the
        // generation.
        if (e.generation != generation_) continue;  // a play() or stop() dropped it
        if (paused_) {
            // Paused by a handler: the rest waits for resume().
            events_.insert(events_.begin(), batch.begin() + static_cast<long>(i), batch.end());
            keepRoom();
            return;
        }
        if (e.isFrame) {
            // Called through a copy, as a handler may replace the stored callback while it runs.
            FrameEventCallback cb = frameCallback_;
            if (cb)
                cb(owner_ && !e.bone.empty() ? owner_->getBone(e.bone) : nullptr, e.name, e.originFrame,
                   e.currentFrame);
        } else {
            MovementEventCallback cb = movementCallback_;
            if (cb) cb(owner_, e.type, e.movement);
        }
    }
    keepRoom();
}

void ArmatureAnimation::applyPose() {
    // The frame stays fractional: 0.25 s at 30 fps is 7.5, halfway between two frames.
    if (owner_ && current_ && data_) owner_->applyPose(*current_, time_ * data_->fps);
}

}  // namespace engine::anim
