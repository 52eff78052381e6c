#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

class Node;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    Type getType() const { return type_; }
    // Ends the dispatch after the current listener.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }

protected:
    explicit Event(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

// One finger. Locations are in design coordinates (y up).
class Touch : public Ref {
public:
    Touch() = default;
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // Engine side: a new touch starts at p; a move keeps the previous location.
    void setTouchInfo(int id, const Vec2& p, bool starting);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return code_; }
    void setEventCode(EventCode code) { code_ = code; }
    const std::vector<Touch*>& getTouches() const { return touches_; }
    void setTouches(std::vector<Touch*> touches) { touches_ = std::move(touches); }

private:
    EventCode code_ = EventCode::BEGAN;
    std::vector<Touch*> touches_;
};

class EventKeyboard : public Event {
public:
    enum class KeyCode {
        KEY_NONE = 0,
        // The phone's back key; Escape on the desktop.
        KEY_BACK = 6,
        KEY_ESCAPE = KEY_BACK,
        KEY_MENU = 15,
        KEY_SPACE = 59,
        KEY_ENTER = 35,
        KEY_LEFT_ARROW = 26,
        KEY_RIGHT_ARROW = 27,
        KEY_UP_ARROW = 28,
        KEY_DOWN_ARROW = 29,
        KEY_P = 140,
        KEY_F1 = 47,
    };
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), keyCode_(code), pressed_(pressed) {}
    KeyCode getKeyCode() const { return keyCode_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode keyCode_;
    bool pressed_;
};

// A named event carrying one pointer-sized user datum; dispatched at once.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : Event(Type::CUSTOM), name_(std::move(name)) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

private:
    std::string name_;
    void* userData_ = nullptr;
};

}  // namespace engine
