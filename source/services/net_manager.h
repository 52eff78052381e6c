#pragma once

#include "core/singleton.h"
#include "engine/base/ref.h"

// The clock of the game's time stamps and day changes.
class NetManager : public Singleton<NetManager>, public engine::Ref {
public:
    NetManager() = default;
    ~NetManager() override = default;

    // Wall-clock seconds since the epoch, whole, as a double.
    double getTime() const;
};
