/*
 * Passes a callable on to the director's next-frame queue, dropping an empty one.
 */
#include "engine/platform/main_queue.h"

#include "engine/director/director.h"

namespace engine {

void postToNextFrame(std::function<void()> fn) {
    if (!fn) return;
    runOnNextFrame(std::move(fn));
}

}  // namespace engine
