/*
 * Checks how skeleton descriptors get from files into the shared library, at once or through a
 * queue that completes one load per frame, and how armatures are then built from them. Tests write
 * descriptors into the temporary directory, request them, and step the runner to let queued loads
 * finish. Each completion callback adds a record with its progress and the frame count, from which
 * order and timing are checked. A load that fails still calls back, and its name is then marked
 * missing.
 */
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"

namespace {

// The name goes into the JSON unescaped, so it must need no escaping. The bones argument is a JSON
// array as text and not a list of names.
std::string descriptor(const std::string& name, const std::string& bones = "[]") {
    return R"({"format": "zavel-armature", "version": 1, "name": ")" + name +
           R"(", "size": [80, 120], "anchor": [0.5, 0.25], "bones": )" + bones +
           R"(, "movements": [{"name": "idle", "frames": 24, "loop": true}]})";
}

// One completed load: the label given to record(), the progress passed to the callback, and the
// number of frames finished at that moment.
struct Done {
    std::string what;
    float progress;
    uint64_t frame;
};

}  // namespace

class Library : public AnimTest {
protected:
    anim::ArmatureDataManager* lib() { return anim::ArmatureDataManager::getInstance(); }
    // The label is captured by value because the callback runs frames later, when the argument is
    // gone. It also uses the fixture, so it must not run after the test.
    anim::ArmatureDataManager::LoadCallback record(const std::string& what) {
        return [this, what](float p) { done.push_back({what, p, runner->frames()}); };
    }
    std::vector<Done> done;
};

TEST_F(Library, SyncLoadRegistersTheSkeletonByItsName) {
    write("anim/hero1.json", descriptor("hero1"));
    EXPECT_FALSE(lib()->isLoaded("hero1"));
    ASSERT_TRUE(lib()->addArmatureFileInfo("anim/hero1.json"));
    EXPECT_TRUE(lib()->isLoaded("hero1"));
    anim::Armature* a = anim::Armature::create("hero1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getArmatureName(), "hero1");
    EXPECT_FLOAT_EQ(a->getContentSize().width, 80);
    EXPECT_FLOAT_EQ(a->getContentSize().height, 120);
    EXPECT_FLOAT_EQ(a->getAnchorPoint().y, 0.25f);
    EXPECT_TRUE(a->getAnimation()->hasMovement("idle"));
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 1);
    // Loading the same file again reads nothing new.
    EXPECT_TRUE(lib()->addArmatureFileInfo("anim/hero1.json"));
}

TEST_F(Library, MissingOrBrokenFilesFailWithAMessageAndMarkTheNameMissing) {
    // There is no descriptor to read a name from, so the missing mark uses the file name without
    // directory and extension: "anim/ghost.json" gives "ghost".
    EXPECT_FALSE(lib()->addArmatureFileInfo("anim/ghost.json"));
    EXPECT_TRUE(lib()->isMissing("ghost"));
    EXPECT_TRUE(logged("anim/ghost.json"));
    // Both size and movements are absent here. The message names size, so that field is checked
    // first.
    write("anim/broken.json", R"({"format": "zavel-armature", "version": 1, "name": "broken"})");
    EXPECT_FALSE(lib()->addArmatureFileInfo("anim/broken.json"));
    EXPECT_TRUE(lib()->isMissing("broken"));
    EXPECT_TRUE(logged("anim/broken.json: size"));
    EXPECT_FALSE(lib()->addArmatureFileInfo(""));
    EXPECT_FALSE(lib()->addArmatureFileInfo("/etc/passwd"));
    // The failed load above already logged lines about ghost. Clearing them proves that the next
    // message comes from create().
    logs.clear();
    EXPECT_EQ(anim::Armature::create("ghost"), nullptr);
    EXPECT_TRUE(logged("\"ghost\" is not loaded"));
    EXPECT_EQ(anim::Armature::create("never"), nullptr);
}

TEST_F(Library, ThreeAsyncLoadsCompleteOnThreeLaterFramesInRequestOrder) {
    write("anim/a.json", descriptor("a"));
    write("anim/c.json", descriptor("c"));
    lib()->addArmatureFileInfoAsync("anim/a.png", "anim/a.plist", "anim/a.json", record("a"));
    lib()->addArmatureFileInfoAsync("anim/b.json", record("b"));  // missing: still calls back
    lib()->addArmatureFileInfoAsync("anim/c.json", record("c"));
    EXPECT_TRUE(done.empty()) << "never inside the request";
    EXPECT_EQ(lib()->pendingAsyncCount(), 3u);
    // frames() counts finished frames. During the next step it still has this value, so the first
    // load is recorded at requested + 0 and the others at + 1 and + 2.
    const uint64_t requested = runner->frames();
    // Five steps for three loads leave two spare frames, in which no callback may come a second
    // time.
    runner->steps(5);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].what, "a");
    EXPECT_EQ(done[1].what, "b");
    EXPECT_EQ(done[2].what, "c");
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(done[i].frame, requested + i);  // frames() counts finished frames
    // Progress is completed loads over requested ones: 1/3, 2/3, 3/3. The missing file counts as
    // completed like the others.
    EXPECT_NEAR(done[0].progress, 1.0f / 3, 1e-6);
    EXPECT_NEAR(done[1].progress, 2.0f / 3, 1e-6);
    EXPECT_FLOAT_EQ(done[2].progress, 1.0f);
    EXPECT_TRUE(lib()->isLoaded("a"));
    EXPECT_TRUE(lib()->isMissing("b"));
    EXPECT_TRUE(lib()->isLoaded("c"));
    EXPECT_TRUE(logged("anim/b.json"));
    EXPECT_TRUE(logged("anim/a.plist"));  // the sheet named with it is missing too: logged, not fatal
}

TEST_F(Library, ALoadAskedForFromACallbackCompletesOnTheNextFrame) {
    // The game's loading chain: each completion asks for the next avatar.
    for (const char* n : {"r1", "r2", "r3"}) write(std::string("anim/") + n + ".json", descriptor(n));
    std::vector<std::string> chain = {"anim/r2.json", "anim/r3.json"};
    // The callback passes itself on, so it captures next by reference. That variable and the chain
    // must live until the last load is done, which the six steps below ensure.
    std::function<void(float)> next = [&](float p) {
        done.push_back({"", p, runner->frames()});
        if (!chain.empty()) {
            // The path is copied before the erase, since a reference to the front element would
            // not survive it.
            std::string file = chain.front();
            chain.erase(chain.begin());
            lib()->addArmatureFileInfoAsync(file, next);
        }
    };
    lib()->addArmatureFileInfoAsync("anim/r1.json", next);
    const uint64_t requested = runner->frames();
    runner->steps(6);
    ASSERT_EQ(done.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // A request made inside a callback is not served in the same pass, so r2 completes at
        // requested + 1 and r3 at requested + 2.
        EXPECT_EQ(done[i].frame, requested + i);
        EXPECT_FLOAT_EQ(done[i].progress, 1.0f);  // one at a time: each ends its own busy period
    }
    EXPECT_TRUE(lib()->isLoaded("r3"));
}

TEST_F(Library, TestsCanHoldLoadsAndCompleteThemOneByOne) {
    write("anim/a.json", descriptor("a"));
    // While the hold is on, frames pass without completing anything and the requests stay queued.
    lib()->setAsyncHold(true);
    lib()->addArmatureFileInfoAsync("anim/a.json", record("a"));
    lib()->addArmatureFileInfoAsync("anim/missing.json", record("m"));
    runner->steps(10);
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(lib()->pendingAsyncCount(), 2u);
    // This completes the oldest request and runs its callback inside the call, with no frame step.
    ASSERT_TRUE(lib()->completeNextAsync());
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].what, "a");
    EXPECT_TRUE(lib()->isLoaded("a"));
    EXPECT_EQ(lib()->pendingAsyncCount(), 1u);
    // Released, the rest goes on frame by frame.
    lib()->setAsyncHold(false);
    // Lifting the hold completes nothing by itself. The remaining load waits for the next step.
    EXPECT_EQ(done.size(), 1u);
    runner->step();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].what, "m");
    // With the queue empty there is nothing to complete, and the call returns false.
    EXPECT_FALSE(lib()->completeNextAsync());
}

TEST_F(Library, TheSheetGivenWithADescriptorFeedsItsBones) {
    // The sheet defines one frame, monster/hat.png. The descriptor below also lists
    // monster/none.png, which has no frame here.
    write("anim/grunt.plist",
          "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>format</key><string>zavel-sheet</string>"
          "<key>version</key><integer>1</integer><key>frames</key><dict>"
          "<key>monster/hat.png</key><dict><key>rect</key><array><integer>0</integer><integer>0</integer>"
          "<integer>30</integer><integer>20</integer></array></dict></dict></dict></plist>");
    write("anim/grunt.json",
          descriptor("grunt", R"([{"name": "body"}, {"name": "hat", "parent": "body", "y": 100,
                                   "displays": ["monster/hat.png", "monster/none.png"]}])"));
    // Loading both together puts the frame in the cache before create() builds the sprites that
    // look it up by name.
    ASSERT_TRUE(lib()->addArmatureFileInfo("anim/grunt.png", "anim/grunt.plist", "anim/grunt.json"));
    auto* cache = engine::SpriteFrameCache::getInstance();
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("anim/grunt.plist"));
    engine::SpriteFrame* hat = cache->getSpriteFrameByName("monster/hat.png");
    ASSERT_NE(hat, nullptr);
    // No PNG was written, so this checks only that the texture carries the path given in the
    // request.
    EXPECT_EQ(hat->getTexture()->getPath(), "anim/grunt.png");
    anim::Armature* a = anim::Armature::create("grunt");
    ASSERT_NE(a, nullptr);
    anim::Bone* bone = a->getBone("hat");
    ASSERT_NE(bone, nullptr);
    // The picture without a frame still takes a slot, which keeps the display indexes equal to
    // those in the descriptor.
    EXPECT_EQ(bone->getDisplayCount(), 2);
    // The bone names no display, and since it lists some, the first is shown. A bone without any
    // would have -1.
    EXPECT_EQ(bone->getDisplayIndex(), 0);
    auto* shown = dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getSpriteFrame(), hat);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(bone->getDisplay(1)->isVisible());
    // The parent named in the descriptor is also the parent in the node tree: the hat hangs under
    // the body bone and not directly under the armature.
    EXPECT_EQ(bone->getParent(), a->getBone("body"));
}
