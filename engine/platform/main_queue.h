#pragma once

// Work handed to the next frame. Answers from the Java side and other callbacks
// that must not run inside the caller's stack are posted here; the frame loop
// drains the queue once per frame, before the scheduler runs.

#include <cstddef>
#include <functional>

namespace engine {

// Queues fn for the next drain. Safe from any thread.
void postToNextFrame(std::function<void()> fn);
// Runs what was queued before this call, in order; work posted while draining
// waits for the next drain. Returns how many ran. Call on the main thread.
std::size_t drainPosted();
// How many are waiting.
std::size_t postedCount();
// Drops everything queued (tests, shutdown).
void clearPosted();

}  // namespace engine
