#include "engine/base/ref.h"

#include <algorithm>

#include "engine/base/log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ++refCount_;
}

void Ref::release() {
    if (refCount_ == 0) {
        logf(LogLevel::Error, "Ref::release on an object without references (%p)", static_cast<void*>(this));
        return;
    }
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    // Never destroyed: objects still pooled at exit stay reachable.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::add(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::drain() {
    while (!objects_.empty()) {
        // The batch leaves objects_ (which takes what the releases autorelease) for the room of
        // the last drain, and hands its own room back: a frame's pool allocates nothing.
        std::vector<Ref*> batch;
        batch.swap(spare_);
        batch.swap(objects_);
        for (Ref* r : batch) r->release();
        batch.clear();
        spare_.swap(batch);
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
