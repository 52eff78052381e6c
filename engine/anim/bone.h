#pragma once

// One bone of an armature: a node that holds a list of displays (pictures) of
// which one at most is shown. Child bones hang below their parent bone.

#include <string>

#include "engine/anim/skeleton_data.h"
#include "engine/base/vector.h"
#include "engine/scene/node.h"

namespace engine::anim {

class Armature;

class Bone : public Node {
public:
    static Bone* create(const std::string& boneName);
    using Node::init;
    bool init(const std::string& boneName);

    // A picture to add as a display: the sprite frame of that name when one is
    // loaded, else a sprite of the image file of that name (which stands in for
    // missing art). Null only for an empty name.
    static Node* createSkin(const std::string& name);

    const std::string& getBoneName() const { return boneName_; }
    Armature* getArmature() const { return armature_; }

    // Puts the display at `index`: below the count it replaces that display,
    // otherwise it is appended. A null display does nothing. The shown display
    // stays the same index (call changeDisplayWithIndex to show the new one).
    void addDisplay(Node* display, int index);
    // Shows the display at `index`; -1 hides every display. An index past the
    // end changes nothing and returns false. `force` re-shows the same index.
    bool changeDisplayWithIndex(int index, bool force);
    void removeDisplay(int index);
    int getDisplayIndex() const { return displayIndex_; }
    int getDisplayCount() const { return static_cast<int>(displays_.size()); }
    Node* getDisplay(int index) const;
    // The display shown now, or null.
    Node* getDisplayRenderNode() const { return getDisplay(displayIndex_); }

    // The pose the descriptor gives the bone when no track moves it.
    void setRestPose(const BoneData& rest) { rest_ = rest; }
    const BoneData& getRestPose() const { return rest_; }
    // Offset added to the pose: root bones sit relative to the armature's anchor.
    void setOrigin(float x, float y) {
        originX_ = x;
        originY_ = y;
    }
    void applyPose(float x, float y, float rotation, float scaleX, float scaleY);

protected:
    Bone() = default;

private:
    friend class Armature;
    void updateVisibility();

    std::string boneName_;
    Armature* armature_ = nullptr;  // not retained: the armature owns its bones
    Vector<Node*> displays_;
    int displayIndex_ = -1;
    BoneData rest_;
    float originX_ = 0, originY_ = 0;
};

}  // namespace engine::anim
