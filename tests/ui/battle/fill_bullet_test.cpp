// The refill offer (window 17): the owned refill item, the pause, and exactly one answer with
// the last choice and the kind, after the popup has shrunk away.

#include "battle_windows_fixture.h"
#include "ui/battle/fill_bullet.h"

namespace battlewin {

namespace {

using ui::window::FillBullet;

// The battle screen's side: hears the answers.
class Opener : public engine::Ref {
public:
    void onAddOthers(int choice, int kind) {
        answers.push_back({choice, kind});
        openAtAnswer = ui::WindowManager::GetSingleton()->isOpen(WindowId::FillBullet);
    }
    std::vector<std::pair<int, int>> answers;
    bool openAtAnswer = true;
};

class FillBulletTest : public BattleWinTest {
protected:
    bool offer(int kind, Opener* to = nullptr) {
        if (!to) to = &opener;
        return manager->open<WindowId::FillBullet>(2, kind, 0, to, &Opener::onAddOthers);
    }
    Widget* part(const char* name) { return widget(WindowId::FillBullet, name); }
    void popIn() { advance(0.4); }
    void shrink() { advance(0.15); }
    // The player owns the store item of that kind.
    void own(int othertype, int count) {
        pve()->addOtherData(config()->storeTable.FindRow("othertype", std::to_string(othertype).c_str()));
        pve()->getOtherDataByType(othertype)->num = count;
    }

    Opener opener;
};

}  // namespace

TEST_F(FillBulletTest, ItShowsTheOwnedRefillAndPausesTheBattle) {
    enterBattle(2);
    own(2, 2);
    ASSERT_TRUE(offer(FillBullet::kAmmo));
    EXPECT_TRUE(battle()->isBattlePause());
    EXPECT_FALSE(part("img_item_other")->isVisible());
    EXPECT_TRUE(part("img_bullet_bg")->isVisible());
    EXPECT_EQ(textOf(widget(WindowId::FillBullet, "img_bullet_bg", "num")), "2");
    EXPECT_EQ(textOf(widget(WindowId::FillBullet, "img_bullet_bg", "name")), "Ammo Crate");
    EXPECT_EQ(pictureOf(widget(WindowId::FillBullet, "img_bullet_bg", "icon")), "icon/other/ammo_crate.png");
    popIn();
    EXPECT_TRUE(drawsText("Ammo Crate"));
    ASSERT_TRUE(tap(part("btn_ok")));
    shrink();
    EXPECT_EQ(opener.answers, (std::vector<std::pair<int, int>>{{1, FillBullet::kAmmo}}));
    EXPECT_FALSE(opener.openAtAnswer);
    // The opener resumes the battle; the popup does not.
    EXPECT_TRUE(battle()->isBattlePause());
    EXPECT_EQ(pve()->getOtherDataByType(2)->num, 2);  // and uses the item itself
}

TEST_F(FillBulletTest, EveryWayOutAnswersOnceWithTheKindPassedIn) {
    struct Case {
        const char* where;  // a button, or null for the background
        bool waitPopIn;
        int kind;
        int choice;
    };
    const Case cases[] = {{"btn_ok", true, FillBullet::kTool, 1},
                          {"btn_cancle", true, FillBullet::kRage, 0},
                          {nullptr, true, FillBullet::kAmmo, 0},
                          {nullptr, false, FillBullet::kTool, 0}};  // the background works at once
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where ? c.where : "background");
        opener.answers.clear();
        ASSERT_TRUE(offer(c.kind));
        if (c.waitPopIn) popIn();
        ASSERT_TRUE(tap(c.where ? part(c.where)->getWorldPosition() : Vec2(40, 40)));
        EXPECT_TRUE(opener.answers.empty());
        shrink();
        EXPECT_EQ(opener.answers, (std::vector<std::pair<int, int>>{{c.choice, c.kind}}));
        EXPECT_FALSE(isOpen(WindowId::FillBullet));
        advance(0.5);
        EXPECT_EQ(opener.answers.size(), 1u);
    }
}

// Once the popup starts closing its choice stands: taps during the shrink neither turn the OK
// into a cancel nor start the shrink over.
TEST_F(FillBulletTest, TapsDuringTheShrinkKeepTheFirstChoiceAndDoNotHoldThePopup) {
    ASSERT_TRUE(offer(FillBullet::kAmmo));
    popIn();
    tap(part("btn_ok"));
    EXPECT_LT(part("bg")->getScale(), 1.0f);
    tap(part("btn_cancle"));
    // The cancel button and the background in turn.
    for (int i = 0; i < 8 && isOpen(WindowId::FillBullet); ++i) {
        if (i % 2) {
            tap(part("btn_cancle"));
        } else {
            tap(Vec2(40, 40));
        }
    }
    EXPECT_FALSE(isOpen(WindowId::FillBullet));
    EXPECT_EQ(opener.answers, (std::vector<std::pair<int, int>>{{1, FillBullet::kAmmo}}));
    advance(0.5);
    EXPECT_EQ(opener.answers.size(), 1u);
}

TEST_F(FillBulletTest, TheButtonsWaitForThePopInAndAReopenedPopupStartsUndecided) {
    ASSERT_TRUE(offer(FillBullet::kTool));
    advance(0.1);
    EXPECT_TRUE(tap(part("btn_ok")));  // swallowed, no answer
    advance(0.5);
    EXPECT_TRUE(isOpen(WindowId::FillBullet));
    EXPECT_TRUE(opener.answers.empty());
    tap(part("btn_ok"));
    shrink();
    ASSERT_TRUE(offer(FillBullet::kTool));
    popIn();
    tap(Vec2(40, 40));
    shrink();
    EXPECT_EQ(opener.answers, (std::vector<std::pair<int, int>>{{1, FillBullet::kTool}, {0, FillBullet::kTool}}));
}

TEST_F(FillBulletTest, WithoutTheItemTheCountIsEmptyAndOkStillAnswersYes) {
    ASSERT_EQ(pve()->getOtherDataByType(4), nullptr);
    ASSERT_TRUE(offer(FillBullet::kRage));
    EXPECT_EQ(textOf(widget(WindowId::FillBullet, "img_bullet_bg", "num")), "");
    popIn();
    tap(part("btn_ok"));
    shrink();
    EXPECT_EQ(opener.answers, (std::vector<std::pair<int, int>>{{1, FillBullet::kRage}}));
}

TEST_F(FillBulletTest, WithoutAnOpenerItClosesAndCallsNobody) {
    ASSERT_TRUE(manager->open(WindowId::FillBullet, 2, 2, 0, nullptr, &Opener::onAddOthers));
    popIn();
    tap(part("btn_ok"));
    shrink();
    EXPECT_FALSE(isOpen(WindowId::FillBullet));
    EXPECT_TRUE(opener.answers.empty());
}

}  // namespace battlewin
