#pragma once

#include <cstring>
#include <type_traits>
#include <utility>

#include "core/event_item.h"
#include "core/object_pool.h"

// A registered handler: a member function of a target object, called with the
// event's parameters converted to the function's parameter types.
class CallbackItem {
public:
    using Wrapper = void (*)(CallbackItem* item, const EventItem& event);

    void CallBack(const EventItem& event) {
        if (disabled || wrapper == nullptr) return;
        wrapper(this, event);
    }

    void* target = nullptr;
    alignas(void*) unsigned char function[32] = {};
    Wrapper wrapper = nullptr;
    bool disabled = false;
};

// Reads the member-function pointer back from an item's storage.
template <class F>
struct Void2TType {
    static F v(const CallbackItem* item) {
        F f;
        std::memcpy((void*)&f, item->function, sizeof(F));
        return f;
    }
};

// The wrapper made for a class T and the parameter types P... of its handler.
template <class T, class... P>
struct CallbackWrapper {
    static_assert(sizeof...(P) <= EventItem::kMaxParams, "a handler takes at most seven parameters");

    template <class F, size_t... I>
    static void call(CallbackItem* item, const EventItem& event, std::index_sequence<I...>) {
        F fn = Void2TType<F>::v(item);
        T* target = static_cast<T*>(item->target);
        (target->*fn)(event[(unsigned)I].template as<std::remove_cvref_t<P>>()...);
    }

    template <class F>
    static void Func(CallbackItem* item, const EventItem& event) {
        call<F>(item, event, std::index_sequence_for<P...>{});
    }
};

template <class T, class R, class... P>
CallbackItem::Wrapper CallBackFunc_Maker(T*, R (T::*)(P...)) {
    return &CallbackWrapper<T, P...>::template Func<R (T::*)(P...)>;
}
template <class T, class R, class... P>
CallbackItem::Wrapper CallBackFunc_Maker(T*, R (T::*)(P...) const) {
    return &CallbackWrapper<T, P...>::template Func<R (T::*)(P...) const>;
}

// Takes an item from the handler pool and sets it up for target->fn; null when the
// pool has none.
template <class T, class F>
CallbackItem* CallBackItemMaker(T* target, F fn) {
    static_assert(std::is_member_function_pointer_v<F>, "a handler is a member function");
    static_assert(sizeof(F) <= sizeof(CallbackItem::function), "member-function pointer too large");
    ObjectPool<CallbackItem>* pool = ObjectPool<CallbackItem>::GetSingleton();
    pool->Init(128, true, true);  // no change once the dispatcher has set it up
    CallbackItem* item = pool->GetObject();
    if (item == nullptr) return nullptr;
    std::memset(item->function, 0, sizeof(item->function));
    std::memcpy(item->function, (const void*)&fn, sizeof(F));
    item->target = static_cast<void*>(target);
    item->wrapper = CallBackFunc_Maker(target, fn);
    item->disabled = false;
    return item;
}

// Gives an item that was not registered back to its pool; item becomes null.
inline void ReleaseCallBackItem(CallbackItem*& item) {
    ObjectPool<CallbackItem>::GetSingleton()->ReleaseObject(item);
}
