#pragma once

// The ground of the battle tests: a fresh writable folder, the shipped configuration and
// tables, the game manager and the progression managers started as the game starts them,
// a plain scene driven frame by frame by the headless runner with the game loop scheduled
// on it (so queued events are delivered each frame), the battle port and the battle layer
// set up, a recording window port, the log, and scripted random draws.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_manager.h"
#include "battle/ally.h"
#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/monster.h"
#include "core/callback_item.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/events_dispatcher.h"
#include "core/game_random.h"
#include "engine/anim/armature_data_manager.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/audio.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/scene/scene.h"
#include "progression/player_manager.h"
#include "services/resource_manager.h"
#include "support/game_env.h"
#include "support/scripted_draws.h"
#include "support/table_rows.h"
#include "support/temp_dir.h"
#include "ui_port.h"

namespace battletest {

// The battle's state as tests set it through the manager's parts, without running the tick
// that normally sets it.
struct BattleState {
    static battle::BattleManager* mgr() { return battle::BattleManager::GetSingleton(); }
    static void setStarted(bool on) { mgr()->status().setStarted(on); }
    static void setPaused(bool on) { mgr()->status().setPaused(on); }
    static void setWon(bool on) { mgr()->ending().setWon(on); }
    static void setBoxShow(bool on) { mgr()->status().setBoxShow(on); }
    static void setGameId(int id) { mgr()->status().setGameId(id); }
    // Hands a monster (its one reference) to the battle's active list, as spawning does.
    static void adoptMonster(battle::Monster* m) { mgr()->adoptMonster(m); }
};

// What the battle asked of the windows, one line per call ("open 7", "loading 1 1 3",
// "alert 1 <text>", "needbuy 1 <text> 3", "dialogue 3 2", "over 1", "close 11").
class RecordingUiPort : public UiPort {
public:
    std::vector<std::string> calls;
    std::vector<int> shown;          // windows the battle opened and has not closed
    bool dialogueOpens = true;       // openDialogue succeeds (its callback is kept)
    std::function<void()> dialogueDone;

    bool isOpen(int id) override {
        for (int w : shown)
            if (w == id) return true;
        return false;
    }
    bool isTopWin(int id) override { return !shown.empty() && shown.back() == id; }
    bool open(int id) override {
        calls.push_back("open " + std::to_string(id));
        shown.push_back(id);
        return true;
    }
    void close(int id) override {
        calls.push_back("close " + std::to_string(id));
        std::erase(shown, id);
    }
    void showAlertResult(int kind, const std::string& text) override {
        calls.push_back("alert " + std::to_string(kind) + " " + text);
    }
    bool openLoading(int kind, int a, int b) override {
        calls.push_back("loading " + std::to_string(kind) + " " + std::to_string(a) + " " + std::to_string(b));
        return true;
    }
    void openNeedBuy(int kind, const std::string& text, int itemType) override {
        calls.push_back("needbuy " + std::to_string(kind) + " " + text + " " + std::to_string(itemType));
    }
    bool openDialogue(int level, int phase, std::function<void()> onClose) override {
        calls.push_back("dialogue " + std::to_string(level) + " " + std::to_string(phase));
        if (!dialogueOpens) return false;
        dialogueDone = std::move(onClose);
        return true;
    }
    bool openBattleOver(int result) override {
        calls.push_back("over " + std::to_string(result));
        return true;
    }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

class BattleTest : public ::testing::Test, protected GameEnv {
protected:
    BattleTest() : GameEnv("zavel_battle") {}

    void SetUp() override {
        useFreshFolder();
        loadShippedData();
        UiPort::install(&ui);
        // No window manager: the battle's windows are the recording port.
        openScene(false);
        startGame(Windows::None);
        runner->step();
        layer()->init();
    }

    void TearDown() override {
        events()->UnregisterEventProc(&progress);
        GameRandom::setSource({});
        UiPort::install(nullptr);
        endGame();
    }

    static battle::BattleManager* mgr() { return battle::BattleManager::GetSingleton(); }
    static BattleLayer* layer() { return BattleLayer::GetSingleton(); }
    static CommonConfig* config() { return CommonConfig::GetSingleton(); }
    static PlayerManager* player() { return PlayerManager::GetSingleton(); }
    static EventsDispatcher* events() { return EventsDispatcher::GetSingleton(); }

    static void setIni(const char* key, const std::string& value) { tablerows::setIni(key, value); }
    static TableRow* addRow(DataTable& table, const std::map<std::string, std::string>& cells,
                               bool blank = false) {
        return tablerows::addRow(table, cells, blank);
    }

    // Every event 17 (loading progress) delivered so far, as "total done".
    struct ProgressLog {
        std::vector<std::string> seen;
        int heroLoaded = 0;
        void on17(int type, int total, int done, std::string text) {
            seen.push_back(std::to_string(type) + " " + std::to_string(total) + " " + std::to_string(done) + " " +
                           text);
        }
        void on22() { ++heroLoaded; }
    };
    void listenLoading() {
        events()->RegisterEventProc(17, CallBackItemMaker(&progress, &ProgressLog::on17));
        events()->RegisterEventProc(22, CallBackItemMaker(&progress, &ProgressLog::on22));
    }

    // N frames of the frame interval (1/60 s).
    void step(int frames = 1) { runner->steps(frames); }
    // Frames until pred holds, at most maxFrames; whether it held.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames = 600) {
        return runner->runUntil(pred, maxFrames);
    }
    // Delivers what is queued now, without a frame.
    static void deliver() { events()->ProcessAllEvents(16); }

    // Sets a level up as the map does (energy enough, or exactly what `energy` says), then
    // runs frames until its avatars are loaded. Returns prepareGame's result.
    int prepareLevel(int levelId, int energy = 1000, int maxFrames = 600) {
        player()->setProp(3, energy);
        int result = mgr()->prepareGame(levelId);
        if (result == 0) {
            stepUntil([] { return mgr()->getLoadMode() == battle::LOAD_BATTLE_DONE; }, maxFrames);
        }
        return result;
    }

    // The battle layer added to the scene and started, as the HUD does it.
    void enterBattle(int levelId) {
        if (layer()->getParent() == nullptr) scene->addChild(layer(), 8);
        layer()->start(levelId);
    }

    // How many times the sound effect of that file was started.
    static int effectPlays(const std::string& path) {
        int n = 0;
        if (engine::audio::RecordingAudio* rec = engine::audio::recorder())
            for (const auto& c : rec->calls()) n += c.op == "playEffect" && c.path == path ? 1 : 0;
        return n;
    }

    RecordingUiPort ui;
    ProgressLog progress;
};

}  // namespace battletest
