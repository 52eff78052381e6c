// Every row of the shipped sound table played through the sound manager and the SDL_mixer
// backend on SDL's dummy audio driver: each file loads and starts without a warning, the
// music as looping Ogg tunes of over a minute.

#include <SDL_mixer.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/common_config.h"
#include "engine/platform/files.h"
#include "engine/sdl/mixer_audio.h"
#include "sdl_test_support.h"
#include "services/sound_manager.h"

using namespace engine;
using namespace sdl_test;

namespace {

const std::string kAssets = std::string(ZAVEL_SOURCE_DIR) + "/assert";

class ShippedSounds : public ::testing::Test {
protected:
    void SetUp() override {
        useDummyDrivers();
        std::ifstream in(kAssets + "/datas/sound.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        table = &CommonConfig::GetSingleton()->soundTable;
        table->Open(text.str(), true, "sound.txt");
        ASSERT_FALSE(table->stoppedEarly());
        files::setSearchPaths({kAssets});
        ASSERT_TRUE(sdl::openMixerAudio(false));
        sounds = SoundManager::GetSingleton();
        sounds->setSwitches([] { return true; }, [] { return true; });
    }
    void TearDown() override {
        sdl::closeMixerAudio();
        files::resetForTests();
    }
    DataTable* table = nullptr;
    SoundManager* sounds = nullptr;
};

TEST_F(ShippedSounds, EveryRowPlaysThroughTheSoundManager) {
    int music = 0, effects = 0;
    for (int r = 1; r < table->GetRowCount(); ++r) {
        TableRow* row = table->GetRow(r);
        int id = (int)row->Get("id");
        std::string path = row->Get("path").str();
        SCOPED_TRACE("sound " + std::to_string(id) + " " + path);
        LogCapture logs;
        if ((int)row->Get("max") == 0 && (float)row->Get("time") == 0.0f) {
            // A looping tune: the menu and battle music.
            sounds->playMusicById(id, true);
            EXPECT_EQ(sounds->getBgmId(), id);
            EXPECT_EQ(Mix_PlayingMusic(), 1);
            EXPECT_EQ(Mix_GetMusicType(nullptr), MUS_OGG);
            EXPECT_GE(Mix_MusicDuration(nullptr), 60.0);
            sounds->stopMusic();
            ++music;
        } else {
            EXPECT_NE(sounds->playEffectSoundById(id, false), 0u);
            EXPECT_GE(Mix_Playing(-1), 1);
            audio::backend().stopAllEffects();
            ++effects;
        }
        EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
    }
    EXPECT_EQ(music, 2);
    EXPECT_GE(effects, 40);
}

}  // namespace
