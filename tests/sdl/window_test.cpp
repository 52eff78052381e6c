// The window backend on SDL's dummy drivers: frames, letterboxed mouse, keys,
// text input, the close button, screenshots.

#include "engine/sdl/window.h"

#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/platform/audio.h"
#include "engine/ui/text_field.h"
#include "sdl_test_support.h"

using namespace engine;
using namespace sdl_test;

namespace {

// gtest builds a new fixture object for each test, so each one gets its own window and app. The
// Director is shared by the whole process and has to be reset by hand, or one test's scene and
// view would reach the next.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { useDummyDrivers(); }
    void TearDown() override {
        window.close();
        Director::getInstance()->reset();
    }
    // Opens a window of w x h points and launches the test app.
    void start(int w, int h, const std::string& shot = "") {
        sdl::WindowOptions o;
        o.width = w;
        o.height = h;
        o.pace = false;
        o.mute = true;
        o.screenshot = shot;
        // An ASSERT in a helper returns from the helper only: the failure is recorded, but the
        // calling test runs on.
        ASSERT_TRUE(window.open(o));
        ASSERT_TRUE(app.launch());
        // This first frame counts. Tests that count frames or name one for a screenshot start from
        // 1, not 0.
        ASSERT_TRUE(window.frame());
    }
    // SDL copies the event into its queue, so the caller may change and push the same variable
    // again. Nothing is handled until the next window.frame().
    void push(const SDL_Event& e) { SDL_PushEvent(const_cast<SDL_Event*>(&e)); }
    // Takes window pixels counted from the top left, with y going down, whereas design points
    // count up from the bottom. Press and release go through two separate frames.
    void click(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = SDL_GetWindowID(window.sdlWindow());
        push(e);
        ASSERT_TRUE(window.frame());
        e.type = SDL_MOUSEBUTTONUP;
        push(e);
        ASSERT_TRUE(window.frame());
    }
    // Only queues the key. The caller runs the frame, so several keys can be made to arrive in one
    // frame.
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.windowID = SDL_GetWindowID(window.sdlWindow());
        push(e);
    }

    sdl::Window window;
    TestApp app;
};

TEST_F(WindowTest, RunsFramesInAWindowOfTheDesignSizeTitledByTheGame) {
    // A size of 0 x 0 leaves the choice to the window, which must come up at the design size.
    start(0, 0);
    // 119 frames here and the one in start() make the 120 expected below.
    for (int i = 0; i < 119; ++i) ASSERT_TRUE(window.frame());
    EXPECT_EQ(window.framesDrawn(), 120);
    int w = 0, h = 0;
    SDL_GetWindowSize(window.sdlWindow(), &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_STREQ(SDL_GetWindowTitle(window.sdlWindow()), "Zavel");
    GLView* view = Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isHeadless());
    EXPECT_EQ(view->getFrameSize(), Size(1280, 720));
    EXPECT_FALSE(window.lastDrawList().items.empty());
}

TEST_F(WindowTest, MouseMapsThroughTheLetterboxToTheButton) {
    // A square window: the 16:9 design area sits in a band 562.5 pixels high,
    // 218.75 pixels below the top.
    start(1000, 1000);
    // The scale is the smaller of 1000/1280 = 0.78125 and 1000/720, so the width fills the window
    // and the height is 720 * 0.78125 = 562.5. The remaining 437.5 pixels are split evenly above
    // and below.
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getViewportRect(), Rect(0, 218.75f, 1000, 562.5f));
    // Design (200, 100) is window (156.25, 1000 - 218.75 - 78.125).
    click(156, 703);
    // Mouse positions are whole pixels, so 156.25 and 703.125 lose their fractions, an error of
    // less than one design point. Press and release together make one tap.
    EXPECT_EQ(app.taps, 1);
    // A click on the button's place as if there were no letterbox misses it.
    click(156, 1000 - 100);
    // The band ends at 218.75 + 562.5 = 781.25 from the top, so y = 900 lies in the lower border
    // although x is right for the button.
    EXPECT_EQ(app.taps, 1);
    // The border above the game is not the game.
    click(500, 100);
    EXPECT_EQ(app.taps, 1);
}

TEST_F(WindowTest, ResizingKeepsTheGameSizeAndMovesTheLetterbox) {
    start(1280, 720);
    SDL_SetWindowSize(window.sdlWindow(), 640, 720);
    // Called directly, so the new size is taken up without relying on a resize event.
    window.updateFrameSize();
    ASSERT_TRUE(window.frame());
    GLView* view = Director::getInstance()->getOpenGLView();
    // The scene keeps its 1280 x 720 coordinates. Only the viewport changes: 640/1280 gives half
    // scale, 360 pixels of height and borders of (720 - 360) / 2 = 180.
    EXPECT_EQ(view->getDesignResolutionSize(), Size(1280, 720));
    EXPECT_EQ(view->getViewportRect(), Rect(0, 180, 640, 360));
    // y = 490 from the top is 230 from the bottom; less the 180 of border that leaves 50, or 100
    // design points.
    click(100, 720 - 180 - 50);  // design (200, 100) at half scale
    EXPECT_EQ(app.taps, 1);
}

TEST_F(WindowTest, EscapeIsTheBackKeyAndTextGoesToTheAttachedField) {
    start(1280, 720);
    std::vector<std::pair<int, bool>> keys;
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](EventKeyboard::KeyCode k, Event*) { keys.push_back({static_cast<int>(k), true}); };
    l->onKeyReleased = [&](EventKeyboard::KeyCode k, Event*) {
        keys.push_back({static_cast<int>(k), false});
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    // Press and release are queued together, so one frame has to deliver both, in order.
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, false);
    ASSERT_TRUE(window.frame());
    int back = static_cast<int>(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{{back, true}, {back, false}}));

    ui::TextField* field = ui::TextField::create("code", "", 20);
    Director::getInstance()->getRunningScene()->addChild(field);
    ASSERT_TRUE(window.frame());
    field->attachWithIME();
    // SDL sends text events only while text input is active, so attaching the field must switch it
    // on and detaching must switch it off.
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "AB7");
    push(e);
    // Queued behind the text, so the result "AB" also shows that text and keys are handled in the
    // order they came.
    key(SDLK_BACKSPACE, true);
    ASSERT_TRUE(window.frame());
    EXPECT_EQ(field->getString(), "AB");
    // Drops what was recorded so far, so that the two emptiness checks below speak only of P and
    // Return.
    keys.clear();
    key(SDLK_p, true);  // typing, not the game's P key
    ASSERT_TRUE(window.frame());
    EXPECT_TRUE(keys.empty());
    key(SDLK_RETURN, true);  // ends the typing rather than being a key
    ASSERT_TRUE(window.frame());
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_TRUE(keys.empty());
}

TEST_F(WindowTest, TheCloseButtonEndsTheFramesThroughTheCloseSeam) {
    start(1280, 720);
    int closes = 0;
    window.setCloseHandler([&] { ++closes; });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(window.sdlWindow());
    push(e);
    // The frame that meets the close event already returns false, which is what ends a frame loop.
    // Later frames must go on returning false.
    EXPECT_FALSE(window.frame());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(window.closeRequested());
    EXPECT_FALSE(window.frame());
}

TEST_F(WindowTest, FocusLossPausesPlayingMusicAndFocusGainResumesIt) {
    start(1280, 720);
    audio::backend().playMusic("sounds/bgm.mp3", true);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window.sdlWindow());
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    ASSERT_TRUE(window.frame());
    // Paused music counts as not playing. The test never starts the tune again, so the true below
    // can come only from the focus event.
    EXPECT_FALSE(audio::backend().isMusicPlaying());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(e);
    ASSERT_TRUE(window.frame());
    EXPECT_TRUE(audio::backend().isMusicPlaying());
}

TEST_F(WindowTest, ScreenshotAtAFrameShowsTheButtonAndThePressedPictureDiffers) {
    std::string before = tempPath("before.png"), after = tempPath("after.png");
    // "@2" asks for the second frame. start() draws the first, so the file exists after the one
    // frame below, while the window is still open.
    start(1280, 720, before + "@2");
    ASSERT_TRUE(window.frame());
    {
        Picture p(before);
        ASSERT_TRUE(p.ok());
        EXPECT_EQ(p.w(), 1280);
        EXPECT_EQ(p.h(), 720);
        EXPECT_FALSE(p.allOneColour());
        EXPECT_EQ(p.at(10, 10), 0x1e3c5aff);          // the backdrop
        // Pictures count y from the top, so design y 100 is row 720 - 100 = 620, the same spot
        // that is pressed and compared below.
        EXPECT_NE(p.at(200, 720 - 100), 0x1e3c5aff);  // the button's placeholder
    }
    // Hold the button down: the pressed picture shows.
    SDL_Event e{};
    // Only the press is sent. click() would release the button again before the picture could be
    // taken.
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 200;
    e.button.y = 620;
    push(e);
    ASSERT_TRUE(window.frame());
    ASSERT_TRUE(window.saveScreenshot(after));
    Picture a(before), b(after);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_NE(a.at(200, 620), b.at(200, 620));
    std::remove(before.c_str());
    std::remove(after.c_str());
}

TEST_F(WindowTest, WithoutAFrameNumberTheScreenshotIsTheLastFrame) {
    std::string shot = tempPath("last.png");
    start(800, 600, shot);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(window.frame());
    // Five frames have been drawn and there is still no file: which frame is the last is known
    // only on closing.
    EXPECT_FALSE(Picture(shot).ok());
    // Writes the picture. TearDown closes the window again, so close() has to bear a second call.
    window.close();
    Picture p(shot);
    ASSERT_TRUE(p.ok());
    // The picture covers the whole window, borders included. At 800/1280 = 0.625 the game is 450
    // high with 75 above it, so row 20 is border and row 300 is game.
    EXPECT_EQ(p.w(), 800);
    EXPECT_EQ(p.h(), 600);
    EXPECT_EQ(p.at(400, 20), 0x000000ff);  // the border above the game
    EXPECT_EQ(p.at(400, 300), 0x1e3c5aff);
    std::remove(shot.c_str());
}

TEST_F(WindowTest, MinimisingSendsTheAppToTheBackgroundAndRestoringBringsItBack) {
    start(1280, 720);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window.sdlWindow());
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(e);
    ASSERT_TRUE(window.frame());
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    long drawn = window.framesDrawn();
    // frame() must still return true here, or minimising would end the loop.
    ASSERT_TRUE(window.frame());  // events are still heard, no frame is drawn
    EXPECT_EQ(window.framesDrawn(), drawn);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    push(e);
    ASSERT_TRUE(window.frame());
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    // One more frame before the count is compared, so the check holds whether or not the frame
    // that handles the restore draws.
    ASSERT_TRUE(window.frame());
    EXPECT_GT(window.framesDrawn(), drawn);
}

TEST_F(WindowTest, F11TogglesFullscreen) {
    start(1280, 720);
    EXPECT_FALSE(window.isFullscreen());
    // The press alone toggles; no release is sent between the two presses.
    key(SDLK_F11, true);
    ASSERT_TRUE(window.frame());
    EXPECT_TRUE(window.isFullscreen());
    key(SDLK_F11, true);
    ASSERT_TRUE(window.frame());
    EXPECT_FALSE(window.isFullscreen());
}

TEST(WindowDisplay, NoDisplayIsReportedWithSdlsReason) {
    setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
    std::string why;
    EXPECT_FALSE(sdl::displayAvailable(&why));
    EXPECT_FALSE(why.empty());
    TestApp app;
    testing::internal::CaptureStderr();
    // 2 is the exit code for having no display. The ten frames are not run, and the message has to
    // point to --headless as the way out.
    EXPECT_EQ(sdl::runWindowed(app, sdl::WindowOptions{}, 10), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

// SDL falls back to its offscreen driver when there is no display; a window there
// would run unseen, so only a driver named in SDL_VIDEODRIVER counts.
TEST(WindowDisplay, AnUnseenFallbackDriverIsNoDisplayUnlessAskedFor) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    std::string why;
    // Either answer is allowed, since the machine may offer a real driver even without X11 or
    // Wayland. What is checked is that a yes names a visible driver and a no gives a reason.
    if (sdl::displayAvailable(&why)) {
        const char* driver = SDL_GetCurrentVideoDriver();
        ASSERT_NE(driver, nullptr);
        EXPECT_STRNE(driver, "offscreen");
        EXPECT_STRNE(driver, "dummy");
        // After a yes the video subsystem is left running and the caller shuts it down. After a no
        // it must already be off.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    } else {
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "video left running after a refusal";
    }
    // The same driver counts once it is asked for by name.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_TRUE(sdl::displayAvailable(&why)) << why;
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(WindowRun, RunWindowedRunsTheAppForItsFrames) {
    useDummyDrivers();
    TestApp app;
    sdl::WindowOptions o;
    o.pace = false;
    EXPECT_EQ(sdl::runWindowed(app, o, 120), 0);
    EXPECT_TRUE(Director::getInstance()->hasEnded());
    // This test does not use the fixture, so it has to reset the shared Director itself.
    Director::getInstance()->reset();
}

TEST(ScreenshotArg, FileAndOptionalFrame) {
    // Frame 0 means that no frame was named, which is why "shot.png@0" is refused as a request.
    struct Case {
        const char* arg;
        bool ok;
        const char* file;
        long frame;
    };
    for (const Case& c : std::vector<Case>{{"shot.png", true, "shot.png", 0},
                                           {"out/shot.png@120", true, "out/shot.png", 120},
                                           {"a@b.png@7", true, "a@b.png", 7},
                                           {"", false, "", 0},
                                           {"@5", false, "", 0},
                                           {"shot.png@", false, "", 0},
                                           {"shot.png@0", false, "", 0},
                                           {"shot.png@-3", false, "", 0},
                                           {"shot.png@+3", false, "", 0},
                                           {"shot.png@12x", false, "", 0},
                                           {"shot.png@99999999999999999999", false, "", 0}}) {
        std::string file;
        // Starts at -1 so that an expected 0 must have been written by the parser. The outputs are
        // compared only for accepted arguments.
        long frame = -1;
        EXPECT_EQ(sdl::parseScreenshotArg(c.arg, &file, &frame), c.ok) << c.arg;
        if (c.ok) {
            EXPECT_EQ(file, c.file) << c.arg;
            EXPECT_EQ(frame, c.frame) << c.arg;
        }
    }
}

}  // namespace
