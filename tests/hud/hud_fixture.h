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

#include "battle/battlelayer.h"
#include "battle/battlemgr.h"
#include "battle/role.h"
#include "core/callbackitem.h"
#include "core/commonconfig.h"
#include "core/eventcenter.h"
#include "core/eventids.h"
#include "core/eventsdispatcher.h"
#include "core/tablefile.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/audio.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/scene/scene.h"
#include "gamemgr.h"
#include "itemtypes.h"
#include "playermgr.h"
#include "pvemgr.h"
#include "resourcemgr.h"
#include "support/game_env.h"
#include "support/table_rows.h"
#include "support/window_journal.h"
#include "toolmgr.h"
#include "ui/BaseWindow.h"
#include "ui/WindowManager.h"
#include "ui/window/Battle.h"
#include "ui/window/BattleHelpers.h"
#include "weaponmgr.h"
#include "windowids.h"

namespace hudtest {

using engine::Vec2;
using Hud = _ui::window::Battle;
using _ui::window::battlehud::findChild;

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
    static inline Self* instance = nullptr;
    static Self* create() { return _ui::window::Private::createWindow(instance, "gui/HudStandIn.json"); }
    using _ui::window::Private::BaseWindow::init;
    bool init(UILayoutEx* root) { return _ui::window::Private::BaseWindow::init(root, true); }
    int getTag() const override { return ID; }
};

// The description: post(item type, id).
class DesStandIn : public StandIn<DesStandIn, WindowId::Des, _ui::window::Private::BaseWindow_2<int, int>> {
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
          ChatStandIn, WindowId::DuiHua,
          _ui::window::Private::BaseWindow_4<int, int, engine::Ref*, _ui::window::Private::SEL_CallFunc>> {
public:
    using BaseWindow_4::post;
    bool post(int level, int phase, engine::Ref* t, _ui::window::Private::SEL_CallFunc fn) override {
        journal().push_back("chat " + std::to_string(level) + " " + std::to_string(phase));
        target = t;
        callback = fn;
        return true;
    }
    void finish() {
        _ui::WindowManager::GetSingleton()->close(WINDOW_ID);
        if (target && callback) (target->*callback)();
    }
    engine::Ref* target = nullptr;
    _ui::window::Private::SEL_CallFunc callback = nullptr;
};

// The refill offer: post(mode, kind, tool id, target, callback).
class FillStandIn : public StandIn<FillStandIn, WindowId::FillBullet,
                                   _ui::window::Private::BaseWindow_5<int, int, int, engine::Ref*,
                                                                      _ui::window::Private::SEL_CallFuncII>> {
public:
    using BaseWindow_5::post;
    bool post(int mode, int kind, int toolId, engine::Ref* t, _ui::window::Private::SEL_CallFuncII fn) override {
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
        _ui::WindowManager::GetSingleton()->close(WINDOW_ID);
        if (target && callback) (target->*callback)(choice, offered);
    }
    int offered = 0;
    engine::Ref* target = nullptr;
    _ui::window::Private::SEL_CallFuncII callback = nullptr;
};

// The pause menu: post(in battle).
class PauseStandIn : public StandIn<PauseStandIn, WindowId::Pause, _ui::window::Private::BaseWindow_1<bool>> {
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
        loadShippedData("tests/hud/fixtures");
        openScene();
        startGame(Windows::Game, [] {
            // The windows the HUD opens are the tests' own stand-ins (or missing): the real ones
            // have tests of their own.
            for (int id : {WindowId::Des, WindowId::DuiHua, WindowId::FillBullet, WindowId::Pause, WindowId::Reborn,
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

    static _battle::BattleManager* mgr() { return _battle::BattleManager::GetSingleton(); }
    static CBattleLayer* layer() { return CBattleLayer::GetSingleton(); }
    static CCommonConfig* config() { return CCommonConfig::GetSingleton(); }
    static CPlayerManager* player() { return CPlayerManager::GetSingleton(); }
    static CPveManager* pve() { return CPveManager::GetSingleton(); }
    static CWeaponManager* guns() { return CWeaponManager::GetSingleton(); }
    static CToolManager* tools() { return CToolManager::GetSingleton(); }
    static CEventsDispatcher* events() { return CEventsDispatcher::GetSingleton(); }
    static _ui::WindowManager* windows() { return _ui::WindowManager::GetSingleton(); }
    static Hud* hud() { return Hud::create(); }

    // The stand-ins for the windows the HUD opens; without them those windows do not exist.
    static void withDescription() { windows()->registerWindow<DesStandIn>(); }
    static void withDialogue() { windows()->registerWindow<ChatStandIn>(); }
    static void withRefill() { windows()->registerWindow<FillStandIn>(); }
    static void withPause() { windows()->registerWindow<PauseStandIn>(); }

    static void setIni(const char* key, const std::string& value) { tablerows::setIni(key, value); }

    // Sets a cell of a loaded table row (the row is rebuilt with the cell replaced).
    static void setCell(CTableFile& table, int id, const std::string& column, const std::string& value) {
        RecoderItem* header = table.GetRecoder(0);
        RecoderItem* row = table.FindRecoderById(id);
        ASSERT_TRUE(header && row) << "no row " << id;
        int index = header->String2Index(column.c_str());
        ASSERT_GE(index, 0) << "no column " << column;
        row->GetValue(index) = GirdItem(value);
    }

    // The level set up as the map does (with energy to spare) and loaded, then opened on the
    // HUD as the loading screen does. Whether the HUD opened.
    bool openLevel(int levelId) {
        player()->setProp(ItemType::Energy, 1000);
        if (mgr()->prepareGame(levelId) != _battle::PREPARE_STARTED) return false;
        if (!runner->runUntil([] { return mgr()->getLoadMode() == _battle::LOAD_BATTLE_DONE; }, 600))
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
        RecoderItem* row = config()->soundTable.FindRecoderById(soundId);
        if (!row) return 0;
        const std::string path = row->Get("path").str();
        int n = 0;
        if (engine::audio::RecordingAudio* rec = engine::audio::recorder())
            for (const auto& c : rec->calls()) n += c.op == op && c.path == path ? 1 : 0;
        return n;
    }
};

}  // namespace hudtest
