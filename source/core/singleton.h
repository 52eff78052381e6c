#pragma once

#include "core/simple_array.h"

// Every manager is one process-wide instance, made on first use and kept until
// the process ends. Each singleton class T derives from Singleton<T> first.
class SingletonBase {
public:
    // The registry of every instance made through GetSingleton, in creation order.
    // Made on the first call; a null instance only makes sure the registry exists.
    static SimpleArray<SingletonBase*>* Singletons(SingletonBase* instance);
};

template <class T>
class Singleton : public SingletonBase {
public:
    Singleton() {}
    ~Singleton() {}

    // The instance, made with T's default constructor on the first call. The
    // pointer is set before the instance is registered; a constructor must not ask
    // for its own type's singleton (it would make a second one).
    static T* GetSingletonPtr() {
        T*& p = instance();
        if (p == nullptr) {
            T* made = new T();
            p = made;
            SingletonBase::Singletons(made);
        }
        return p;
    }
    static T* GetSingleton() { return GetSingletonPtr(); }

private:
    static T*& instance() {
        static T* p = nullptr;
        return p;
    }
};
