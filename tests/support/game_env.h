#pragma once

// The game started as the main scene starts it, for the tests (and benchmarks) that drive the
// real game frame by frame without launching the whole app: a fresh writable folder, the
// shipped data and configuration, a plain scene run by the headless runner, the window manager
// on that scene and the game manager with its progression managers and game loop.
//
// A fixture takes it as a base beside its test base and calls the steps it needs in order:
//   useFreshFolder()   the clock frozen, the recording audio backend, the log kept, the
//                      writable folder and the shipped assets
//   loadShippedData()  the resource manager started and the configuration loaded
//   openScene()        the runner and its scene (entered at once or at the first frame)
//   startGame()        as the main scene enters: the battle port, the window manager (when
//                      asked for), the game manager, the progression managers, the game loop
//   endGame()          the game torn down (gamereset::resetGame): the log and the clock
//                      given back
// Files a fixture wants in the writable folder (replaced tables, layouts) go there before
// loadShippedData().

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_manager.h"
#include "battle/battle_manager.h"
#include "core/common_config.h"
#include "core/event_center.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/audio.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/scene/scene.h"
#include "services/resource_manager.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "ui/common/window_manager.h"

class GameEnv {
public:
    // The frozen moment the game-side tests play at.
    static constexpr double kStart = 1766738400.0;

    // Whether the window manager with the game's own window table sits on the scene.
    enum class Windows { None, Game };

protected:
    explicit GameEnv(const char* folderPrefix = "zavel_test") : dir(folderPrefix) {}

    // The clock frozen at `now`, the recording audio backend, every log line kept in `logs`,
    // the fresh folder as the writable folder and the shipped assets found below the source.
    void useFreshFolder(double now = kStart) {
        engine::Clock::set(now);
        engine::audio::setBackend(nullptr);
        engine::setLogSink([this](engine::LogLevel, std::string_view t) {
            std::lock_guard<std::mutex> lock(logMutex);
            logs.emplace_back(t);
        });
        engine::files::setWritableFolder(dir.path());
        ResourceManager::setAssetsFolder(shippedFolder());
    }

    // The resource manager started and the configuration and tables loaded, as the game's
    // start reads them. `fixtures` (a folder below the source tree, "tests/ui/hud/fixtures") is
    // searched after the writable folder and before the shipped data. Whether everything loaded.
    bool loadShippedData(const std::string& fixtures = "") {
        ResourceManager::GetSingleton()->Init();
        if (!fixtures.empty())
            engine::files::setSearchPaths(
                {dir.path(), std::string(ZAVEL_SOURCE_DIR) + "/" + fixtures, shippedFolder()});
        configLoaded = CommonConfig::GetSingleton()->LoadConfig();
        return configLoaded;
    }

    // The headless runner on a plain running scene; `enter` runs the frame in which the scene
    // enters (no game time passes before the game starts otherwise).
    void openScene(bool enter = true) {
        runner = std::make_unique<engine::headless::Runner>();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        if (enter) runner->step();
    }

    // What the main scene does as it enters, on the plain scene: the battle port, the window
    // manager (its windows adjusted by `setUpWindows` before anything opens), the game manager,
    // the event centre, the progression managers, and the game loop scheduled so queued events
    // are delivered every frame.
    void startGame(Windows windows = Windows::Game, const std::function<void()>& setUpWindows = {}) {
        battle::BattleManager::installPort();  // before the window manager makes the battle layer
        if (windows == Windows::Game) {
            manager = ui::WindowManager::GetSingleton();
            manager->initialize(scene);
            if (setUpWindows) setUpWindows();
        }
        GameManager::GetSingleton()->Init();
        EventCenter::GetSingleton()->init();
        GameManager::GetSingleton()->gameStart();
        scene->schedule([](float) { GameManager::GetSingleton()->Tick(GameManager::kTickSeconds); },
                        GameManager::kTickSeconds, "gameLoop");
    }

    // The game torn down while the fixture's own rows and records still exist (what the
    // test autoreleased goes now), the log and the clock as they were.
    static void endGame() { gamereset::resetGame(); }

    // How many log lines hold part.
    int logCount(const std::string& part) const {
        std::lock_guard<std::mutex> lock(logMutex);
        int n = 0;
        for (const std::string& l : logs) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    static std::string shippedFolder() { return std::string(ZAVEL_SOURCE_DIR) + "/assert"; }

    TempDir dir;
    mutable std::mutex logMutex;
    std::vector<std::string> logs;
    bool configLoaded = false;
    std::unique_ptr<engine::headless::Runner> runner;
    engine::Scene* scene = nullptr;
    ui::WindowManager* manager = nullptr;
};
