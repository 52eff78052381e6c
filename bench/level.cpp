// A whole shipped level played headless from its first wave to its end, as fast as the machine
// goes: the game started as the main scene starts it, the level prepared as the map prepares
// it and opened on the battle screen as the loading screen opens it, and a test player who
// keeps a finger on the nearest monster (touches through the real dispatcher, one frame of
// 1/60 s after another: actions, armatures, the battle screen's tick, the game loop). Reports
// the game time the level took, the wall time it took, and their ratio (the aim: at least 200
// times real time; also against the process's CPU time, steadier on a busy machine), with the
// frames, kills and whether the level was won.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_manager.h"
#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/monster.h"
#include "battle/role.h"
#include "core/common_config.h"
#include "core/event_center.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "engine/scene/scene.h"
#include "item_types.h"
#include "progression/player_manager.h"
#include "services/resource_manager.h"
#include "ui/common/window_manager.h"
#include "window_ids.h"

namespace {

using battle::BattleManager;

constexpr double kGiveUpSeconds = 30.0 * 60.0;  // a level that has not ended by then is reported so
constexpr float kTopOfField = 620.0f;           // above it the HUD's bars and pause button

// The game, started once for the process.
struct Game {
    Game() {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        engine::audio::setBackend(nullptr);
        std::string tmpl = (std::filesystem::temp_directory_path() / "zavel_bench_level_XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        folder = made ? std::string(made) + "/" : std::string("./");
        engine::files::setWritableFolder(folder);
        ResourceManager::setAssetsFolder(std::string(ZAVEL_SOURCE_DIR) + "/assert");
        ResourceManager::GetSingleton()->Init();
        CommonConfig::GetSingleton()->LoadConfig();
        BattleManager::installPort();
        runner = std::make_unique<engine::headless::Runner>();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        runner->step();
        EventCenter::GetSingleton()->init();
        ui::WindowManager::GetSingleton()->initialize(scene);
        GameManager::GetSingleton()->Init();
        GameManager::GetSingleton()->gameStart();
        scene->schedule([](float) { GameManager::GetSingleton()->Tick(GameManager::kTickSeconds); },
                        GameManager::kTickSeconds, "gameLoop");
        runner->step();
    }
    ~Game() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
    std::unique_ptr<engine::headless::Runner> runner;
    engine::Scene* scene = nullptr;
};

Game& game() {
    static Game g;
    return g;
}

// Where the test player aims: the middle of the hit box of the living monster nearest the
// hero; false when none is on the screen.
bool nearestMonster(engine::Vec2& aim) {
    BattleManager* battle = BattleManager::GetSingleton();
    battle::Role* hero = battle->getRole();
    if (!hero) return false;
    const engine::Vec2 from = hero->getPos();
    float best = 0;
    bool found = false;
    for (battle::Monster* m : battle->getMonsters()) {
        if (m->isDead()) continue;
        const engine::Vec2 p = m->getPos();
        if (p.x > 1270 || p.x < from.x + 60) continue;  // not on the screen yet, or under the hero
        const float d = std::hypot(p.x - from.x, p.y - from.y);
        if (found && d >= best) continue;
        best = d;
        found = true;
        const RectData& box = m->getHitRect();
        const float left = p.x - m->getBodySize().width / 2.0f;
        aim = box.w > 0 && box.h > 0 ? engine::Vec2(left + box.x + box.w / 2, p.y + box.y + box.h / 2)
                                     : engine::Vec2(p.x, p.y + m->getBodySize().height * 0.5f);
        // A bird high up is aimed at low in its box, below the pause button and the bars.
        if (aim.y > kTopOfField) aim.y = std::max(kTopOfField, p.y + box.y + 2);
    }
    return found;
}

struct Played {
    double gameSeconds = 0;
    long frames = 0;
    bool won = false;
    bool ended = false;
    int kills = 0;
};

// One play of the level on the battle screen, until it is won, the hero dies, or it gives up.
Played play(int level) {
    Game& g = game();
    BattleManager* battle = BattleManager::GetSingleton();
    Played out;
    PlayerManager::GetSingleton()->setProp(ItemType::Energy, 1000);
    if (battle->prepareGame(level) != battle::PREPARE_STARTED) return out;
    g.runner->runUntil([battle] { return battle->getLoadMode() == battle::LOAD_BATTLE_DONE; }, 1200);
    ui::WindowManager* windows = ui::WindowManager::GetSingleton();
    if (!windows->open(WindowId::Battle, level)) return out;

    const double start = g.runner->elapsed();
    bool started = false;
    bool down = false;
    while (g.runner->elapsed() - start < kGiveUpSeconds) {
        if (battle->isBattleStart()) started = true;
        if (started && !battle->isBattleStart()) break;  // the battle is over (won)
        battle::Role* hero = battle->getRole();
        if (started && (!hero || hero->isDead())) break;  // lost
        engine::Vec2 aim;
        if (started && nearestMonster(aim)) {
            if (!down) {
                // A touch the battle does not take (it began over a button, or while the
                // battle refused touches) is lifted and tried again.
                down = g.runner->touchDown(aim) && BattleLayer::GetSingleton()->isTouching();
                if (!down) g.runner->touchUp(aim);
            } else {
                g.runner->touchMove(aim);
            }
        } else if (down) {
            g.runner->touchUp(aim);
            down = false;
        } else {
            g.runner->step();
        }
        ++out.frames;
    }
    if (down) g.runner->touchUp(engine::Vec2(900, 300));
    out.gameSeconds = g.runner->elapsed() - start;
    out.won = battle->getGameIsWin();
    out.ended = started && !battle->isBattleStart();
    out.kills = battle->getKillNum();
    windows->close(WindowId::Battle);
    return out;
}

void BM_Level(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    game();
    Played last;
    double gameSeconds = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const std::clock_t c0 = std::clock();
        auto t0 = std::chrono::steady_clock::now();
        last = play(level);
        auto t1 = std::chrono::steady_clock::now();
        const std::clock_t c1 = std::clock();
        gameSeconds += last.gameSeconds;
        wallSeconds += std::chrono::duration<double>(t1 - t0).count();
        cpuSeconds += static_cast<double>(c1 - c0) / CLOCKS_PER_SEC;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_s"] = n > 0 ? gameSeconds / n : 0;
    state.counters["wall_ms"] = n > 0 ? wallSeconds / n * 1000.0 : 0;
    state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    // The same against the CPU time the process spent, which a busy machine does not inflate.
    state.counters["x_cpu_time"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
    state.counters["frames"] = static_cast<double>(last.frames);
    state.counters["kills"] = last.kills;
    state.counters["won"] = last.won ? 1 : 0;
    if (!last.ended) state.SetLabel(last.won ? "won, not ended" : "not won");
}

// Levels the pistol alone wins: 2 (grunts), 6 (the first saucer level: its visit, theft and
// crash), 11 (boomers and brutes, the longest of them).
BENCHMARK(BM_Level)->Arg(2)->Arg(6)->Arg(11)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
