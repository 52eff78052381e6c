// The base window's panel animation: timing, restarts and cancellation.

#include "window_test_support.h"

using namespace wintest;
using ui::window::Private::WindowHide;
using ui::window::Private::WindowShow;

namespace {

// Runs the panel animation directly on an open test window, with counters as callbacks to show
// when and how often an action reports its end.
class BgActionTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(manager->open(91, 1));
        window = manager->getWindow(91);
        bg = window->getBg();
        ASSERT_NE(bg, nullptr);
    }
    // The callback holds the bare pointer, so the counter must live as long as an action may still
    // finish.
    std::function<void()> count(int* n) {
        return [n] { ++*n; };
    }

    ui::WindowManager::BaseWindow* window = nullptr;
    engine::ui::Widget* bg = nullptr;
};

}  // namespace

TEST_F(BgActionTest, ShowPopsInOverThreeStepsThenCalls) {
    int calls = 0;
    // The scale jumps to 0.01, overshoots to about 1.05 at 0.1 s, dips to about 0.97 at 0.22 s and
    // settles at 1 between 0.30 and 0.35 s, when the callback runs once.
    window->doBgAction(WindowShow, count(&calls));
    EXPECT_FLOAT_EQ(bg->getScale(), 0.01f);
    advance(0.1);
    EXPECT_NEAR(bg->getScale(), 1.05f, 0.02f);
    advance(0.12);
    EXPECT_NEAR(bg->getScale(), 0.97f, 0.02f);
    advance(0.08);
    EXPECT_EQ(calls, 0);  // 0.30 s: not yet
    advance(0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(bg->getScale(), 1.0f);
    advance(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(BgActionTest, ShowAlwaysStartsFromTheSmallestScale) {
    advance(0.5);
    bg->setScale(1);
    window->doBgAction(WindowShow, nullptr);  // no callback: fine
    EXPECT_FLOAT_EQ(bg->getScale(), 0.01f);
    advance(0.4);
    EXPECT_FLOAT_EQ(bg->getScale(), 1.0f);
}

TEST_F(BgActionTest, HideShrinksFromWhereItIsAndASecondActionCancelsTheFirst) {
    int shown = 0, hidden = 0;
    window->doBgAction(WindowShow, count(&shown));
    advance(0.15);
    const float mid = bg->getScale();
    // Starting the shrink stops the pop-in together with its callback, so shown stays 0. The
    // shrink ends between 0.05 and 0.12 s.
    window->doBgAction(WindowHide, count(&hidden));
    EXPECT_FLOAT_EQ(bg->getScale(), mid);  // the shrink starts where the pop-in stopped
    advance(0.05);
    EXPECT_EQ(hidden, 0);
    advance(0.07);
    EXPECT_EQ(hidden, 1);
    EXPECT_NEAR(bg->getScale(), 0.01f, 1e-4);
    advance(1);
    EXPECT_EQ(shown, 0);  // cancelled with its callback
}

TEST_F(BgActionTest, HideWithTheScaleEndClosesTheWindow) {
    // The window closes through the callback at the end of the shrink, not when the shrink starts.
    window->doBgAction(WindowHide, [this] { window->onScaleEnd(); });
    advance(0.12);
    EXPECT_FALSE(manager->isOpen(91));
    EXPECT_EQ(only({"CLOSE"}), (std::vector<std::string>{"CLOSE 91"}));
}

TEST_F(BgActionTest, NoPanelOrUnknownActionDoesNothing) {
    ASSERT_TRUE(manager->open(94, 1));
    ui::WindowManager::BaseWindow* bare = manager->getWindow(94);
    EXPECT_EQ(bare->getBg(), nullptr);
    int calls = 0;
    bare->doBgAction(WindowShow, count(&calls));
    bare->doBgAction(WindowHide, count(&calls));
    // An unknown action leaves the scale alone and drops the callback, just as a window without a
    // panel does; code waiting for that callback would wait forever.
    window->doBgAction(static_cast<ui::window::Private::WindowAction>(7), count(&calls));
    EXPECT_FLOAT_EQ(bg->getScale(), 1.0f);
    advance(1);
    EXPECT_EQ(calls, 0);
}
