/*
 * Queues numbered events and delivers them to handlers kept in one record per identifier.
 * RegisterEventProc creates the record, a push needs it to exist, and ProcessAllEvents passes each
 * due event to ProcessEvent, which looks the record up again by identifier. Events, records and
 * handler items come from shared pools and go back there. Handlers may unregister during delivery,
 * so removal then leaves gaps and parks the records, and finishDelivery tidies up once the
 * outermost delivery ends.
 */
#include "core/events_dispatcher.h"

#include <algorithm>
#include <cstdio>

EventsDispatcher::EventsDispatcher() : queue_(32) { Init(); }

void EventsDispatcher::Init() {
    eventPool_ = ObjectPool<EventItem>::GetSingleton();
    handlePool_ = ObjectPool<EventHandle>::GetSingleton();
    eventPool_->Init(128, true, true);
    handlePool_->Init(128, true, true);
    ObjectPool<CallbackItem>::GetSingleton()->Init(128, true, true);
    ParamItemConstructor::GetSingleton();
}

EventHandle* EventsDispatcher::GetEventHandle(unsigned long id) {
    auto it = handles_.find((unsigned int)id);
    return it == handles_.end() ? nullptr : it->second;
}

void EventsDispatcher::SetDebugInfo(const char* file, int line) {
    if (queue_.empty()) return;
    // The newest event is tagged, so this has to follow its push before another one is queued.
    EventItem* event = queue_.back();
    std::snprintf(event->file, sizeof(event->file), "%s", file != nullptr ? file : "");
    event->line = line;
}

void EventsDispatcher::ProcessAllEvents(long elapsedMs) {
    if (walking_) return;
    walking_ = true;
    auto it = queue_.begin();
    while (it != queue_.end()) {
        EventItem* event = *it;
        if (event->delay < 1) {
            ProcessEvent(event);
            // Erased after the delivery, so the next position is read once the handlers have
            // appended their own events.
            it = queue_.erase(it);
        } else {
            // A delay of 50 with 16 ms per walk goes 34, 18, 2, -14, and the fifth walk delivers
            // the event.
            event->delay = (short)(event->delay - elapsedMs);
            ++it;
        }
    }
    walking_ = false;
}

void EventsDispatcher::ProcessEvent(EventItem* event) {
    if (event == nullptr) return;
    // The handlers of the identifier now: a handle whose handlers were all removed
    // since the push is gone, and its record may serve another identifier.
    EventHandle* handle = GetEventHandle(event->id);
    if (handle != nullptr) {
        // A counter rather than a flag, because a handler may call ProcessEvent itself; the inner
        // call must not tidy lists the outer one is still walking.
        ++delivering_;
        // The size is read on each turn, so a handler added to this record meanwhile also gets the
        // event. Once live reaches 0 the rest are gaps and the walk stops.
        for (int i = 0; i < handle->handlers.size() && handle->live > 0; ++i) {
            CallbackItem* item = handle->handlers[i];
            if (item != nullptr) item->CallBack(*event);
        }
        --delivering_;
        if (delivering_ == 0) finishDelivery();
    }
    event->ReleaseParam();
    eventPool_->ReleaseObject(event);
}

bool EventsDispatcher::RegisterEventProc(unsigned long id, CallbackItem* item) {
    if (item == nullptr) return false;
    EventHandle* handle = GetEventHandle(id);
    if (handle == nullptr) {
        handle = handlePool_ != nullptr ? handlePool_->GetObject() : nullptr;
        if (handle == nullptr) return false;
        handle->id = 0;
        handle->handlers.clear();
        handle->handlers.alloc(16);
        handle->live = 0;
        handle->dirty = false;
        handle->id = (unsigned int)id;
        handles_[(unsigned int)id] = handle;
    }
    // There is no duplicate check: a target registered twice for one identifier is called twice.
    handle->handlers.push_back(item);
    ++handle->live;
    return true;
}

bool EventsDispatcher::UnregisterEventProc(void* object) { return unregister(object, false, 0); }

bool EventsDispatcher::UnregisterEventProc(void* object, unsigned long id) {
    return unregister(object, true, (unsigned int)id);
}

bool EventsDispatcher::unregister(void* object, bool oneId, unsigned int onlyId) {
    bool removed = false;
    std::vector<unsigned int> emptied;
    ObjectPool<CallbackItem>* itemPool = ObjectPool<CallbackItem>::GetSingleton();
    for (auto& [id, handle] : handles_) {
        if (oneId && id != onlyId) continue;
        SimpleArray<CallbackItem*>& list = handle->handlers;
        for (int i = 0; i < list.size();) {
            CallbackItem* item = list[i];
            if (item == nullptr || item->target != object) {
                ++i;
                continue;
            }
            removed = true;
            --handle->live;
            if (delivering_ > 0) {
                // A walk may be on this list: leave a gap so no other entry moves,
                // and keep the record out of the pool until the walk is over.
                list[i] = nullptr;
                item->disabled = true;
                removedItems_.push_back(item);
                if (!handle->dirty) {
                    handle->dirty = true;
                    dirtyHandles_.push_back(handle);
                }
                ++i;
            } else {
                list.erase(i);
                itemPool->ReleaseObject(item);
            }
        }
        // Collected first, since erasing from the map inside the range-for would invalidate its
        // iterator.
        if (handle->live <= 0) emptied.push_back(id);
    }
    for (unsigned int id : emptied) {
        auto it = handles_.find(id);
        EventHandle* handle = it->second;
        handles_.erase(it);
        if (delivering_ > 0) {
            // The record has left the map, so a new registration gets another one, but a running
            // walk may still read this one.
            orphanHandles_.push_back(handle);
        } else {
            releaseHandle(handle);
        }
    }
    return removed;
}

void EventsDispatcher::releaseHandle(EventHandle* handle) {
    handle->handlers.clear();
    handle->live = 0;
    handle->dirty = false;
    handle->id = 0;
    handlePool_->ReleaseObject(handle);
}

void EventsDispatcher::finishDelivery() {
    for (EventHandle* handle : dirtyHandles_) {
        handle->dirty = false;
        if (std::find(orphanHandles_.begin(), orphanHandles_.end(), handle) != orphanHandles_.end()) continue;
        SimpleArray<CallbackItem*>& list = handle->handlers;
        for (int i = 0; i < list.size();) {
            if (list[i] == nullptr) {
                // With A, null, C the erase at 1 moves C into slot 1, so i stays put to examine
                // it.
                list.erase(i);
            } else {
                ++i;
            }
        }
    }
    dirtyHandles_.clear();
    for (EventHandle* handle : orphanHandles_) releaseHandle(handle);
    orphanHandles_.clear();
    ObjectPool<CallbackItem>* itemPool = ObjectPool<CallbackItem>::GetSingleton();
    // Items wait until here because a handler can remove itself while its own CallBack is still
    // running.
    for (CallbackItem* item : removedItems_) itemPool->ReleaseObject(item);
    removedItems_.clear();
}
