// The music and sound switches, and the Java side's music answer.
#include "core/commonconfig.h"
#include "launch_fixture.h"
#include "sdklogin.h"
#include "soundmgr.h"
#include "support/recording_battle_port.h"

namespace {

// Each test flips the switches on the game manager and checks two things: the track id the sound
// manager keeps, and the exact calls that reached the recording audio backend.
class MusicTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        engine::files::setSearchPaths({dir, std::string(ZAVEL_SOURCE_DIR) + "/assert"});
        ASSERT_TRUE(CCommonConfig::GetSingleton()->LoadConfig());
        // The lambdas ask the game manager on each call instead of copying its state, so a later
        // setMusic or setSound needs no new wiring.
        CSoundManager::GetSingleton()->setSwitches([] { return CGameManager::GetSingleton()->isMusic(); },
                                                   [] { return CGameManager::GetSingleton()->isSound(); });
        recorder = engine::audio::recorder();
        // A fatal failure here keeps the test body from running, so the tests use recorder without
        // checking it.
        ASSERT_NE(recorder, nullptr);
    }

    // Reads the path from the loaded sound table, so it works only after LoadConfig and for an id
    // that has a row.
    static std::string musicPath(int id) {
        return CCommonConfig::GetSingleton()->soundTable.FindRecoderById(id)->Get("path").str();
    }

    engine::audio::RecordingAudio* recorder = nullptr;
    RecordingBattlePort battle;
};

TEST_F(MusicTest, OnWithoutMusicStartsTheMenuOrBattleTrack) {
    struct Case {
        int bgmBefore;  // 0 none yet, -1 stopped
        bool inBattle;
        int expected;
    };
    for (Case c : {Case{0, false, 1001}, Case{0, true, 1002}, Case{-1, false, 1001}, Case{-1, true, 1002}}) {
        CSoundManager* sound = CSoundManager::GetSingleton();
        CGameManager* game = CGameManager::GetSingleton();
        game->setMusic(false);
        if (c.bgmBefore == -1) {
            sound->stopMusic();
        }
        // Zero and -1 both count as no track chosen, which is what makes the switch pick one
        // instead of resuming.
        ASSERT_LE(sound->getBgmId(), 0);
        // Set before the switch goes on, because the track is picked at that moment: 1002 in
        // battle, 1001 otherwise.
        battle.inBattle = c.inBattle;
        recorder->clearCalls();
        game->setMusic(true);
        EXPECT_TRUE(game->isMusic());
        EXPECT_EQ(sound->getBgmId(), c.expected);
        // Fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(recorder->calls().empty());
        EXPECT_EQ(recorder->calls().back().op, "playMusic");
        EXPECT_EQ(recorder->calls().back().path, musicPath(c.expected));
        EXPECT_TRUE(recorder->calls().back().loop);
        // Drops the chosen track; otherwise the next case would resume it and never pick its own.
        sound->stopMusic();
    }
}

TEST_F(MusicTest, OnWithAMusicChosenResumesIt) {
    CGameManager* game = CGameManager::GetSingleton();
    game->setMusic(true);
    ASSERT_EQ(CSoundManager::GetSingleton()->getBgmId(), 1001);
    game->setMusic(false);
    EXPECT_TRUE(recorder->musicPaused());
    recorder->clearCalls();
    battle.inBattle = true;  // the choice was made; a switch back on does not change it
    game->setMusic(true);
    // Comparing the whole list also proves that no second playMusic was sent.
    EXPECT_EQ(recorder->ops(), std::vector<std::string>{"resumeMusic"});
    EXPECT_EQ(CSoundManager::GetSingleton()->getBgmId(), 1001);
    EXPECT_TRUE(recorder->isMusicPlaying());
}

TEST_F(MusicTest, OffPausesPlayingMusicAndStopsOtherwise) {
    CGameManager* game = CGameManager::GetSingleton();
    CSoundManager* sound = CSoundManager::GetSingleton();
    game->setMusic(true);
    recorder->clearCalls();
    game->setMusic(false);
    EXPECT_EQ(recorder->ops(), std::vector<std::string>{"pauseMusic"});
    // A pause keeps the id, and this is what lets a later switch on resume the same track.
    EXPECT_EQ(sound->getBgmId(), 1001);
    // Nothing playing (already paused): off stops, and the music id becomes -1.
    recorder->clearCalls();
    game->setMusic(false);
    EXPECT_EQ(recorder->ops(), std::vector<std::string>{"stopMusic"});
    EXPECT_EQ(sound->getBgmId(), -1);
    EXPECT_FALSE(game->isMusic());
}

TEST_F(MusicTest, SoundSwitchOnlyGatesNewEffects) {
    CGameManager* game = CGameManager::GetSingleton();
    CSoundManager* sound = CSoundManager::GetSingleton();
    unsigned playing = sound->playEffectSoundById(1003, true);
    ASSERT_NE(playing, 0u);
    game->setSound(false);
    // Zero is the handle of an effect that was not played.
    EXPECT_EQ(sound->playEffectSoundById(1004, false), 0u);
    auto active = recorder->activeEffects();
    // The effect started before the switch went off must still be active.
    EXPECT_NE(std::find(active.begin(), active.end(), playing), active.end());
    game->setSound(true);
    EXPECT_NE(sound->playEffectSoundById(1004, false), 0u);
}

TEST_F(MusicTest, JavaMusicAnswerSetsBothSwitches) {
    CSdkLogin* sdk = CSdkLogin::GetSingleton();
    CGameManager* game = CGameManager::GetSingleton();
    // Music has to be playing first, so that the answer 0 pauses it and the answer 2 can resume
    // it.
    game->setMusic(true);
    sdk->onMusciCallBack(0);
    EXPECT_FALSE(game->isMusic());
    EXPECT_FALSE(game->isSound());
    EXPECT_TRUE(recorder->musicPaused());
    sdk->onMusciCallBack(2);
    EXPECT_TRUE(game->isMusic());
    EXPECT_TRUE(game->isSound());
    EXPECT_TRUE(recorder->isMusicPlaying());
    // Negative answers count as off, just like 0.
    sdk->onMusciCallBack(-1);
    EXPECT_FALSE(game->isMusic());
    EXPECT_FALSE(game->isSound());
}

TEST_F(MusicTest, WithoutTheJavaMethodMusicAndSoundGoOnAtOnce) {
    CGameManager* game = CGameManager::GetSingleton();
    game->setMusic(false);
    game->setSound(false);
    CSdkLogin::GetSingleton()->isSdkMusic();
    EXPECT_TRUE(game->isMusic());
    EXPECT_TRUE(game->isSound());
    EXPECT_EQ(CSoundManager::GetSingleton()->getBgmId(), 1001);
}

TEST_F(MusicTest, WithTheJavaMethodTheAnswerComesLater) {
    int asked = 0;
    // The signature returns void, so the call itself carries no answer; the switches stay as they
    // were until onMusciCallBack delivers one.
    engine::jni::defineStaticMethod("com/tavuno/sdk/SdkLogin", "isSdkMusic", "()V", [&asked] { ++asked; });
    CGameManager* game = CGameManager::GetSingleton();
    game->setMusic(false);
    CSdkLogin::GetSingleton()->isSdkMusic();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(game->isMusic());
    CSdkLogin::GetSingleton()->onMusciCallBack(1);
    EXPECT_TRUE(game->isMusic());
}

}  // namespace
