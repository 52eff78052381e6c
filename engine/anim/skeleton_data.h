#pragma once

// What a skeleton descriptor file holds, after reading and checking.
// The format is documented in docs/animation-format.md.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::anim {

// Limits that keep a broken or hostile descriptor from costing more than a real one.
inline constexpr int kMaxFrames = 100000;
inline constexpr int kMaxBones = 256;
inline constexpr int kMaxMovements = 1024;
inline constexpr int kMaxDisplaysPerBone = 64;
inline constexpr int kMaxEventsPerMovement = 1024;
inline constexpr int kMaxKeysPerTrack = 4096;
inline constexpr float kMaxFps = 240.0f;
inline constexpr size_t kMaxNameLength = 128;
inline constexpr float kDefaultFps = 24.0f;

// A bone's pose at one key frame. Fields not given in the file keep the
// bone's rest value; display -2 means "no display change at this key".
struct BoneKey {
    int frame = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    int display = -2;
};

struct BoneTrack {
    int bone = -1;              // index into SkeletonData::bones
    std::vector<BoneKey> keys;  // sorted by frame, distinct frames
};

struct FrameEventData {
    int frame = 0;
    std::string name;
    std::string bone;  // may be empty: the event then carries no bone
};

struct MovementData {
    std::string name;
    int frames = 1;                      // the movement lasts frames / fps seconds
    bool loop = false;                   // used when play() is given loop -1
    int blend = 0;                       // cross-fade in frames when play() is given -1; timing ignores it
    std::vector<FrameEventData> events;  // sorted by frame
    std::vector<BoneTrack> tracks;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, or -1 for the armature itself
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    int z = 0;
    std::vector<std::string> displays;  // sprite-frame names (or image files)
    int display = 0;                    // shown at creation; -1 shows none
};

struct SkeletonData {
    std::string name;
    float width = 0, height = 0;
    float anchorX = 0.5f, anchorY = 0.0f;
    float fps = kDefaultFps;
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;

    const MovementData* findMovement(std::string_view movement) const;
    int findBone(std::string_view bone) const;  // -1 when absent
};

// Reads a descriptor from its text. `source` names the file in messages.
// On failure returns null and, when `error` is given, a message naming the file
// and the place ("hero.json: movements[2].frames: ..."). Unknown keys are
// logged as warnings (once per key name) and skipped.
std::shared_ptr<const SkeletonData> parseSkeletonDescriptor(std::string_view text, const std::string& source,
                                                            std::string* error = nullptr);

}  // namespace engine::anim
