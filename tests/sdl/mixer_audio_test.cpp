// The SDL_mixer audio backend on the dummy audio driver.

#include "engine/sdl/mixer_audio.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "engine/platform/files.h"
#include "sdl_test_support.h"

using namespace engine;
using namespace sdl_test;

namespace {

// A short silent 16-bit mono WAV.
void writeWav(const std::string& path) {
    // At 22050 samples a second, 2205 samples last 0.1 s; two bytes each make 4410 data bytes.
    const uint32_t samples = 2205, dataBytes = samples * 2;
    std::string b = "RIFF";
    auto u32 = [&b](uint32_t v) {
        // WAV numbers are little-endian, so the lowest byte goes first whatever the host's order:
        // 22050 (0x5622) becomes 22 56 00 00.
        for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 255);
    };
    auto u16 = [&b](uint16_t v) {
        b += static_cast<char>(v & 255);
        b += static_cast<char>(v >> 8);
    };
    // The RIFF size leaves out its own tag and size field, the first 8 bytes: 36 + 4410 = 4446 for
    // a file of 4454.
    u32(36 + dataBytes);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    // Bytes per second, 22050 samples of 2 bytes; it must agree with the rate above and the block
    // size below.
    u32(44100);
    u16(2);
    u16(16);
    b += "data";
    u32(dataBytes);
    b += std::string(dataBytes, '\0');
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed ASSERT returns only from this helper; the calling SetUp carries on with the failure
    // recorded.
    ASSERT_NE(f, nullptr);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

class MixerTest : public ::testing::Test {
protected:
    // The drivers are set before any test opens the mixer, since SDL looks at the environment when
    // it starts audio. This also replaces the driver name that the silent test leaves behind.
    void SetUp() override {
        useDummyDrivers();
        dir = tempPath("sounds");
        ASSERT_TRUE(files::makeDirs(dir + "/sounds"));
        writeWav(dir + "/sounds/click.wav");
        files::setSearchPaths({dir});
    }
    void TearDown() override {
        sdl::closeMixerAudio();
        files::resetForTests();
        std::remove((dir + "/sounds/click.wav").c_str());
    }
    std::string dir;
};

TEST_F(MixerTest, EffectsPlayFromTheSearchRootsAndMissingOnesAreLoggedOnce) {
    ASSERT_TRUE(sdl::openMixerAudio(false));
    EXPECT_EQ(audio::recorder(), nullptr);
    audio::AudioBackend& a = audio::backend();
    unsigned h1 = a.playEffect("sounds/click.wav", false, 1, 0, 1);
    unsigned h2 = a.playEffect("sounds/click.wav", true, 1, -1, 0.5f);
    EXPECT_NE(h1, 0u);
    EXPECT_NE(h2, 0u);
    EXPECT_NE(h1, h2);
    a.stopEffect(h2);
    a.stopEffect(12345);  // unknown: nothing
    // Capturing starts here, so only lines logged by the failing calls below are counted: two
    // misses, one line.
    LogCapture logs;
    EXPECT_EQ(a.playEffect("sounds/none.wav", false, 1, 0, 1), 0u);
    EXPECT_EQ(a.playEffect("sounds/none.wav", false, 1, 0, 1), 0u);
    EXPECT_EQ(logs.count("sounds/none.wav"), 1);
    EXPECT_EQ(a.playEffect("", false, 1, 0, 1), 0u);
    a.stopAllEffects();
}

TEST_F(MixerTest, MusicStateFollowsTheCallsEvenWithoutTheFile) {
    ASSERT_TRUE(sdl::openMixerAudio(false));
    audio::AudioBackend& a = audio::backend();
    EXPECT_FALSE(a.isMusicPlaying());
    a.playMusic("sounds/bgm.mp3", true);
    EXPECT_TRUE(a.isMusicPlaying());
    a.pauseMusic();
    EXPECT_FALSE(a.isMusicPlaying());
    a.resumeMusic();
    EXPECT_TRUE(a.isMusicPlaying());
    a.stopMusic();
    EXPECT_FALSE(a.isMusicPlaying());
    a.resumeMusic();  // nothing paused: stays stopped
    EXPECT_FALSE(a.isMusicPlaying());
    // Out-of-range volumes are clamped to 0..1: 2 reads back as 1, and -1 as 0.
    a.setMusicVolume(2);
    EXPECT_EQ(a.musicVolume(), 1.0f);
    a.setEffectsVolume(-1);
    EXPECT_EQ(a.effectsVolume(), 0.0f);
}

TEST_F(MixerTest, MutedOrWithoutADeviceTheGameRunsSilentAfterOneLine) {
    {
        // The inner scope ends this capture before the next begins, so each attempt's single line
        // is counted apart.
        LogCapture logs;
        EXPECT_FALSE(sdl::openMixerAudio(true));
        EXPECT_EQ(logs.lines.size(), 1u);
        EXPECT_EQ(logs.count("silent"), 1);
        EXPECT_NE(audio::recorder(), nullptr);
    }
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    LogCapture logs;
    EXPECT_FALSE(sdl::openMixerAudio(false));
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.count("no sound device"), 1);
    EXPECT_NE(audio::recorder(), nullptr);
}

TEST_F(MixerTest, ClosingPutsTheRecorderBack) {
    ASSERT_TRUE(sdl::openMixerAudio(false));
    sdl::closeMixerAudio();
    EXPECT_NE(audio::recorder(), nullptr);
    sdl::closeMixerAudio();  // twice is fine
}

}  // namespace
