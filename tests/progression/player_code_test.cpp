/*
 * Checks the gift codes of the player manager: looking a code up, redeeming it once, and keeping
 * the redeemed list in the profile file. The helper redeem() chains the manager's calls with the
 * reward dispatcher, and a second PlayerManager reading the same file plays the part of a restart.
 */
#include "prog_fixture.h"
#include "progression/item_grant.h"

namespace {

class PlayerCodes : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        startAll();
    }
    // What the gift-code window does with a typed text.
    int redeem(const std::string& text) {
        // The result is 0 for a code that can be redeemed, -1 for one already redeemed and -2 for
        // an unknown text; a refused code leaves here, before anything is recorded or paid.
        int result = player()->getCodeResult(text);
        if (result != 0) return result;
        player()->addCode(text);
        TableRow* row = player()->getCodeConfig(text);
        ItemGrant::grantText(row ? (*row)["reward"].str() : std::string(), 1);
        return 0;
    }
};

TEST_F(PlayerCodes, ACodeIsRedeemedOnceAlsoAfterARestart) {
    EXPECT_EQ(redeem("ZAVEL2026"), 0);
    EXPECT_EQ(player()->getProp(1), 1800);
    EXPECT_EQ(player()->getProp(4), 7);
    EXPECT_EQ(player()->getProp(2), 10);  // the first row of the two with this code pays
    EXPECT_EQ(redeem("ZAVEL2026"), -1);
    EXPECT_EQ(player()->getProp(1), 1800);

    PlayerManager again;
    again.Init();
    EXPECT_EQ(again.getCodeResult("ZAVEL2026"), -1);
    EXPECT_TRUE(again.getCodeReceive("ZAVEL2026"));
}

TEST_F(PlayerCodes, CodesCompareExactly) {
    const struct {
        const char* text;
        int result;
    } cases[] = {
        {"ZAVEL2026", 0}, {"zavel2026", -2}, {"ZAVEL2026 ", -2}, {" ZAVEL2026", -2},   {"Gift", 0},
        {"GIFT", -2},     {"", -2},          {"%s%s%n%n", -2},   {"../../data/x", -2},
    };
    for (const auto& c : cases) EXPECT_EQ(player()->getCodeResult(c.text), c.result) << c.text;
    EXPECT_EQ(player()->getCodeConfig("zavel2026"), nullptr);
    TableRow* row = player()->getCodeConfig("ZAVEL2026");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((int)(*row)["id"], 1);
}

TEST_F(PlayerCodes, AddingARedeemedCodeChangesNothing) {
    player()->addCode("Gift");
    // The bytes are read straight from disk, so the save of the first addCode has to be out before
    // they can serve as the reference.
    flushSaves();
    std::string before = TempDir::read(playerFile());
    int writes = saveFileWriteCount();
    player()->addCode("Gift");
    EXPECT_EQ(player()->getCodeList().size(), 1u);
    EXPECT_EQ(saveFileWriteCount(), writes);
    EXPECT_EQ(TempDir::read(playerFile()), before);
    EXPECT_EQ(readDict(playerFile())["code"], "[\"Gift\"]\n");
}

TEST_F(PlayerCodes, CodeExchangeFlag) {
    player()->setCodeExchange();
    EXPECT_EQ(section(playerFile(), "player")["have_code_exchange"].asInt(), 1);
}

}  // namespace
