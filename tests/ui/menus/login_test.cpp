// The title screen (window 12) and the about panel (window 26): the entry animation and its
// tap gate, the start button, the click sound that stands in when the sound table lacks one,
// the hidden buttons, the intro button, and the panel that closes on release.

#include "menu_fixture.h"
#include "ui/menus/login.h"

using namespace menutest;
using ui::window::Login;

namespace {

const char* const kAnimated[] = {"btn_start",    "img_btn_set",  "img_btn_che",  "img_btn_share",
                                 "img_btn_shipin", "img_btn_code", "img_monster1", "img_monster2",
                                 "img_monster3", "img_bullet0",  "img_bullet1",  "img_bullet2", "img_bullet3"};

class LoginTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        afterComic();
        audio->clearCalls();
    }
    Login* title() { return dynamic_cast<Login*>(windows->getWindow(WindowId::Login)); }
    engine::ui::Widget* part(const char* name) { return widgetOf(WindowId::Login, name); }
    // The widget stands where the entry leaves it.
    bool home(const char* name) {
        engine::ui::Widget* w = part(name);
        return w && w->getPosition().distance(title()->homeOf(w)) < 0.01f;
    }
    // Opens the title and lets the entry end.
    void openTitle(double wait = 2.2) {
        ASSERT_TRUE(windows->open(WindowId::Login));
        advance(wait);
    }
};

TEST_F(LoginTest, TheEntryBringsEveryWidgetHomeBy2_12Seconds) {
    ASSERT_TRUE(windows->open(WindowId::Login));
    EXPECT_FLOAT_EQ(part("img_title")->getScale(), 0.0f);
    EXPECT_EQ(part("btn_start")->getPosition(), title()->homeOf(part("btn_start")) - engine::Vec2(0, 500));
    EXPECT_EQ(part("img_monster1")->getPosition(), title()->homeOf(part("img_monster1")) + engine::Vec2(800, -300));
    EXPECT_TRUE(home("img_btn_code"));  // the gift-code button never slides
    EXPECT_FALSE(part("img_bullet0")->isVisible());

    advance(1.75);  // the title has popped in, the start button not yet come up
    EXPECT_FLOAT_EQ(part("img_title")->getScale(), 1.0f);
    EXPECT_TRUE(home("img_monster3"));
    EXPECT_TRUE(part("img_bullet2")->isVisible());
    EXPECT_TRUE(home("img_bullet2"));
    EXPECT_FALSE(home("btn_start"));

    advance(2.12 - 1.75 + 2.0 / 60.0);
    for (const char* name : kAnimated) EXPECT_TRUE(home(name) || !part(name)->isVisible()) << name;
    for (const char* name : {"btn_start", "img_btn_set", "img_btn_shipin"}) EXPECT_TRUE(home(name)) << name;
    EXPECT_FLOAT_EQ(part("img_title")->getScale(), 1.0f);
    // The title's light pulses and the gift-code icon wiggles, for as long as the screen is up.
    engine::Node* light = engine::ui::findWidget(part("img_title"), "light");
    engine::Node* icon = engine::ui::findWidget(part("img_btn_code"), "icon");
    EXPECT_GT(light->getNumberOfRunningActions(), 0u);
    EXPECT_GT(icon->getNumberOfRunningActions(), 0u);

    // Every opening replays the entry from the same homes.
    windows->close(WindowId::Login);
    EXPECT_EQ(light->getNumberOfRunningActions(), 0u);
    ASSERT_TRUE(windows->open(WindowId::Login));
    EXPECT_FLOAT_EQ(part("img_title")->getScale(), 0.0f);
    EXPECT_FALSE(home("btn_start"));
    advance(2.2);
    EXPECT_TRUE(home("btn_start"));
}

TEST_F(LoginTest, ATapInTheFirstTenthOfASecondIsSilentAndDoesNothing) {
    ASSERT_TRUE(windows->open(WindowId::Login));
    // The gift-code button is in place from the start.
    tap(part("img_btn_code"));  // pressed at 1/60 s, released at 2/60 s
    EXPECT_TRUE(effects().empty());
    EXPECT_FALSE(windows->isOpen(WindowId::CodeExchange));
    EXPECT_EQ(events, std::vector<std::string>{"OPEN 12"});
    advance(0.1);
    // From 0.1 s the buttons react, while the others still slide in.
    windows->registerWindow<StandIn<WindowId::CodeExchange>>();
    tap(part("img_btn_code"));
    EXPECT_EQ(effects(), std::vector<std::string>{soundFile(1003)});
    EXPECT_TRUE(windows->isOpen(WindowId::CodeExchange));
}

TEST_F(LoginTest, StartClicksClosesTheTitleAndOpensTheMenuOnce) {
    openTitle();
    tap(part("btn_start"));
    EXPECT_EQ(effects(), std::vector<std::string>{soundFile(1003)});
    EXPECT_FALSE(windows->isOpen(WindowId::Login));
    EXPECT_TRUE(windows->isOpen(WindowId::MainUI));
    // The menu brings the tutorial's overlay with it on a fresh profile.
    EXPECT_EQ(events, (std::vector<std::string>{"OPEN 12", "CLOSE 12", "OPEN 11", "OPEN 0"}));

    // The menu's title button opens the title over it; start then only closes the title.
    events.clear();
    advance(2.0);  // the sign-in prompt of a new day, if any, is over
    ASSERT_TRUE(windows->open(WindowId::Login));
    advance(2.2);
    tap(part("btn_start"));
    EXPECT_FALSE(windows->isOpen(WindowId::Login));
    EXPECT_TRUE(windows->isOpen(WindowId::MainUI));
    EXPECT_EQ(eventCount("OPEN 0"), 0);
    EXPECT_EQ(eventCount("CLOSE 0"), 0);
}

// The sound table of the writable folder, with or without a click row.
class LoginClickTest : public LoginTest, public ::testing::WithParamInterface<bool> {
protected:
    void beforeLaunch() override {
        writeEditedDataFile("sound.txt", [withClick = GetParam()](std::string& line) {
            if (line.rfind("1003\t", 0) != 0) return true;
            if (!withClick) return false;
            line = "1003\tbutton click\tsounds/buy.wav\t3\t0.1";
            return true;
        });
    }
};

TEST_P(LoginClickTest, EachPressPlaysTheClickRowOrElseTheClickFile) {
    const bool hasRow = GetParam();
    ASSERT_EQ(config()->soundTable.FindRowById(1003) != nullptr, hasRow);
    const std::vector<std::string> expected = {hasRow ? std::string("sounds/buy.wav") : Login::kClickFile};
    openTitle();
    for (const char* button : {"img_btn_set", "btn_start"}) {
        SCOPED_TRACE(button);
        audio->clearCalls();
        runner.touchDown(middleOf(part(button)));
        EXPECT_EQ(effects(), expected);
        runner.touchUp(middleOf(part(button)));
        EXPECT_EQ(effects(), expected);  // nothing more on the release
        windows->close(WindowId::Pause);  // the settings panel the first button opens
    }
    EXPECT_TRUE(windows->isOpen(WindowId::MainUI));
}

INSTANTIATE_TEST_SUITE_P(SoundTable, LoginClickTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithClickRow") : std::string("WithoutClickRow");
                         });

TEST_F(LoginTest, MoreGamesAndAboutAreHiddenAtEveryOpening) {
    for (int opening = 0; opening < 2; ++opening) {
        openTitle();
        for (const char* name : {"img_btn_che", "img_btn_share"}) {
            EXPECT_FALSE(part(name)->isVisible()) << name;
            audio->clearCalls();
            tapAt(title()->homeOf(part(name)));
            EXPECT_TRUE(effects().empty()) << name;
        }
        EXPECT_FALSE(windows->isOpen(WindowId::About));
        windows->close(WindowId::Login);
    }
}

TEST_F(LoginTest, TheOtherButtonsOpenTheirWindows) {
    struct Case {
        const char* button;
        int window;
    };
    windows->registerWindow<StandIn<WindowId::CodeExchange>>();
    for (const Case& c : {Case{"img_btn_shipin", WindowId::Video}, Case{"img_btn_code", WindowId::CodeExchange}}) {
        SCOPED_TRACE(c.button);
        openTitle();
        tap(part(c.button));
        EXPECT_TRUE(windows->isOpen(c.window));
        EXPECT_TRUE(windows->isOpen(WindowId::Login));  // the title stays under it
        windows->close(c.window);
        windows->close(WindowId::Login);
    }
}

TEST_F(LoginTest, TheIntroButtonStopsTheMusicAfterOpeningTheComic) {
    ASSERT_TRUE(audio->isMusicPlaying());  // the comic's end started the menu loop
    openTitle();
    tap(part("img_btn_shipin"));
    EXPECT_TRUE(windows->isOpen(WindowId::Video));
    EXPECT_FALSE(audio->isMusicPlaying());
    // The comic opened from the title ends on it.
    engine::ui::Widget* skip = widgetOf(WindowId::Video, "btn_over");
    tap(skip);
    EXPECT_TRUE(windows->isOpen(WindowId::Login));
    EXPECT_EQ(eventCount("OPEN 12"), 1);
}

TEST_F(LoginTest, TheAboutPanelPopsInAndClosesOnAReleaseAnywhere) {
    ASSERT_TRUE(windows->open(WindowId::About));
    engine::ui::Widget* panel = widgetOf(WindowId::About, "img_bg");
    EXPECT_FLOAT_EQ(panel->getScale(), 0.01f);
    advance(0.4);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    audio->clearCalls();
    runner.touchDown(engine::Vec2(40, 40));  // a press alone does not close it
    advance(0.5);
    EXPECT_TRUE(windows->isOpen(WindowId::About));
    runner.touchUp(engine::Vec2(40, 40));
    EXPECT_FALSE(windows->isOpen(WindowId::About));
    EXPECT_TRUE(effects().empty());
    // On the panel itself too.
    ASSERT_TRUE(windows->open(WindowId::About));
    advance(0.4);
    tap(panel);
    EXPECT_FALSE(windows->isOpen(WindowId::About));
}

}  // namespace
