/*
 * Keeps instances and their destroy functions in two parallel arrays, filled by Register and
 * emptied from the end by ResetAll.
 */
#include "core/singleton.h"

SimpleArray<SingletonBase*>* SingletonBase::Singletons(SingletonBase* instance) {
    static SimpleArray<SingletonBase*>* registry = nullptr;
    if (registry == nullptr) registry = new SimpleArray<SingletonBase*>(0);
    if (instance != nullptr) registry->push_back(instance);
    return registry;
}

SimpleArray<SingletonBase::Destroy>* SingletonBase::Destroyers() {
    static SimpleArray<Destroy>* destroyers = new SimpleArray<Destroy>(0);
    return destroyers;
}

void SingletonBase::Register(SingletonBase* instance, Destroy destroy) {
    if (instance == nullptr) return;
    // Both pushes belong together: ResetAll pairs the arrays by position.
    Singletons(instance);
    Destroyers()->push_back(destroy);
}

int SingletonBase::ResetAll() {
    SimpleArray<SingletonBase*>* registry = Singletons(nullptr);
    SimpleArray<Destroy>* destroyers = Destroyers();
    int destroyed = 0;
    // Last made first: a manager may still reach the ones it was made after while it goes.
    while (!registry->empty()) {
        Destroy destroy = (*destroyers)[destroyers->size() - 1];
        // Popped before the call, since a destructor may register a new instance; popping
        // afterwards would drop that one and leave the destroyed one listed.
        registry->pop_back();
        destroyers->pop_back();
        if (destroy) destroy();
        ++destroyed;
    }
    return destroyed;
}
