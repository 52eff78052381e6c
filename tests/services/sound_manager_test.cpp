/*
 * Checks the limits on sound effects and the handling of music ids against a recording audio
 * backend. The fixture fills the sound table, takes a fresh recorder and gives the manager two
 * switches that read its own flags. Effects are started by id, time is advanced by calling
 * onUpdate() in fixed steps, and the returned sound id (0 for not played) and the number of
 * tracked sounds show what the limits did.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/common_config.h"
#include "engine/platform/audio.h"
#include "services/sound_manager.h"

namespace {

// A sound table with the limits the cases need, on a fresh recording backend.
struct SoundFixture : ::testing::Test {
    // The manager reads these through the lambdas given in SetUp(), so a case can flip a switch
    // between two calls without setting it up again.
    bool music = true;
    bool sound = true;
    SoundManager* mgr = nullptr;
    engine::audio::RecordingAudio* rec = nullptr;

    void SetUp() override {
        CommonConfig::GetSingleton()->soundTable.Open(
            "sounds\n"
            "id\tpath\tmax\ttime\n"
            "1001\tsounds/menu.ogg\t0\t0\n"
            "1002\tsounds/battle.ogg\t0\t0\n"
            "1003\tsounds/click.wav\t1\t1.0\n"
            "1004\tsounds/start.wav\t0\t0.5\n"
            "1005\tsounds/win.wav\t2\t0.5\n"
            "1006\t\t0\t0\n",
            true);
        engine::audio::setBackend(nullptr);
        // Fetched after the backend is replaced, so that it points at the recorder now in use.
        rec = engine::audio::recorder();
        mgr = SoundManager::GetSingleton();
        mgr->setSwitches([this] { return music; }, [this] { return sound; });
    }
    // Each step is 0.016 s, so time limits are met only at whole steps: 0.5 s takes 32 steps
    // (0.512 s) and 1.0 s takes 63 (1.008 s).
    void steps(int n) {
        for (int i = 0; i < n; ++i) mgr->onUpdate(0.016f);
    }
};

}  // namespace

// Row 1003 allows one sound per 1.0 s. After 62 steps only 0.992 s have passed, so the first start
// still blocks the next. A refused start does not lengthen the wait.
TEST_F(SoundFixture, MaxOneTimeOne) {
    EXPECT_NE(mgr->playEffectSoundById(1003, false), 0u);
    steps(31);  // 0.496 s
    EXPECT_EQ(mgr->playEffectSoundById(1003, false), 0u);
    steps(31);  // 62 steps: still counted
    EXPECT_EQ(mgr->playEffectSoundById(1003, false), 0u);
    steps(1);  // 63 steps (1.008 s)
    EXPECT_EQ(mgr->trackedCount(), 0u);
    EXPECT_NE(mgr->playEffectSoundById(1003, false), 0u);
}

// Row 1005 allows two sounds, each counted for 0.5 s from its own start. The second begins at step
// 5 and so is counted until step 37; at step 32 only the first place is free, which is why one
// start succeeds and the next is refused.
TEST_F(SoundFixture, MaxTwoTimeHalf) {
    EXPECT_NE(mgr->playEffectSoundById(1005, false), 0u);
    steps(5);
    EXPECT_NE(mgr->playEffectSoundById(1005, false), 0u);
    EXPECT_EQ(mgr->playEffectSoundById(1005, false), 0u);
    steps(26);  // 31 after the first start
    EXPECT_EQ(mgr->playEffectSoundById(1005, false), 0u);
    steps(1);  // 32: the first start has run out
    EXPECT_NE(mgr->playEffectSoundById(1005, false), 0u);
    EXPECT_EQ(mgr->playEffectSoundById(1005, false), 0u);
}

TEST_F(SoundFixture, MaxZeroPlaysEveryTimeAndStillTracks) {
    // Only the first start loops, which lets the front recorded call be checked for the loop flag.
    // Looping does not keep it tracked past its time.
    for (int i = 0; i < 5; ++i) EXPECT_NE(mgr->playEffectSoundById(1004, i == 0), 0u);
    EXPECT_EQ(mgr->trackedCount(), 5u);
    steps(32);
    EXPECT_EQ(mgr->trackedCount(), 0u);
    ASSERT_FALSE(rec->calls().empty());
    const auto& first = rec->calls().front();
    EXPECT_EQ(first.op, "playEffect");
    EXPECT_EQ(first.path, "sounds/start.wav");
    EXPECT_TRUE(first.loop);
    EXPECT_FLOAT_EQ(first.value, 1.0f);
}

TEST_F(SoundFixture, SoundOffAndRefusals) {
    sound = false;
    EXPECT_EQ(mgr->playEffectSoundById(1003, false), 0u);
    EXPECT_EQ(mgr->playEffectSound("sounds/x.wav", false), 0u);
    EXPECT_EQ(mgr->trackedCount(), 0u);
    sound = true;
    EXPECT_TRUE(rec->calls().empty());  // nothing replayed when sound comes back
    EXPECT_EQ(mgr->playEffectSoundById(0, false), 0u);
    EXPECT_EQ(mgr->playEffectSoundById(4242, false), 0u);  // no row
    EXPECT_EQ(mgr->playEffectSoundById(1006, false), 0u);  // empty path
    EXPECT_EQ(mgr->playEffectSound("", false), 0u);
    rec->setRefuseEffects(true);
    EXPECT_EQ(mgr->playEffectSoundById(1003, false), 0u);  // not started: not tracked
    EXPECT_EQ(mgr->trackedCount(), 0u);
    rec->setRefuseEffects(false);
    // Row 1003 allows a single sound, so this start succeeds only if the refused one took no
    // place.
    EXPECT_NE(mgr->playEffectSoundById(1003, false), 0u);
}

TEST_F(SoundFixture, MusicSwitchAndIds) {
    EXPECT_EQ(mgr->getBgmId(), 0);
    music = false;
    mgr->playMusicById(1002, true);
    EXPECT_EQ(mgr->getBgmId(), 0);  // music off: nothing played, id kept
    EXPECT_TRUE(rec->calls().empty());
    music = true;
    mgr->playMusicById(1001, true);
    EXPECT_EQ(mgr->getBgmId(), 1001);
    EXPECT_EQ(rec->currentMusic(), "sounds/menu.ogg");
    EXPECT_TRUE(mgr->isMusicPlaying());
    // From here the recorded id and the music heard differ: the id is 4242 while the menu music
    // plays on.
    mgr->playMusicById(4242, true);  // no row: the id is still recorded
    EXPECT_EQ(mgr->getBgmId(), 4242);
    EXPECT_EQ(rec->currentMusic(), "sounds/menu.ogg");

    mgr->pauseMusic();
    EXPECT_FALSE(mgr->isMusicPlaying());
    mgr->resumeMusic();
    EXPECT_TRUE(mgr->isMusicPlaying());
    EXPECT_EQ(rec->currentMusic(), "sounds/menu.ogg");

    mgr->stopMusic();
    // After a stop the id is -1, not the 0 it has before any music was asked for.
    EXPECT_EQ(mgr->getBgmId(), -1);
    mgr->resumeMusic();
    EXPECT_FALSE(mgr->isMusicPlaying());  // stopped music does not resume

    mgr->playMusicById(1002, true);
    mgr->pauseMusic();
    music = false;
    // The music is only paused here, so the switch alone keeps it silent.
    mgr->resumeMusic();
    EXPECT_FALSE(mgr->isMusicPlaying());  // resume needs the switch on
}

TEST_F(SoundFixture, PreloadsByIdSkipUnknownRows) {
    mgr->preloadMusicById(1001);
    mgr->preloadEffectSoundById(1003);
    mgr->preloadEffectSoundById(9999);
    // Id 9999 has no row and never reaches the backend, leaving two calls out of three requests.
    ASSERT_EQ(rec->calls().size(), 2u);
    EXPECT_EQ(rec->calls()[0].op, "preloadMusic");
    EXPECT_EQ(rec->calls()[1].path, "sounds/click.wav");
}
