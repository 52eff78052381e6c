/*
 * Draws from a replaceable source held in a function-local static, falling back to rand() while it
 * is empty.
 */
#include "core/gamerandom.h"

#include <cstdlib>

namespace {

GameRandom::Source& installed() {
    static GameRandom::Source source;
    return source;
}

}  // namespace

namespace GameRandom {

int next() {
    Source& source = installed();
    if (!source) return std::rand();
    int r = source();
    // A source returning -5 gives 0.
    return r < 0 ? 0 : r;
}

void seed(unsigned int value) {
    std::srand(value);
}

void setSource(Source source) {
    installed() = std::move(source);
}

}  // namespace GameRandom
