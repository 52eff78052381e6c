// The gift-code window: what each typed text gets (sound and message), a valid code granted
// once and still redeemed after a restart, the reward cards, the second try, the ways out and
// a reopening.

#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "item_types.h"
#include "progression/save_file.h"
#include "ui/meta/code_exchange.h"
#include "ui/meta/meta_fixture.h"

namespace {

using ui::window::CodeExchange;
using metatest::MetaTest;

// 28 bytes, and 29 bytes in 28 characters (the last one takes two bytes).
const char* const k28 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12";
const char* const k29 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1\xc3\xa9";

class GiftCodeTest : public MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        replaceTable(config()->codeExchangeTable,
                     "code_exchange\n"
                     "id\tcode\treward\n"
                     "1\tAB\t1_0_100\n"
                     "2\tABCDEFGHIJKLMNOPQRSTUVWXYZ12\t2_0_5\n"
                     "3\tSIX\t1_0_1|2_0_2|3_0_3|4_0_4|1_0_5|2_0_6\n"
                     "4\tQ\"UO\\TE\t4_0_1\n"
                     "5\tNONE\t\n");
    }
    void open() {
        ASSERT_TRUE(windows->open(WindowId::CodeExchange));
        win = ui::WindowManager::GetSingleton()->findWindow<CodeExchange>();
        advance(0.4);  // the pop-in
    }
    // Types the text (as the keyboard leaves it in the field) and taps the confirm button.
    void confirm(const std::string& text) {
        win->getInputField()->setString(text);
        tap(win->getOkButton());
    }
    bool cardShown(int i) const {
        engine::ui::Widget* card = win->getRewardCard(i);
        return card && card->isVisible();
    }
    std::string cardNum(int i) const {
        auto* num = engine::ui::findWidget<engine::ui::TextBMFont>(win->getRewardCard(i), "num");
        return num ? num->getString() : std::string();
    }
    std::string cardIcon(int i) const {
        auto* icon = engine::ui::findWidget<engine::ui::ImageView>(win->getRewardCard(i), "icon");
        return icon && icon->isVisible() ? icon->getTextureFile() : std::string();
    }

    CodeExchange* win = nullptr;
};

TEST_F(GiftCodeTest, EachTypedTextGetsItsSoundAndMessage) {
    open();
    const struct {
        std::string typed;
        const char* key;
        bool refused;
        int coins;  // coins gained
        const char* why;
    } cases[] = {
        {"", "ui_code_nocode", true, 0, "nothing typed"},
        {"   ", "ui_code_nocode", true, 0, "only blanks"},
        {"ab", "ui_code_error_unable", true, 0, "letter case counts"},
        {"A\tB", "ui_code_error_unable", true, 0, "a tab is kept and compared"},
        {k29, "ui_code_error_length", true, 0, "29 bytes"},
        {"A B", "ui_code_succeed", false, 100, "blanks go: AB"},
        {" A  B ", "ui_code_error_already", true, 0, "AB again"},
        {k28, "ui_code_succeed", false, 0, "28 bytes"},
    };
    for (const auto& c : cases) {
        const int refusals = heard(CodeExchange::kRefusalSound);
        const int coins = player()->getProp(ItemType::Coin);
        // Each case on a fresh window: a success shrinks the panel away.
        windows->close(WindowId::CodeExchange);
        open();
        confirm(c.typed);
        EXPECT_EQ(win->getMessageKey(), c.key) << c.why;
        EXPECT_EQ(win->getInputDec()->getString(), config()->getMsgString(c.key)) << c.why;
        EXPECT_EQ(heard(CodeExchange::kRefusalSound), refusals + (c.refused ? 1 : 0)) << c.why;
        EXPECT_EQ(player()->getProp(ItemType::Coin), coins + c.coins) << c.why;
        EXPECT_TRUE(win->getOkButton()->isTouchEnabled()) << c.why;
        advance(0.5);  // the refusal sound plays once at a time
    }
    EXPECT_EQ(player()->getCodeList(), (std::vector<std::string>{"AB", k28}));
    // The field takes at most 28 characters: a 29th typed one never arrives.
    win->getInputField()->setString(std::string(k28) + "3");
    EXPECT_EQ(win->getInputField()->getString(), k28);
}

TEST_F(GiftCodeTest, AValidCodeIsGrantedOnceAndStaysRedeemedAfterARestart) {
    const int bread = player()->getProp(ItemType::Bread);
    open();
    confirm("Q\"UO\\TE");
    EXPECT_EQ(win->getMessageKey(), "ui_code_succeed");
    EXPECT_EQ(player()->getProp(ItemType::Bread), bread + 1);
    // A second confirmation while the panel still waits: already redeemed, nothing more.
    advance(0.1);
    confirm("Q\"UO\\TE");
    EXPECT_EQ(win->getMessageKey(), "ui_code_error_already");
    EXPECT_EQ(player()->getProp(ItemType::Bread), bread + 1);

    flushSaves();
    PlayerManager again;
    again.Init();
    EXPECT_EQ(again.getCodeResult("Q\"UO\\TE"), -1);
    EXPECT_EQ(again.getProp(ItemType::Bread), bread + 1);
}

TEST_F(GiftCodeTest, SixRewardsAreAllGrantedAndTheFirstFourShow) {
    const int coins = player()->getProp(ItemType::Coin);
    const int gold = player()->getProp(ItemType::Gold);
    const int energy = player()->getProp(ItemType::Energy);
    const int bread = player()->getProp(ItemType::Bread);
    open();
    confirm("SIX");
    EXPECT_EQ(player()->getProp(ItemType::Coin), coins + 6);
    EXPECT_EQ(player()->getProp(ItemType::Gold), gold + 8);
    EXPECT_EQ(player()->getProp(ItemType::Energy), energy + 3);
    EXPECT_EQ(player()->getProp(ItemType::Bread), bread + 4);
    // The panel waits, shrinks away, and the reward panel comes.
    EXPECT_FALSE(win->getRewardPanel()->isVisible());
    advance(0.6);
    EXPECT_FLOAT_EQ(win->getBg()->getScale(), 0.0f);
    EXPECT_TRUE(win->getRewardPanel()->isVisible());
    EXPECT_TRUE(win->getRewardPanel()->isTouchEnabled());
    for (int i = 0; i < CodeExchange::kCards; ++i) EXPECT_TRUE(cardShown(i)) << i;
    EXPECT_EQ(cardNum(0), "1");
    EXPECT_EQ(cardNum(3), "4");
    EXPECT_EQ(cardIcon(0), "gui/icon/glodcoin.png");
    EXPECT_EQ(cardIcon(1), "gui/icon/coin_gold.png");
    EXPECT_EQ(cardIcon(2), "gui/icon/oilbottle.png");
    EXPECT_EQ(cardIcon(3), "gui/icon/bread.png");

    // A tap on the reward panel lets the rewards rise and closes the window.
    const engine::Vec2 before = win->getRewardCard(0)->getPosition();
    tapAt(engine::Vec2(640, 150));
    advance(0.25);
    EXPECT_GT(win->getRewardCard(0)->getPosition().y, before.y);
    EXPECT_TRUE(windows->isOpen(WindowId::CodeExchange));
    advance(0.4);
    EXPECT_FALSE(windows->isOpen(WindowId::CodeExchange));
    EXPECT_EQ(windowEventCount("CLOSE 20"), 1);

    // Reopened: the entry box again, empty, with the hint; the reward panel hidden.
    open();
    EXPECT_EQ(win->getInputField()->getString(), "");
    EXPECT_EQ(win->getMessageKey(), "ui_code_nocode");
    EXPECT_FALSE(win->getRewardPanel()->isVisible());
    EXPECT_FLOAT_EQ(win->getBg()->getScale(), 1.0f);
    EXPECT_TRUE(win->getBg()->isVisible());
}

TEST_F(GiftCodeTest, CardsShowTheItemsOfTheirKindAndAnEmptyListShowsNone) {
    open();
    confirm("NONE");
    EXPECT_EQ(win->getMessageKey(), "ui_code_succeed");
    advance(0.6);
    EXPECT_TRUE(win->getRewardPanel()->isVisible());
    for (int i = 0; i < CodeExchange::kCards; ++i) EXPECT_FALSE(cardShown(i)) << i;

    // Each kind's picture, and a kind without one shows its count alone.
    const struct {
        TypeIdNum item;
        std::string icon;
    } cases[] = {
        {{ItemType::Tool, 3, 2}, config()->toolTable.FindRowById(3)->Get("icon").str()},
        {{ItemType::Gun, 4, 1}, config()->weaponTable.FindRowById(4)->Get("icon").str()},
        {{ItemType::Ammo, 4, 30}, config()->weaponTable.FindRowById(4)->Get("icon").str()},
        {{ItemType::Ally, 2001, 1}, config()->monsterTable.FindRowById(2001)->Get("icon").str()},
        {{ItemType::Store, 2, 1}, config()->storeTable.FindRowById(2)->Get("icon").str()},
        {{ItemType::Rage, 0, 9}, ""},
        {{ItemType::Tool, 999, 1}, ""},
    };
    auto* icon = engine::ui::findWidget<engine::ui::ImageView>(win->getRewardCard(0), "icon");
    auto* num = engine::ui::findWidget<engine::ui::TextBMFont>(win->getRewardCard(0), "num");
    for (const auto& c : cases) {
        EXPECT_EQ(win->setIconImg(icon, num, c.item), !c.icon.empty()) << c.item.type;
        EXPECT_EQ(icon->isVisible(), !c.icon.empty()) << c.item.type;
        if (!c.icon.empty()) {
            EXPECT_EQ(icon->getTextureFile(), c.icon) << c.item.type;
        }
        EXPECT_EQ(num->getString(), std::to_string(c.item.num)) << c.item.type;
    }
}

TEST_F(GiftCodeTest, TheCloseButtonServesWhileThePanelShowsAndOutsideTapsDoNothing) {
    open();
    // A tap outside the panel does nothing.
    tapAt(engine::Vec2(20, 20));
    EXPECT_TRUE(windows->isOpen(WindowId::CodeExchange));
    // A touch-down on the field's background opens the keyboard for the field.
    runner.touchDown(middleOf(win->getInputBg()));
    EXPECT_EQ(engine::ui::TextField::attachedField(), win->getInputField());
    runner.touchUp(middleOf(win->getInputBg()));
    // Typing goes to the field; confirming closes the keyboard.
    win->getInputField()->insertText("A B");
    EXPECT_EQ(win->getInputField()->getString(), "A B");
    tap(win->getOkButton());
    EXPECT_EQ(engine::ui::TextField::attachedField(), nullptr);
    EXPECT_EQ(win->getCodeText(), "AB");

    windows->close(WindowId::CodeExchange);
    open();
    const int clicks = heard(CodeExchange::kClickSound);
    tap(win->getCloseButton());
    EXPECT_EQ(heard(CodeExchange::kClickSound), clicks + 1);
    EXPECT_FALSE(windows->isOpen(WindowId::CodeExchange));
    EXPECT_EQ(windowEventCount("CLOSE 20"), 2);
}

}  // namespace
