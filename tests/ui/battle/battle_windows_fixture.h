#pragma once

// The ground of the battle-window tests: the game started as the main scene starts it (fresh
// writable folder, shipped data, progression managers, battle port, window manager with the
// game's own window table, the game loop delivering events every frame), driven frame by frame
// by the headless runner, with the recording audio backend, the log, the named window events
// and the battle events 5, 6 and 37 recorded in order.
//
// The battle screen itself is stood in for by a small HUD (window 2) that does what the HUD
// does for these windows: it hosts the battle layer, starts the battle on entering, ticks the
// battle manager and finishes the battle when it closes.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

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
#include "engine/platform/json.h"
#include "engine/platform/plist_dict.h"
#include "engine/render/draw_list.h"
#include "engine/scene/scene.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "progression/save_file.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "services/resource_manager.h"
#include "support/game_env.h"
#include "support/table_rows.h"
#include "support/temp_dir.h"
#include "ui/common/base_window.h"
#include "ui/common/window_manager.h"
#include "window_ids.h"

namespace battlewin {

// The battle's state as the tests set it through the manager's parts.
struct BattleState {
    static battle::BattleManager* mgr() { return battle::BattleManager::GetSingleton(); }
    static void setGameId(int id) { mgr()->status().setGameId(id); }
    static void setStarted(bool on) { mgr()->status().setStarted(on); }
    static void setGameConfig(TableRow* row) { mgr()->status().setGameConfig(row); }
    static void setRewardNum(int n) {
        mgr()->rewards().reset();
        mgr()->rewards().addRewardNum(n);
    }
};
using engine::Vec2;
using Widget = engine::ui::Widget;

// What the battle screen does for the windows it opens (see the file comment).
class StandInHud : public ui::window::Private::BaseWindow_1<int> {
public:
    static constexpr int WINDOW_ID = WindowId::Battle;
    static StandInHud* create() { return ui::window::Private::createWindow<StandInHud>("gui/TestHud.json"); }

    using BaseWindow::init;
    using BaseWindow_1::post;
    bool init(UILayoutEx* root) { return BaseWindow::init(root, true); }
    int getTag() const override { return WINDOW_ID; }
    bool post(int level) override {
        gameLevel = level;
        BattleLayer* battleLayer = BattleLayer::GetSingleton();
        if (battleLayer->getParent() != layout) {
            battleLayer->removeFromParent();
            layout->addChild(battleLayer, 8);
        }
        return true;
    }
    void onEnter() override {
        BaseWindow::onEnter();
        BattleLayer* battleLayer = BattleLayer::GetSingleton();
        battleLayer->start(gameLevel);
        battle::BattleManager::GetSingleton()->startGame(battleLayer);
        engine::Director::getInstance()->getScheduler()->schedule(&StandInHud::tick, this, 0.016f);
    }
    void onExit() override {
        engine::Director::getInstance()->getScheduler()->unschedule(&StandInHud::tick, this);
        BattleLayer::GetSingleton()->finish();
        BaseWindow::onExit();
    }
    void tick(float dt) { battle::BattleManager::GetSingleton()->tick(dt); }

    int gameLevel = 0;
};

// The battle events, in the order they were delivered ("5", "6 1", "6 0", "37").
struct BattleEvents {
    std::vector<std::string> seen;
    void on5() { seen.push_back("5"); }
    void on6(bool paused) { seen.push_back(std::string("6 ") + (paused ? "1" : "0")); }
    void on37() { seen.push_back("37"); }
    int count(const std::string& what) const {
        int n = 0;
        for (const std::string& s : seen) n += s == what ? 1 : 0;
        return n;
    }
};

class BattleWinTest : public ::testing::Test, protected GameEnv {
protected:
    BattleWinTest() : GameEnv("zavel_battlewin") {}

    void SetUp() override {
        engine::files::makeDirs(dir.path() + "gui");
        TempDir::write(dir.path() + "gui/TestHud.json",
                       R"({"version": 1, "root": {"type": "Layout", "name": "root", "size": [1280, 720]}})");
        useFreshFolder();
        loadShippedData();
        openScene();
        startGame(Windows::Game, [this] {
            manager->registerWindow<StandInHud>();
            // The tests open the battle screen themselves once a level has loaded: the loading
            // screen, which would open it again at its end, is not there.
            manager->setCreator(WindowId::Loading, nullptr);
        });
        listenWindows();
        listenBattle();
        runner->step();
    }

    void TearDown() override {
        events()->UnregisterEventProc(&battleEvents);
        EventCenter::GetSingleton()->removeEventListener(this, nullptr);
        flushSaves();
        endGame();
    }

    static battle::BattleManager* battle() { return battle::BattleManager::GetSingleton(); }
    static CommonConfig* config() { return CommonConfig::GetSingleton(); }
    static PlayerManager* player() { return PlayerManager::GetSingleton(); }
    static PveManager* pve() { return PveManager::GetSingleton(); }
    static WeaponManager* weapons() { return WeaponManager::GetSingleton(); }
    static ToolManager* tools() { return ToolManager::GetSingleton(); }
    static EventsDispatcher* events() { return EventsDispatcher::GetSingleton(); }

    static void setIni(const char* key, const std::string& value) { tablerows::setIni(key, value); }
    static TableRow* addRow(DataTable& table, const std::map<std::string, std::string>& cells,
                               bool blank = false) {
        return tablerows::addRow(table, cells, blank);
    }

    // ---- windows ----------------------------------------------------------------------------

    void listenWindows() {
        EventCenter* center = EventCenter::GetSingleton();
        center->addEventListener(EventCenter::kOpenWindow, this, EventCenter::WindowCallback([this](int id) {
                                     windowLog.push_back("OPEN " + std::to_string(id));
                                 }));
        center->addEventListener(EventCenter::kCloseWindow, this, EventCenter::WindowCallback([this](int id) {
                                     windowLog.push_back("CLOSE " + std::to_string(id));
                                 }));
    }
    int windowEvents(const std::string& what) const {
        int n = 0;
        for (const std::string& s : windowLog) n += s == what ? 1 : 0;
        return n;
    }

    void listenBattle() {
        events()->RegisterEventProc(GameEvent::BattleOver, CallBackItemMaker(&battleEvents, &BattleEvents::on5));
        events()->RegisterEventProc(GameEvent::BattlePause, CallBackItemMaker(&battleEvents, &BattleEvents::on6));
        events()->RegisterEventProc(GameEvent::HeroRevived, CallBackItemMaker(&battleEvents, &BattleEvents::on37));
    }

    bool isOpen(int id) { return manager->isOpen(id); }
    ui::window::Private::BaseWindow* window(int id) { return manager->getWindow(id); }
    Widget* widget(int windowId, const char* name) {
        ui::window::Private::BaseWindow* w = window(windowId);
        return w ? engine::ui::findWidget(w->getLayout(), name) : nullptr;
    }
    // A widget below a named parent of the window ("btn_next/icon").
    Widget* widget(int windowId, const char* parent, const char* name) {
        Widget* p = widget(windowId, parent);
        return p ? engine::ui::findWidget(p, name) : nullptr;
    }
    std::string textOf(Widget* w) {
        if (auto* t = dynamic_cast<engine::ui::TextBMFont*>(w)) return t->getString();
        if (auto* t = dynamic_cast<engine::ui::Text*>(w)) return t->getString();
        if (auto* t = dynamic_cast<engine::ui::TextAtlas*>(w)) return t->getString();
        ADD_FAILURE() << "not a text";
        return "";
    }
    static std::string pictureOf(Widget* w) {
        auto* image = dynamic_cast<engine::ui::ImageView*>(w);
        return image ? image->getTextureFile() : std::string("(not an image)");
    }
    bool tap(Widget* w) { return w && runner->tap(w->getWorldPosition()); }
    bool tap(const Vec2& p) { return runner->tap(p); }
    void advance(double seconds) { runner->advance(seconds); }
    void step(int frames = 1) { runner->steps(frames); }
    bool stepUntil(const std::function<bool()>& pred, int maxFrames = 600) {
        return runner->runUntil(pred, maxFrames);
    }
    // Seconds of frames until pred holds (checked before each frame); -1 when it never does.
    double secondsUntil(const std::function<bool()>& pred, int maxFrames = 600) {
        double start = runner->elapsed();
        if (!runner->runUntil(pred, maxFrames)) return -1;
        return runner->elapsed() - start;
    }

    // What the running scene draws now, one line per item.
    static std::string drawn() {
        return engine::render::dumpDrawList(engine::render::buildRunningSceneList());
    }
    static bool drawsArt(const std::string& art) {
        for (const auto& item : engine::render::buildRunningSceneList().items)
            if (item.kind == engine::render::DrawKind::Image && item.art == art) return true;
        return false;
    }
    static bool drawsText(const std::string& text) {
        for (const auto& item : engine::render::buildRunningSceneList().items)
            if (item.kind == engine::render::DrawKind::Text && item.text == text) return true;
        return false;
    }

    // ---- sound ------------------------------------------------------------------------------

    // How many times the effect of that sound row was started.
    static int effectPlays(int soundId) {
        TableRow* row = config()->soundTable.FindRowById(soundId);
        if (!row) return -1;
        int n = 0;
        if (engine::audio::RecordingAudio* rec = engine::audio::recorder())
            for (const auto& c : rec->calls()) n += c.op == "playEffect" && c.path == row->Get("path").str() ? 1 : 0;
        return n;
    }
    static int audioCalls(const std::string& op) {
        int n = 0;
        if (engine::audio::RecordingAudio* rec = engine::audio::recorder())
            for (const auto& c : rec->calls()) n += c.op == op ? 1 : 0;
        return n;
    }

    // ---- battles ----------------------------------------------------------------------------

    // Sets a level up as the map does (with `energy` energy), then runs frames until its
    // avatars are loaded. Returns prepareGame's result.
    int prepareLevel(int levelId, int energy = 1000) {
        player()->setProp(ItemType::Energy, energy);
        int result = battle()->prepareGame(levelId);
        if (result == 0)
            stepUntil([] { return battle()->getLoadMode() == battle::LOAD_BATTLE_DONE; }, 600);
        return result;
    }
    // A prepared level on the battle screen, its battle started and the hero on the boat.
    void enterBattle(int levelId) {
        ASSERT_EQ(prepareLevel(levelId), 0);
        ASSERT_TRUE(manager->open(WindowId::Battle, levelId));
        ASSERT_NE(battle()->getRole(), nullptr);
        ASSERT_TRUE(battle()->isBattleStart());
    }
    // The hero keeps that share of its health (of 200 hit points).
    static void setHeroHealth(float share) {
        battle::Role* role = battle()->getRole();
        ASSERT_NE(role, nullptr);
        role->setHp(200);
        role->subHp(200 - static_cast<int>(200 * share));
    }

    // ---- saves ------------------------------------------------------------------------------

    // A section of a save file as it is on disk now.
    Json::Value savedSection(const std::string& file, const std::string& key) {
        flushSaves();
        engine::plist::DictStatus status = engine::plist::DictStatus::Missing;
        engine::plist::Dict dict = engine::plist::readDict(dir.path() + "data/" + file, &status);
        EXPECT_EQ(status, engine::plist::DictStatus::Ok) << file;
        Json::Value v;
        EXPECT_TRUE(engine::json::parse(dict[key], &v)) << key;
        return v;
    }
    int savedCoins() { return savedSection("data_player_0.dat", "player")["coin"].asInt(); }
    int savedBread() { return savedSection("data_player_0.dat", "player")["reborn"].asInt(); }

    std::vector<std::string> windowLog;
    BattleEvents battleEvents;
};

}  // namespace battlewin
