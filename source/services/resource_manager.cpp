/*
 * Settles where the game's files are found and saved, and drives the start-up loading. The
 * writable folder is looked up once and kept; the search paths and the save paths are both built
 * from it. Each request for a data path checks that "data/" still exists and tries to make it when
 * it doesn't, so a folder lost during play is recreated before the next save. Loading reads the
 * configuration first, because the sound preloads find their paths in its tables.
 */
#include "resource_manager.h"

#include <cerrno>
#include <cstring>

#include "core/common_config.h"
#include "core/events_dispatcher.h"
#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/scene/sprite_frame.h"
#include "sound_manager.h"

namespace {

// A function-local static is built on first call, so the folder can be set before any
// ResourceManager exists.
std::string& assetsFolderSlot() {
    static std::string folder = "assert";
    return folder;
}
}  // namespace

// Init copies the folder into the search paths, so a change made after Init has no effect on them
// until Init runs again.
void ResourceManager::setAssetsFolder(const std::string& folder) {
    assetsFolderSlot() = folder.empty() ? std::string("assert") : folder;
}

const std::string& ResourceManager::assetsFolder() {
    return assetsFolderSlot();
}

bool ResourceManager::Init() {
    engine::log("---CResourceManager::Init---");
    const std::string& doc = getDocumentPath();
    engine::files::setSearchPaths({doc, assetsFolder()});
    return true;
}

const std::string& ResourceManager::getDocumentPath() {
    // The flag, not an empty string, marks the lookup as done, so a failed lookup is kept too and
    // its error is logged once.
    if (!documentPathMade) {
        documentPath = engine::files::writableFolder();
        documentPathMade = true;
        if (documentPath.empty())
            engine::logf(engine::LogLevel::Error,
                         "no writable folder (set XDG_DATA_HOME or HOME, or pass --data-dir)");
    }
    engine::log("------getDocumentPath .. %s", documentPath.c_str());
    return documentPath;
}

void ResourceManager::startLoading() {
    CommonConfig::GetSingleton()->LoadConfig();
    SoundManager* sound = SoundManager::GetSingleton();
    sound->preloadMusicById(1001);
    for (int id = 1003; id <= 1017; ++id) sound->preloadEffectSoundById(id);
    PUSH_EVENT(GameEvent::ConfigLoaded);
}

bool ResourceManager::loadEffect() {
    DataTable& effects = CommonConfig::GetSingleton()->effectTable;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Row 0 is never registered. A sheet that fails to load is only logged and the loop goes on.
    for (int i = 1; i < effects.GetRowCount(); ++i) {
        const std::string& path = effects.GetRow(i)->Get("path").str();
        if (path.empty()) continue;
        if (!cache->addSpriteFramesWithFile(path + ".plist"))
            engine::logf(engine::LogLevel::Warning, "effect sheet %s.plist could not be loaded",
                         path.c_str());
    }
    // Means that the pass has run, not that every sheet was loaded.
    effectLoaded = true;
    return true;
}

bool ResourceManager::createDir(const std::string& name) {
    std::string path = getDocumentPath() + name;
    if (engine::files::dirExists(path)) return true;
    // Cleared so that a failure which sets no errno is reported as "unknown reason" and not with a
    // stale code.
    errno = 0;
    // The writable folder itself may not exist yet on a fresh install.
    if (engine::files::makeDirs(path)) return true;
    int err = errno;
    // dataPath retries on every request while the folder is missing; the flag keeps that from
    // filling the log.
    if (!dirFailureLogged) {
        dirFailureLogged = true;
        engine::logf(engine::LogLevel::Error, "cannot make the save folder %s: %s", path.c_str(),
                     err != 0 ? std::strerror(err) : "unknown reason");
    }
    return false;
}

const std::string& ResourceManager::dataPath(std::string& slot) {
    // Made on first use; tried again while the folder is missing.
    if (slot.empty() || !engine::files::dirExists(slot)) {
        // The result is not checked: the slot gets its path even after a failure, and the next
        // call tries again.
        createDir("data");
        slot = getDocumentPath() + "data/";
    }
    return slot;
}

const std::string& ResourceManager::getDataWritePath() {
    return dataPath(dataWritePath);
}
const std::string& ResourceManager::getDataReadPath() {
    return dataPath(dataReadPath);
}

std::string ResourceManager::getLocalDataPath(long userId, int kind, bool forReading) {
    static const char* const kPrefixes[] = {"data_player_", "data_weapon_", "data_tool_", "data_pve_"};
    // Keeps the index inside the four prefixes and returns before any folder is made. For example,
    // kind 1 and user 7 give "data/data_weapon_7.dat" under the writable folder.
    if (kind < 0 || kind > 3) return std::string();
    const std::string& folder = forReading ? getDataReadPath() : getDataWritePath();
    return folder + kPrefixes[kind] + std::to_string(userId) + ".dat";
}
