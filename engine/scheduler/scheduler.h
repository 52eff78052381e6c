#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/ref.h"

namespace engine {

using SchedulerFunc = std::function<void(float)>;
// Repeat count meaning "until unscheduled".
constexpr unsigned kRepeatForever = UINT_MAX - 1;

namespace detail {
// A stable key for a member function, so it can be scheduled and unscheduled by name.
template <class M>
std::string memberKey(M method) {
    std::string key("__m:");
    char bytes[sizeof(M)];
    std::memcpy(bytes, &method, sizeof(M));
    static const char* digits = "0123456789abcdef";
    for (char b : bytes) {
        key.push_back(digits[(static_cast<unsigned char>(b) >> 4) & 15]);
        key.push_back(digits[static_cast<unsigned char>(b) & 15]);
    }
    return key;
}
}  // namespace detail

// Timers keyed by (target, key). One pass per frame, in order of priority, then
// creation. A timer adds the (scaled) dt to its elapsed time; when the elapsed time
// reaches its interval (its delay, the first time) it fires once, is handed the
// elapsed time and counts again from 0. It fires at most once per pass, so
// intervals shorter than a frame fire once per frame. A timer created during a pass
// counts from the next pass; unscheduling takes effect at once; scheduling an
// existing key again only changes its interval.
class Scheduler {
public:
    static constexpr const char* kUpdateKey = "__update";

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // repeat: fires repeat + 1 times (kRepeatForever: until unscheduled).
    // paused applies when the target has no timer yet; otherwise the target keeps its state.
    void schedule(SchedulerFunc callback, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(SchedulerFunc callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(SchedulerFunc callback, Ref* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0, paused, key);
    }
    void schedule(SchedulerFunc callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0, paused, key);
    }
    // Member-function form: schedule(&Hud::tick, hud, 0.016f).
    template <class T>
    void schedule(void (T::*method)(float), T* target, float interval, unsigned repeat = kRepeatForever,
                  float delay = 0, bool paused = false) {
        schedule([target, method](float dt) { (target->*method)(dt); }, target, interval, repeat, delay,
                 paused, detail::memberKey(method));
    }
    // Every pass with dt; lower priority runs first.
    void scheduleUpdate(SchedulerFunc callback, Ref* target, int priority, bool paused);
    void scheduleUpdate(SchedulerFunc callback, void* target, int priority, bool paused);

    void unschedule(const std::string& key, const void* target);
    template <class T>
    void unschedule(void (T::*method)(float), T* target) {
        unschedule(detail::memberKey(method), normalize(target));
    }
    void unscheduleUpdate(const void* target) { unschedule(kUpdateKey, target); }
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    bool isScheduled(const std::string& key, const void* target) const;
    template <class T>
    bool isScheduled(void (T::*method)(float), T* target) const {
        return isScheduled(detail::memberKey(method), normalize(target));
    }
    std::size_t timerCount() const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Scales the dt of actions, armatures and timers (the director applies it).
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float getTimeScale() const { return timeScale_; }

    // One timer pass with an already scaled dt.
    void update(float dt);

private:
    struct Timer;
    static const void* normalize(Ref* r) { return r; }
    static const void* normalize(const void* p) { return p; }
    template <class T>
    static const void* normalize(T* p) {
        if constexpr (std::is_base_of_v<Ref, T>) {
            return static_cast<const void*>(static_cast<Ref*>(p));
        } else {
            return static_cast<const void*>(p);
        }
    }
    void add(SchedulerFunc callback, const void* target, Ref* ref, float interval, unsigned repeat,
             float delay, bool paused, const std::string& key, int priority);
    void remove(Timer* t);
    void purge();

    std::vector<Timer*> timers_;  // sorted by priority, then creation
    std::map<std::pair<const void*, std::string>, Timer*> index_;
    std::map<const void*, std::pair<bool, int>> targets_;  // paused, live timer count
    std::vector<Timer*> dead_;
    std::vector<Timer*> snapshot_;  // the outer pass's list, kept for its room
    uint64_t nextSeq_ = 0;
    uint64_t pass_ = 0;
    bool inPass_ = false;
    float timeScale_ = 1.0f;
};

}  // namespace engine
