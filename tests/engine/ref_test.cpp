/*
 * Checks who owns a reference-counted object by counting live instances, and checks how Value
 * converts between kinds. The ownership tests create objects that the autorelease pool holds, let
 * a vector, a node or the test itself take further references, then drain the pool or step a frame
 * and see what survives. The live count is global, so those tests set it to 0 first and let go of
 * everything they made before they end.
 */
#include <gtest/gtest.h>

#include "engine/base/ref.h"
#include "engine/base/value.h"
#include "engine/base/vector.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/scene/node.h"

namespace {

int g_alive = 0;

// The constructor and destructor keep the live count, and init() returns its argument so that a
// test can make creation fail on demand.
class Counted : public engine::Ref {
public:
    Counted() { ++g_alive; }
    ~Counted() override { --g_alive; }
    bool init(bool ok = true) { return ok; }
    static Counted* create(bool ok = true) { return engine::createObject<Counted>(ok); }
};

TEST(Ref, CreatePatternAutoreleasesOrReturnsNull) {
    g_alive = 0;
    Counted* a = Counted::create();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_TRUE(engine::AutoreleasePool::instance().contains(a));
    EXPECT_EQ(Counted::create(false), nullptr);  // init failed: deleted at once
    EXPECT_EQ(g_alive, 1);
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(g_alive, 0);
}

TEST(Ref, RetainKeepsAnObjectPastTheFrame) {
    g_alive = 0;
    engine::headless::Runner runner;
    Counted* a = Counted::create();
    // The count goes from 1 to 2 here. The frame step gives back the pool's reference, and the
    // remaining 1 belongs to the test until release().
    a->retain();
    runner.step();
    EXPECT_EQ(g_alive, 1);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    EXPECT_EQ(g_alive, 0);
}

TEST(Vector, RetainsWhatItHoldsAndReleasesOnRemoval) {
    g_alive = 0;
    {
        engine::Vector<Counted*> v;
        Counted* a = Counted::create();
        Counted* b = Counted::create();
        v.pushBack(a);
        v.pushBack(b);
        v.pushBack(a);
        engine::AutoreleasePool::instance().drain();
        EXPECT_EQ(g_alive, 2);
        // a sits in two slots and each slot holds its own reference, so 2 remain without the
        // pool's. Copying the vector adds two more, which makes 4.
        EXPECT_EQ(a->getReferenceCount(), 2u);
        engine::Vector<Counted*> copy(v);
        EXPECT_EQ(a->getReferenceCount(), 4u);
        // With true, both occurrences of a go, leaving only b, which moves from index 1 to 0.
        EXPECT_TRUE(v.eraseObject(a, true));
        EXPECT_EQ(v.size(), 1u);
        EXPECT_EQ(v.getIndex(b), 0);
        EXPECT_EQ(v.at(5), nullptr);
        // The copy holds the last two references to a, so clearing it destroys a, while b lives on
        // in v.
        copy.clear();
        EXPECT_EQ(g_alive, 1);
        v.insert(0, Counted::create());
        EXPECT_EQ(v.size(), 2u);
    }
    // The object inserted last still has its pool reference after v is gone, so the count reaches
    // 0 only with this drain.
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(g_alive, 0);
}

TEST(Ref, NodeTreeOwnershipIsReleasedWithTheRoot) {
    g_alive = 0;
    engine::Node* root = engine::Node::create();
    // Without this the drain below would destroy the root, and the child with it.
    root->retain();
    engine::Node* child = engine::Node::create();
    root->addChild(child);
    Counted* token = Counted::create();
    child->setUserObject(token);
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(child->getReferenceCount(), 1u);  // the parent's
    EXPECT_EQ(g_alive, 1);
    root->release();  // child and its user object go with it
    EXPECT_EQ(g_alive, 0);
}

TEST(Value, ConvertsBetweenKindsAndNests) {
    engine::Value i(42), d(2.5), b(true), s("17"), t("abc");
    EXPECT_EQ(i.asString(), "42");
    EXPECT_EQ(d.asInt(), 2);
    EXPECT_EQ(b.asInt(), 1);
    EXPECT_EQ(s.asInt(), 17);
    EXPECT_EQ(t.asInt(), 0);
    // A string is judged by its content: "0" reads as false although it is not empty.
    EXPECT_FALSE(engine::Value("0").asBool());
    EXPECT_TRUE(engine::Value::Null.isNull());
    engine::ValueMap m;
    m["list"] = engine::ValueVector{engine::Value(1), engine::Value("x")};
    m["n"] = 3;
    engine::Value v(m);
    engine::Value copy = v;
    EXPECT_EQ(copy, v);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().at(1).asString(), "x");
    EXPECT_TRUE(i.asValueMap().empty());  // wrong kind reads as empty
}

}  // namespace
