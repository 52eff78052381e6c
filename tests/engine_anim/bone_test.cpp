/*
 * Checks how bones hold, show and colour their pictures, and how movement tracks pose them over
 * time. Set-up registers a two-bone skeleton whose "wave" movement animates the hat and whose
 * "idle" movement has no tracks, then puts an armature of it in the scene. The tests attach
 * sprites to the hat bone, change the display index or seek the animation, and read back the bone
 * and the sprites.
 */
#include <string>

#include "anim_fixture.h"
#include "engine/scene/sprite.h"

class Bones : public AnimTest {
protected:
    // The base set-up has to run first: it clears the library and creates the scene that
    // armature() adds to.
    void SetUp() override {
        AnimTest::SetUp();
        auto d = std::make_shared<anim::SkeletonData>();
        d->name = "m";
        d->width = 100;
        d->height = 200;
        d->anchorX = 0.5f;
        d->anchorY = 0.0f;
        anim::BoneData body;
        body.name = "body";
        anim::BoneData hat;
        hat.name = "hat";
        // The parent is an index into the bones list, so 0 means body and the order of the list
        // matters.
        hat.parent = 0;
        hat.y = 150;
        d->bones = {body, hat};
        anim::MovementData wave;
        wave.name = "wave";
        // Eleven frames are numbered 0 to 10, so the key at frame 10 falls on the last one.
        wave.frames = 11;
        anim::BoneTrack t;
        t.bone = 1;
        anim::BoneKey k0;
        k0.frame = 0;
        // Keys hold full positions and not offsets from the rest pose, so the rest height of 150
        // is repeated here.
        k0.y = 150;
        anim::BoneKey k1;
        k1.frame = 10;
        k1.y = 170;
        k1.rotation = 90;
        k1.display = 1;
        t.keys = {k0, k1};
        wave.tracks = {t};
        d->movements = {wave, movement("idle", 10, true)};
        anim::ArmatureDataManager::getInstance()->addArmatureData(d);
        arm = armature("m");
        ASSERT_NE(arm, nullptr);
    }
    anim::Armature* arm = nullptr;
};

TEST_F(Bones, ChangingDisplaysTheWayTheGameSwapsSkins) {
    anim::Bone* hat = arm->getBone("hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(arm->getBone("nose"), nullptr);
    EXPECT_EQ(hat->getDisplayIndex(), -1);
    EXPECT_EQ(hat->getDisplayRenderNode(), nullptr);

    // The unit's changeBone: add a skin at index 0, take the colour, show it.
    auto* skin = dynamic_cast<engine::Sprite*>(anim::Bone::createSkin("monster/hat_grunt.png"));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(anim::Bone::createSkin(""), nullptr);
    hat->addDisplay(skin, 0);
    // The colour is set on the bone, not on the sprite. The bone passes it on, which is why the
    // replacement picture below turns red as well.
    hat->setColor(engine::Color3B(255, 0, 0));
    EXPECT_TRUE(hat->changeDisplayWithIndex(0, true));
    EXPECT_EQ(hat->getDisplayRenderNode(), skin);
    EXPECT_TRUE(skin->isVisible());
    EXPECT_EQ(skin->getDisplayedColor(), engine::Color3B(255, 0, 0));

    // Replacing index 0 swaps the picture; the shown index stays.
    engine::Sprite* off = engine::Sprite::create("monster/hat_grunt_off.png");
    hat->addDisplay(off, 0);
    EXPECT_EQ(hat->getDisplayCount(), 1);
    EXPECT_EQ(hat->getDisplayRenderNode(), off);
    EXPECT_EQ(skin->getParent(), nullptr);
    EXPECT_EQ(off->getDisplayedColor(), engine::Color3B(255, 0, 0));

    // An index past the end appends; showing past the end changes nothing; -1 hides all.
    engine::Sprite* extra = engine::Sprite::create("monster/extra.png");
    // With one display present, index 7 is not kept: the sprite lands at index 1 and the count
    // becomes 2.
    hat->addDisplay(extra, 7);
    EXPECT_EQ(hat->getDisplayCount(), 2);
    EXPECT_FALSE(hat->changeDisplayWithIndex(5, false));
    EXPECT_EQ(hat->getDisplayIndex(), 0);
    EXPECT_TRUE(hat->changeDisplayWithIndex(-1, false));
    EXPECT_FALSE(off->isVisible());
    EXPECT_FALSE(extra->isVisible());
    // A null display is ignored. It neither empties slot 0 nor adds a slot.
    hat->addDisplay(nullptr, 0);
    EXPECT_EQ(hat->getDisplayCount(), 2);
}

TEST_F(Bones, TheArmatureFadeReachesThePictures) {
    engine::Sprite* skin = engine::Sprite::create("monster/hat.png");
    arm->getBone("hat")->addDisplay(skin, 0);
    arm->setOpacity(100);
    // The value passes from the armature through the bones to the sprite, and arrives as 100
    // because nothing in between dims it further.
    EXPECT_EQ(skin->getDisplayedOpacity(), 100);
}

TEST_F(Bones, TracksMoveBonesAndSwitchDisplaysOverTime) {
    anim::Bone* hat = arm->getBone("hat");
    hat->addDisplay(engine::Sprite::create("a.png"), 0);
    hat->addDisplay(engine::Sprite::create("b.png"), 1);
    hat->changeDisplayWithIndex(0, false);
    EXPECT_FLOAT_EQ(hat->getPositionY(), 150);  // relative to its parent bone
    arm->getAnimation()->play("wave", -1, 0);
    arm->getAnimation()->gotoAndPause(5);
    // Frame 5 is halfway between the keys: 150 + (170 - 150) * 5 / 10 = 160, and 90 * 5 / 10 = 45.
    // The display is not blended: index 0 stays until the key at frame 10 is reached.
    EXPECT_FLOAT_EQ(hat->getPositionY(), 160);
    EXPECT_FLOAT_EQ(hat->getRotation(), 45);
    EXPECT_EQ(hat->getDisplayIndex(), 0);
    arm->getAnimation()->gotoAndPause(10);
    EXPECT_FLOAT_EQ(hat->getPositionY(), 170);
    EXPECT_EQ(hat->getDisplayIndex(), 1);
    // A movement without a track for the bone puts it back at rest but keeps its display.
    arm->getAnimation()->play("idle");
    EXPECT_FLOAT_EQ(hat->getPositionY(), 150);
    EXPECT_FLOAT_EQ(hat->getRotation(), 0);
    EXPECT_EQ(hat->getDisplayIndex(), 1);
    // Root bones sit at the armature's anchor point.
    EXPECT_FLOAT_EQ(arm->getBone("body")->getPositionX(), 50);
    // The size is 100 by 200 and the anchor 0.5, 0, so the root bone sits at 100 * 0.5 = 50 and
    // 200 * 0 = 0.
    EXPECT_FLOAT_EQ(arm->getBone("body")->getPositionY(), 0);
}
