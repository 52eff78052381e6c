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
#include "support/temp_dir.h"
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

// What the stand-in windows saw, in order ("des 13 1001", "chat 1 1", "pause 1", "fill 2 2 0").
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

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
    bool post(int mode, int kind, int toolId, engine::Ref*, _ui::window::Private::SEL_CallFuncII) override {
        journal().push_back("fill " + std::to_string(mode) + " " + std::to_string(kind) + " " +
                            std::to_string(toolId));
        return true;
    }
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

class HudTest : public ::testing::Test {
protected:
    static constexpr double kStart = 1766738400.0;

    void SetUp() override {
        engine::Clock::set(kStart);
        engine::audio::setBackend(nullptr);
        engine::setLogSink([this](engine::LogLevel, std::string_view t) { logs.emplace_back(t); });
        engine::files::setWritableFolder(dir.path());
        CResourceManager::setAssetsFolder(std::string(ZAVEL_SOURCE_DIR) + "/assert");
        CResourceManager::GetSingleton()->Init();
        engine::files::setSearchPaths({dir.path(), std::string(ZAVEL_SOURCE_DIR) + "/tests/hud/fixtures",
                                       std::string(ZAVEL_SOURCE_DIR) + "/assert"});
        configLoaded = CCommonConfig::GetSingleton()->LoadConfig();
        _battle::BattleManager::installPort();

        runner = std::make_unique<engine::headless::Runner>();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        runner->step();
        CEventCenter::GetSingleton()->init();
        windows()->initialize(scene);
        CGameManager::GetSingleton()->Init();
        CGameManager::GetSingleton()->gameStart();
        scene->schedule([](float) { CGameManager::GetSingleton()->Tick(CGameManager::kTickSeconds); },
                        CGameManager::kTickSeconds, "gameLoop");
        runner->step();
        journal().clear();
    }

    void TearDown() override {
        windows()->closeAll();
        engine::setLogSink({});
        engine::Clock::useSystem();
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

    // Overrides an INI value for this test.
    static void setIni(const char* key, const std::string& value) {
        config()->ini.current()->AddItem(key, value);
    }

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
        if (parent) under = _ui::window::battlehud::findChild<engine::ui::Widget>(under, parent);
        return _ui::window::battlehud::findChild<engine::ui::Widget>(under, name);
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

    int logCount(const std::string& part) const {
        int n = 0;
        for (const std::string& l : logs) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    TempDir dir{"zavel_hud"};
    std::unique_ptr<engine::headless::Runner> runner;
    engine::Scene* scene = nullptr;
    std::vector<std::string> logs;
    bool configLoaded = false;
};

}  // namespace hudtest
