#include "engine/platform/main_queue.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
}  // namespace

void postToNextFrame(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.push_back(std::move(fn));
}

std::size_t drainPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        batch.swap(g_queue);
    }
    for (auto& fn : batch) fn();
    return batch.size();
}

std::size_t postedCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_queue.size();
}

void clearPosted() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.clear();
}

}  // namespace engine
