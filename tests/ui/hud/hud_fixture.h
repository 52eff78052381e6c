#pragma once

// The ground of the battle HUD tests: a fresh writable folder, the shipped configuration and
// tables, the managers started as the game starts them, the main scene's game loop on a plain
// scene driven frame by frame by the headless runner, the window manager on that scene (which
// makes the battle layer), the battle port, a recording sound backend and the log. Stand-ins
// for the description and the dialogue windows record when they open and can be closed.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_manager.h"
#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/role.h"
#include "core/callback_item.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/event_center.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/audio.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/scene/scene.h"
#include "item_types.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "services/resource_manager.h"
#include "support/game_env.h"
#include "support/table_rows.h"
#include "support/window_journal.h"
#include "ui/common/base_window.h"
#include "ui/common/window_manager.h"
#include "ui/hud/battle.h"
#include "ui/hud/battle_box.h"
#include "ui/hud/battle_drops.h"
#include "ui/hud/battle_guns.h"
#include "ui/hud/battle_helpers.h"
#include "ui/hud/battle_rage.h"
#include "ui/hud/battle_tools.h"
#include "window_ids.h"

namespace hudtest {

using engine::Vec2;
using Hud = ui::window::Battle;
using ui::window::battlehud::findChild;

// Levels of the shipped data the HUD tests play.
constexpr int kPlainLevel = 2;   // deck, no saucer, no boss, no reward box
constexpr int kBoxLevel = 5;     // a reward box on its first clear ("boss_reward.txt" index 0)
constexpr int kSaucerLevel = 6;  // the first saucer level
constexpr int kBossLevel = 10;   // boss kind 1
constexpr int kSlotLevel = 31;   // a slot-machine level

// What the stand-in windows saw, in order ("des 13 1001", "chat 1 1", "pause 1", "fill 2 2 0").
using windowjournal::journal;

// A window that only records its post and accepts it; its layout is a bare fixture.
template <class Self, int ID, class Base>
class StandIn : public Base {
public:
    static constexpr int WINDOW_ID = ID;
    static Self* instance() { return ui::WindowManager::GetSingleton()->findWindow<Self>(); }
    static Self* create() { return ui::window::Private::createWindow<Self>("gui/HudStandIn.json"); }
    using ui::window::Private::BaseWindow::init;
    bool init(UILayoutEx* root) { return ui::window::Private::BaseWindow::init(root, true); }
    int getTag() const override { return ID; }
};

// The description: post(item type, id).
class DesStandIn : public StandIn<DesStandIn, WindowId::Description, ui::window::Private::BaseWindow_2<int, int>> {
public:
    using BaseWindow_2::post;
    bool post(int type, int id) override {
        journal().push_back("des " + std::to_string(type) + " " + std::to_string(id));
        return true;
    }
};

// The dialogue: post(level, phase, target, callback); close() calls the callback as the
// dialogue's end does.
class ChatStandIn
    : public StandIn<
          ChatStandIn, WindowId::Dialogue,
          ui::window::Private::BaseWindow_4<int, int, engine::Ref*, ui::window::Private::SEL_CallFunc>> {
public:
    using BaseWindow_4::post;
    bool post(int level, int phase, engine::Ref* t, ui::window::Private::SEL_CallFunc fn) override {
        journal().push_back("chat " + std::to_string(level) + " " + std::to_string(phase));
        target = t;
        callback = fn;
        return true;
    }
    void finish() {
        ui::WindowManager::GetSingleton()->close(WINDOW_ID);
        if (target && callback) (target->*callback)();
    }
    engine::Ref* target = nullptr;
    ui::window::Private::SEL_CallFunc callback = nullptr;
};

// The refill offer: post(mode, kind, tool id, target, callback).
class FillStandIn : public StandIn<FillStandIn, WindowId::FillBullet,
                                   ui::window::Private::BaseWindow_5<int, int, int, engine::Ref*,
                                                                      ui::window::Private::SEL_CallFuncII>> {
public:
    using BaseWindow_5::post;
    bool post(int mode, int kind, int toolId, engine::Ref* t, ui::window::Private::SEL_CallFuncII fn) override {
        journal().push_back("fill " + std::to_string(mode) + " " + std::to_string(kind) + " " +
                            std::to_string(toolId));
        offered = kind;
        target = t;
        callback = fn;
        return true;
    }
    // The player's answer (1 accepted, 0 not): the window closes, then tells its opener, as the
    // refill window does once it has shrunk away.
    void answer(int choice) {
        ui::WindowManager::GetSingleton()->close(WINDOW_ID);
        if (target && callback) (target->*callback)(choice, offered);
    }
    int offered = 0;
    engine::Ref* target = nullptr;
    ui::window::Private::SEL_CallFuncII callback = nullptr;
};

// The pause menu: post(in battle).
class PauseStandIn : public StandIn<PauseStandIn, WindowId::Pause, ui::window::Private::BaseWindow_1<bool>> {
public:
    using BaseWindow_1::post;
    bool post(bool inBattle) override {
        journal().push_back(std::string("pause ") + (inBattle ? "1" : "0"));
        return true;
    }
};

// Keeps a node alive for the test's own looks after the game lets it go.
class Kept {
public:
    explicit Kept(engine::Ref* ref) : ref(ref) {
        if (ref) ref->retain();
    }
    ~Kept() {
        if (ref) ref->release();
    }
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;

private:
    engine::Ref* ref;
};

class HudTest : public ::testing::Test, protected GameEnv {
protected:
    HudTest() : GameEnv("zavel_hud") {}

    void SetUp() override {
        useFreshFolder();
        loadShippedData("tests/ui/hud/fixtures");
        openScene();
        startGame(Windows::Game, [] {
            // The windows the HUD opens are the tests' own stand-ins (or missing): the real ones
            // have tests of their own.
            for (int id : {WindowId::Description, WindowId::Dialogue, WindowId::FillBullet, WindowId::Pause, WindowId::ReviveOffer,
                           WindowId::BattleOver, WindowId::BattleResult, WindowId::Guide})
                windows()->setCreator(id, nullptr);
            // These tests open the HUD themselves: the loading screen, which would open it at the
            // end of a level's loading, is not there.
            windows()->setCreator(WindowId::Loading, nullptr);
        });
        runner->step();
        journal().clear();
    }

    void TearDown() override {
        windows()->closeAll();
        endGame();
    }

    static battle::BattleManager* mgr() { return battle::BattleManager::GetSingleton(); }
    static BattleLayer* layer() { return BattleLayer::GetSingleton(); }
    static CommonConfig* config() { return CommonConfig::GetSingleton(); }
    static PlayerManager* player() { return PlayerManager::GetSingleton(); }
    static PveManager* pve() { return PveManager::GetSingleton(); }
    static WeaponManager* guns() { return WeaponManager::GetSingleton(); }
    static ToolManager* tools() { return ToolManager::GetSingleton(); }
    static EventsDispatcher* events() { return EventsDispatcher::GetSingleton(); }
    static ui::WindowManager* windows() { return ui::WindowManager::GetSingleton(); }
    static Hud* hud() { return dynamic_cast<Hud*>(windows()->getWindow(WindowId::Battle)); }

    // The stand-ins for the windows the HUD opens; without them those windows do not exist.
    static void withDescription() { windows()->registerWindow<DesStandIn>(); }
    static void withDialogue() { windows()->registerWindow<ChatStandIn>(); }
    static void withRefill() { windows()->registerWindow<FillStandIn>(); }
    static void withPause() { windows()->registerWindow<PauseStandIn>(); }

    static void setIni(const char* key, const std::string& value) { tablerows::setIni(key, value); }

    // Sets a cell of a loaded table row (the row is rebuilt with the cell replaced).
    static void setCell(DataTable& table, int id, const std::string& column, const std::string& value) {
        TableRow* header = table.GetRow(0);
        TableRow* row = table.FindRowById(id);
        ASSERT_TRUE(header && row) << "no row " << id;
        int index = header->String2Index(column.c_str());
        ASSERT_GE(index, 0) << "no column " << column;
        row->GetValue(index) = TableCell(value);
    }

    // The level set up as the map does (with energy to spare) and loaded, then opened on the
    // HUD as the loading screen does. Whether the HUD opened.
    bool openLevel(int levelId) {
        player()->setProp(ItemType::Energy, 1000);
        if (mgr()->prepareGame(levelId) != battle::PREPARE_STARTED) return false;
        if (!runner->runUntil([] { return mgr()->getLoadMode() == battle::LOAD_BATTLE_DONE; }, 600))
            return false;
        runner->step();
        // The level's loading screen goes first, so its bar's end does not open the HUD again.
        windows()->close(WindowId::Loading);
        return windows()->open(WindowId::Battle, levelId);
    }

    // A level opened and played until its waves have started.
    bool runningBattle(int levelId) {
        return openLevel(levelId) && stepUntil([] { return mgr()->isBattleStart(); }, 1500);
    }

    // A widget of the HUD's layout by name (under a parent of that name when given), a direct
    // child first as the HUD looks them up.
    static engine::ui::Widget* widget(const char* name, const char* parent = nullptr) {
        engine::Node* under = hud()->getLayout();
        if (parent) under = findChild<engine::ui::Widget>(under, parent);
        return findChild<engine::ui::Widget>(under, name);
    }
    template <class T>
    static T* widget(const char* name, const char* parent = nullptr) {
        return dynamic_cast<T*>(widget(name, parent));
    }
    // Where a node's anchor point is on the screen.
    static Vec2 worldOf(const engine::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                 : node->getPosition();
    }
    // Queues an event with its parameters and runs the frame that delivers it.
    template <class... A>
    void deliver(unsigned int id, A... args) {
        ASSERT_TRUE(events()->PushEvent(id, args...)) << "no handler for event " << id;
        step();
    }

    // N frames of 1/60 s; frames until `seconds` have passed; frames until pred holds.
    void step(int frames = 1) { runner->steps(frames); }
    void advance(double seconds) { runner->advance(seconds); }
    bool stepUntil(const std::function<bool()>& pred, int maxFrames = 1200) {
        return runner->runUntil(pred, maxFrames);
    }

    // How many times the sound effect or music of that row was started.
    static int plays(int soundId, const char* op = "playEffect") {
        TableRow* row = config()->soundTable.FindRowById(soundId);
        if (!row) return 0;
        const std::string path = row->Get("path").str();
        int n = 0;
        if (engine::audio::RecordingAudio* rec = engine::audio::recorder())
            for (const auto& c : rec->calls()) n += c.op == op && c.path == path ? 1 : 0;
        return n;
    }
};

}  // namespace hudtest
