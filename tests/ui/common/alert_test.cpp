// The confirm box (window 3) with its shipped layout: it answers once, after it
// has closed, through real taps.

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/common/alert.h"
#include "window_test_support.h"

using namespace wintest;
using ui::window::Alert;

namespace {

// The opener: hears the answers.
class Opener : public engine::Ref {
public:
    void answer(bool sure) {
        answers.push_back(sure);
        if (reopen) {
            reopen = false;
            reopened = ui::WindowManager::GetSingleton()->open(3, "again", "sure?", this, &Opener::answer);
        }
    }
    std::vector<bool> answers;
    bool reopen = false;
    bool reopened = false;
};

class AlertTest : public WindowTest {
protected:
    bool openBox() {
        return manager->open(Alert::WINDOW_ID, "Notice", "Quit the game?", &opener, &Opener::answer);
    }
    engine::ui::Widget* widget(const char* name) {
        return engine::ui::findWidget(manager->getWindow(3)->getLayout(), name);
    }
    Vec2 at(const char* name) { return widget(name)->getWorldPosition(); }
    // Past the pop-in (0.32 s).
    void popIn() { advance(0.4); }
    // Past the shrink (0.1 s).
    void shrink() { advance(0.15); }

    Opener opener;
};

}  // namespace

TEST_F(AlertTest, OkAnswersTrueCancelAndOutsideAnswerFalse) {
    struct Case {
        const char* where;  // a button name, or null for a release outside the panel
        bool answer;
    };
    for (const Case& c : {Case{"btn_ok", true}, Case{"btn_cancle", false}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.where ? c.where : "outside");
        opener.answers.clear();
        ASSERT_TRUE(openBox());
        popIn();
        EXPECT_TRUE(tap(c.where ? at(c.where) : Vec2(60, 60)));
        EXPECT_TRUE(opener.answers.empty());  // not before the shrink ends
        shrink();
        EXPECT_EQ(opener.answers, std::vector<bool>{c.answer});
        EXPECT_FALSE(manager->isOpen(3));
        EXPECT_EQ(static_cast<Alert*>(manager->getWindow(3))->getConfirmed(), 0);  // reset on closing
    }
}

TEST_F(AlertTest, ShowsItsTextsInBlackAndClicksOnPress) {
    ASSERT_TRUE(openBox());
    auto* title = dynamic_cast<engine::ui::Text*>(widget("txt_1"));
    auto* text = dynamic_cast<engine::ui::Text*>(widget("txt_2"));
    ASSERT_TRUE(title && text);
    EXPECT_EQ(title->getString(), "Notice");
    EXPECT_EQ(text->getString(), "Quit the game?");
    EXPECT_EQ(title->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(widget("btn_ok")->getTag(), 1);
    EXPECT_EQ(widget("btn_cancle")->getTag(), 0);
    popIn();
    EXPECT_TRUE(runner->touchDown(at("btn_ok")));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(widget("btn_ok")->getColor(), engine::Color3B::GRAY);
    runner->touchUp(at("btn_ok"));
    EXPECT_EQ(widget("btn_ok")->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(AlertTest, ATapOnThePanelOutsideTheButtonsAnswersNothing) {
    ASSERT_TRUE(openBox());
    popIn();
    EXPECT_TRUE(tap(at("txt_1")));
    advance(0.5);
    EXPECT_TRUE(opener.answers.empty());
    EXPECT_TRUE(manager->isOpen(3));
}

// Once the box starts closing its answer stands: a cancel during the shrink neither changes the
// OK nor starts the shrink over (taps every two frames would otherwise hold the box up).
TEST_F(AlertTest, TapsDuringTheShrinkKeepTheFirstAnswerAndDoNotHoldTheBox) {
    ASSERT_TRUE(openBox());
    popIn();
    tap(at("btn_ok"));  // two frames: the shrink (0.1 s) is still running
    EXPECT_LT(widget("bg")->getScale(), 1.0f);
    EXPECT_TRUE(tap(at("btn_cancle")));  // where the shrinking button is now
    for (int i = 0; i < 8 && manager->isOpen(3); ++i) tap(at("btn_cancle"));
    EXPECT_FALSE(manager->isOpen(3));
    EXPECT_EQ(opener.answers, std::vector<bool>{true});
    advance(1);
    EXPECT_EQ(opener.answers.size(), 1u);
    // A new opening listens to its buttons again.
    ASSERT_TRUE(openBox());
    popIn();
    tap(at("btn_cancle"));
    shrink();
    EXPECT_EQ(opener.answers, (std::vector<bool>{true, false}));
}

TEST_F(AlertTest, TapsDuringThePopInAreIgnored) {
    ASSERT_TRUE(openBox());
    advance(0.2);
    EXPECT_TRUE(tap(at("btn_ok")));  // the button swallows the touch but answers nothing
    advance(0.5);
    EXPECT_TRUE(opener.answers.empty());
    EXPECT_TRUE(manager->isOpen(3));
    EXPECT_FLOAT_EQ(widget("bg")->getScale(), 1.0f);
    tap(at("btn_ok"));
    shrink();
    EXPECT_EQ(opener.answers, std::vector<bool>{true});
}

TEST_F(AlertTest, TheAnswerComesAfterTheBoxClosedSoItCanReopen) {
    opener.reopen = true;
    ASSERT_TRUE(openBox());
    popIn();
    tap(at("btn_ok"));
    shrink();
    EXPECT_EQ(opener.answers, std::vector<bool>{true});
    EXPECT_TRUE(opener.reopened);
    EXPECT_TRUE(manager->isOpen(3));
    EXPECT_EQ(only({"OPEN", "CLOSE"}), (std::vector<std::string>{"OPEN 3", "CLOSE 3", "OPEN 3"}));
    // The fresh box answers again.
    popIn();
    tap(at("btn_cancle"));
    shrink();
    EXPECT_EQ(opener.answers, (std::vector<bool>{true, false}));
}

TEST_F(AlertTest, WithoutTargetOrCallbackItClosesAndCallsNothing) {
    ASSERT_TRUE(
        manager->open(3, "t", "q", nullptr, static_cast<ui::window::Private::SEL_CallFuncB>(nullptr)));
    popIn();
    tap(at("btn_ok"));
    shrink();
    EXPECT_FALSE(manager->isOpen(3));
    ASSERT_TRUE(
        manager->open(3, "t", "q", &opener, static_cast<ui::window::Private::SEL_CallFuncB>(nullptr)));
    popIn();
    tap(at("btn_ok"));
    shrink();
    EXPECT_FALSE(manager->isOpen(3));
    EXPECT_TRUE(opener.answers.empty());
}

TEST_F(AlertTest, ClosingFromOutsideForgetsTheOpener) {
    ASSERT_TRUE(openBox());
    popIn();
    manager->closeAll();  // the confirmed quit
    advance(0.5);
    EXPECT_TRUE(opener.answers.empty());
    EXPECT_EQ(static_cast<Alert*>(manager->getWindow(3))->getConfirmed(), 0);
}
