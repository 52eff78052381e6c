/*
 * Exercises the scene tree from the outside: child order and lookup, enter, exit and cleanup,
 * transforms, colour cascades, and the draw order with global z. Sprites and labels are checked
 * for their content size and for what they do when art is missing. Tests that need running nodes
 * first give a scene to the Director and step the runner once, because the scene enters on that
 * frame; the others work on loose trees. Nodes come from create() and are not owned by the test,
 * so one that must outlive its removal is retained for that time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture.h"

using engine::Node;
using engine::Vec2;

namespace {

// Records its lifecycle calls by name. Each override logs before it calls the base, and since the
// base passes the call on to the children, a parent's line always comes before those of its
// children.
class Probe : public Node {
public:
    // The node is autoreleased, so the caller keeps it by adding it to a parent or by retaining
    // it. The log is borrowed and must outlive the node.
    static Probe* create(std::vector<std::string>* log, std::string name) {
        auto* p = new Probe();
        p->log_ = log;
        p->setName(name);
        p->autorelease();
        return p;
    }
    void onEnter() override {
        log_->push_back("enter " + getName());
        Node::onEnter();
    }
    void onExit() override {
        log_->push_back("exit " + getName());
        Node::onExit();
    }
    void cleanup() override {
        log_->push_back("cleanup " + getName());
        Node::cleanup();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

// Sorts before reading, so the result shows the z-order and not just the order in which children
// were added.
std::vector<std::string> names(Node* parent) {
    parent->sortAllChildren();
    std::vector<std::string> out;
    for (Node* c : parent->getChildren()) out.push_back(c->getName());
    return out;
}

TEST(Node, ChildrenByTagNameAndZOrderKeepArrivalOrder) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    root->addChild(a, 5, "a");
    // The third argument picks the overload: a number sets the tag, a string sets the name. This
    // child therefore needs its name set apart.
    root->addChild(b, 1, 7);
    b->setName("b");
    root->addChild(c, 5, "c");
    root->addChild(d, -1, "d");
    EXPECT_EQ(root->getChildByTag(7), b);
    EXPECT_EQ(root->getChildByName("c"), c);
    EXPECT_EQ(root->getChildByName("nope"), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 4u);
    // Sorted by z as -1, 1, 5, 5; the two equal ones keep the order in which they were added, "a"
    // before "c".
    EXPECT_EQ(names(root), (std::vector<std::string>{"d", "b", "a", "c"}));
    // Setting z again moves it behind the others of the same z.
    a->setLocalZOrder(5);
    EXPECT_EQ(names(root), (std::vector<std::string>{"d", "b", "c", "a"}));
    // A node with a parent, or an ancestor, is refused.
    root->addChild(a);
    a->addChild(root);
    EXPECT_EQ(root->getChildrenCount(), 4u);
    EXPECT_EQ(root->getParent(), nullptr);
    // Lookups are for direct children only.
    Node* grandchild = Node::create();
    a->addChild(grandchild, 0, 99);
    EXPECT_EQ(root->getChildByTag(99), nullptr);
    // Paint order: below-zero children before the parent.
    std::vector<Node*> paint;
    root->collectPaintOrder(paint);
    // Four children, the root and the grandchild make six. The grandchild comes last because its
    // parent "a" was moved to the end of z 5 above.
    ASSERT_EQ(paint.size(), 6u);
    EXPECT_EQ(paint[0], d);
    EXPECT_EQ(paint[1], root);
    EXPECT_EQ(paint.back(), grandchild);
}

TEST(Node, EnterExitAndCleanupReachTheSubtree) {
    engine::headless::Runner runner;
    std::vector<std::string> log;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runner.step();
    Probe* parent = Probe::create(&log, "p");
    Probe* child = Probe::create(&log, "c");
    parent->addChild(child);
    // Having a parent is not enough to run; the pair enters only when it is attached to a running
    // scene.
    EXPECT_FALSE(parent->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(parent->getScene(), scene);
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    // The false passed on removal leaves cleanup out, so the log holds no cleanup lines yet.
    EXPECT_EQ(log, (std::vector<std::string>{"enter p", "enter c", "exit p", "exit c"}));
    log.clear();
    // Covers the gap while no parent holds the node, and is dropped again as soon as the scene has
    // taken it.
    parent->retain();
    scene->addChild(parent);
    parent->release();
    scene->removeAllChildren();
    // Here the removal does clean up, and the whole subtree exits before the first cleanup line is
    // written.
    EXPECT_EQ(log,
              (std::vector<std::string>{"enter p", "enter c", "exit p", "exit c", "cleanup p", "cleanup c"}));
}

// Taking every child off keeps the list's room (a pooled node is dressed again without
// allocating), and a child that takes a sibling off as it leaves is safe.
TEST(Node, RemovingAllChildrenKeepsTheRoomAndSurvivesASiblingLeavingOnExit) {
    engine::headless::Runner runner;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runner.step();
    engine::Node* parent = engine::Node::create();
    scene->addChild(parent);
    engine::Node* first = engine::Node::create();
    engine::Node* second = engine::Node::create();
    engine::Node* third = engine::Node::create();
    for (engine::Node* n : {first, second, third}) parent->addChild(n);
    // The second child disappears while the list is being emptied, so the loop in
    // removeAllChildren meets a list that changes under it. The checks below expect each of the
    // three to be detached and stopped all the same.
    first->setOnExitCallback([second] { second->removeFromParent(); });
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_GE(parent->getChildren().capacity(), 3u);
    for (engine::Node* n : {first, second, third}) {
        EXPECT_EQ(n->getParent(), nullptr);
        EXPECT_FALSE(n->isRunning());
    }
}

TEST(Node, TransformsAndSpaceConversion) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setPosition(10, 10);
    parent->addChild(child);
    // The AR form measures from the anchor point, which sits at the node's position: 100 + 10 * 2
    // = 120 and 50 + 10 * 2 = 70.
    Vec2 world = child->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_NEAR(world.x, 120, 1e-4);
    EXPECT_NEAR(world.y, 70, 1e-4);
    Vec2 back = child->convertToNodeSpaceAR(world);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    // The box is given in the parent's space, so the parent's scale plays no part: 10 - 10 / 2 = 5
    // on the left and 10 + 20 / 2 = 20 at the top.
    engine::Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 5, 1e-4);
    EXPECT_NEAR(box.getMaxY(), 20, 1e-4);
    // Positive rotation turns clockwise: the local x axis points down.
    child->setRotation(90);
    Vec2 r = child->convertToWorldSpaceAR(Vec2(1, 0));
    EXPECT_NEAR(r.x, 120, 1e-3);
    // The unit vector now points to (0, -1), and the parent doubles it: 70 - 2 = 68.
    EXPECT_NEAR(r.y, 68, 1e-3);
    // A negative x scale mirrors.
    child->setRotation(0);
    child->setScaleX(-1);
    Vec2 m = child->convertToWorldSpaceAR(Vec2(3, 0));
    // The 3 units are mirrored and then doubled: 120 - 3 * 2 = 114.
    EXPECT_NEAR(m.x, 114, 1e-3);
}

TEST(Node, OpacityAndColourCascadeOnlyWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(engine::Color3B::RED);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B::WHITE);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // Switching the cascade on applies the values the parent already has; they need not be set
    // again.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B::RED);
    child->setOpacity(128);
    // The displayed value is the product of both opacities on a scale of 255: 128 * 128 / 255 is
    // about 64. The child's own opacity stays as it was set.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);
    // Visibility cascades in the tree.
    parent->setVisible(false);
    // isVisible() reports only the node's own flag, while isVisibleInTree() also asks its
    // ancestors.
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(child->isVisibleInTree());
}

TEST(Node, UserDataTagsAndNames) {
    Node* n = Node::create();
    int x = 5;
    n->setUserData(&x);
    n->setUserInt(2);
    n->setTag(3);
    n->setName("hero");
    EXPECT_EQ(n->getUserData(), &x);
    EXPECT_EQ(n->getUserInt(), 2);
    EXPECT_EQ(n->getTag(), 3);
    EXPECT_EQ(n->getName(), "hero");
}

TEST(Sprite, MissingArtStillMakesASprite) {
    // The cache is shared between tests, so it is emptied first to keep textures from earlier ones
    // out of this result.
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::Sprite* s = engine::Sprite::create("no/such/picture.png");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isArtMissing());
    EXPECT_EQ(s->getRequestedArt(), "no/such/picture.png");
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
    // A placeholder has no size of its own to offer, so the sprite takes the cache's default.
    EXPECT_EQ(s->getContentSize(), engine::TextureCache::getInstance()->getDefaultSize());
    engine::Sprite* f = engine::Sprite::createWithSpriteFrameName("missing0001.png");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isArtMissing());
    // A name without a frame leaves the frame pointer null, though the sprite itself exists. Code
    // that reads the frame has to allow for that.
    EXPECT_EQ(f->getSpriteFrame(), nullptr);
}

TEST(Sprite, SizeComesFromTheProviderAndFrames) {
    auto* cache = engine::TextureCache::getInstance();
    // The provider returns whether it knows the path and writes the size only when it does; a
    // false sends the path on to the missing-art handling.
    cache->setSizeProvider([](const std::string& path, engine::Size* out) {
        if (path != "gui/known.png") return false;
        *out = engine::Size(30, 40);
        return true;
    });
    engine::Sprite* s = engine::Sprite::create("gui/known.png");
    EXPECT_FALSE(s->isArtMissing());
    EXPECT_EQ(s->getContentSize(), engine::Size(30, 40));
    EXPECT_EQ(cache->addImage("gui/known.png"), s->getTexture());  // cached
    // A refusing handler makes addImage fail; the sprite is still made.
    cache->setMissingArtHandler([](const std::string&) { return false; });
    EXPECT_EQ(cache->addImage("gui/unknown.png"), nullptr);
    engine::Sprite* u = engine::Sprite::create("gui/unknown.png");
    ASSERT_NE(u, nullptr);
    // With the handler refusing there is not even a placeholder, so the texture of a valid sprite
    // can be null.
    EXPECT_EQ(u->getTexture(), nullptr);
    // Handler and provider belong to the shared cache, so both are put back to empty for the tests
    // that follow.
    cache->setMissingArtHandler({});
    cache->setSizeProvider({});

    auto* frames = engine::SpriteFrameCache::getInstance();
    // The frame covers 10x12 of a 30x40 texture, and a sprite made from it takes the frame's size,
    // not the texture's.
    engine::SpriteFrame* frame =
        engine::SpriteFrame::createWithTexture(s->getTexture(), engine::Rect(0, 0, 10, 12));
    frames->addSpriteFrame(frame, "boom0001.png");
    engine::Sprite* fs = engine::Sprite::createWithSpriteFrameName("boom0001.png");
    EXPECT_FALSE(fs->isArtMissing());
    EXPECT_EQ(fs->getContentSize(), engine::Size(10, 12));
    EXPECT_EQ(frames->getSpriteFrameByName("nope"), nullptr);
    frames->removeSpriteFrames();
    EXPECT_EQ(frames->getSpriteFrameByName("boom0001.png"), nullptr);
    EXPECT_EQ(fs->getSpriteFrame(), frame);  // the sprite keeps its own reference
}

TEST(Label, KeepsTextAndSizesAtlasCells) {
    engine::Label* l = engine::Label::createWithBMFont("gui/font/x.fnt", "-12", engine::TextHAlignment::LEFT);
    EXPECT_EQ(l->getString(), "-12");
    EXPECT_EQ(l->getBMFontFilePath(), "gui/font/x.fnt");
    EXPECT_GT(l->getContentSize().width, 0);
    l->setString("");
    EXPECT_EQ(l->getContentSize().width, 0);
    engine::LabelAtlas* a = engine::LabelAtlas::create("123", "gui/num.png", 20, 30, '0');
    // Three characters in cells of 20x30 give 3 * 20 = 60 by 30.
    EXPECT_EQ(a->getContentSize(), engine::Size(60, 30));
}

}  // namespace

namespace {

TEST(Node, TouchConversionAndEnterExitCallbacks) {
    engine::headless::Runner runner;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runner.step();
    Node* n = Node::create();
    n->setContentSize({100, 100});
    n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    n->setPosition(200, 200);
    std::vector<std::string> log;
    // The two callbacks show where they sit in the sequence: the node already counts as running
    // when the enter callback is called, and still does when the exit callback is.
    n->setOnEnterCallback([&] { log.push_back(n->isRunning() ? "entered running" : "entered"); });
    n->setOnExitCallback([&] { log.push_back(n->isRunning() ? "leaving running" : "leaving"); });
    scene->addChild(n);
    engine::Touch t;
    t.setTouchInfo(0, Vec2(210, 180), true);
    // With a centred anchor the lower left corner is at (150, 150), so the touch is at (60, 30)
    // from the corner and at (10, -20) from the anchor.
    EXPECT_EQ(n->convertTouchToNodeSpace(&t), Vec2(60, 30));
    EXPECT_EQ(n->convertTouchToNodeSpaceAR(&t), Vec2(10, -20));
    n->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"entered running", "leaving running"}));
    engine::Director::getInstance()->reset();
}

// Ownership under the sanitizer: nodes, listeners, actions and timers that go
// away in every order leave nothing behind and touch nothing freed.
TEST(Node, TeardownInAnyOrderIsClean) {
    engine::headless::Runner runner;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runner.step();
    auto* d = engine::Director::getInstance()->getEventDispatcher();
    for (int round = 0; round < 3; ++round) {
        // Gives every node three ways to leave: odd ones in the touch callback, multiples of 5 in
        // the timer, and each by RemoveSelf after its delay. Several may fall due for one node, as
        // with 5 or 15, so whichever comes first must take the others down with it.
        for (int i = 0; i < 20; ++i) {
            Node* n = Node::create();
            scene->addChild(n, i % 3);
            auto* l = engine::EventListenerTouchOneByOne::create();
            // Node and index are captured by value, as the loop variables are gone when the
            // callback runs. Nothing captured is read after the node has been removed.
            l->onTouchBegan = [n, i](engine::Touch*, engine::Event*) {
                if (i % 2) n->removeFromParent();
                return true;
            };
            d->addEventListenerWithSceneGraphPriority(l, n);
            n->schedule(
                [n, i](float) {
                    if (i % 5 == 0) n->removeFromParent();
                },
                "t");
            n->runAction(engine::Sequence::create(engine::DelayTime::create(0.02f * i),
                                                  engine::RemoveSelf::create(), nullptr));
        }
        runner.touchDown(Vec2(1, 1));
        // The longest delay is 19 * 0.02 = 0.38 s, so 30 frames at 60 a second, or 0.5 s, are
        // enough for the last node to go.
        runner.steps(30);
        runner.touchUp(Vec2(1, 1));
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
    // Listeners, timers and actions are tied to their node, so no test code removes them; empty
    // counts show that they went with it.
    EXPECT_EQ(d->listenerCount(), 0u);
    EXPECT_EQ(engine::Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
    engine::Director::getInstance()->reset();
}

}  // namespace

namespace {

TEST(Node, DrawOrderHonoursGlobalZAndVisibility) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* hiddenChild = Node::create();
    root->addChild(a, 2);
    root->addChild(b, 1);
    root->addChild(c, 3);
    c->addChild(hiddenChild);
    b->setGlobalZOrder(10);
    c->setVisible(false);
    std::vector<Node*> all, shown;
    engine::collectDrawOrder(root, all, false);
    engine::collectDrawOrder(root, shown, true);
    // By local z, "b" would come first among the children, but its global z of 10 moves it behind
    // every node at global z 0.
    EXPECT_EQ(all, (std::vector<Node*>{root, a, c, hiddenChild, b}));
    // Hiding "c" drops its child too, although the child's own flag is still set.
    EXPECT_EQ(shown, (std::vector<Node*>{root, a, b}));
}

}  // namespace

namespace {

// Two windows side by side: what the first lifts with a global z-order stays in its own
// block, under the second window; a loose node's global z-order still orders it among the
// blocks, and a scope inside a scope keeps to itself too.
TEST(Node, AGlobalZScopeKeepsItsSubtreeTogether) {
    Node* root = Node::create();
    Node* first = Node::create();
    Node* lifted = Node::create();
    Node* plain = Node::create();
    Node* inner = Node::create();
    Node* innerLifted = Node::create();
    Node* second = Node::create();
    Node* secondChild = Node::create();
    Node* loose = Node::create();
    root->addChild(loose);
    root->addChild(first);
    root->addChild(second);
    first->addChild(lifted);
    first->addChild(plain);
    first->addChild(inner);
    inner->addChild(innerLifted);
    second->addChild(secondChild);
    first->setGlobalZScope(true);
    inner->setGlobalZScope(true);
    second->setGlobalZScope(true);
    lifted->setGlobalZOrder(10);
    innerLifted->setGlobalZOrder(20);
    loose->setGlobalZOrder(5);
    std::vector<Node*> order;
    engine::collectDrawOrder(root, order, false);
    // Inside the first block "lifted" goes last with 10. "innerLifted" has 20 but competes only
    // within "inner", so it stays below "lifted". The loose node was added first, yet its 5 puts
    // it above the blocks, which stand at 0.
    EXPECT_EQ(order, (std::vector<Node*>{root, first, plain, inner, innerLifted, lifted, second, secondChild,
                                         loose}));

    second->setGlobalZOrder(-1);  // the whole block moves under everything else
    // The same vector is passed again without being cleared: the call replaces its contents and
    // does not append to them.
    engine::collectDrawOrder(root, order, false);
    EXPECT_EQ(order, (std::vector<Node*>{second, secondChild, root, first, plain, inner, innerLifted, lifted,
                                         loose}));

    first->setVisible(false);
    engine::collectDrawOrder(root, order, true);
    // Hiding the owner of a scope takes out its whole block, with the lifted nodes and the nested
    // scope.
    EXPECT_EQ(order, (std::vector<Node*>{second, secondChild, root, loose}));
}

}  // namespace
