#include "core/singleton.h"

SimpleArray<CSingletonBase*>* CSingletonBase::Singletons(CSingletonBase* instance) {
    static SimpleArray<CSingletonBase*>* registry = nullptr;
    if (registry == nullptr) registry = new SimpleArray<CSingletonBase*>(0);
    if (instance != nullptr) registry->push_back(instance);
    return registry;
}
