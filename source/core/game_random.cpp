/*
 * Takes each draw from an installed source or, without one, from rand(), keeping the source and
 * the fixed seed in function-local statics built on first use.
 */
#include "core/game_random.h"

#include <cstdlib>

namespace {

GameRandom::Source& installed() {
    static GameRandom::Source source;
    return source;
}

struct FixedSeed {
    bool on = false;
    unsigned int value = 0;
};

FixedSeed& fixedSeed() {
    static FixedSeed fixed;
    return fixed;
}

}  // namespace

namespace GameRandom {

int next() {
    Source& source = installed();
    if (!source) return std::rand();
    int r = source();
    return r < 0 ? 0 : r;
}

void seed(unsigned int value) {
    const FixedSeed& fixed = fixedSeed();
    // After fixSeed(7), seed(99) calls srand(7); fixSeed alone doesn't reseed.
    std::srand(fixed.on ? fixed.value : value);
}

void fixSeed(unsigned int value) {
    fixedSeed() = {true, value};
}

void setSource(Source source) {
    installed() = std::move(source);
}

}  // namespace GameRandom
