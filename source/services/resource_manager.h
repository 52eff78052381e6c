#pragma once

#include <string>

#include "core/singleton.h"
#include "engine/base/ref.h"

// Where files live: the search paths (the writable folder first, then "assert"),
// the start-up loading step, the effect sprite sheets and the save-file paths in
// "data/" under the writable folder.
class ResourceManager : public Singleton<ResourceManager>, public engine::Ref {
public:
    ResourceManager() = default;
    ~ResourceManager() override = default;

    // Sets the search paths; always true.
    bool Init();
    // The shipped folder searched after the writable folder: "assert" (relative to
    // the resource base) unless the host names another (--assets).
    static void setAssetsFolder(const std::string& folder);
    static const std::string& assetsFolder();
    // The writable folder, ending with '/'.
    const std::string& getDocumentPath();
    const std::string& getDocumentPathWrite() { return getDocumentPath(); }

    // Configuration and tables, the menu music and the effects 1003 to 1017, then
    // event 19. Whether the saves may be written after it is SaveGuard's to say.
    void startLoading();

    // Registers the sprite sheet of every effect row with a "path"; always true.
    bool loadEffect();
    bool isEffectLoaded() const { return effectLoaded; }

    // The writable folder followed by "data/" (made when missing).
    const std::string& getDataWritePath();
    const std::string& getDataReadPath();
    // Makes the folder name under the writable folder; true when it exists after.
    bool createDir(const std::string& name);
    // The save file of the kind (0 player, 1 guns, 2 tools, 3 levels) for the user,
    // or "" for any other kind.
    std::string getLocalDataPath(long userId, int kind, bool forReading);

private:
    const std::string& dataPath(std::string& slot);

    std::string documentPath;
    bool documentPathMade = false;
    std::string dataWritePath;
    std::string dataReadPath;
    bool effectLoaded = false;
    bool dirFailureLogged = false;
};
