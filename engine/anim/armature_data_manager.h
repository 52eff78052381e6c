#pragma once

// The skeleton library: loads skeleton descriptors (and the sprite sheets their
// bones draw from) once, by file, and hands them out by skeleton name.
//
// Asynchronous loads complete on later frames, one per frame, in request order,
// and always call back, also when a file is missing or broken (the failure is
// logged and the skeleton's name is marked missing). A request made during
// frame N completes at the earliest in frame N + 1.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/skeleton_data.h"

namespace engine::anim {

class ArmatureDataManager {
public:
    // progress: the share of the requests of the current busy period that have
    // completed, this one included (1.0 when nothing more is pending).
    using LoadCallback = std::function<void(float progress)>;

    static ArmatureDataManager* getInstance();
    // Forgets every skeleton and pending request (pending ones never call back).
    static void destroyInstance();

    // Loads at once. The image and sheet may be empty; the image, when given,
    // is the texture of the sheet's frames. True when the descriptor was read.
    bool addArmatureFileInfo(const std::string& configFilePath);
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);

    // Loads on a later frame and then calls back (see above).
    void addArmatureFileInfoAsync(const std::string& configFilePath, LoadCallback callback);
    void addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                  const std::string& configFilePath, LoadCallback callback);

    // The loaded skeleton of that name, or null.
    std::shared_ptr<const SkeletonData> getArmatureData(const std::string& name) const;
    bool isLoaded(const std::string& name) const { return skeletons_.count(name) != 0; }
    // A load of a file named after it (or whose descriptor carried that name) failed.
    bool isMissing(const std::string& name) const { return missing_.count(name) != 0; }
    // Registers a skeleton built in code (tests, tools); replaces one of the same name.
    void addArmatureData(std::shared_ptr<const SkeletonData> data);
    void removeArmatureData(const std::string& name);

    // Test seam: while held, pending loads wait; completeNextAsync() completes
    // the oldest one at once (with its callback) and returns false when none waits.
    void setAsyncHold(bool hold);
    bool isAsyncHeld() const { return hold_; }
    bool completeNextAsync();
    std::size_t pendingAsyncCount() const { return pending_.size(); }

private:
    struct Request {
        std::string image, plist, config;
        LoadCallback callback;
    };

    ArmatureDataManager() = default;
    bool load(const std::string& image, const std::string& plist, const std::string& config);
    void schedulePump();
    void pump();
    void completeOne();

    std::map<std::string, std::shared_ptr<const SkeletonData>> skeletons_;
    std::map<std::string, std::string> loadedFiles_;  // descriptor path -> skeleton name
    std::set<std::string> missing_;
    std::deque<Request> pending_;
    bool hold_ = false;
    bool pumpPosted_ = false;
    int completedInPeriod_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::anim
