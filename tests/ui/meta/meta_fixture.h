#pragma once

// The ground of the tests of the daily sign-in, the reward reveal, the slot machine and the
// gift codes: the whole game launched on a fresh writable folder with the shipped data (a
// frozen clock, the recording audio backend, no Java side), the windows the start opened
// taken away and the tutorial over, driven frame by frame by the headless runner; helpers to
// tap widgets where they are drawn, count the sounds heard and record the numbered events
// and the window openings and closings.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "app/launch_fixture.h"
#include "core/callback_item.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/event_center.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/audio.h"
#include "engine/platform/clock.h"
#include "engine/scheduler/scheduler.h"
#include "engine/ui/widget.h"
#include "progression/guide_manager.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "ui/common/window_manager.h"
#include "window_ids.h"

namespace metatest {

// The numbered events these screens push, as they are delivered, with the runner's time.
class EventTap {
public:
    explicit EventTap(const engine::headless::Runner& r) : runner(r) {}
    void listen() {
        EventsDispatcher* events = EventsDispatcher::GetSingleton();
        listenOne(events, GameEvent::PropsChanged, CallBackItemMaker(this, &EventTap::onProps));
        listenOne(events, GameEvent::SlotMachineDone, CallBackItemMaker(this, &EventTap::onSlotDone));
    }
    void stop() { EventsDispatcher::GetSingleton()->UnregisterEventProc(this); }

    void onProps(bool notify) {
        props.push_back(notify);
        propTimes.push_back(runner.elapsed());
    }
    void onSlotDone() { slotDone += 1; }

    std::vector<bool> props;
    std::vector<double> propTimes;
    int slotDone = 0;

private:
    static void listenOne(EventsDispatcher* events, unsigned id, CallbackItem* item) {
        if (item && !events->RegisterEventProc(id, item)) ReleaseCallBackItem(item);
    }
    const engine::headless::Runner& runner;
};

class MetaTest : public LaunchedGameTest {
protected:
    static constexpr double kNow = 1800000000.0;

    void SetUp() override {
        LaunchTest::SetUp();
        launched();
        // The title screen or the intro comic the start opened: these screens open over
        // the menu in the game, alone here.
        windows->closeAll();
        player()->setGuide(0, true);
        GuideManager::GetSingleton()->Init();
        EventCenter::GetSingleton()->addEventListener(
            EventCenter::kOpenWindow, this, EventCenter::WindowCallback([this](int id) {
                windowEvents.push_back("OPEN " + std::to_string(id));
            }));
        EventCenter::GetSingleton()->addEventListener(
            EventCenter::kCloseWindow, this, EventCenter::WindowCallback([this](int id) {
                windowEvents.push_back("CLOSE " + std::to_string(id));
                if (onClose) onClose(id);
            }));
        taps.listen();
    }
    void TearDown() override {
        taps.stop();
        EventCenter::GetSingleton()->removeEventListener(this, nullptr);
        LaunchTest::TearDown();
    }

    static PveManager* pve() { return PveManager::GetSingleton(); }
    static WeaponManager* guns() { return WeaponManager::GetSingleton(); }
    static ToolManager* tools() { return ToolManager::GetSingleton(); }

    // Replaces a loaded table by the text (a title line, the header, the rows). Only for
    // tables no record keeps rows of (the sign-in and gift-code tables).
    static void replaceTable(DataTable& table, const std::string& text) {
        table.~DataTable();
        new (&table) DataTable();
        table.Open(text, true);
    }
    // Times an effect of the sound table's row was heard so far.
    int heard(int soundId) const {
        TableRow* row = config()->soundTable.FindRowById(soundId);
        const std::string path = row ? row->Get("path").str() : std::string();
        int n = 0;
        for (const auto& call : audio->calls()) n += call.op == "playEffect" && call.path == path ? 1 : 0;
        return n;
    }
    int windowEventCount(const std::string& line) const {
        return static_cast<int>(std::count(windowEvents.begin(), windowEvents.end(), line));
    }

    EventTap taps{runner};
    std::vector<std::string> windowEvents;
    std::function<void(int)> onClose;
};

}  // namespace metatest
