/*
 * Turns three termination signals into one flag for a main loop to poll.
 */
#include "engine/platform/quit_signal.h"

#include <cstring>

namespace engine {

namespace {

volatile std::sig_atomic_t quitAsked = 0;

void onQuitSignal(int) {
    quitAsked = 1;
}

}  // namespace

const volatile std::sig_atomic_t* installQuitSignals() {
    struct sigaction sa;
    // Zeroed flags leave out SA_RESTART, so blocking calls can return EINTR.
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    return &quitAsked;
}

}  // namespace engine
