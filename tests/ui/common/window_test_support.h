#pragma once

// A running main scene with the window manager on it, driven frame by frame by
// the headless runner, plus small windows that record what happens to them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/common_config.h"
#include "core/event_center.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "engine/scene/scene.h"
#include "support/game_reset.h"
#include "support/window_journal.h"
#include "ui/common/base_window.h"
#include "ui/common/window_manager.h"

namespace wintest {

using engine::Vec2;

// What the test windows and the event listener saw, in order.
using windowjournal::EventLog;
using windowjournal::journal;
using windowjournal::only;

// A window of id ID over one int: post(0) refuses, any other value accepts.
template <int ID>
class TestWindow : public ui::window::Private::BaseWindow_1<int> {
public:
    static constexpr int WINDOW_ID = ID;
    static inline const char* layoutFile = "gui/TestWindow.json";

    static TestWindow* create() { return ui::window::Private::createWindow<TestWindow>(layoutFile); }

    using BaseWindow::init;
    using BaseWindow_1::post;
    bool init(UILayoutEx* root) { return BaseWindow::init(root, true); }
    bool post(int value) override {
        posted = value;
        journal().push_back("post " + std::to_string(ID) + " " + std::to_string(value));
        return value != 0;
    }
    int getTag() const override { return ID; }
    void onEnter() override {
        BaseWindow::onEnter();
        journal().push_back("enter " + std::to_string(ID));
    }
    void onExit() override {
        journal().push_back("exit " + std::to_string(ID));
        BaseWindow::onExit();
    }
    void onTouchRoot(engine::Ref*, TouchEventType type) override {
        journal().push_back("root " + std::to_string(ID) + " " + std::to_string(static_cast<int>(type)));
    }

    int posted = -1;
};

using WinA = TestWindow<91>;
using WinB = TestWindow<92>;
using WinMissing = TestWindow<93>;  // its layout file does not exist
using WinNoBg = TestWindow<94>;     // a layout without "bg"

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
        engine::files::setSearchPaths({std::string(ZAVEL_SOURCE_DIR) + "/tests/ui/common/fixtures",
                                       std::string(ZAVEL_SOURCE_DIR) + "/assert"});
        // The click sound, so button feedback can be heard on the recording backend.
        CommonConfig::GetSingleton()->soundTable.Open(
            "sounds\n"
            "id\tpath\tmax\ttime\n"
            "1003\tsounds/click.wav\t0\t0\n",
            true);
        engine::audio::setBackend(nullptr);
        runner = std::make_unique<engine::headless::Runner>();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        runner->step();
        EventCenter::GetSingleton()->init();
        manager = ui::WindowManager::GetSingleton();
        manager->initialize(scene);
        WinMissing::layoutFile = "gui/NoSuchWindow.json";
        WinNoBg::layoutFile = "gui/TestNoBg.json";
        manager->registerWindow<WinA>();
        manager->registerWindow<WinB>();
        manager->registerWindow<WinMissing>();
        manager->registerWindow<WinNoBg>();
        events.listen();
        journal().clear();
    }
    void TearDown() override { gamereset::resetGame(); }

    bool tap(float x, float y) { return runner->tap(Vec2(x, y)); }
    bool tap(const Vec2& p) { return runner->tap(p); }
    // Effects played so far on the recording backend.
    static int clicks() {
        int n = 0;
        for (const auto& call : engine::audio::recorder()->calls()) n += call.op == "playEffect";
        return n;
    }
    // Frames of 1/60 s until `seconds` have passed.
    void advance(double seconds) { runner->advance(seconds); }

    std::vector<std::string> logLines;
    std::unique_ptr<engine::headless::Runner> runner;
    engine::Scene* scene = nullptr;
    ui::WindowManager* manager = nullptr;
    EventLog events;
};

}  // namespace wintest
