/*
 * Loads skeleton files into a map by skeleton name, either at once or one per frame from a queue.
 * Both ways end in load(); the queued way runs schedulePump(), a posted step, pump() and
 * completeOne(), which then schedules the next. Callbacks may add requests or destroy the whole
 * library, so the code touches no member after a callback until the alive_ flag has been checked.
 */
#include "engine/anim/armature_data_manager.h"

#include <utility>

#include "engine/anim/anim_platform.h"
#include "engine/anim/sprite_sheet_loader.h"
#include "engine/base/log.h"

namespace engine::anim {

namespace {
ArmatureDataManager* g_instance = nullptr;

// "armature/hero1.json" -> "hero1": the name a missing descriptor is marked under.
std::string stemOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // A leading dot is not an extension: ".json" stays whole, while "hero.v2.json" becomes
    // "hero.v2".
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    return base;
}
}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!g_instance) g_instance = new ArmatureDataManager();
    return g_instance;
}

// The flag is lowered before the delete, so a step already posted for the next frame finds it and
// returns. A later getInstance() starts with an empty library.
void ArmatureDataManager::destroyInstance() {
    if (!g_instance) return;
    *g_instance->alive_ = false;
    delete g_instance;
    g_instance = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    return load("", "", configFilePath);
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    return load(imagePath, plistPath, configFilePath);
}

// The sheet comes first and is loaded even when the skeleton is already known or its path is
// empty.
bool ArmatureDataManager::load(const std::string& image, const std::string& plist,
                               const std::string& config) {
    if (!plist.empty() && !isSheetLoaded(plist)) {
        // A missing sheet is not fatal: bones then draw placeholders or images of the display names.
        loadSheet(plist, image);
    }
    if (config.empty()) {
        logf(LogLevel::Error, "armature: no skeleton file given (image \"%s\", sheet \"%s\")", image.c_str(),
             plist.c_str());
        return false;
    }
    // The path alone is not enough: its skeleton must still be in the map. Failed files are not
    // recorded here, so asking again reads them again.
    if (auto it = loadedFiles_.find(config); it != loadedFiles_.end() && skeletons_.count(it->second))
        return true;
    std::optional<std::string> text = readAnimAsset(config);
    if (!text) {
        logf(LogLevel::Error, "armature: skeleton file \"%s\" is missing or unreadable", config.c_str());
        missing_.insert(stemOf(config));
        return false;
    }
    std::string error;
    auto data = parseSkeletonDescriptor(*text, config, &error);
    if (!data) {
        logf(LogLevel::Error, "armature: %s", error.c_str());
        missing_.insert(stemOf(config));
        return false;
    }
    loadedFiles_[config] = data->name;
    missing_.erase(data->name);
    // Replaces a skeleton of the same name from another file; armatures built earlier keep the old
    // one through their shared pointer.
    skeletons_[data->name] = std::move(data);
    return true;
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& configFilePath, LoadCallback callback) {
    addArmatureFileInfoAsync("", "", configFilePath, std::move(callback));
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                                   const std::string& configFilePath, LoadCallback callback) {
    pending_.push_back({imagePath, plistPath, configFilePath, std::move(callback)});
    schedulePump();
}

// pumpPosted_ allows one posted step at a time, which is what limits loading to one request per
// frame.
void ArmatureDataManager::schedulePump() {
    if (pumpPosted_ || hold_ || pending_.empty()) return;
    pumpPosted_ = true;
    // The posted function holds a bare `this`, so it needs a way to tell that the manager is gone.
    std::weak_ptr<bool> alive = alive_;
    postToNextFrame([this, alive]() {
        auto a = alive.lock();
        if (!a || !*a) return;
        pump();
    });
}

void ArmatureDataManager::pump() {
    // Cleared first, or neither this function nor the callback could post the next step.
    pumpPosted_ = false;
    if (hold_ || pending_.empty()) return;
    std::weak_ptr<bool> alive = alive_;
    completeOne();
    auto a = alive.lock();
    if (!a || !*a) return;  // a callback tore the library down
    // The next one waits for the next frame, also when this callback asked for more.
    schedulePump();
}

void ArmatureDataManager::completeOne() {
    // Taken off the queue before the callback runs, since that may push new requests or destroy
    // the queue.
    Request req = std::move(pending_.front());
    pending_.pop_front();
    load(req.image, req.plist, req.config);
    ++completedInPeriod_;
    // Three requests report 1/3, 2/3 and 1. Requests added midway can hold the value back: one of
    // two done is 0.5, and with two more added the next also reports 2/4.
    float progress = static_cast<float>(completedInPeriod_) /
                     static_cast<float>(completedInPeriod_ + static_cast<int>(pending_.size()));
    // Reset before the callback, so that requests made inside it begin a new count.
    if (pending_.empty()) completedInPeriod_ = 0;
    if (req.callback) req.callback(progress);
}

// A step posted before the hold still runs but loads nothing; releasing the hold posts a new one
// if needed.
void ArmatureDataManager::setAsyncHold(bool hold) {
    hold_ = hold;
    if (!hold_) schedulePump();
}

// Works without a hold as well. Nothing of the object is used after completeOne(), whose callback
// may have destroyed it.
bool ArmatureDataManager::completeNextAsync() {
    if (pending_.empty()) return false;
    completeOne();
    return true;
}

std::shared_ptr<const SkeletonData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = skeletons_.find(name);
    return it == skeletons_.end() ? nullptr : it->second;
}

void ArmatureDataManager::addArmatureData(std::shared_ptr<const SkeletonData> data) {
    if (!data) return;
    missing_.erase(data->name);
    skeletons_[data->name] = std::move(data);
}

// Also forgets each path that led to this name, so that the file can be loaded again.
void ArmatureDataManager::removeArmatureData(const std::string& name) {
    skeletons_.erase(name);
    for (auto it = loadedFiles_.begin(); it != loadedFiles_.end();) {
        if (it->second == name)
            it = loadedFiles_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine::anim
