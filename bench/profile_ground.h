#pragma once

// The ground of the save benchmarks, set up once for the process: the log silenced, a fresh
// writable folder (removed at the end), the shipped data, and the player, gun and tool managers
// started on a fresh profile, its first saves on disk.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/commonconfig.h"
#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "playermgr.h"
#include "savefile.h"
#include "toolmgr.h"
#include "weaponmgr.h"

struct ProfileGround {
    explicit ProfileGround(const char* prefix) {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        char* made = ::mkdtemp(tmpl.data());
        folder = made ? std::string(made) + "/" : std::string("./");
        engine::files::setWritableFolder(folder);
        engine::files::setSearchPaths({std::string(ZAVEL_SOURCE_DIR) + "/assert"});
        CSingleton<CCommonConfig>::GetSingleton()->LoadConfig();
        CSingleton<CPlayerManager>::GetSingleton()->Init();
        CSingleton<CWeaponManager>::GetSingleton()->Init();
        CSingleton<CToolManager>::GetSingleton()->Init();
        flushSaves();
    }
    ~ProfileGround() {
        flushSaves();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    ProfileGround(const ProfileGround&) = delete;
    ProfileGround& operator=(const ProfileGround&) = delete;

    std::string folder;
};
