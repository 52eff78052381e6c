#pragma once

// A skeletal animation in the scene: a node built from a loaded skeleton
// (ArmatureDataManager), with its bones as child nodes and an animation that
// the director's armature pass advances once per frame.
//
// The pass advances every armature that is running (in the running scene) and
// not paused as a node, in creation order, and delivers its events right after
// its own advance.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/armature_animation.h"
#include "engine/anim/bone.h"
#include "engine/anim/skeleton_data.h"
#include "engine/scene/node.h"

namespace engine::anim {

class Armature : public Node {
public:
    // Null (with one log line per name) when no skeleton of that name is loaded.
    static Armature* create(const std::string& name);
    using Node::init;
    bool init(const std::string& name);

    const std::string& getArmatureName() const { return armatureName_; }
    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    // Null when the skeleton has no such bone.
    Bone* getBone(const std::string& boneName) const;
    // In descriptor order.
    const std::vector<Bone*>& getBones() const { return bones_; }
    const std::shared_ptr<const SkeletonData>& getArmatureData() const { return data_; }

    void pause() override;
    void resume() override;
    bool isNodePaused() const { return nodePaused_; }

    // Puts the bones in the pose of `movement` at the (fractional) frame.
    void applyPose(const MovementData& movement, double frame);

    // The director's armature step: advances and delivers every live armature.
    static void updateAll(float dt);
    // Live armature objects (tests, benchmarks).
    static std::size_t liveCount();
    // Hooks the armature step into the director (done by create(); idempotent).
    static void installDirectorStep();

    ~Armature() override;

protected:
    Armature();

private:
    std::string armatureName_;
    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<ArmatureAnimation> animation_;
    std::vector<Bone*> bones_;  // owned through the node tree
    bool nodePaused_ = false;
    bool posed_ = false;  // some bone may be off its rest pose
    std::vector<const BoneTrack*> byBone_;
};

}  // namespace engine::anim
