// The music and sound switches, and the Java side's music answer.
#include "core/common_config.h"
#include "launch_fixture.h"
#include "services/sdk_login.h"
#include "services/sound_manager.h"
#include "support/recording_battle_port.h"

namespace {

// Flips the music and sound switches on GameManager and reads the outcome from SoundManager's
// music id and the calls kept by the recording audio backend. The game is not launched: SetUp
// loads the config and connects the switches to SoundManager by hand. The battle port decides
// which track a first switch-on picks, and the last tests reach the same switches through
// SdkLogin, as the Java side's answer does.
class MusicTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        // Must come before LoadConfig(): no launch has set the paths up, and the shipped data is
        // found through the second one.
        engine::files::setSearchPaths({dir, std::string(ZAVEL_SOURCE_DIR) + "/assert"});
        ASSERT_TRUE(CommonConfig::GetSingleton()->LoadConfig());
        // The lambdas capture nothing and ask GameManager at each call, so a later setMusic() or
        // setSound() counts without connecting them again.
        SoundManager::GetSingleton()->setSwitches([] { return GameManager::GetSingleton()->isMusic(); },
                                                   [] { return GameManager::GetSingleton()->isSound(); });
        recorder = engine::audio::recorder();
        ASSERT_NE(recorder, nullptr);
    }

    // The row is used unchecked, so the id must be in the loaded sound table.
    static std::string musicPath(int id) {
        return CommonConfig::GetSingleton()->soundTable.FindRowById(id)->Get("path").str();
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
        SoundManager* sound = SoundManager::GetSingleton();
        GameManager* game = GameManager::GetSingleton();
        game->setMusic(false);
        if (c.bgmBefore == -1) {
            sound->stopMusic();
        }
        // Both 0 and -1 pass: neither is a chosen track, so switching on has to pick one.
        ASSERT_LE(sound->getBgmId(), 0);
        battle.inBattle = c.inBattle;
        // Drops the calls made by switching off and stopping, so the last call below can only come
        // from setMusic(true).
        recorder->clearCalls();
        game->setMusic(true);
        EXPECT_TRUE(game->isMusic());
        EXPECT_EQ(sound->getBgmId(), c.expected);
        ASSERT_FALSE(recorder->calls().empty());
        EXPECT_EQ(recorder->calls().back().op, "playMusic");
        EXPECT_EQ(recorder->calls().back().path, musicPath(c.expected));
        EXPECT_TRUE(recorder->calls().back().loop);
        sound->stopMusic();
    }
}

// Being in battle would make a fresh choice pick 1002, so an id still at 1001 with a lone
// resumeMusic shows that the paused track was kept.
TEST_F(MusicTest, OnWithAMusicChosenResumesIt) {
    GameManager* game = GameManager::GetSingleton();
    game->setMusic(true);
    ASSERT_EQ(SoundManager::GetSingleton()->getBgmId(), 1001);
    game->setMusic(false);
    EXPECT_TRUE(recorder->musicPaused());
    recorder->clearCalls();
    battle.inBattle = true;  // the choice was made; a switch back on does not change it
    game->setMusic(true);
    EXPECT_EQ(recorder->ops(), std::vector<std::string>{"resumeMusic"});
    EXPECT_EQ(SoundManager::GetSingleton()->getBgmId(), 1001);
    EXPECT_TRUE(recorder->isMusicPlaying());
}

TEST_F(MusicTest, OffPausesPlayingMusicAndStopsOtherwise) {
    GameManager* game = GameManager::GetSingleton();
    SoundManager* sound = SoundManager::GetSingleton();
    game->setMusic(true);
    recorder->clearCalls();
    game->setMusic(false);
    EXPECT_EQ(recorder->ops(), std::vector<std::string>{"pauseMusic"});
    // Pausing keeps the id, which is what lets a later switch-on resume instead of choosing again.
    EXPECT_EQ(sound->getBgmId(), 1001);
    // Nothing playing (already paused): off stops, and the music id becomes -1.
    recorder->clearCalls();
    game->setMusic(false);
    EXPECT_EQ(recorder->ops(), std::vector<std::string>{"stopMusic"});
    EXPECT_EQ(sound->getBgmId(), -1);
    EXPECT_FALSE(game->isMusic());
}

TEST_F(MusicTest, SoundSwitchOnlyGatesNewEffects) {
    GameManager* game = GameManager::GetSingleton();
    SoundManager* sound = SoundManager::GetSingleton();
    unsigned playing = sound->playEffectSoundById(1003, true);
    ASSERT_NE(playing, 0u);
    game->setSound(false);
    // 0 is the id of an effect that was not started; the looped one from before the switch must
    // stay in the active list.
    EXPECT_EQ(sound->playEffectSoundById(1004, false), 0u);
    auto active = recorder->activeEffects();
    EXPECT_NE(std::find(active.begin(), active.end(), playing), active.end());
    game->setSound(true);
    EXPECT_NE(sound->playEffectSoundById(1004, false), 0u);
}

TEST_F(MusicTest, JavaMusicAnswerSetsBothSwitches) {
    SdkLogin* sdk = SdkLogin::GetSingleton();
    GameManager* game = GameManager::GetSingleton();
    // Music has to be playing first, so that answer 0 pauses it and answer 2 has something to
    // resume.
    game->setMusic(true);
    sdk->onMusicCallBack(0);
    EXPECT_FALSE(game->isMusic());
    EXPECT_FALSE(game->isSound());
    EXPECT_TRUE(recorder->musicPaused());
    sdk->onMusicCallBack(2);
    EXPECT_TRUE(game->isMusic());
    EXPECT_TRUE(game->isSound());
    EXPECT_TRUE(recorder->isMusicPlaying());
    sdk->onMusicCallBack(-1);
    EXPECT_FALSE(game->isMusic());
    EXPECT_FALSE(game->isSound());
}

TEST_F(MusicTest, WithoutTheJavaMethodMusicAndSoundGoOnAtOnce) {
    GameManager* game = GameManager::GetSingleton();
    // Both start off, so finding them on afterwards is the work of isSdkMusic(). No Java method is
    // defined, as the base SetUp cleared them.
    game->setMusic(false);
    game->setSound(false);
    SdkLogin::GetSingleton()->isSdkMusic();
    EXPECT_TRUE(game->isMusic());
    EXPECT_TRUE(game->isSound());
    EXPECT_EQ(SoundManager::GetSingleton()->getBgmId(), 1001);
}

TEST_F(MusicTest, WithTheJavaMethodTheAnswerComesLater) {
    int asked = 0;
    // The handler only counts, so the music stays off until onMusicCallBack(1). It refers to a
    // local and must not be called after this test.
    engine::jni::defineStaticMethod("com/tavuno/sdk/SdkLogin", "isSdkMusic", "()V", [&asked] { ++asked; });
    GameManager* game = GameManager::GetSingleton();
    game->setMusic(false);
    SdkLogin::GetSingleton()->isSdkMusic();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(game->isMusic());
    SdkLogin::GetSingleton()->onMusicCallBack(1);
    EXPECT_TRUE(game->isMusic());
}

}  // namespace
