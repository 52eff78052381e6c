#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/input/event.h"
#include "engine/input/event_listener.h"

namespace engine {

class Node;

// Delivers touches, keys and named events to listeners, in this order:
// fixed priorities below 0 (lowest first), then scene-graph listeners (the node
// drawn on top first), then fixed priorities above 0 (lowest first); equal
// places keep registration order. A scene-graph listener hears events only while
// its node is running and not paused.
//
// Re-entry: listeners may add and remove listeners, dispatch nested events and
// remove their own node. The node and the listener stay alive while their
// callback runs; a removed listener hears nothing more, and the lists are tidied
// after the outermost dispatch. Listeners added during a dispatch hear from the
// next dispatch on.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    // The dispatcher retains the listener until it is removed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (that place belongs to the scene graph).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A named-event listener at fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& name,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& name);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void setPriority(EventListener* listener, int fixedPriority);
    bool hasEventListener(const std::string& listenerId) const;
    std::size_t listenerCount() const;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
    // Touch entry points for backends and the headless runner (design coordinates).
    // touchBegan returns whether a listener claimed the touch.
    bool touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    void keyEvent(EventKeyboard::KeyCode code, bool pressed);

private:
    void add(EventListener* listener);
    std::vector<EventListener*> ordered(const std::string& id);
    void dispatchTouch(EventTouch* event, Touch* touch);
    void tidy();
    bool eligible(EventListener* l) const;

    std::map<std::string, std::vector<EventListener*>> listeners_;
    std::vector<EventListener*> pendingAdds_;
    // Touch id -> the listeners that claimed it, in dispatch order.
    std::map<int, std::vector<EventListener*>> claims_;
    std::map<int, Touch*> touches_;
    int depth_ = 0;
    bool dirty_ = false;
    bool enabled_ = true;
    uint64_t nextSeq_ = 0;
};

}  // namespace engine
