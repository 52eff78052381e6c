// One warm tick of a crowded battle: about 150 monsters of every walking, running, flying,
// jumping and stealing kind on the field (three times the most any shipped level puts out),
// 300 bullets in flight (half of them the hero side's at the monsters, half the monsters' at
// the boat) and 100 looping frame effects, on the shipped data. Reports the median and the
// 99th percentile of a tick, and the heap allocations a warm tick makes, counted by the
// allocation hook below. BM_BattleTick times the battle manager's tick alone; BM_BattleFrame
// times it with the engine's frame (actions, armatures, effects, the game loop's events).
// BM_BattleFrameSpendingAmmo is the frame while the player's gun stock changes every tick, as
// firing a limited gun does: its ten-second autosave has the gun file to build and hand over,
// where in the other two nothing saved changes and the autosave builds nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "app/game_manager.h"
#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/bullet.h"
#include "battle/bullet_factory.h"
#include "battle/effect.h"
#include "battle/monster.h"
#include "battle/role.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/game_random.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "engine/scene/scene.h"
#include "progression/player_manager.h"
#include "progression/weapon_manager.h"
#include "services/resource_manager.h"

// ---- the allocation hook: every operator new of the process, counted while `counting` ----

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
// Those of the game's own thread (not the save writer's, which writes an autosave's files
// while the next frames run).
std::atomic<long> gameThreadAllocations{0};
const std::thread::id gameThread = std::this_thread::get_id();

void countOne() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (std::this_thread::get_id() == gameThread) gameThreadAllocations.fetch_add(1, std::memory_order_relaxed);
}

void* counted(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) countOne();
    void* p = std::malloc(n ? n : 1);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) {
    return counted(n);
}
void* operator new[](std::size_t n) {
    return counted(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) countOne();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) countOne();
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kLevel = 9900;
constexpr int kMonsters = 150;
constexpr int kBullets = 300;
constexpr int kEffects = 100;
constexpr int kEffectId = 45;     // a looping frame effect of the shipped sheets
constexpr int kHeroBullet = 1;    // the pistol round, at the monsters
constexpr int kMonsterBullet = 21;  // the spitter's acid, at the boat
constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmFrames = 1200;
constexpr int kSteadyFrames = 3000;   // frames the bullet pool holds its size before timing
constexpr int kMaxWarmFrames = 30000;
constexpr unsigned kSeed = 7;
// Every kind that walks the field and stays on it (no self-exploder).
constexpr int kKinds[] = {1001, 1002, 1003, 1004, 1005, 1007, 1009, 1011};

using battle::BattleManager;

// The device's mixer plays an effect without allocating; the headless recording backend keeps
// every call (its name and path) for the tests to read, which a benchmark would count as the
// game's. The benchmark plays into a silent backend that hands out handles as the mixer does,
// so the sound manager still tracks every effect against its row's limit.
class SilentAudio : public engine::audio::AudioBackend {
public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override { music = true; }
    void stopMusic() override { music = false; }
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return music; }
    void setMusicVolume(float v) override { musicGain = v; }
    float musicVolume() const override { return musicGain; }
    void preloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string& path, bool, float, float, float) override {
        return path.empty() ? 0 : next++;
    }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float v) override { effectsGain = v; }
    float effectsVolume() const override { return effectsGain; }

private:
    bool music = false;
    float musicGain = 1.0f;
    float effectsGain = 1.0f;
    unsigned next = 1;
};

// Appends a row to a loaded table: the named cells, empty text elsewhere.
void addRow(DataTable& table, const std::vector<std::pair<std::string, std::string>>& cells) {
    TableRow* header = table.GetRow(0);
    std::string line;
    for (int i = 0; header && i < header->GetCellCount(); ++i) {
        if (i) line += '\t';
        for (const auto& [k, v] : cells)
            if (k == header->GetValue(i).str()) line += v;
    }
    table.ParseRow(line);
}

// The battle, set up once for the process: the game started as the main scene starts it, a
// level of 150 monsters prepared and started, every monster out on the field.
struct Battle {
    Battle() {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        // Every seed the game sets (the game's start, the battle layer's) is this one, so every
        // run plays the same battle.
        GameRandom::fixSeed(kSeed);
        engine::audio::setBackend(std::make_unique<SilentAudio>());
        std::string tmpl = (std::filesystem::temp_directory_path() / "zavel_bench_battle_XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        folder = made ? std::string(made) + "/" : std::string("./");
        engine::files::setWritableFolder(folder);
        ResourceManager::setAssetsFolder(std::string(ZAVEL_SOURCE_DIR) + "/assert");
        ResourceManager::GetSingleton()->Init();
        CommonConfig* cfg = CommonConfig::GetSingleton();
        cfg->LoadConfig();
        BattleManager::installPort();

        runner = std::make_unique<engine::headless::Runner>();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        GameManager::GetSingleton()->Init();
        GameManager::GetSingleton()->gameStart();
        scene->schedule([](float) { GameManager::GetSingleton()->Tick(GameManager::kTickSeconds); },
                        GameManager::kTickSeconds, "gameLoop");
        runner->step();
        BattleLayer* layer = BattleLayer::GetSingleton();
        layer->init();

        // Nobody dies: the monsters and the hero take hits and go on.
        for (int id : kKinds) cfg->monsterTable.FindRowById(id)->Get("hp") = TableCell("100000000");
        std::string wave;
        for (int i = 0; i < kMonsters; ++i) {
            if (i) wave += '_';
            wave += std::to_string(kKinds[i % 8]);
        }
        addRow(cfg->gameTable, {{"id", std::to_string(kLevel)}, {"name", "crowd"}, {"energy", "1"}, {"coin", "1"},
                                {"hp", "100000000"}, {"monsters", wave}, {"conds", "0_0"}, {"levels", "1_5"},
                                {"drop_time", "0_0"}, {"deck", "1"}});
        cfg->ini.current()->AddItem("create_monster_tick", "1_1");
        cfg->ini.current()->AddItem("create_monster_tick_long", "1_1");
        cfg->ini.current()->AddItem("create_monster_tick_num", "1000_1000");

        BattleManager* mgr = BattleManager::GetSingleton();
        PlayerManager::GetSingleton()->setProp(3, 1000);
        mgr->prepareGame(kLevel);
        runner->runUntil([mgr] { return mgr->getLoadMode() == battle::LOAD_BATTLE_DONE; }, 1200);
        scene->addChild(layer, 8);
        layer->start(kLevel);
        mgr->startGame(layer);
        for (int i = 0; i < kMonsters + 20 && mgr->spawning().getWaveIndex() < 1; ++i) frame(true);

        for (int i = 0; i < kEffects; ++i) {
            Effect* e = layer->addEffect(kEffectId, false);
            if (e == nullptr) break;
            e->setPosition(engine::Vec2(static_cast<float>(100 + (i * 37) % 1100), static_cast<float>(100 + (i * 53) % 500)));
            e->start(true, 0, 0.0f);
            ++effects;
        }
        heroRow = cfg->bulletTable.FindRowById(kHeroBullet);
        monsterRow = cfg->bulletTable.FindRowById(kMonsterBullet);
        // Warm: the pools (bullets, thrown tools, health bars, effects) and the scratch lists
        // reach the sizes this crowd keeps them at; the draws are the same every run.
        // The bullet pool keeps as many bullets of a row as were ever in flight (or bursting)
        // at once, so it grows each time the crowd sets a new peak: warm until it has held its
        // size for a good while, as a long battle's pool does.
        GameRandom::seed(kSeed);
        std::size_t poolSize = 0;
        for (int i = 0, still = 0; i < kWarmFrames || (still < kSteadyFrames && i < kMaxWarmFrames); ++i) {
            refill();
            frame(true);
            std::size_t now = battle::BulletFactory::GetSingleton()->getBullets().size();
            still = now == poolSize ? still + 1 : 0;
            poolSize = now;
        }
    }
    ~Battle() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // One battle tick and, when asked, the engine's frame.
    void frame(bool engineFrame) {
        BattleManager::GetSingleton()->tick(kDt);
        if (engineFrame) runner->step(kDt);
    }

    static int bulletsInFlight() {
        int n = 0;
        for (battle::Bullet* b : battle::BulletFactory::GetSingleton()->getBullets())
            n += b->isUsing() && !b->isExploded() ? 1 : 0;
        return n;
    }

    // Fires bullets until kBullets are in flight: the hero side's from the boat at the field,
    // the monsters' from the field at the boat, alternately.
    void refill() {
        BattleLayer* layer = BattleLayer::GetSingleton();
        for (int n = bulletsInFlight(); n < kBullets; ++n) {
            ++shot;
            float y = static_cast<float>(150 + (shot * 29) % 400);
            if (shot % 2 == 0) {
                engine::Vec2 from(250.0f, y), to(1250.0f, y);
                layer->addBullet(from, to, battle::OWNER_ALLY, heroRow, 1, 0);
            } else {
                engine::Vec2 from(1250.0f, y), to(200.0f, y);
                layer->addBullet(from, to, battle::OWNER_MONSTER, monsterRow, 1, 0);
            }
        }
    }

    std::string folder;
    std::unique_ptr<engine::headless::Runner> runner;
    engine::Scene* scene = nullptr;
    TableRow* heroRow = nullptr;
    TableRow* monsterRow = nullptr;
    int effects = 0;
    long shot = 0;
};

Battle& battle() {
    static Battle b;
    return b;
}

void run(benchmark::State& state, bool engineFrame, bool spendAmmo = false) {
    Battle& b = battle();
    BattleManager* mgr = BattleManager::GetSingleton();
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(state.max_iterations));
    long allocs = 0;
    long maxAllocs = 0;
    long besideAutosave = 0;  // the game thread's, in the ticks without an autosave
    long plainTicks = 0;
    double bullets = 0;
    const std::size_t poolBefore = battle::BulletFactory::GetSingleton()->getBullets().size();
    for (auto _ : state) {
        b.refill();
        if (spendAmmo) {
            // A round out and back in turn about: the stock the gun file saves changes every tick.
            const WeaponManager::WeaponList& guns = WeaponManager::GetSingleton()->getWeaponList();
            if (!guns.empty()) guns.front()->amm += (state.iterations() % 2 == 0) ? 1 : -1;
        }
        bullets += Battle::bulletsInFlight();
        long before = allocations.load();
        long gameBefore = gameThreadAllocations.load();
        double autosaveBefore = GameManager::GetSingleton()->getAutosaveTimer();
        counting = true;
        auto t0 = std::chrono::steady_clock::now();
        mgr->tick(kDt);
        if (engineFrame) b.runner->step(kDt);
        auto t1 = std::chrono::steady_clock::now();
        counting = false;
        long made = allocations.load() - before;
        allocs += made;
        maxAllocs = std::max(maxAllocs, made);
        if (GameManager::GetSingleton()->getAutosaveTimer() >= autosaveBefore) {  // no autosave in it
            besideAutosave += gameThreadAllocations.load() - gameBefore;
            ++plainTicks;
        }
        if (!engineFrame) b.runner->step(kDt);  // the frame goes on, untimed
        double seconds = std::chrono::duration<double>(t1 - t0).count();
        ms.push_back(seconds * 1000.0);
        state.SetIterationTime(seconds);
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&ms](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))]; };
    double n = static_cast<double>(state.iterations());
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["allocs_per_tick"] = n > 0 ? static_cast<double>(allocs) / n : 0.0;
    state.counters["allocs_max"] = static_cast<double>(maxAllocs);
    // The aim: nothing but the autosave allocates in a warm frame.
    state.counters["allocs_beside_autosave"] =
        plainTicks > 0 ? static_cast<double>(besideAutosave) / static_cast<double>(plainTicks) : 0.0;
    state.counters["monsters"] = static_cast<double>(mgr->getMonsters().size());
    state.counters["alive"] = [mgr] {
        int a = 0;
        for (battle::Monster* m : mgr->getMonsters()) a += m->isDead() ? 0 : 1;
        return static_cast<double>(a);
    }();
    state.counters["bullets"] = n > 0 ? bullets / n : 0.0;
    // Bullets the pool had to make for a new peak in flight (each costs a few dozen allocations).
    state.counters["bullets_made"] =
        static_cast<double>(battle::BulletFactory::GetSingleton()->getBullets().size() - poolBefore);
    state.counters["effects"] = b.effects;
}

void BM_BattleTick(benchmark::State& state) {
    run(state, false);
}
void BM_BattleFrame(benchmark::State& state) {
    run(state, true);
}
void BM_BattleFrameSpendingAmmo(benchmark::State& state) {
    run(state, true, true);
}

}  // namespace

BENCHMARK(BM_BattleTick)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrameSpendingAmmo)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
