// The battle's avatar loading: a level's avatars before it starts, the hero roles' for the menus.
#include "battle/battle_loading.h"

#include <algorithm>
#include <string>

#include "battle/battle_config.h"
#include "core/cell_parser.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/anim/armature_data_manager.h"
#include "engine/base/log.h"

namespace battle {

namespace {

constexpr const char* kLoadingText = "loading...";

// The total goes before the count done: one of three avatars in is sent as 3, 1.
void push17(int total, int done) {
    PUSH_EVENT(GameEvent::LoadingProgress, 1, total, done, kLoadingText);
}

// Adds an id to a list unless it is there already.
void addOnce(std::vector<int>& list, int value) {
    CellParser::addValueToList(list, value, false);
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Replaces the whole queue. The generation must go up before loading() runs, because loadAvatar()
// copies it into the completion callback. The index starts at -1 since loading() steps it before
// use, so the first avatar is taken at 0.
void BattleLoading::start(std::vector<int> avatars) {
    avatarsToLoad = std::move(avatars);
    loadIndex = -1;
    loadTotal = static_cast<int>(avatarsToLoad.size());
    ++loadGeneration;
    loadMode = loadTotal == 0 ? LOAD_BATTLE_DONE : LOAD_BATTLE;
    loading();
}

// False as well for an avatar whose skeleton failed to load, so a later set-up queues it again.
bool BattleLoading::isLoaded(int avatarId) const {
    return contains(loadedAvatars, avatarId);
}

// Steps to the next avatar and reports before loading it. With three avatars the pushes are 3,0
// then 3,1 then 3,2, and 3,3 after the last completes, where the index reaches the total and the
// chain stops.
void BattleLoading::loading() {
    loadIndex += 1;
    // An empty queue is turned into one of one, so the screen gets 1,1 (full) and nothing is
    // loaded.
    if (loadTotal == 0) {
        loadTotal = 1;
        loadIndex = 1;
    }
    push17(loadTotal, loadIndex);
    if (loadIndex >= loadTotal) return;
    switch (loadMode) {
        case LOAD_BATTLE:
            loadAvatar();
            break;
        case LOAD_BATTLE_DONE:
            loadRole();
            break;
        case LOAD_MONSTER:
            loadMonster();
            break;
        default:
            break;
    }
}

void BattleLoading::loadAvatar() {
    if (loadMode != LOAD_BATTLE && loadMode != LOAD_ROLE_AVATARS) return;
    if (loadIndex < 0 || loadIndex >= static_cast<int>(avatarsToLoad.size())) return;
    int avatarId = avatarsToLoad[loadIndex];
    bool roles = loadMode == LOAD_ROLE_AVATARS;
    TableRow* row = BattleConfig::config()->avatarTable.FindRowById(avatarId);
    if (row == nullptr) {
        // No load can start for it: it counts as done, and no unit of it is made (the level's
        // monsters of it were left out at set-up).
        static std::vector<int> told;
        if (!contains(told, avatarId)) {
            told.push_back(avatarId);
            engine::logf(engine::LogLevel::Warning, "avatar %d has no row in avatar.txt; no unit of it can be made",
                         avatarId);
        }
        // With 0 here markLoaded() returns at once, so the id without a row never joins the loaded
        // list while the queue still moves on.
        loadingAvatarId = 0;
        if (roles) {
            loadRoleAvatarCallback(1.0f);
        } else {
            loadAvatarCallback(1.0f);
        }
        return;
    }
    loadingAvatarId = row->Get("id").toInt();
    unsigned generation = loadGeneration;
    // The kind of queue is captured along with the generation, so the completion goes to the
    // callback of the queue that asked for it, whatever loadMode says by then.
    auto done = [this, generation, roles](float progress) {
        // A load that completes after another set-up began belongs to nobody.
        if (generation != loadGeneration) return;
        if (roles) {
            loadRoleAvatarCallback(progress);
        } else {
            loadAvatarCallback(progress);
        }
    };
    engine::anim::ArmatureDataManager::getInstance()->addArmatureFileInfoAsync(
        row->Get("png").str(), row->Get("plist").str(), row->Get("xml").str(), done);
}

void BattleLoading::loadRole() {}

void BattleLoading::loadMonster() {}

void BattleLoading::markLoaded() {
    // A name that is empty skips the skeleton check below, and the avatar counts as loaded.
    if (loadingAvatarId <= 0) return;
    TableRow* row = BattleConfig::config()->avatarTable.FindRowById(loadingAvatarId);
    const std::string name = row ? row->Get("role").str() : std::string();
    if (!name.empty() && !engine::anim::ArmatureDataManager::getInstance()->isLoaded(name)) {
        // The engine logged why; the battle goes on with a placeholder body and tries again
        // next time.
        engine::logf(engine::LogLevel::Warning, "avatar %d: skeleton \"%s\" did not load", loadingAvatarId,
                     name.c_str());
        return;
    }
    addOnce(loadedAvatars, loadingAvatarId);
}

void BattleLoading::loadAvatarCallback(float progress) {
    (void)progress;
    markLoaded();
    // Set before loading() pushes the final progress, so a listener that reads the mode on that
    // event finds LOAD_BATTLE_DONE. With three avatars this happens at index 2.
    if (loadIndex + 1 == static_cast<int>(avatarsToLoad.size())) loadMode = LOAD_BATTLE_DONE;
    loading();
}

// Steps the index itself instead of going through loading(), so hero avatars send no progress,
// just one event after the last.
void BattleLoading::loadRoleAvatarCallback(float progress) {
    (void)progress;
    markLoaded();
    loadIndex += 1;
    if (loadIndex < static_cast<int>(avatarsToLoad.size())) {
        loadAvatar();
        return;
    }
    PUSH_EVENT(GameEvent::HeroAnimsLoaded);
}

bool BattleLoading::loadRoleAvatars() {
    avatarsToLoad.clear();
    DataTable& roles = BattleConfig::config()->roleTable;
    for (int i = 1; i < roles.GetRowCount(); ++i) {
        TableRow* row = roles.GetRow(i);
        if (row == nullptr) continue;
        int avatarId = row->Get("avatar").toInt();
        // Roles that share an avatar queue it once.
        if (!contains(loadedAvatars, avatarId)) addOnce(avatarsToLoad, avatarId);
    }
    if (avatarsToLoad.empty()) return true;
    // Starts at 0, not -1, because loadAvatar() is called directly here.
    loadIndex = 0;
    loadMode = LOAD_ROLE_AVATARS;
    ++loadGeneration;
    // If no queued avatar has a row, the callbacks run inside this call and HeroAnimsLoaded is
    // pushed before false is returned.
    loadAvatar();
    return false;
}

}  // namespace battle
