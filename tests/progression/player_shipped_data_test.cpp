/*
 * Runs the managers on the data under "assert" rather than the small fixture set, so a mistake in
 * that data fails here. The base fixture loads the configuration, startAll builds the new player,
 * and the lists parsed from the INI are checked against what the managers hold. Two table walks
 * then add allies and redeem codes on that same player.
 */
#include "core/cell_parser.h"
#include "prog_fixture.h"

namespace {

// The shipped data gives a new player every default gun, tool and ally it lists.
class ShippedData : public ProgressionTest {
protected:
    std::string dataRoot() const override { return std::string(ZAVEL_SOURCE_DIR) + "/assert"; }
    static std::vector<IdNum> list(const char* key) {
        std::vector<IdNum> out;
        CellParser::readStringData((const char*)config()->ini[key], out);
        return out;
    }
};

TEST_F(ShippedData, ANewPlayerGetsEveryDefault) {
    ASSERT_TRUE(configLoaded);
    startAll();
    for (const IdNum& gun : list("default_weapon")) {
        // ASSERT ends the test on a missing gun, because the next line dereferences the pointer.
        ASSERT_NE(weapons()->getWeaponData(gun.id), nullptr) << "gun " << gun.id;
        // A listed number below 1 still means level 1: an entry with 0 expects 1, one with 3
        // expects 3.
        EXPECT_EQ(weapons()->getWeaponData(gun.id)->level, std::max(1, gun.num));
    }
    EXPECT_TRUE(weapons()->checkWeapon());
    for (const IdNum& tool : list("default_tool")) {
        ASSERT_NE(tools()->getToolData(tool.id), nullptr) << "tool " << tool.id;
        EXPECT_EQ(tools()->getToolData(tool.id)->num, tool.num);
    }
    for (const IdNum& ally : list("default_ally")) {
        EXPECT_NE(player()->getAllyData(ally.id), nullptr) << "ally " << ally.id;
    }
    EXPECT_NE(player()->getRoleData(1), nullptr);
    EXPECT_GT(player()->getProp(3), 0);
    EXPECT_EQ(player()->getProp(3), player()->getProp(7));

    // Every ally and boat of the monster table can be owned.
    DataTable& monsters = config()->monsterTable;
    for (int i = 1; i < monsters.GetRowCount(); ++i) {
        TableRow* row = monsters.GetRow(i);
        int id = (int)(*row)["id"];
        // Rows whose isAlly is 0 or negative are skipped.
        if ((int)(*row)["isAlly"] < 1) continue;
        player()->addAlly(id, 1, false, false);
        EXPECT_NE(player()->getAllyData(id), nullptr) << "monster " << id;
    }
    // And every gift code leads to a reward.
    DataTable& codes = config()->codeExchangeTable;
    for (int i = 1; i < codes.GetRowCount(); ++i) {
        std::string code = (*codes.GetRow(i))["code"].str();
        EXPECT_EQ(player()->getCodeResult(code), 0) << code;
    }
}

}  // namespace
