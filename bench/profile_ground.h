#pragma once

// The ground of the save benchmarks, set up once for the process: the log silenced, a fresh
// writable folder (removed at the end), the shipped data, and the player, gun and tool managers
// started on a fresh profile, its first saves on disk.

#include <string>

#include "core/common_config.h"
#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "progression/player_manager.h"
#include "progression/save_file.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "support/temp_dir.h"

struct ProfileGround {
    explicit ProfileGround(const char* prefix) : dir(prefix) {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        folder = dir.path().empty() ? std::string("./") : dir.path();
        engine::files::setWritableFolder(folder);
        engine::files::setSearchPaths({std::string(ZAVEL_SOURCE_DIR) + "/assert"});
        Singleton<CommonConfig>::GetSingleton()->LoadConfig();
        Singleton<PlayerManager>::GetSingleton()->Init();
        Singleton<WeaponManager>::GetSingleton()->Init();
        Singleton<ToolManager>::GetSingleton()->Init();
        flushSaves();
    }
    ~ProfileGround() { flushSaves(); }
    ProfileGround(const ProfileGround&) = delete;
    ProfileGround& operator=(const ProfileGround&) = delete;

    TempDir dir;
    std::string folder;
};
