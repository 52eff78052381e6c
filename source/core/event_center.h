#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/base/ref.h"
#include "engine/input/event.h"

namespace engine {
class EventDispatcher;
class EventListenerCustom;
}  // namespace engine

// The named window events "OPEN_WINDOW_EVENT" and "CLOSE_WINDOW_EVENT" (user
// data: the window identifier), on the engine's custom events. A target listens
// to a name at most once and drops all of its listeners together when it leaves.
// Inert until init: registrations and posts before it are ignored.
class EventCenter : public Singleton<EventCenter>, public engine::Ref {
public:
    using Callback = std::function<void(engine::EventCustom*)>;
    // A callback that only wants the window identifier of the event.
    using WindowCallback = std::function<void(int windowId)>;

    struct NamedEventListener {
        std::string name;
        engine::EventListenerCustom* listener = nullptr;  // retained
    };
    struct TargetListener {
        void* target = nullptr;
        std::vector<NamedEventListener*> listeners;
    };

    static constexpr const char* kOpenWindow = "OPEN_WINDOW_EVENT";
    static constexpr const char* kCloseWindow = "CLOSE_WINDOW_EVENT";

    EventCenter() = default;
    ~EventCenter() override;

    // Takes the director's event dispatcher (once, at start).
    void init();
    bool isReady() const { return dispatcher != nullptr; }

    void addEventListener(const char* name, void* target, Callback callback);
    void addEventListener(const char* name, void* target, WindowCallback callback);
    // With a name: the target's first listener of that name; with null: all of the
    // target's listeners and its record.
    void removeEventListener(void* target, const char* name);
    // Dispatches at once: every listener runs before this returns.
    void postEvent(const char* name, void* userData);
    void postWindowEvent(const char* name, int windowId);

    // The window identifier carried by an event's user data.
    static int windowIdOf(const engine::EventCustom* event);

    // For tests: how many targets have listeners.
    size_t targetCount() const { return targets.size(); }

private:
    TargetListener* find(void* target);

    engine::EventDispatcher* dispatcher = nullptr;
    std::vector<TargetListener*> targets;
};
