/*
 * Keeps one heap-allocated Timer for each target and key, and runs the due callbacks once per
 * update. The public overloads all end in add, which puts the timer in timers_ for running order,
 * in index_ for lookup by key, and counts it in targets_, where the pause flag lives. remove
 * undoes the last two at once, but during a pass it only marks the timer and leaves it in timers_.
 * The outermost update then calls purge to take the marked timers out and free them, so callbacks
 * may schedule and unschedule freely.
 */
#include "engine/scheduler/scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Sums of frame steps that equal an interval count as reaching it.
constexpr double kEpsilon = 1e-6;
}  // namespace

struct Scheduler::Timer {
    const void* target = nullptr;
    // Set only by the Ref overloads; update retains it around the callback. With a plain pointer
    // target it stays null and nothing is held.
    Ref* ref = nullptr;
    std::string key;
    SchedulerFunc callback;
    double elapsed = 0;
    float interval = 0;
    float delay = 0;
    bool useDelay = false;
    unsigned repeat = kRepeatForever;
    unsigned fired = 0;
    int priority = 0;
    uint64_t seq = 0;
    uint64_t firstPass = 0;
    bool removed = false;
};

Scheduler::~Scheduler() {
    for (Timer* t : timers_) delete t;
    for (Timer* t : dead_) delete t;
}

void Scheduler::schedule(SchedulerFunc callback, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    add(std::move(callback), target, target, interval, repeat, delay, paused, key, 0);
}

void Scheduler::schedule(SchedulerFunc callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    add(std::move(callback), target, nullptr, interval, repeat, delay, paused, key, 0);
}

void Scheduler::scheduleUpdate(SchedulerFunc callback, Ref* target, int priority, bool paused) {
    add(std::move(callback), target, target, 0, kRepeatForever, 0, paused, kUpdateKey, priority);
}

void Scheduler::scheduleUpdate(SchedulerFunc callback, void* target, int priority, bool paused) {
    add(std::move(callback), target, nullptr, 0, kRepeatForever, 0, paused, kUpdateKey, priority);
}

void Scheduler::add(SchedulerFunc callback, const void* target, Ref* ref, float interval, unsigned repeat,
                    float delay, bool paused, const std::string& key, int priority) {
    if (!callback || !target) return;
    auto found = index_.find({target, key});
    // A repeat, delay, priority or callback passed with a key that is already live is ignored, and
    // the elapsed time keeps running.
    if (found != index_.end()) {
        // Same key again: only the interval changes.
        found->second->interval = interval < 0 ? 0 : interval;
        return;
    }
    Timer* t = new Timer();
    t->target = target;
    t->ref = ref;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = interval < 0 ? 0 : interval;
    t->delay = delay < 0 ? 0 : delay;
    t->useDelay = delay > 0;
    t->repeat = repeat;
    t->priority = priority;
    t->seq = nextSeq_++;
    // A pass skips timers whose firstPass is still ahead of pass_, so a timer added in pass 7 can
    // run from pass 8.
    t->firstPass = pass_ + 1;
    // seq is higher than that of any earlier timer, so the new one goes behind its equals: adding
    // priority 0 to 0, 0, 5 puts it just before the 5.
    auto pos = std::upper_bound(timers_.begin(), timers_.end(), t, [](const Timer* a, const Timer* b) {
        return a->priority != b->priority ? a->priority < b->priority : a->seq < b->seq;
    });
    timers_.insert(pos, t);
    index_[{target, key}] = t;
    auto& state = targets_[target];
    if (state.second == 0) state.first = paused;
    ++state.second;
}

void Scheduler::remove(Timer* t) {
    if (t->removed) return;
    t->removed = true;
    index_.erase({t->target, t->key});
    auto it = targets_.find(t->target);
    // The pause flag goes with the last timer, so a target scheduled again later takes its state
    // from the new call.
    if (it != targets_.end() && --it->second.second <= 0) targets_.erase(it);
    // The running pass holds raw pointers in its snapshot, so the memory must outlive it.
    if (inPass_) {
        dead_.push_back(t);
    } else {
        timers_.erase(std::find(timers_.begin(), timers_.end(), t));
        delete t;
    }
}

void Scheduler::purge() {
    if (dead_.empty()) return;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](Timer* t) { return t->removed; }),
                  timers_.end());
    for (Timer* t : dead_) delete t;
    dead_.clear();
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto found = index_.find({target, key});
    if (found != index_.end()) remove(found->second);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    if (!targets_.count(target)) return;  // nothing scheduled: the common case for a dying node
    // Collected first because remove erases from timers_ outside a pass, which would break a loop
    // over it.
    std::vector<Timer*> mine;
    for (Timer* t : timers_)
        if (t->target == target && !t->removed) mine.push_back(t);
    for (Timer* t : mine) remove(t);
}

void Scheduler::unscheduleAll() {
    std::vector<Timer*> all;
    for (Timer* t : timers_)
        if (!t->removed) all.push_back(t);
    for (Timer* t : all) remove(t);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return index_.count({target, key}) != 0;
}

std::size_t Scheduler::timerCount() const {
    // Counts index_ rather than timers_, which can still hold removed timers during a pass.
    return index_.size();
}

void Scheduler::pauseTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.first = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.first = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.first;
}

void Scheduler::update(float dt) {
    ++pass_;
    // Only the outermost pass may clear inPass_ and purge, since a nested one runs while the outer
    // loop still points at the timers.
    const bool outer = !inPass_;
    inPass_ = true;
    // Timers created during the pass land in timers_ but are not in this snapshot. The outer
    // pass keeps its list from frame to frame; a pass inside a callback makes its own.
    std::vector<Timer*> nested;
    std::vector<Timer*>& snapshot = outer ? snapshot_ : nested;
    snapshot.assign(timers_.begin(), timers_.end());
    for (Timer* t : snapshot) {
        if (t->removed || t->firstPass > pass_) continue;
        // Looked up at each timer's turn, so a callback can pause a target later in the same pass.
        // Elapsed time stands still meanwhile.
        if (isTargetPaused(t->target)) continue;
        t->elapsed += dt;
        double threshold = t->useDelay ? t->delay : t->interval;
        if (t->elapsed + kEpsilon < threshold) continue;
        float handed = static_cast<float>(t->elapsed);
        // The overshoot is dropped: with interval 0.5 and dt 0.3 it fires at 0.6 and next at 1.2,
        // handing over 0.6 each time.
        t->elapsed = 0;
        t->useDelay = false;
        ++t->fired;
        // With repeat 2, fired reaches 3 on the third call and that one is the last.
        bool last = t->repeat != kRepeatForever && t->fired > t->repeat;
        Ref* keep = t->ref;
        // The callback may drop the last other reference to the target; this one lasts until the
        // timer is removed.
        if (keep) keep->retain();
        // A timer removed inside its own callback is only marked; it is freed after the pass.
        t->callback(handed);
        if (last) remove(t);
        if (keep) keep->release();
    }
    if (outer) {
        snapshot_.clear();
        inPass_ = false;
        purge();
    }
}

}  // namespace engine
