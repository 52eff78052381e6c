#pragma once

#include "core/simple_array.h"

// Every manager is one process-wide instance, made on first use and kept until the
// process ends or the game is torn down (ResetAll). Each singleton class T derives
// from Singleton<T> first.
// The base has no virtual function: a manager that is also an engine::Ref keeps its Ref part
// at the start of the object, as the windows' member-function callbacks through a Ref
// expect.
class SingletonBase {
public:
    // Destroys one class's instance and makes the class forget it.
    using Destroy = void (*)();

    // The registry of every instance made through GetSingleton, in creation order.
    // Made on the first call; a null instance only makes sure the registry exists.
    static SimpleArray<SingletonBase*>* Singletons(SingletonBase* instance);
    // Enters an instance in the registry with the function that destroys it.
    static void Register(SingletonBase* instance, Destroy destroy);

    // Tears the game down: every registered instance is destroyed, the last made
    // first, and its class forgets it, so the next GetSingleton makes a fresh one. An
    // instance a destructor makes on its way out is torn down in the same call.
    // Returns how many were destroyed. The tests call it between cases; the game never
    // does (its managers live for the whole run).
    static int ResetAll();

private:
    static SimpleArray<Destroy>* Destroyers();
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
            SingletonBase::Register(made, &Singleton::destroyInstance);
        }
        return p;
    }
    static T* GetSingleton() { return GetSingletonPtr(); }
    // The instance when one has been made, never making one (null otherwise).
    static T* ExistingSingleton() { return instance(); }

private:
    // The class forgets its instance first, so a destructor that asks for it makes a new one
    // rather than reach the one going.
    static void destroyInstance() {
        T* going = instance();
        instance() = nullptr;
        delete going;
    }
    static T*& instance() {
        static T* p = nullptr;
        return p;
    }
};
