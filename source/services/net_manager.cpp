/*
 * Reads the engine clock in whole seconds and widens them to a double.
 */
#include "net_manager.h"

#include "engine/platform/clock.h"

double NetManager::getTime() const {
    return static_cast<double>(engine::Clock::nowWhole());
}
