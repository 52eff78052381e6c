#pragma once

#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/callback_item.h"
#include "core/event_ids.h"
#include "core/event_item.h"
#include "core/object_pool.h"
#include "core/param_item.h"
#include "core/simple_list.h"
#include "core/singleton.h"

// The numbered event queue. A push is dropped at once when nobody listens to its
// identifier; otherwise it waits for the next ProcessAllEvents, which delivers
// every queued event in push order (events pushed by handlers included) to the
// handlers of its identifier in registration order.
class EventsDispatcher : public Singleton<EventsDispatcher> {
public:
    EventsDispatcher();

    // Initialises the pools of events, handles and handler items (once, at start).
    void Init();

    EventHandle* GetEventHandle(unsigned long id);

    // False, with nothing queued and no parameter made, when no handler is
    // registered for id or no event record is available. At most seven parameters
    // are kept.
    template <class... A>
    bool PushEvent(unsigned int id, A&&... args) {
        EventHandle* handle = GetEventHandle(id);
        if (handle == nullptr) return false;
        EventItem* event = eventPool_ != nullptr ? eventPool_->GetObject() : nullptr;
        if (event == nullptr) return false;
        event->Init();
        event->handle = handle;
        event->id = id;
        [[maybe_unused]] ParamItemConstructor* maker = ParamItemConstructor::GetSingleton();
        (pushParam(event, maker, static_cast<std::decay_t<A>>(args)), ...);
        if (!queue_.push_back(event)) {
            event->ReleaseParam();
            eventPool_->ReleaseObject(event);
            return false;
        }
        return true;
    }

    // Tags the last queued event with the source file (at most 127 characters)
    // and line of the push.
    void SetDebugInfo(const char* file, int line);
    // PushEvent, the event tagged with that source line when it was queued. The game pushes
    // through PUSH_EVENT, which passes the line of its caller.
    template <class... A>
    bool PushEventFrom(const char* file, int line, unsigned int id, A&&... args) {
        if (!PushEvent(id, std::forward<A>(args)...)) return false;
        SetDebugInfo(file, line);
        return true;
    }

    // Delivers the whole queue, including what handlers push meanwhile. A call
    // from inside a handler does nothing (the running walk reaches those events).
    void ProcessAllEvents(long elapsedMs);

    // Adds a handler for id; false when item is null or no handle record is
    // available (the caller then gives the item back to its pool).
    bool RegisterEventProc(unsigned long id, CallbackItem* item);
    // Removes every handler whose target is object; true when any was removed.
    bool UnregisterEventProc(void* object);
    // The same for the handlers of one identifier only.
    bool UnregisterEventProc(void* object, unsigned long id);

    // Delivers one event to its handlers and gives its records back.
    void ProcessEvent(EventItem* event);

    // For diagnostics and tests.
    int queuedCount() const { return queue_.size(); }
    bool hasHandlers(unsigned long id) const { return handles_.count((unsigned int)id) != 0; }
    const EventItem* lastQueued() { return queue_.empty() ? nullptr : queue_.back(); }

private:
    template <class V>
    static void pushParam(EventItem* event, ParamItemConstructor* maker, const V& v) {
        if (event->count >= EventItem::kMaxParams) return;
        ParamItem* p = maker->Construct(v);
        if (p != nullptr) {
            event->PushParam(p);
        } else {
            ++event->count;  // the slot stays empty and reads as nil
        }
    }

    bool unregister(void* object, bool oneId, unsigned int id);
    void releaseHandle(EventHandle* handle);
    void finishDelivery();

    ObjectPool<EventItem>* eventPool_ = nullptr;
    ObjectPool<EventHandle>* handlePool_ = nullptr;
    std::map<unsigned int, EventHandle*> handles_;
    SimpleList<EventItem*> queue_;

    int delivering_ = 0;
    bool walking_ = false;
    std::vector<EventHandle*> dirtyHandles_;
    std::vector<EventHandle*> orphanHandles_;
    std::vector<CallbackItem*> removedItems_;
};

// Pushes an event (PushEvent's arguments) tagged with the file and line written here.
#define PUSH_EVENT(...) ::EventsDispatcher::GetSingleton()->PushEventFrom(__FILE__, __LINE__, __VA_ARGS__)
