/*
 * Opens level 2, steps until the battle reports its start, then runs on briefly and expects
 * monsters on the field.
 */
#include "hud_fixture.h"

namespace hudtest {
namespace {

TEST_F(HudTest, ALevelPlays) {
    ASSERT_TRUE(configLoaded);
    ASSERT_TRUE(openLevel(2));
    EXPECT_TRUE(windows()->isOpen(WindowId::Battle));
    EXPECT_TRUE(stepUntil([] { return mgr()->isBattleStart(); }, 600));
    advance(10);
    EXPECT_GT(mgr()->getMonsters().size(), 0u);
    for (auto& l : logs) printf("%s\n", l.c_str());
}

}  // namespace
}  // namespace hudtest
