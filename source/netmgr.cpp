/*
 * Widens the engine clock's whole-second reading to a double for time stamp callers.
 */
#include "netmgr.h"

#include "engine/platform/clock.h"

double CNetManager::getTime() const {
    return static_cast<double>(engine::Clock::nowWhole());
}
