#pragma once

#include <deque>
#include <initializer_list>

#include "core/game_random.h"

// Scripts the game's random draws for one test: the draws come in order, then 0; used counts
// them.
struct ScriptedDraws {
    std::deque<int> draws;
    int used = 0;
    explicit ScriptedDraws(std::initializer_list<int> d) : draws(d) {
        GameRandom::setSource([this] {
            ++used;
            if (draws.empty()) return 0;
            int v = draws.front();
            draws.pop_front();
            return v;
        });
    }
    ~ScriptedDraws() { GameRandom::setSource({}); }
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;
};
