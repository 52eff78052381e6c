// The intro comic (window 18): its steps and sounds in time, a tap hurrying only the current
// step, the skip button in every state, the time scale however it closes, the music, and the
// title screen it ends on.

#include <cmath>
#include <map>

#include "engine/ui/scroll_view.h"
#include "menu_fixture.h"
#include "ui/menus/video.h"

using namespace menutest;
using ui::window::Video;

namespace {

// In the order the comic plays them, so index i here pairs with the i-th expected time in the
// timing test, and the whole array is the expected playlist.
const char* const kSounds[] = {Video::kSoundPanel1, Video::kSoundPanel2, Video::kSoundPanel3,
                               Video::kSoundPanel4, Video::kSoundPanel5, Video::kSoundWide};
constexpr double kFrame = 1.0 / 60.0;

// Comic time is counted in frames, not read from the comic: startComic notes the frame of the
// first tick, and runTo and timeWhen step the runner and measure from there. The time scale
// doesn't touch this count, so a hurried step shows up as one that takes fewer frames.
class VideoTest : public MenuTest {
protected:
    // Looked up at each call, so no test holds a pointer across a close and a reopening.
    Video* comic() { return dynamic_cast<Video*>(windows->getWindow(WindowId::Video)); }
    engine::ui::Widget* part(const char* name) { return widgetOf(WindowId::Video, name); }
    engine::ui::Widget* panel(int k) {  // 1..5, 6 the wide one
        if (k == 6) return part("img_pic_big");
        return part(("img_pic" + std::to_string(k)).c_str());
    }
    float timeScale() { return scheduler()->getTimeScale(); }

    // The comic sounds heard so far, in order.
    std::vector<std::string> comicSounds() {
        // Filters all the effects played, so clicks and other sounds drop out; a comic sound
        // played twice is listed twice.
        std::vector<std::string> out;
        for (const std::string& e : effects())
            for (const char* s : kSounds)
                if (e == s) out.push_back(e);
        return out;
    }
    // Steps to the comic's first tick; the clock of the comic starts there.
    void startComic() {
        // Needs an open comic that has not ticked yet. A failed ASSERT returns from this helper
        // only; the calling test goes on.
        ASSERT_TRUE(windows->isOpen(WindowId::Video));
        ASSERT_FALSE(comic()->isStarted());
        runner.step();
        ASSERT_TRUE(comic()->isStarted());
        startFrame = runner.frames();
    }
    double comicTime() const { return static_cast<double>(runner.frames() - startFrame) * kFrame; }
    // Frames until comic time t.
    void runTo(double t) {
        while (comicTime() + 1e-9 < t) runner.step();
    }
    // Frames until pred holds (at most `most` frames); the comic time then.
    double timeWhen(const std::function<bool()>& pred, int most = 3000) {
        // The condition is checked before each step, so one that already holds costs no frame. The
        // default 3000 frames are 50 s, longer than the whole comic; -1.0 means it never held.
        for (int i = 0; i < most && !pred(); ++i) runner.step();
        return pred() ? comicTime() : -1.0;
    }
    void tapRoot() { tapAt(engine::Vec2(640, 360)); }
    void tapSkip() { tap(part("btn_over")); }
    // The comic from its card again, over whatever is open.
    void reopen() {
        // startComic then asserts that the comic is not started, so a reopening has to have reset
        // that state.
        windows->close(WindowId::Video);
        ASSERT_TRUE(windows->open(WindowId::Video));
        startComic();
    }

    uint64_t startFrame = 0;
};

TEST_F(VideoTest, WithoutTapsTheStepsAndSoundsComeInTimeAndItClosesAt29_08IntoTheTitle) {
    startComic();
    std::map<std::string, double> heardAt;
    // Index 0 stays unused so that k is the panel's number; -1.0 marks a panel not seen yet.
    std::vector<double> shownAt(7, -1.0);
    double endedAt = -1.0;
    // The 40 s limit ends the loop if the comic never closes.
    while (windows->isOpen(WindowId::Video) && comicTime() < 40) {
        runner.step();
        for (const std::string& s : comicSounds())
            if (!heardAt.count(s)) heardAt[s] = comicTime();
        for (int k = 1; k <= 6; ++k)
            if (shownAt[k] < 0 && panel(k)->isVisible()) shownAt[k] = comicTime();
        if (endedAt < 0 && comic()->isEnded()) endedAt = comicTime();
    }
    const double closedAt = comicTime();
    // Things are noticed only after a whole frame, so two frames (about 0.033 s) of slack are
    // allowed.
    const double tolerance = 2 * kFrame;
    EXPECT_NEAR(closedAt, 29.08, tolerance);
    EXPECT_NEAR(endedAt, 26.08, tolerance);
    // When each panel appears; the gaps are the step lengths the hurry test uses, such as 10.3 -
    // 3.5 = 6.8 for panel 1.
    const double steps[] = {0, 3.5, 10.3, 13.38, 17.28, 20.78, 23.58};
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(shownAt[k], steps[k], tolerance) << "panel " << k;
    // The first sound comes 0.5 s after its panel (3.5, then 4.0), the second 0.58 s after; the
    // last starts together with the wide panel at 23.58.
    const double sounds[] = {4.0, 10.88, 13.88, 17.78, 21.28, 23.58};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(heardAt[kSounds[i]], sounds[i], tolerance) << kSounds[i];
    EXPECT_EQ(comicSounds(), std::vector<std::string>(std::begin(kSounds), std::end(kSounds)));
    // At the first start the comic ends by opening the title screen.
    EXPECT_TRUE(windows->isOpen(WindowId::Login));
    EXPECT_EQ(events, (std::vector<std::string>{"CLOSE 18", "OPEN 12"}));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(VideoTest, TheStripStopsAtItsPlacesAndTheWidePanelPans) {
    startComic();
    engine::Node* inner = comic()->getStrip()->getInnerContainer();
    // Most of these times lie just before the next step begins (10.2 before 10.3, 13.3 before
    // 13.38), when the strip has come to rest. They must ascend, as runTo only goes forward.
    const struct {
        double at;
        engine::Vec2 strip;
    } stops[] = {{3.0, {0, 0}}, {10.2, {0, 219}}, {13.3, {0, 360}}, {17.2, {0, 835}}, {20.7, {0, 1275}},
                 {23.9, {0, 0}}, {26.5, {-990, 0}}};
    for (const auto& stop : stops) {
        runTo(stop.at);
        EXPECT_NEAR(inner->getPositionX(), stop.strip.x, 0.01) << stop.at;
        EXPECT_NEAR(inner->getPositionY(), stop.strip.y, 0.01) << stop.at;
    }
    // The wide panel shows alone.
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(panel(k)->isVisible());
    EXPECT_TRUE(panel(6)->isVisible());
}

TEST_F(VideoTest, ATapHurriesOnlyTheStepItFallsIn) {
    struct Case {
        double tapAt;
        int next;       // the panel the hurried step leads to (6 the wide one)
        double length;  // how long that next step then runs, at normal speed
    };
    // Each tap falls inside one step: 5.0 lies between 3.5 and 10.3, so panel 2 comes next, and it
    // should then run its full 13.38 - 10.3 = 3.08 s.
    for (const Case& c : {Case{1.0, 1, 6.8}, Case{5.0, 2, 3.08}, Case{11.5, 3, 3.9}, Case{14.5, 4, 3.5},
                          Case{18.5, 5, 2.8}, Case{21.5, 6, 2.5}}) {
        SCOPED_TRACE("tap at " + std::to_string(c.tapAt));
        reopen();
        runTo(c.tapAt);
        tapRoot();
        const double tapped = comicTime();
        const double next = timeWhen([&] { return panel(c.next)->isVisible(); });
        EXPECT_LE(next - tapped, 3 * kFrame);
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);  // the next step runs at normal speed
        // No panel follows the wide one, so its step is over when the comic reports its end.
        const double after = timeWhen([&] {
            return c.next == 6 ? comic()->isEnded() : panel(c.next + 1)->isVisible();
        });
        // Were the hurry to leak into the next step, this length would come out far too short.
        EXPECT_NEAR(after - next, c.length, 3 * kFrame);
    }
}

TEST_F(VideoTest, AHurriedStepStillPlaysItsSound) {
    startComic();
    runTo(3.6);  // panel 1 has begun; its sound comes when its fade-in ends
    ASSERT_TRUE(comicSounds().empty());
    tapRoot();
    timeWhen([this] { return panel(2)->isVisible(); });
    EXPECT_EQ(comicSounds(), std::vector<std::string>{Video::kSoundPanel1});
}

TEST_F(VideoTest, DuringThePanOrAfterTheEndATapClosesTheComicAlmostAtOnce) {
    // One tap during the pan (23.58 to 26.08), one in the wait between the end and the closing at
    // 29.08.
    for (double at : {24.5, 27.0}) {
        SCOPED_TRACE(at);
        // A title screen left open by the pass before would satisfy the check below by itself.
        windows->close(WindowId::Login);
        reopen();
        runTo(at);
        tapRoot();
        const double tapped = comicTime();
        const double closed = timeWhen([this] { return !windows->isOpen(WindowId::Video); });
        EXPECT_LE(closed - tapped, 4 * kFrame);
        EXPECT_TRUE(windows->isOpen(WindowId::Login));
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    }
}

TEST_F(VideoTest, TheSkipButtonLeavesInEveryStateAndNothingOfTheComicRunsAfter) {
    // The first tick, the card, panels 1 to 5, the pan, and the wait after the end; -1.0 stands
    // for a step already hurried.
    for (double at : {0.0, 2.0, 6.0, 12.0, 15.0, 19.0, 22.0, 25.0, 27.0, -1.0}) {
        SCOPED_TRACE(at);
        windows->close(WindowId::Login);
        reopen();
        if (at >= 0) {
            runTo(at);
        } else {
            runTo(6.0);
            tapRoot();  // hurried, then skipped before the step is over
        }
        tapSkip();
        EXPECT_FALSE(windows->isOpen(WindowId::Video));
        EXPECT_TRUE(windows->isOpen(WindowId::Login));
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);
        const size_t sounds = comicSounds().size();
        // Longer than the whole comic, so any step left running would have had time to play its
        // sound.
        advance(30.0);
        EXPECT_EQ(comicSounds().size(), sounds);
        EXPECT_TRUE(windows->isOpen(WindowId::Login));
    }
}

TEST_F(VideoTest, TheTimeScaleEndsAt1HoweverTheComicCloses) {
    startComic();
    runTo(4.0);
    runner.touchDown(engine::Vec2(640, 360));
    runner.touchUp(engine::Vec2(640, 360));
    // Read while panel 1's step is still hurried; once the next step begins the scale is 1 again.
    ASSERT_FLOAT_EQ(timeScale(), Video::kHurryScale);
    windows->close(WindowId::Video);  // closed from elsewhere
    // No frame is stepped after the close, so the closing itself must restore the scale. The
    // scheduler keeps it beyond the comic's life.
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);

    reopen();
    runTo(4.0);
    runner.touchDown(engine::Vec2(640, 360));
    runner.touchUp(engine::Vec2(640, 360));
    ASSERT_FLOAT_EQ(timeScale(), Video::kHurryScale);
    windows->closeAll();  // as a confirmed quit does
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(VideoTest, FromTheTitleScreenItEndsOnThatSameTitleScreen) {
    windows->close(WindowId::Video);
    ASSERT_TRUE(windows->open(WindowId::Login));
    ASSERT_TRUE(windows->open(WindowId::Video));
    startComic();
    // Dropping the openings above leaves only what the comic's end does: no second "OPEN 12".
    events.clear();
    runTo(29.2);
    EXPECT_FALSE(windows->isOpen(WindowId::Video));
    EXPECT_TRUE(windows->isOpen(WindowId::Login));
    EXPECT_EQ(events, std::vector<std::string>{"CLOSE 18"});
}

TEST_F(VideoTest, ATapBeforeTheFirstTickOnlyClicks) {
    windows->close(WindowId::Video);
    ASSERT_TRUE(windows->open(WindowId::Video));
    audio->clearCalls();
    engine::Node* root = comic()->getLayout();
    // The handler is called directly and the runner is not stepped, so the comic has not ticked
    // yet, as startComic asserts afterwards.
    comic()->onTouchRoot(root, engine::ui::Widget::TouchEventType::BEGAN);
    comic()->onTouchRoot(root, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(effects(), std::vector<std::string>{soundFile(1003)});
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    startComic();
    // The card still lasts its full 3.5 s, so the early tap was not kept for later.
    EXPECT_NEAR(timeWhen([this] { return panel(1)->isVisible(); }), 3.5, 2 * kFrame);
}

TEST_F(VideoTest, TheMusicIsSilentDuringTheComicAndTheMenuLoopPlaysAfter) {
    EXPECT_FALSE(audio->isMusicPlaying());
    startComic();
    runTo(10.0);
    EXPECT_FALSE(audio->isMusicPlaying());
    // From here the log holds only what the skip causes.
    audio->clearCalls();
    tapSkip();
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), Video::kMusicAfter);
    ASSERT_FALSE(audio->calls().empty());
    bool looped = false;
    for (const auto& call : audio->calls())
        if (call.op == "playMusic") looped = call.loop;
    EXPECT_TRUE(looped);
    // Opened again, it silences the music once more.
    ASSERT_TRUE(windows->open(WindowId::Video));
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(VideoTest, ASecondOpeningReplaysFromTheCardWithTheMovedPiecesBackInPlace) {
    startComic();
    // By now the strip has scrolled as well, so every piece checked below has to be put back by
    // the reopening.
    runTo(20.0);  // the bag has dropped home, the paper has flown in
    const engine::Vec2 bagHome = engine::ui::findWidget(panel(2), "img_bag")->getPosition();
    const engine::Vec2 paperHome = part("img_paper")->getPosition();
    const engine::Vec2 blackEnd = part("black")->getPosition();
    reopen();
    EXPECT_TRUE(part("img_dec")->isVisible());
    EXPECT_EQ(part("img_dec")->getOpacity(), 255);
    for (int k = 1; k <= 6; ++k) EXPECT_FALSE(panel(k)->isVisible()) << k;
    EXPECT_EQ(comic()->getStrip()->getInnerContainer()->getPosition(), engine::Vec2(0, 0));
    // Each moving piece starts at a fixed offset from its resting place; without the reset it
    // would already sit at its goal when the replay begins.
    EXPECT_EQ(engine::ui::findWidget(panel(2), "img_bag")->getPosition(), bagHome + engine::Vec2(0, 500));
    EXPECT_EQ(part("img_paper")->getPosition(), paperHome + engine::Vec2(1500, 0));
    EXPECT_EQ(part("black")->getPosition(), blackEnd + engine::Vec2(380, 0));
    EXPECT_FALSE(comic()->isEnded());
    EXPECT_NEAR(timeWhen([this] { return panel(1)->isVisible(); }), 3.5, 2 * kFrame);
}

}  // namespace
