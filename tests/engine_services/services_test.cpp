/*
 * Exercises the services that stand between the game and its platform: the clock, the audio
 * backend, the queue of work for the next frame and the table of Java static methods. Each keeps
 * process-wide state, so the tests put it into a known condition first or restore it at the end.
 * Frames happen only when a test asks for one, through Runner::step or Director::drawScene, which
 * lets it look at the state before and after deferred work has run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/audio.h"
#include "engine/platform/clock.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/main_queue.h"

namespace audio = engine::audio;
namespace jni = engine::jni;

TEST(Clock, TestsSetAndAdvanceIt) {
    double system = engine::Clock::now();
    // A lower bound in seconds since the Unix epoch; a clock counting from process start would
    // fail it.
    EXPECT_GT(system, 1.7e9);
    // The cast drops any fraction, so equality holds only for a whole number.
    EXPECT_EQ(system, static_cast<double>(static_cast<long long>(system)));  // whole seconds
    EXPECT_FALSE(engine::Clock::isFrozen());

    // The half second shows that a set time keeps its fraction, unlike the system time. Adding
    // 86400 gives 1766824800.5, which a double holds exactly, and nowWhole drops the .5.
    engine::Clock::set(1766738400.5);
    EXPECT_TRUE(engine::Clock::isFrozen());
    EXPECT_EQ(engine::Clock::now(), 1766738400.5);
    engine::Clock::advance(86400);
    EXPECT_EQ(engine::Clock::now(), 1766824800.5);
    EXPECT_EQ(engine::Clock::nowWhole(), 1766824800);

    engine::Clock::useSystem();
    EXPECT_FALSE(engine::Clock::isFrozen());
    engine::Clock::advance(10);  // freezes at now, then moves on
    // At least, not equal: the system clock may have ticked between the first reading and the
    // freeze.
    EXPECT_GE(engine::Clock::now(), system + 10);
    engine::Clock::useSystem();
}

TEST(Audio, RecordingBackendTracksMusicAndHandsOutHandles) {
    // Null installs a fresh recording backend, so handles start at 1 and the call list holds this
    // test's calls alone. rec and the interface reference below are two views of that one object.
    audio::setBackend(nullptr);
    audio::RecordingAudio* rec = audio::recorder();
    ASSERT_NE(rec, nullptr);
    audio::AudioBackend& a = audio::backend();

    a.preloadMusic("sounds/menu.mp3");
    EXPECT_FALSE(a.isMusicPlaying());
    a.playMusic("sounds/menu.mp3", true);
    EXPECT_TRUE(a.isMusicPlaying());
    a.pauseMusic();
    EXPECT_FALSE(a.isMusicPlaying());
    EXPECT_TRUE(rec->musicPaused());
    a.resumeMusic();
    EXPECT_TRUE(a.isMusicPlaying());
    a.stopMusic();
    a.resumeMusic();  // a stopped music does not come back
    EXPECT_FALSE(a.isMusicPlaying());
    // Stopping keeps the path of the last music, even though resuming no longer starts it.
    EXPECT_EQ(rec->currentMusic(), "sounds/menu.mp3");

    unsigned h1 = a.playEffect("sounds/shot.mp3", false, 1.0f, 0.0f, 1.0f);
    unsigned h2 = a.playEffect("sounds/boom.mp3", true, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(h1, 1u);
    EXPECT_EQ(h2, 2u);
    // Handle 0 means no effect was started. Neither the empty path nor the refused effect below
    // uses up a number, so the next one accepted gets 3.
    EXPECT_EQ(a.playEffect("", false, 1.0f, 0.0f, 1.0f), 0u);
    rec->setRefuseEffects(true);
    EXPECT_EQ(a.playEffect("sounds/shot.mp3", false, 1.0f, 0.0f, 1.0f), 0u);
    rec->setRefuseEffects(false);
    EXPECT_EQ(a.playEffect("sounds/shot.mp3", false, 1.0f, 0.0f, 1.0f), 3u);
    a.stopEffect(h2);
    // Effect 2 was stopped, and the two attempts that returned 0 never became active.
    EXPECT_EQ(rec->activeEffects(), (std::vector<unsigned>{1, 3}));
    // Volumes above 1 are clamped to 1.
    a.setEffectsVolume(1.5f);
    EXPECT_EQ(a.effectsVolume(), 1.0f);
    a.setMusicVolume(0.25f);
    EXPECT_EQ(a.musicVolume(), 0.25f);

    // Calls are recorded even when they have no effect: the second resumeMusic is here, and so are
    // all five playEffect calls, two of which returned 0. Queries such as isMusicPlaying are not.
    EXPECT_EQ(rec->ops(),
              (std::vector<std::string>{"preloadMusic", "playMusic", "pauseMusic", "resumeMusic", "stopMusic",
                                        "resumeMusic", "playEffect", "playEffect", "playEffect", "playEffect",
                                        "playEffect", "stopEffect", "setEffectsVolume", "setMusicVolume"}));
    EXPECT_TRUE(rec->calls()[1].loop);
    // Index 7 is the second playEffect, after six music calls and the first effect.
    EXPECT_EQ(rec->calls()[7].handle, 2u);
}

// The quiet backend of long headless runs answers the game's questions (is the music playing,
// which handle, which volume) as the recorder does, keeping nothing else.
TEST(Audio, QuietBackendAnswersAsTheRecorderDoes) {
    // Both are local objects driven directly, so the installed backend is not touched.
    audio::RecordingAudio rec;
    audio::QuietAudio quiet;
    using Step = std::function<void(audio::AudioBackend&)>;
    const std::vector<Step> steps = {
        [](audio::AudioBackend& a) { a.resumeMusic(); },  // nothing to resume yet
        [](audio::AudioBackend& a) { a.playMusic("sounds/menu.mp3", true); },
        [](audio::AudioBackend& a) { a.pauseMusic(); },
        [](audio::AudioBackend& a) { a.pauseMusic(); },
        [](audio::AudioBackend& a) { a.resumeMusic(); },
        [](audio::AudioBackend& a) { a.stopMusic(); },
        [](audio::AudioBackend& a) { a.resumeMusic(); },  // a stopped music does not come back
        [](audio::AudioBackend& a) { a.playMusic("", false); },
        [](audio::AudioBackend& a) { a.setMusicVolume(-2.0f); },
        [](audio::AudioBackend& a) { a.setEffectsVolume(0.5f); },
    };
    // Comparing after each step, not just at the end, catches a state that differs briefly and
    // then agrees again. The trace names the step's index.
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i](rec);
        steps[i](quiet);
        EXPECT_EQ(quiet.isMusicPlaying(), rec.isMusicPlaying());
        EXPECT_EQ(quiet.musicVolume(), rec.musicVolume());
        EXPECT_EQ(quiet.effectsVolume(), rec.effectsVolume());
    }
    // The empty path in the middle checks that both skip it without using a handle: the recorder
    // gives 1, 0, 2.
    for (const char* path : {"sounds/shot.mp3", "", "sounds/boom.mp3"})
        EXPECT_EQ(quiet.playEffect(path, false, 1, 0, 1), rec.playEffect(path, false, 1, 0, 1)) << path;
}

namespace {

// A backend of a test's own, to show the interface can be swapped.
class SilentAudio : public audio::RecordingAudio {
public:
    // The recorder would return 1 for the first effect, so a 0 from the swap test shows that this
    // override was reached.
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
};

}  // namespace

TEST(Audio, BackendCanBeSwapped) {
    audio::setBackend(std::make_unique<SilentAudio>());
    EXPECT_EQ(audio::backend().playEffect("sounds/shot.mp3", false, 1, 0, 1), 0u);
    // Ends the life of the test's backend and leaves the default one for later tests; its
    // numbering starts again at 1.
    audio::setBackend(nullptr);
    EXPECT_EQ(audio::backend().playEffect("sounds/shot.mp3", false, 1, 0, 1), 1u);
}

TEST(MainQueue, PostedWorkRunsOnTheNextFrameInOrder) {
    engine::headless::Runner runner;
    std::vector<int> ran;
    engine::postToNextFrame([&] { ran.push_back(1); });
    // Work posted while the queue is being run joins the next batch, so the first step yields 1, 2
    // and the second adds 3. Work that keeps reposting itself therefore cannot hold up a frame.
    engine::postToNextFrame([&] {
        ran.push_back(2);
        engine::postToNextFrame([&] { ran.push_back(3); });  // waits for the next frame
    });
    engine::postToNextFrame({});  // ignored
    EXPECT_TRUE(ran.empty());
    runner.step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    runner.step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    engine::Director::getInstance()->reset();
}

TEST(JavaBridge, PresentAndMissingMethodsAndAnswersOnTheNextFrame) {
    jni::clearStaticMethods();
    jni::clearCallLog();
    engine::Director::getInstance()->reset();
    const char* login = "com/tavuno/sdk/SdkLogin";
    const char* analyze = "com/tavuno/sdk/SdkAnalyze";
    // -1 stands for no answer yet, so the check after the call can tell a deferred answer from one
    // given at once.
    int music = -1;
    int answers = 0;
    std::string deviceId;
    // The desktop's answers: music later (next frame), the device id at once.
    jni::defineStaticMethod(login, "isSdkMusic", "()V", jni::answerOnNextFrame([&] {
                                music = 1;
                                ++answers;
                            }));
    jni::defineStaticMethod(analyze, "getDeviceId", "()V", [&] { deviceId = "desk-01"; });

    jni::MethodInfo info;
    ASSERT_TRUE(jni::getStaticMethodInfo(&info, login, "isSdkMusic", "()V"));
    EXPECT_EQ(info.className, login);
    // True means that the method was found and called, not that its answer has arrived.
    EXPECT_TRUE(jni::callStaticVoidMethod(info));
    EXPECT_EQ(music, -1);  // not yet
    // Drawing one frame runs the posted work, and with it the deferred answer.
    engine::Director::getInstance()->drawScene(1.0f / 60);
    EXPECT_EQ(music, 1);

    ASSERT_TRUE(jni::getStaticMethodInfo(&info, analyze, "getDeviceId", "()V"));
    EXPECT_TRUE(jni::callStaticVoidMethod(info));
    EXPECT_EQ(deviceId, "desk-01");  // answered inside the call

    // Missing: another name, another signature, another class.
    EXPECT_FALSE(jni::getStaticMethodInfo(&info, login, "doSdkQuit", "()V"));
    EXPECT_FALSE(jni::getStaticMethodInfo(&info, login, "isSdkMusic", "(I)V"));
    EXPECT_FALSE(jni::getStaticMethodInfo(&info, analyze, "isSdkMusic", "()V"));
    EXPECT_FALSE(jni::getStaticMethodInfo(&info, nullptr, "isSdkMusic", "()V"));

    // A method removed after its lookup is not called.
    ASSERT_TRUE(jni::getStaticMethodInfo(&info, login, "isSdkMusic", "()V"));
    jni::removeStaticMethod(login, "isSdkMusic", "()V");
    // info is still filled in from the lookup, but the call checks the table again and returns
    // false. The extra frame then shows that no late answer was queued: answers stays at 1.
    EXPECT_FALSE(jni::callStaticVoidMethod(info));
    engine::Director::getInstance()->drawScene(1.0f / 60);
    EXPECT_EQ(answers, 1);

    // The log holds calls that went through and lookups that failed. Successful lookups, the
    // lookup with a null class and the call to the removed method leave no entry.
    EXPECT_EQ(jni::callLog(), (std::vector<std::string>{
                                  "com/tavuno/sdk/SdkLogin.isSdkMusic ()V",
                                  "com/tavuno/sdk/SdkAnalyze.getDeviceId ()V",
                                  "com/tavuno/sdk/SdkLogin.doSdkQuit ()V (missing)",
                                  "com/tavuno/sdk/SdkLogin.isSdkMusic (I)V (missing)",
                                  "com/tavuno/sdk/SdkAnalyze.isSdkMusic ()V (missing)",
                              }));
    // The handlers refer to locals of this test, so they must not stay in the table after it
    // returns.
    jni::clearStaticMethods();
}
