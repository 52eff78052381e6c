/*
 * Builds a node tree of bones from a loaded skeleton and moves those bones each frame. init()
 * turns the descriptor into Bone nodes and an ArmatureAnimation; from then on the director calls
 * updateAll(), which advances each animation, and the animation calls back into applyPose() with a
 * movement and a fractional frame. The link between the parts is the bone index: bones_, the
 * tracks of a movement and byBone_ all use the position in the descriptor. A registry of live
 * objects, kept by constructor and destructor, tells updateAll() what to visit.
 */
#include "engine/anim/armature.h"

#include <algorithm>
#include <set>

#include "engine/anim/anim_platform.h"
#include "engine/anim/armature_data_manager.h"
#include "engine/base/log.h"
#include "engine/director/director.h"

namespace engine::anim {

namespace {
// Holds plain pointers and owns nothing; the order of entries is the order of construction, which
// is also the update order.
std::vector<Armature*>& registry() {
    // Never destroyed: armatures still held by the director at exit unregister into it.
    static auto* r = new std::vector<Armature*>();
    return *r;
}

// Fills the pose fields of `out` and leaves its frame and display alone. With keys at frames 10
// and 20, frame 15 gives t = 0.5. Rotation is blended as a plain number, so 350 to 10 passes
// through 180.
void lerpKey(const BoneKey& a, const BoneKey& b, double frame, BoneKey* out) {
    double span = b.frame - a.frame;
    // Two keys on the same frame would divide by zero; the first one is used then.
    float t = span > 0 ? static_cast<float>((frame - a.frame) / span) : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    out->x = a.x + (b.x - a.x) * t;
    out->y = a.y + (b.y - a.y) * t;
    out->rotation = a.rotation + (b.rotation - a.rotation) * t;
    out->scaleX = a.scaleX + (b.scaleX - a.scaleX) * t;
    out->scaleY = a.scaleY + (b.scaleY - a.scaleY) * t;
}
}  // namespace

Armature::Armature() {
    registry().push_back(this);
}

Armature::~Armature() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Armature* Armature::create(const std::string& name) {
    installDirectorStep();
    Armature* a = new Armature();
    if (a->init(name)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

// Returns false before animation_ exists when the base, the skeleton or a bone fails; create()
// then deletes the object.
bool Armature::init(const std::string& name) {
    if (!Node::init()) return false;
    data_ = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data_) {
        static std::set<std::string> warned;
        if (warned.insert(name).second) {
            bool missing = ArmatureDataManager::getInstance()->isMissing(name);
            logf(LogLevel::Error, "armature \"%s\" is not loaded%s", name.c_str(),
                 missing ? " (its skeleton file failed to load)" : "");
        }
        return false;
    }
    armatureName_ = name;
    setName(name);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setContentSize(Size(data_->width, data_->height));
    setAnchorPoint(Vec2(data_->anchorX, data_->anchorY));
    // The anchor as a distance: width 200 with anchor 0.5 gives 100. Root bones get it as their
    // origin; other bones are placed relative to their parent bone.
    const float ox = data_->anchorX * data_->width;
    const float oy = data_->anchorY * data_->height;
    for (const BoneData& bd : data_->bones) {
        Bone* bone = Bone::create(bd.name);
        if (!bone) return false;
        bone->armature_ = this;
        bone->setRestPose(bd);
        for (const std::string& displayName : bd.displays) {
            Node* display = makeDisplayNode(displayName);
            if (!display) display = Node::create();  // keeps the display indices of the file
            bone->addDisplay(display, -1);
        }
        bone->changeDisplayWithIndex(bd.display, true);
        Node* parent = this;
        if (bd.parent >= 0) {
            // bones_ is still being filled here, so a parent must stand before its children in the
            // descriptor.
            parent = bones_[static_cast<size_t>(bd.parent)];
        } else {
            bone->setOrigin(ox, oy);
        }
        bone->applyPose(bd.x, bd.y, bd.rotation, bd.scaleX, bd.scaleY);
        parent->addChild(bone, bd.z);
        // Appended for each descriptor bone without a gap, or the bone indices of the tracks would
        // point at the wrong node.
        bones_.push_back(bone);
    }
    animation_ = std::make_unique<ArmatureAnimation>(this, data_);
    return true;
}

Bone* Armature::getBone(const std::string& boneName) const {
    for (Bone* b : bones_) {
        if (b->getBoneName() == boneName) return b;
    }
    return nullptr;
}

void Armature::pause() {
    nodePaused_ = true;
    Node::pause();
}

void Armature::resume() {
    nodePaused_ = false;
    Node::resume();
}

// Gives each bone its rest pose, its first or last key, or a blend of the two keys around `frame`.
void Armature::applyPose(const MovementData& movement, double frame) {
    if (!data_) return;
    // Most movements move no bone: once the bones rest, there is nothing to do.
    if (movement.tracks.empty() && !posed_) return;
    // Stays true for one call after a tracked movement gives way to one without tracks, so that
    // call still brings the bones back to rest.
    posed_ = !movement.tracks.empty();
    // Bones without a track in this movement rest; their display stays as it is,
    // so displays the game changed at run time survive a change of movement.
    byBone_.assign(bones_.size(), nullptr);
    for (const BoneTrack& t : movement.tracks) {
        // Indices outside the skeleton are ignored; of two tracks for one bone the later wins.
        if (t.bone >= 0 && static_cast<size_t>(t.bone) < byBone_.size())
            byBone_[static_cast<size_t>(t.bone)] = &t;
    }
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone* bone = bones_[i];
        const BoneData& rest = bone->getRestPose();
        const BoneTrack* track = byBone_[i];
        if (!track || track->keys.empty()) {
            bone->applyPose(rest.x, rest.y, rest.rotation, rest.scaleX, rest.scaleY);
            continue;
        }
        const auto& keys = track->keys;
        BoneKey pose = keys.front();
        // -2 stands for "no change", whereas -1 is a real value that hides all pictures of the
        // bone.
        int display = -2;
        if (frame <= keys.front().frame) {
            pose = keys.front();
            display = keys.front().display;
        } else if (frame >= keys.back().frame) {
            pose = keys.back();
            // The last key may say -2, so the display comes from the latest key that names one.
            for (const auto& k : keys) {
                if (k.display != -2) display = k.display;
            }
        } else {
            // With keys at 0, 10 and 20, frame 12 passes the first pair and blends the second at t
            // = 0.2. The display is not blended: it switches when its key is reached.
            for (size_t k = 0; k + 1 < keys.size(); ++k) {
                if (keys[k].display != -2) display = keys[k].display;
                if (frame < keys[k + 1].frame) {
                    lerpKey(keys[k], keys[k + 1], frame, &pose);
                    break;
                }
            }
        }
        bone->applyPose(pose.x, pose.y, pose.rotation, pose.scaleX, pose.scaleY);
        if (display != -2 && display != bone->getDisplayIndex()) bone->changeDisplayWithIndex(display, false);
    }
}

void Armature::updateAll(float dt) {
    // A snapshot, each retained: handlers may create, remove or release armatures. The outer
    // pass keeps its list's room from frame to frame; a pass inside a handler makes its own.
    static std::vector<Armature*> kept;
    static bool inPass = false;
    std::vector<Armature*> nested;
    const bool outer = !inPass;
    std::vector<Armature*>& live = outer ? kept : nested;
    live.assign(registry().begin(), registry().end());
    inPass = true;
    // All are retained before the first handler runs, so a handler that releases a later armature
    // leaves no dangling pointer in the list.
    for (Armature* a : live) a->retain();
    ArmatureAnimation::beginPass();
    for (Armature* a : live) {
        // Tested at each armature's turn, so one that a handler has just paused or taken out of
        // the scene is skipped.
        if (!a->isRunning() || a->nodePaused_ || !a->animation_) continue;
        a->animation_->advance(dt);
        a->animation_->deliverEvents();
    }
    ArmatureAnimation::endPass();
    // May destroy armatures, which edits the registry but not this list.
    for (Armature* a : live) a->release();
    live.clear();
    if (outer) inPass = false;
}

void Armature::installDirectorStep() {
    // Set on every creation: a director reset drops its hooks.
    Director::getInstance()->setArmatureStep(&Armature::updateAll);
}

std::size_t Armature::liveCount() {
    return registry().size();
}

}  // namespace engine::anim
