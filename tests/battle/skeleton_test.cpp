#include "battle_fixture.h"

namespace battletest {

// The ground stands: the shipped data loads, the managers start and frames run.
TEST_F(BattleTest, ShippedDataLoadsAndFramesRun) {
    EXPECT_TRUE(configLoaded);
    EXPECT_GT(config()->gameTable.GetRowCount(), 1);
    step(3);
    EXPECT_FALSE(mgr()->isBattleStart());
    EXPECT_EQ(mgr()->getGameId(), 0);
}

}  // namespace battletest
