#include "core/singleton.h"

SimpleArray<SingletonBase*>* SingletonBase::Singletons(SingletonBase* instance) {
    static SimpleArray<SingletonBase*>* registry = nullptr;
    if (registry == nullptr) registry = new SimpleArray<SingletonBase*>(0);
    if (instance != nullptr) registry->push_back(instance);
    return registry;
}
