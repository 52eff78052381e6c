#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Reference-counted base of every engine object. A new object starts with one
// reference owned by its creator; release() of the last reference deletes it.
// autorelease() hands that reference to the pool, which drops it at the end of
// the current frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
};

// Objects whose creation reference is dropped at the end of the frame. The
// director drains the pool as the last step of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object);
    // Releases everything added so far; objects autoreleased while draining are
    // released in the same call.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> spare_;  // the room of the last drained batch
};

// Releases the object and clears the pointer; safe on null.
template <class T>
inline void safeRelease(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

// Replaces a retained pointer with another, retaining the new one first.
template <class T>
inline void assignRetained(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

// The two-phase creation used by every engine and game object:
// allocate, init(args...), autorelease; or delete and return null when init fails.
template <class T, class... Args>
T* createObject(Args&&... args) {
    T* object = new T();
    if (object->init(static_cast<Args&&>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine

// Declares `static T* create()` built on T::init().
#define ENGINE_CREATE_FUNC(T)               \
    static T* create() {                    \
        return ::engine::createObject<T>(); \
    }
