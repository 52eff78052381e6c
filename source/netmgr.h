#pragma once

#include "core/singleton.h"
#include "engine/base/ref.h"

// The clock of the game's time stamps and day changes.
class CNetManager : public CSingleton<CNetManager>, public engine::Ref {
public:
    CNetManager() = default;
    ~CNetManager() override = default;

    // Wall-clock seconds since the epoch, whole, as a double.
    double getTime() const;
};
