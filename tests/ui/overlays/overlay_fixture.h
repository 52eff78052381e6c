#pragma once

// The ground of the battle-window tests (dialogue, description, tutorial overlay, pre-battle
// buffs, scroll panel): a fresh writable folder, the shipped configuration and tables, the
// managers started as the game starts them (the tutorial manager included), the game loop on a
// plain scene driven frame by frame by the headless runner, the window manager with the game's
// own window table on that scene, the battle port, a recording sound backend, the log, and
// stand-in windows for the screens that point the tutorial at their buttons.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_manager.h"
#include "battle/battle_manager.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/event_center.h"
#include "core/events_dispatcher.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/audio.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/render/draw_list.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"
#include "progression/guide_manager.h"
#include "progression/player_manager.h"
#include "services/resource_manager.h"
#include "support/game_env.h"
#include "support/table_rows.h"
#include "support/window_journal.h"
#include "ui/common/base_window.h"
#include "ui/common/window_manager.h"
#include "window_ids.h"

namespace overlaytest {

using engine::Vec2;
using TouchEventType = engine::ui::Widget::TouchEventType;

// What the stand-in windows and the event listener saw, in order ("OPEN 14", "tap 6 13").
using windowjournal::EventLog;
using windowjournal::journal;
using windowjournal::only;

// A screen of the game that is not built here: its layout is a fixture with four buttons, it
// registers the buttons a table names as tutorial targets when it enters (as the real screens
// do), and a tap on one of them runs what the table says.
// The window base a stand-in takes: the plain one, or one with the post its real screen's id
// is opened with (window_post.h checks that at compile time).
template <class Base>
struct StandInPost : Base {};
template <>
struct StandInPost<ui::window::Private::BaseWindow_1<int>> : ui::window::Private::BaseWindow_1<int> {
    using ui::window::Private::BaseWindow_1<int>::post;
    bool post(int) override { return true; }
};

template <int ID, class Base = ui::window::Private::BaseWindow>
class StandIn : public StandInPost<Base> {
    using BaseWindow = ui::window::Private::BaseWindow;

public:
    static constexpr int WINDOW_ID = ID;
    static StandIn* instance() { return ui::WindowManager::GetSingleton()->findWindow<StandIn>(); }
    static inline const char* layoutFile = "gui/StandIn.json";
    // tutorial button index -> widget name in the layout
    static inline std::map<int, std::string> buttons;
    // what a completed tap on a button does (by index), besides being written down
    static inline std::map<int, std::function<void()>> actions;

    static StandIn* create() { return ui::window::Private::createWindow<StandIn>(layoutFile); }

    using BaseWindow::init;
    bool init(UILayoutEx* root) { return BaseWindow::init(root, true); }
    int getTag() const override { return ID; }
    void onEnter() override {
        BaseWindow::onEnter();
        for (auto& [index, name] : buttons) {
            engine::ui::Widget* w = widget(name);
            if (!w) continue;
            const int i = index;
            w->setTouchEnabled(true);
            w->addTouchEventListener([i](engine::Ref*, TouchEventType type) {
                if (type != TouchEventType::ENDED) return;
                journal().push_back("tap " + std::to_string(ID) + " " + std::to_string(i));
                auto it = actions.find(i);
                if (it != actions.end() && it->second) it->second();
            });
            GuideManager::GetSingleton()->registerWinBtn(ID, index, w, 1);
        }
    }
    void onTouchRoot(engine::Ref*, TouchEventType type) override {
        journal().push_back("root " + std::to_string(ID) + " " + std::to_string(static_cast<int>(type)));
    }
    engine::ui::Widget* widget(const std::string& name) const {
        return this->getLayout() ? engine::ui::findWidget(this->getLayout(), name) : nullptr;
    }
};

class OverlayTest : public ::testing::Test, protected GameEnv {
protected:
    OverlayTest() : GameEnv("zavel_overlay") {}

    void SetUp() override {
        // Data files a test puts in the writable folder replace the shipped ones.
        if (!replacedData.empty()) std::filesystem::create_directories(dir / "datas");
        for (const auto& [name, text] : replacedData) TempDir::write(dir / ("datas/" + name), text);
        useFreshFolder();
        // The stand-in screens' layouts come after the writable folder, before the shipped data.
        // A replaced table may be one the loader reports (a table without rows).
        const bool loaded = loadShippedData("tests/ui/overlays/fixtures");
        if (replacedData.empty()) {
            ASSERT_TRUE(loaded);
        }
        openScene();
        startGame();
        events.listen();
        journal().clear();
    }

    void TearDown() override { endGame(); }

    static CommonConfig* config() { return CommonConfig::GetSingleton(); }
    static GuideManager* guide() { return GuideManager::GetSingleton(); }
    static PlayerManager* player() { return PlayerManager::GetSingleton(); }
    static std::string msg(const std::string& key) { return config()->getMsgString(key); }

    static TableRow* addRow(DataTable& table, const std::map<std::string, std::string>& cells,
                               bool blank = false) {
        return tablerows::addRow(table, cells, blank);
    }

    // Makes step `id` the tutorial's current step, as a restart at it would.
    static void startGuideAt(int id) {
        player()->setGuide(id, false);
        player()->setGuideNext(0);
        guide()->Init();
        ASSERT_EQ(guide()->getCurGuideId(), id);
    }

    engine::ui::Widget* widgetOf(int windowId, const char* name) {
        ui::window::Private::BaseWindow* w = manager->getWindow(windowId);
        return w && w->getLayout() ? engine::ui::findWidget(w->getLayout(), name) : nullptr;
    }
    template <class T>
    T* widgetOf(int windowId, const char* name) {
        return dynamic_cast<T*>(widgetOf(windowId, name));
    }

    // Taps: down and up at the point, two frames.
    bool tap(const Vec2& p) { return runner->tap(p); }
    void advance(double seconds) { runner->advance(seconds); }
    void step(int frames = 1) { runner->steps(frames); }

    // Effects played so far on the recording backend.
    static int clicks() {
        int n = 0;
        for (const auto& call : engine::audio::recorder()->calls()) n += call.op == "playEffect";
        return n;
    }

    // What the frame draws, as the game would show it.
    static engine::render::DrawList drawn() { return engine::render::buildRunningSceneList(); }
    // Whether something drawn came from this node.
    static bool isDrawn(const engine::Node* node) {
        for (const auto& item : drawn().items)
            if (item.node == node) return true;
        return false;
    }

    // Data files ("perbattlebuff.txt") that replace the shipped ones for a whole test; set them in
    // the fixture's constructor.
    std::map<std::string, std::string> replacedData;
    EventLog events;
};

}  // namespace overlaytest
