#pragma once

#include <functional>
#include <string>

#include "engine/base/ref.h"
#include "engine/input/event.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

    Type getType() const { return type_; }
    // Listeners of one kind share an id; custom listeners use their event name.
    const std::string& getListenerId() const { return listenerId_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    bool isPaused() const { return paused_; }
    // The node of a scene-graph listener, else null.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    virtual EventListener* clone() const = 0;

protected:
    EventListener(Type type, std::string id) : type_(type), listenerId_(std::move(id)) {}

private:
    friend class EventDispatcher;
    Type type_;
    std::string listenerId_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t seq_ = 0;
};

// Touches one at a time. A listener claims a touch by returning true from
// onTouchBegan; only then does it see the touch's moves and end. A swallowing
// listener that claims a touch keeps it from the listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne* clone() const override;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    static constexpr const char* kListenerId = "__touch_one_by_one";

private:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, kListenerId) {}
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard* clone() const override;

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    static constexpr const char* kListenerId = "__keyboard";

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, kListenerId) {}
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    EventListenerCustom* clone() const override;
    std::function<void(EventCustom*)> onEvent;

private:
    explicit EventListenerCustom(const std::string& name) : EventListener(Type::CUSTOM, name) {}
};

}  // namespace engine
