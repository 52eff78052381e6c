/*
 * Gives the time from the system clock or, once frozen, from a stored value; one mutex guards the
 * flag and the value together.
 */
#include "engine/platform/clock.h"

#include <ctime>
#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
bool g_frozen = false;
double g_value = 0.0;
}  // namespace

double Clock::now() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_frozen) return g_value;
    return static_cast<double>(std::time(nullptr));
}

long long Clock::nowWhole() {
    // Takes no lock of its own, since now() locks the non-recursive g_mutex.
    return static_cast<long long>(now());
}

void Clock::set(double seconds) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_frozen = true;
    g_value = seconds;
}

void Clock::advance(double seconds) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_frozen) {
        g_value = static_cast<double>(std::time(nullptr));
        g_frozen = true;
    }
    g_value += seconds;
}

void Clock::useSystem() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // g_value stays behind unread; advance() seeds it afresh.
    g_frozen = false;
}

bool Clock::isFrozen() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_frozen;
}

}  // namespace engine
