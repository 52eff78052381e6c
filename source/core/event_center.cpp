/*
 * Keeps one record per target pointer, each owning the engine listeners made for that target, and
 * hands posts to the director's event dispatcher. init must come first, because adding, removing
 * and posting return early while the dispatcher is null. A post doesn't consult the records: they
 * serve the duplicate check and removal. A window event carries its number inside the user data
 * pointer, packed on posting and unpacked before the window callback runs.
 */
#include "core/event_center.h"

#include <cstdint>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"

EventCenter::~EventCenter() {
    for (TargetListener* t : targets) {
        for (NamedEventListener* l : t->listeners) {
            // Unregistering needs the listener pointer, so it comes before the release, which may
            // destroy the listener.
            if (dispatcher != nullptr) dispatcher->removeEventListener(l->listener);
            engine::safeRelease(l->listener);
            delete l;
        }
        delete t;
    }
}

void EventCenter::init() {
    dispatcher = engine::Director::getInstance()->getEventDispatcher();
}

EventCenter::TargetListener* EventCenter::find(void* target) {
    for (TargetListener* t : targets) {
        if (t->target == target) return t;
    }
    return nullptr;
}

void EventCenter::addEventListener(const char* name, void* target, Callback callback) {
    if (dispatcher == nullptr || name == nullptr) return;
    TargetListener* record = find(target);
    if (record == nullptr) {
        record = new TargetListener{target, {}};
        targets.push_back(record);
    }
    for (NamedEventListener* l : record->listeners) {
        // The stored name is a std::string, so this compares text, not pointers; on a repeat the
        // first callback stays and the new one is dropped.
        if (l->name == name) return;
    }
    engine::EventListenerCustom* listener = engine::EventListenerCustom::create(name, std::move(callback));
    // This reference belongs to the record and is given back on removal or in the destructor.
    listener->retain();
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    record->listeners.push_back(new NamedEventListener{name, listener});
}

void EventCenter::addEventListener(const char* name, void* target, WindowCallback callback) {
    addEventListener(name, target, Callback([cb = std::move(callback)](engine::EventCustom* event) {
                         if (cb) cb(windowIdOf(event));
                     }));
}

void EventCenter::removeEventListener(void* target, const char* name) {
    if (dispatcher == nullptr) return;
    for (size_t i = 0; i < targets.size(); ++i) {
        TargetListener* record = targets[i];
        if (record->target != target) continue;
        if (name != nullptr) {
            for (size_t j = 0; j < record->listeners.size(); ++j) {
                NamedEventListener* l = record->listeners[j];
                if (l->name != name) continue;
                dispatcher->removeEventListener(l->listener);
                engine::safeRelease(l->listener);
                delete l;
                record->listeners.erase(record->listeners.begin() + (long)j);
                break;
            }
            // A target has one record and a record holds a name at most once, so nothing further
            // can match.
            return;
        }
        for (NamedEventListener* l : record->listeners) {
            dispatcher->removeEventListener(l->listener);
            engine::safeRelease(l->listener);
            delete l;
        }
        delete record;
        targets.erase(targets.begin() + (long)i);
        return;
    }
}

void EventCenter::postEvent(const char* name, void* userData) {
    if (dispatcher == nullptr || name == nullptr) return;
    dispatcher->dispatchCustomEvent(name, userData);
}

void EventCenter::postWindowEvent(const char* name, int windowId) {
    // Window 7 becomes the pointer value 7, which is not dereferenced, and windowIdOf turns it
    // back into 7.
    postEvent(name, reinterpret_cast<void*>(static_cast<intptr_t>(windowId)));
}

int EventCenter::windowIdOf(const engine::EventCustom* event) {
    if (event == nullptr) return 0;
    return static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData()));
}
