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

#include "core/callbackitem.h"
#include "core/commonconfig.h"
#include "core/eventcenter.h"
#include "core/eventids.h"
#include "core/eventsdispatcher.h"
#include "core/tablefile.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/audio.h"
#include "engine/platform/clock.h"
#include "engine/scheduler/scheduler.h"
#include "engine/ui/widget.h"
#include "guidemgr.h"
#include "launch/launch_fixture.h"
#include "playermgr.h"
#include "pvemgr.h"
#include "toolmgr.h"
#include "ui/WindowManager.h"
#include "weaponmgr.h"
#include "windowids.h"

namespace metatest {

// The numbered events these screens push, as they are delivered, with the runner's time.
class EventTap {
public:
    explicit EventTap(const engine::headless::Runner& r) : runner(r) {}
    void listen() {
        CEventsDispatcher* events = CEventsDispatcher::GetSingleton();
        listenOne(events, GameEvent::PropsChanged, CallBackItemMaker(this, &EventTap::onProps));
        listenOne(events, GameEvent::SlotMachineDone, CallBackItemMaker(this, &EventTap::onSlotDone));
    }
    void stop() { CEventsDispatcher::GetSingleton()->UnRegistEventProc(this); }

    void onProps(bool notify) {
        props.push_back(notify);
        propTimes.push_back(runner.elapsed());
    }
    void onSlotDone() { slotDone += 1; }

    std::vector<bool> props;
    std::vector<double> propTimes;
    int slotDone = 0;

private:
    static void listenOne(CEventsDispatcher* events, unsigned id, CCallBackItem* item) {
        if (item && !events->RegistEventProc(id, item)) ReleaseCallBackItem(item);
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
        CGuideManager::GetSingleton()->Init();
        CEventCenter::GetSingleton()->addEventListener(
            CEventCenter::kOpenWindow, this, CEventCenter::WindowCallback([this](int id) {
                windowEvents.push_back("OPEN " + std::to_string(id));
            }));
        CEventCenter::GetSingleton()->addEventListener(
            CEventCenter::kCloseWindow, this, CEventCenter::WindowCallback([this](int id) {
                windowEvents.push_back("CLOSE " + std::to_string(id));
                if (onClose) onClose(id);
            }));
        taps.listen();
    }
    void TearDown() override {
        taps.stop();
        CEventCenter::GetSingleton()->removeEventListener(this, nullptr);
        LaunchTest::TearDown();
    }

    static CPveManager* pve() { return CPveManager::GetSingleton(); }
    static CWeaponManager* guns() { return CWeaponManager::GetSingleton(); }
    static CToolManager* tools() { return CToolManager::GetSingleton(); }

    // Replaces a loaded table by the text (a title line, the header, the rows). Only for
    // tables no record keeps rows of (the sign-in and gift-code tables).
    static void replaceTable(CTableFile& table, const std::string& text) {
        table.~CTableFile();
        new (&table) CTableFile();
        table.Open(text, true);
    }
    // Times an effect of the sound table's row was heard so far.
    int heard(int soundId) const {
        RecoderItem* row = config()->soundTable.FindRecoderById(soundId);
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
