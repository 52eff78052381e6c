#pragma once

// The wall clock. Everything the game reads as "now" (energy regeneration, day
// changes, the random seed, time stamps in the saves) goes through here, so tests
// can set and advance it.

namespace engine {

class Clock {
public:
    // Seconds since the epoch. The system clock gives whole seconds (as time()
    // does); a clock set by a test gives what was set, fraction included.
    static double now();
    // now() truncated to whole seconds.
    static long long nowWhole();

    // Freezes the clock at seconds (tests, replays).
    static void set(double seconds);
    // Moves a frozen clock on by seconds; a running clock is first frozen at now().
    static void advance(double seconds);
    // Back to the system clock.
    static void useSystem();
    static bool isFrozen();
};

}  // namespace engine
