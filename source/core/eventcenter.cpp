/*
 * Ties named engine events to target pointers, so that everything a target registered can be
 * dropped with one call. Each addition goes through find, which keeps a target to one record, and
 * registers a retained listener with the dispatcher taken in init. The vectors hold raw pointers
 * to records and entries, so removal and the destructor delete them by hand.
 */
#include "core/eventcenter.h"

#include <cstdint>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"

CEventCenter::~CEventCenter() {
    for (TargetLisinster* t : targets) {
        for (CLisinster* l : t->listeners) {
            if (dispatcher != nullptr) dispatcher->removeEventListener(l->listener);
            engine::safeRelease(l->listener);
            delete l;
        }
        delete t;
    }
}

void CEventCenter::init() {
    dispatcher = engine::Director::getInstance()->getEventDispatcher();
}

CEventCenter::TargetLisinster* CEventCenter::find(void* target) {
    for (TargetLisinster* t : targets) {
        if (t->target == target) return t;
    }
    return nullptr;
}

void CEventCenter::addEventListener(const char* name, void* target, Callback callback) {
    // Before init, or with a null name, the request is dropped without a record being made.
    if (dispatcher == nullptr || name == nullptr) return;
    TargetLisinster* record = find(target);
    if (record == nullptr) {
        record = new TargetLisinster{target, {}};
        targets.push_back(record);
    }
    for (CLisinster* l : record->listeners) {
        if (l->name == name) return;
    }
    engine::EventListenerCustom* listener = engine::EventListenerCustom::create(name, std::move(callback));
    listener->retain();
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    record->listeners.push_back(new CLisinster{name, listener});
}

void CEventCenter::addEventListener(const char* name, void* target, WindowCallback callback) {
    // The wrapper is what gets registered, so an empty window callback still takes up the name for
    // that target and does nothing when the event fires.
    addEventListener(name, target, Callback([cb = std::move(callback)](engine::EventCustom* event) {
                         if (cb) cb(windowIdOf(event));
                     }));
}

void CEventCenter::removeEventListener(void* target, const char* name) {
    if (dispatcher == nullptr) return;
    for (size_t i = 0; i < targets.size(); ++i) {
        TargetLisinster* record = targets[i];
        if (record->target != target) continue;
        if (name != nullptr) {
            for (size_t j = 0; j < record->listeners.size(); ++j) {
                CLisinster* l = record->listeners[j];
                if (l->name != name) continue;
                dispatcher->removeEventListener(l->listener);
                engine::safeRelease(l->listener);
                delete l;
                record->listeners.erase(record->listeners.begin() + (long)j);
                break;
            }
            return;
        }
        // The entries go before the record, since the loop reads them from it.
        for (CLisinster* l : record->listeners) {
            dispatcher->removeEventListener(l->listener);
            engine::safeRelease(l->listener);
            delete l;
        }
        delete record;
        targets.erase(targets.begin() + (long)i);
        // Later records have moved down one place after the erase, so the loop must not go on with
        // this i.
        return;
    }
}

void CEventCenter::postEvent(const char* name, void* userData) {
    if (dispatcher == nullptr || name == nullptr) return;
    dispatcher->dispatchCustomEvent(name, userData);
}

void CEventCenter::postWindowEvent(const char* name, int windowId) {
    // Widening to intptr_t first gives an integer of pointer size; -1 keeps its sign and comes
    // back as -1.
    postEvent(name, reinterpret_cast<void*>(static_cast<intptr_t>(windowId)));
}

int CEventCenter::windowIdOf(const engine::EventCustom* event) {
    // An event with null user data also reads as 0, so the result can't tell these cases from
    // window 0.
    if (event == nullptr) return 0;
    return static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData()));
}
