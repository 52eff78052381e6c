// The toast (window 4): its holding times, closing itself, restarting and
// letting touches through.

#include <cmath>

#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "ui/common/alert_result.h"
#include "ui/common/common_func.h"
#include "ui_port.h"
#include "window_test_support.h"

using namespace wintest;
using ui::window::AlertResult;

namespace {

// Opens window 4 through CommonFunc and UiPort, steps simulated frames, and checks how long it
// shows and what its opacity, icon, text and touches do. Time is counted in frames, so the results
// do not depend on the speed of the machine. The window object is reused after closing, so several
// tests check that nothing from one showing leaks into the next.
class ToastTest : public WindowTest {
protected:
    // Seconds from now until the toast has closed (frames of 1/60 s).
    double secondsUntilClosed() {
        const uint64_t start = runner->frames();
        // EXPECT only records a timeout, so a toast that stays open still yields a number, about
        // 10 s for 600 frames. The longest showing expected here is 2.82 s.
        EXPECT_TRUE(runner->runUntil([this] { return !manager->isOpen(4); }, 600));
        return static_cast<double>(runner->frames() - start) / 60.0;
    }
    engine::ui::Widget* widget(const char* name) {
        return engine::ui::findWidget(manager->getWindow(4)->getLayout(), name);
    }
};

}  // namespace

TEST_F(ToastTest, ClosesItselfAfterPopInHoldFadeAndWait) {
    struct Case {
        int kind;
        int currency;  // -1: a plain message
        double hold;
    };
    // A currency shortens the hold of kinds 1 and 2 from 1.5 s to 0.5 s, while kind 0 holds 0.8 s
    // either way. Currency 0 is a valid value, so -1 marks a plain message.
    for (const Case& c : {Case{1, -1, 1.5}, Case{2, -1, 1.5}, Case{1, 2, 0.5}, Case{2, 0, 0.5},
                          Case{0, -1, 0.8}, Case{0, 3, 0.8}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " currency " + std::to_string(c.currency));
        journal().clear();
        if (c.currency < 0) {
            ASSERT_TRUE(CommonFunc::showAlertResult(c.kind, "No energy left"));
        } else {
            ASSERT_TRUE(CommonFunc::openNeedBuy(c.kind, "Not enough gold", c.currency));
        }
        EXPECT_FLOAT_EQ(static_cast<AlertResult*>(manager->getWindow(4))->holdTime(),
                        static_cast<float>(c.hold));
        // Pop-in, hold, fade and last wait: kind 1 with currency 2 gives 0.32 + 0.5 + 0.5 + 0.5 =
        // 1.82 s.
        const double expected = 0.32 + c.hold + 0.5 + 0.5;
        const double took = secondsUntilClosed();
        EXPECT_NEAR(took, expected, 3.0 / 60.0);
        EXPECT_EQ(only({"OPEN", "CLOSE"}), (std::vector<std::string>{"OPEN 4", "CLOSE 4"}));
    }
}

TEST_F(ToastTest, FadesOutBeforeClosingAndComesBackOpaque) {
    ASSERT_TRUE(CommonFunc::showAlertResult(1, "first"));
    // This is 2.37 s in: the fade ended at 2.32 s and the close is due at 2.82 s.
    advance(0.32 + 1.5 + 0.55);  // the fade is over, the last wait is running
    ASSERT_TRUE(manager->isOpen(4));
    EXPECT_EQ(widget("img_txtBg")->getOpacity(), 0);
    EXPECT_EQ(widget("txt_context")->getOpacity(), 0);
    advance(0.6);
    ASSERT_FALSE(manager->isOpen(4));

    ASSERT_TRUE(CommonFunc::showAlertResult(1, "second"));
    EXPECT_EQ(widget("img_txtBg")->getOpacity(), 255);
    EXPECT_EQ(widget("sign")->getOpacity(), 255);
    EXPECT_EQ(widget("sign_bg")->getOpacity(), 255);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(widget("txt_context"))->getString(), "second");
}

TEST_F(ToastTest, ReopeningWhileShowingRestartsIt) {
    ASSERT_TRUE(CommonFunc::showAlertResult(1, "first"));
    // The fade runs from 1.82 s to 2.32 s, so the second call lands in the middle of it.
    advance(2.0);  // holding is over: fading
    ASSERT_TRUE(CommonFunc::showAlertResult(1, "second"));
    EXPECT_EQ(only({"OPEN", "CLOSE"}), (std::vector<std::string>{"OPEN 4", "CLOSE 4", "OPEN 4"}));
    EXPECT_EQ(widget("img_txtBg")->getOpacity(), 255);
    // Had the first showing's timer survived, the toast would close after about 0.82 s instead of
    // 2.82 s.
    EXPECT_NEAR(secondsUntilClosed(), 0.32 + 1.5 + 1.0, 3.0 / 60.0);  // a fresh, full showing
}

TEST_F(ToastTest, KindPicksTheIconAndOtherKindsKeepTheLastOne) {
    // Asking for the window builds it without opening it, so the layout's own icon can be read
    // before a kind replaces it.
    auto* sign = [this] {
        manager->getWindow(4);
        return dynamic_cast<engine::ui::ImageView*>(widget("sign"));
    }();
    ASSERT_NE(sign, nullptr);
    const std::string fromLayout = sign->getTextureFile();
    ASSERT_TRUE(CommonFunc::showAlertResult(7, "unlisted kind before any icon"));
    EXPECT_EQ(sign->getTextureFile(), fromLayout);
    ASSERT_TRUE(CommonFunc::showAlertResult(0, "a"));
    EXPECT_EQ(sign->getTextureFile(), "gui/icon/battleR_icon1.png");
    ASSERT_TRUE(CommonFunc::showAlertResult(1, "b"));
    EXPECT_EQ(sign->getTextureFile(), "gui/icon/reborn_die.png");
    ASSERT_TRUE(CommonFunc::showAlertResult(2, "c"));
    EXPECT_EQ(sign->getTextureFile(), "gui/icon/warning.png");
    // The icon kept is the one from kind 2, not the layout's.
    ASSERT_TRUE(CommonFunc::showAlertResult(-1, "d"));
    EXPECT_EQ(sign->getTextureFile(), "gui/icon/warning.png");
}

TEST_F(ToastTest, TouchesPassThroughToTheWindowBelow) {
    ASSERT_TRUE(manager->open(91, 1));
    ASSERT_TRUE(CommonFunc::showAlertResult(1, "over the window"));
    // Past the 0.32 s pop-in and well within the hold, so the plate is at rest and still showing.
    advance(0.4);
    journal().clear();
    const Vec2 onPlate = widget("img_txtBg")->getWorldPosition();
    EXPECT_TRUE(tap(onPlate));
    EXPECT_EQ(journal(), (std::vector<std::string>{"root 91 0", "root 91 2"}));
    EXPECT_TRUE(manager->isTopWin(4));
}

TEST_F(ToastTest, TheProgressionPortShowsTheToast) {
    UiPort::alert(2, "ui_energy_notenough");
    EXPECT_TRUE(manager->isOpen(4));
    EXPECT_TRUE(UiPort::get().hasWindow(3));
    EXPECT_FALSE(UiPort::get().hasWindow(9));  // no window has that id: not in the table
    EXPECT_TRUE(UiPort::get().isTopWin(4));
}
