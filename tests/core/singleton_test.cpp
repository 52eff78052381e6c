#include <gtest/gtest.h>

#include "core/singleton.h"

namespace {

struct First : Singleton<First> {
    int value = 1;
};
struct Second : Singleton<Second> {
    Second() { First::GetSingleton()->value = 2; }  // a constructor may use other singletons
};

}  // namespace

TEST(Singleton, CreatedOnceAndRegisteredInCreationOrder) {
    SimpleArray<SingletonBase*>* registry = SingletonBase::Singletons(nullptr);
    int before = registry->size();

    Second* s = Singleton<Second>::GetSingleton();
    EXPECT_EQ(s, Second::GetSingletonPtr());
    First* f = First::GetSingleton();
    EXPECT_EQ(f->value, 2);
    EXPECT_EQ(f, Singleton<First>::GetSingletonPtr());

    // Second's constructor made First, which registered before Second itself.
    ASSERT_EQ(registry->size(), before + 2);
    EXPECT_EQ((*registry)[before], static_cast<SingletonBase*>(f));
    EXPECT_EQ((*registry)[before + 1], static_cast<SingletonBase*>(s));

    // Directly constructed instances are not the singleton and are not registered.
    First local;
    EXPECT_NE(&local, First::GetSingleton());
    EXPECT_EQ(registry->size(), before + 2);
}

TEST(Singleton, NullRegistrationOnlyMakesTheRegistry) {
    SimpleArray<SingletonBase*>* registry = SingletonBase::Singletons(nullptr);
    ASSERT_NE(registry, nullptr);
    int before = registry->size();
    EXPECT_EQ(SingletonBase::Singletons(nullptr), registry);
    EXPECT_EQ(registry->size(), before);
}

TEST(SimpleArray, StartsWithOneZeroedBlockAndGrowsByTwo) {
    SimpleArray<void*> a(0);
    EXPECT_EQ(a.blockCount(), 1);
    EXPECT_EQ(a.blockSize(), 16);
    EXPECT_TRUE(a.empty());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a[i], nullptr);

    int values[17];
    for (int i = 0; i < 16; ++i) a.push_back(&values[i]);
    EXPECT_EQ(a.blockCount(), 1);
    a.push_back(&values[16]);
    EXPECT_EQ(a.blockCount(), 3);
    ASSERT_EQ(a.size(), 17);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(a[i], &values[i]) << i;
    for (int i = 17; i < 48; ++i) EXPECT_EQ(a[i], nullptr);  // new blocks are zeroed
}

TEST(SimpleArray, EraseKeepsOrderAndIgnoresOutOfRange) {
    SimpleArray<long> a(0);
    for (long v : {10L, 20L, 30L, 40L}) a.push_back(v);
    a.erase(4);
    EXPECT_EQ(a.size(), 4);
    a.erase(2);
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0], 10);
    EXPECT_EQ(a[1], 20);
    EXPECT_EQ(a[2], 40);
    a.pop_back();
    EXPECT_EQ(a.size(), 2);
    a.pop_back();
    a.pop_back();
    a.pop_back();  // below zero is ignored
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(a.blockCount(), 1);  // storage is never given back
}

TEST(SimpleArray, AllocOnlyGrowsAndEmpties) {
    SimpleArray<long> a(40);
    EXPECT_EQ(a.blockCount(), 3);
    a.push_back(5);
    a.alloc(20);  // enough blocks already: nothing changes
    EXPECT_EQ(a.size(), 1);
    a.alloc(100);
    EXPECT_EQ(a.blockCount(), 7);
    EXPECT_EQ(a.size(), 0);
    a.clear();
    EXPECT_EQ(a.blockCount(), 0);
    a.push_back(9);  // grows from nothing
    EXPECT_EQ(a.blockCount(), 2);
    EXPECT_EQ(a[0], 9);
}
