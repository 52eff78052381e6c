#pragma once

// The ground of the launch tests: a fresh writable folder, the shipped data, a frozen
// clock, the recording audio backend, an empty Java side, the log and every save
// file the game starts writing, in order.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_manager.h"
#include "core/common_config.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/headless/runner.h"
#include "engine/platform/audio.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/save_file.h"
#include "progression/player_manager.h"
#include "progression/save_file.h"
#include "services/resource_manager.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "ui/common/window_manager.h"

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tmp.path();
        ASSERT_FALSE(dir.empty());
        engine::files::setWritableFolder(dir);
        ResourceManager::setAssetsFolder(std::string(ZAVEL_SOURCE_DIR) + "/assert");
        engine::Clock::set(1800000000.0);
        engine::audio::setBackend(nullptr);
        engine::jni::clearStaticMethods();
        engine::jni::clearCallLog();
        engine::setLogSink([this](engine::LogLevel, std::string_view text) { logLines.emplace_back(text); });
        engine::files::setSaveFaultHook([this](engine::files::SaveStep step, const std::string& path) {
            if (step == engine::files::SaveStep::OpenTemp) saves.push_back(baseName(path));
            return engine::files::SaveFault::None;
        });
    }

    void TearDown() override {
        flushSaves();
        gamereset::resetGame();
    }

    static std::string baseName(const std::string& path) {
        size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    // Launches the game (with a frame of that size when given) and runs the frame in
    // which the main scene enters, with no time passing. The saves it handed to the
    // writer are on disk (and in saves) when it returns.
    void launch(float frameWidth = 0, float frameHeight = 0) {
        engine::Director* d = engine::Director::getInstance();
        if (frameWidth > 0) {
            d->setOpenGLView(
                engine::GLView::createWithRect("test", engine::Rect(0, 0, frameWidth, frameHeight)));
        }
        ASSERT_TRUE(app.launch());
        d->drawScene(0.0f);
        flushSaves();
        ASSERT_TRUE(GameManager::GetSingleton()->isStarted());
    }

    // Ticks of the game loop, as the scene's schedule calls them; then waits for the
    // saves they handed over.
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) GameManager::GetSingleton()->Tick(GameManager::kTickSeconds);
        flushSaves();
    }

    // Forgets what was saved so far, and makes every next save really write.
    void clearSaves() {
        forgetSaveWrites();  // waits for the writer first
        saves.clear();
    }

    static std::vector<std::string> theFourFiles() {
        return {"data_player_0.dat", "data_weapon_0.dat", "data_tool_0.dat", "data_pve_0.dat"};
    }

    // Index of the first log line containing part, from `from` on; -1 when none.
    int logIndex(const std::string& part, int from = 0) const {
        for (size_t i = static_cast<size_t>(from); i < logLines.size(); ++i)
            if (logLines[i].find(part) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    int logCount(const std::string& part) const {
        int n = 0;
        for (const std::string& l : logLines) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    TempDir tmp{"zavel_launch"};
    std::string dir;
    GameApp app;
    std::vector<std::string> logLines;
    std::vector<std::string> saves;
};

// The launched game played frame by frame by the headless runner: taps where widgets are
// drawn, the loaded settings changed for one test, and the recording audio backend at hand
// once launched() has run.
class LaunchedGameTest : public LaunchTest {
protected:
    // Launches the game (see launch()) and takes the window manager and the audio recorder.
    void launched() {
        launch();
        windows = ui::WindowManager::GetSingleton();
        audio = engine::audio::recorder();
        ASSERT_NE(audio, nullptr);
    }

    static CommonConfig* config() { return CommonConfig::GetSingleton(); }
    static PlayerManager* player() { return PlayerManager::GetSingleton(); }

    // Changes (or adds) a setting of the loaded INI file.
    static void setIni(const char* key, const std::string& value) {
        config()->ini[key];  // makes the section current
        config()->ini.current()->AddItem(key, value);
    }

    // The widget's middle, in game coordinates.
    static engine::Vec2 middleOf(const engine::Node* node) {
        const engine::Size& s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    bool tap(const engine::Node* node) { return runner.tap(middleOf(node)); }
    bool tapAt(const engine::Vec2& p) { return runner.tap(p); }
    void advance(double seconds) { runner.advance(seconds); }
    void frames(int n) { runner.steps(n); }

    engine::headless::Runner runner;
    ui::WindowManager* windows = nullptr;
    engine::audio::RecordingAudio* audio = nullptr;
};
