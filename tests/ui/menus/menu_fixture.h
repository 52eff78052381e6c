#pragma once

// The ground of the menu tests: the whole game launched on a fresh writable folder with the
// shipped data (a frozen clock, the recording audio backend, no Java side), driven frame by
// frame by the headless runner; stand-ins for the windows that other screens build (the battle
// HUD, the slot machine, the sign-in, the shop, the pack offer), and helpers to tap widgets
// where they are drawn and to read what was heard and opened.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/launch_fixture.h"
#include "core/common_config.h"
#include "core/event_center.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/audio.h"
#include "engine/scheduler/scheduler.h"
#include "engine/ui/widget.h"
#include "progression/guide_manager.h"
#include "progression/player_manager.h"
#include "support/window_journal.h"
#include "ui/common/base_window.h"
#include "ui/common/ui_layout_ex.h"
#include "ui/common/window_manager.h"
#include "window_ids.h"

namespace menutest {

// A window another screen builds, standing in with an empty full-screen layout: it records
// each opening (-1 for the argument-less one, else the int it was opened with) and shows a
// solid box named after it, so the draw list shows it.
template <int ID>
class StandIn : public ui::window::Private::BaseWindow_1<int> {
public:
    static constexpr int WINDOW_ID = ID;
    static StandIn* instance() { return ui::WindowManager::GetSingleton()->findWindow<StandIn>(); }

    static StandIn* create() {
        UILayoutEx* root = UILayoutEx::create();
        auto* window = new StandIn();
        root->setName("standin_" + std::to_string(ID));
        root->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
        root->setBackGroundColor(engine::Color3B(10, 10, 10));
        if (!window->init(root, true)) {
            ui::window::Private::discardWindow(window);
            return nullptr;
        }
        window->autorelease();
        return window;
    }
    using BaseWindow::post;
    bool post() override {
        posts.push_back(-1);
        return true;
    }
    bool post(int value) override {
        posts.push_back(value);
        return true;
    }
    int getTag() const override { return ID; }

    std::vector<int> posts;
};

using Hud = StandIn<WindowId::Battle>;
using SlotMachine = StandIn<WindowId::SlotMachines>;
using SignIn = StandIn<WindowId::LoginReward>;
using Shop = StandIn<WindowId::Shop>;
using PackOffer = StandIn<WindowId::PackOffer>;

class MenuTest : public LaunchedGameTest {
protected:
    static constexpr double kNow = 1800000000.0;

    // Launches the game. The intro comic a fresh profile starts with is left open.
    void SetUp() override {
        LaunchTest::SetUp();
        beforeLaunch();
        launched();
        events.clear();
        windowLog.listen();
    }
    void TearDown() override {
        scheduler()->setTimeScale(1.0f);
        LaunchTest::TearDown();
    }

    // Files a test puts in the fresh writable folder before the game starts.
    virtual void beforeLaunch() {}
    // A data file in the writable folder, which the game reads instead of the shipped one.
    void writeDataFile(const std::string& name, const std::string& text) {
        ASSERT_TRUE(engine::files::makeDirs(dir + "datas/"));
        std::ofstream(dir + "datas/" + name, std::ios::binary) << text;
    }
    // A shipped data file as a data file of the writable folder, each line passed through the
    // edit first; a line the edit returns false for is left out.
    void writeEditedDataFile(const std::string& name, const std::function<bool(std::string& line)>& edit) {
        std::ifstream shipped(std::string(ZAVEL_SOURCE_DIR) + "/assert/datas/" + name);
        std::string text, line;
        while (std::getline(shipped, line)) {
            if (edit(line)) text += line + "\n";
        }
        writeDataFile(name, text);
    }

    static engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

    // The windows other screens build, as stand-ins.
    void standIns() {
        windows->registerWindow<Hud>();
        windows->registerWindow<SlotMachine>();
        windows->registerWindow<SignIn>();
        windows->registerWindow<Shop>();
        windows->registerWindow<PackOffer>();
    }
    // Past the intro comic: the other screens as stand-ins, the comic closed, and the windows
    // opened and closed until now forgotten.
    void afterComic() {
        standIns();
        windows->close(WindowId::Video);
        events.clear();
    }
    // The tutorial is over: no step is bound to any window.
    static void tutorialDone() {
        player()->setGuide(0, true);
        GuideManager::GetSingleton()->Init();
    }
    engine::ui::Widget* widgetOf(int windowId, const char* name) {
        ui::WindowManager::BaseWindow* w = windows->getWindow(windowId);
        return w ? engine::ui::findWidget(w->getLayout(), name) : nullptr;
    }

    // Effects heard so far (their files), in order.
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& call : audio->calls())
            if (call.op == "playEffect") out.push_back(call.path);
        return out;
    }
    // The file of a row of the sound table.
    static std::string soundFile(int id) {
        TableRow* row = config()->soundTable.FindRowById(id);
        return row ? row->Get("path").str() : std::string();
    }
    int heard(const std::string& path) const {
        std::vector<std::string> all = effects();
        return static_cast<int>(std::count(all.begin(), all.end(), path));
    }
    int eventCount(const std::string& line) const {
        return static_cast<int>(std::count(events.begin(), events.end(), line));
    }

    // The windows opened and closed since the launch, in order ("OPEN 12", "CLOSE 18").
    std::vector<std::string>& events = windowjournal::journal();
    windowjournal::EventLog windowLog;
};

}  // namespace menutest
