/*
 * Checks that a granted item goes to the store that claimed its kind last, and that the claim
 * falls back to the earlier store once the newer one is gone. A store owned by the test claims
 * kinds when it is built and gives them up when it is destroyed, so its scope decides who receives
 * a grant. Reports left over from start-up are taken first, so the comparisons see only what the
 * grants themselves produced.
 */
#include <string>
#include <vector>

#include "engine/analytics/stats_client.h"
#include "item_types.h"
#include "prog_fixture.h"
#include "progression/item_grant.h"
#include "services/sdk_analytics.h"

namespace {

class ItemGrants : public ReportingTest {
protected:
    // Taking also empties the list, so a bare call discards everything reported so far.
    static std::vector<std::string> reports() { return take(); }
    // Counts matching lines, not occurrences: a line holding the text twice adds one.
    int logged(const std::string& part) const {
        int n = 0;
        for (const std::string& line : logs) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
};

// A store of the test's own, made beside the game's.
struct CountingStore {
    struct Got {
        int type, id, num;
        bool operator==(const Got&) const = default;
    };
    std::vector<Got> got;
    // Both the claim's key and the callback hold this object's address, so it must stay where it
    // was built and must drop its claim before it dies. That is why copying is deleted.
    explicit CountingStore(std::initializer_list<int> kinds) {
        ItemGrant::keepKinds(this, kinds, [this](int type, int id, int num) {
            got.push_back({type, id, num});
        });
    }
    ~CountingStore() { ItemGrant::dropKinds(this); }
    CountingStore(const CountingStore&) = delete;
    CountingStore& operator=(const CountingStore&) = delete;
};

TEST_F(ItemGrants, EachKindReachesTheStoreThatKeepsItAndTheNewestStoreKeepsIt) {
    startAll();
    reports();
    {
        CountingStore mine({ItemType::Tool, ItemType::Coin});
        const int coins = player()->getProp(ItemType::Coin);
        const int toolsBefore = tools()->getToolData(3) ? tools()->getToolData(3)->num : 0;
        // Each entry is kind_id_number. The last one, "9_2", has no number and grants one gun, as
        // its report shows.
        ItemGrant::grantText("8_3_2|1_0_40|9_2", 4);
        EXPECT_EQ(mine.got,
                  (std::vector<CountingStore::Got>{{ItemType::Tool, 3, 2}, {ItemType::Coin, 0, 40}}));
        // The newest store replaces the game's store instead of sharing with it: the 40 coins
        // reach only the test's store.
        EXPECT_EQ(player()->getProp(ItemType::Coin), coins);
        EXPECT_EQ(tools()->getToolData(3) ? tools()->getToolData(3)->num : 0, toolsBefore);
        EXPECT_NE(weapons()->getWeaponData(2), nullptr);  // the gun store still keeps guns
        // Reported as gains whoever keeps them.
        EXPECT_EQ(reports(), (std::vector<std::string>{"bonus(\"tool_3\",2,1.0,4)", "bonus(40.0,4)",
                                                       "bonus(\"weapon_2\",1,1.0,4)"}));
    }
    // The test's store is gone: the game's stores keep their kinds again.
    const int coins = player()->getProp(ItemType::Coin);
    ItemGrant::grant(ItemType::Coin, 0, 5, true, 4);
    ItemGrant::grant(ItemType::Tool, 3, 2, true, 4);
    EXPECT_EQ(player()->getProp(ItemType::Coin), coins + 5);
    ASSERT_NE(tools()->getToolData(3), nullptr);
    EXPECT_GE(tools()->getToolData(3)->num, 2);
}

TEST_F(ItemGrants, AnItemForAStoreNotMadeYetIsToldAndNotReportedAsGiven) {
    player()->Init();
    reports();
    // A precondition: with a tool manager already made, the grant would find its store and the
    // message below would never be logged.
    ASSERT_EQ(ToolManager::ExistingSingleton(), nullptr);
    ItemGrant::grant(ItemType::Tool, 3, 2, true, 4);
    EXPECT_EQ(logged("no store keeps items of kind 8 yet; 2 of item 3 not given"), 1);
    EXPECT_TRUE(reports().empty());

    // Kinds that exist only in the tables grant nothing and are still reported, as before.
    ItemGrant::grant(ItemType::Unused12, 7, 1, true, 4);
    EXPECT_EQ(reports(), (std::vector<std::string>{"bonus(\"blood_pack_7\",1,1.0,4)"}));
    EXPECT_EQ(logged("no store keeps items of kind 12"), 0);
}

TEST_F(ItemGrants, ATornDownGameLeavesNoStoreBehind) {
    startAll();
    pve();
    for (int type :
         {ItemType::Coin, ItemType::Tool, ItemType::Gun, ItemType::Ammo, ItemType::Ally, ItemType::Store})
        EXPECT_TRUE(ItemGrant::kept(type)) << type;
    // The same kinds are checked before and after, so a false result here means a dropped claim,
    // not one never made.
    gamereset::resetGame();
    for (int type :
         {ItemType::Coin, ItemType::Tool, ItemType::Gun, ItemType::Ammo, ItemType::Ally, ItemType::Store})
        EXPECT_FALSE(ItemGrant::kept(type)) << type;
}

}  // namespace
