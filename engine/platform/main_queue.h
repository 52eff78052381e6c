#pragma once

// Work handed to the next frame. Answers from the Java side and other callbacks
// that must not run inside the caller's stack are posted here. There is one
// queue, the director's: a post runs in the posted step of the frame after the
// one it was made in, in posting order.

#include <functional>

namespace engine {

// Queues fn for the next frame's posted step. Safe from any thread.
void postToNextFrame(std::function<void()> fn);

}  // namespace engine
