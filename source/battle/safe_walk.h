#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vector.h"

namespace battle {

// The objects of a list, each held for the walk, so that a unit or tool that leaves the list
// while the walk runs (struck, killed, carried off) is neither skipped nor released under it.
// The walks share one buffer used as a stack (a walk started inside another stacks on top),
// which grows once and is reused, so a warm tick allocates nothing.
class SafeWalk {
public:
    template <class T>
    explicit SafeWalk(const engine::Vector<T*>& list) : base(buffer().size()) {
        for (T* object : list) {
            object->retain();
            buffer().push_back(object);
        }
        count = buffer().size() - base;
    }
    ~SafeWalk() {
        // Popped before each release: a destructor that walks again stacks above base.
        while (buffer().size() > base) {
            engine::Ref* object = buffer().back();
            buffer().pop_back();
            object->release();
        }
    }
    SafeWalk(const SafeWalk&) = delete;
    SafeWalk& operator=(const SafeWalk&) = delete;

    std::size_t size() const { return count; }
    template <class T>
    T* at(std::size_t i) const {
        return static_cast<T*>(buffer()[base + i]);
    }

private:
    static std::vector<engine::Ref*>& buffer() {
        static std::vector<engine::Ref*> objects;
        return objects;
    }
    std::size_t base;
    std::size_t count = 0;
};

}  // namespace battle
