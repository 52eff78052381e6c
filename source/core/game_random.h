#pragma once

#include <functional>

// The one source of randomness of the game. By default it is the C library's
// rand(), seeded once at start; tests install a source that scripts the draws.
namespace GameRandom {

// A draw: a non-negative int below 2^31.
using Source = std::function<int()>;

// The next draw from the installed source (rand() by default). A scripted source
// that returns a negative value is read as 0.
int next();
// Seeds the C library's generator (once, at start).
void seed(unsigned int value);
// Makes every later seed() use this value instead of the one it is given, so a run driven by
// a script draws the same numbers every time (the host's --seed).
void fixSeed(unsigned int value);
// Installs a source; an empty one goes back to rand().
void setSource(Source source);

}  // namespace GameRandom
