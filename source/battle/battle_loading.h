#pragma once

#include <vector>

namespace battle {

// Loading modes.
enum LoadMode : int { LOAD_BATTLE = 0, LOAD_BATTLE_DONE = 1, LOAD_MONSTER = 2, LOAD_ROLE_AVATARS = 3 };

// The skeletal avatars a battle needs, loaded one after another before it starts (with the
// loading screen's progress, event 17), and every hero role's avatar for the shop and the map
// (event 22 when they are in). Avatars stay loaded for the whole run; a load that completes
// after a newer set-up began belongs to nobody and is ignored. Part of the battle manager.
class BattleLoading {
public:
    // A level's avatars: loads them in turn, reporting progress; with none, reports 100 % at once.
    void start(std::vector<int> avatars);
    // Starts loading every hero role's avatar not loaded yet; true when there is nothing to load.
    bool loadRoleAvatars();
    bool isLoaded(int avatarId) const;

    void loading();
    void loadAvatar();
    void loadRole();
    void loadMonster();
    void loadAvatarCallback(float progress);
    void loadRoleAvatarCallback(float progress);

    const std::vector<int>& getLoadedAvatars() const { return loadedAvatars; }
    const std::vector<int>& getAvatarsToLoad() const { return avatarsToLoad; }
    int getLoadIndex() const { return loadIndex; }
    int getLoadTotal() const { return loadTotal; }
    int getLoadMode() const { return loadMode; }

private:
    // The avatar loading now joins the loaded ones (unless its skeleton failed to load).
    void markLoaded();

    std::vector<int> loadedAvatars;  // kept for the whole run
    std::vector<int> avatarsToLoad;
    int loadIndex = 0;
    int loadTotal = 0;
    int loadingAvatarId = 0;
    int loadMode = LOAD_BATTLE;
    unsigned loadGeneration = 0;  // a load completing after a newer set-up is ignored
};

}  // namespace battle
