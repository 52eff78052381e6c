#pragma once

// The ground of the thrown-tool, turret, cloud and saucer tests: the battle fixture with the
// battle layer on stage, the tools' per-tick update driven every frame as the battle
// manager's tick drives it, a recorder of the events tools and the saucer push (with the
// time they arrived), rows of the loaded tables changed in place, and the sound effects
// played.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/thunder.h"
#include "battle/tool.h"
#include "battle_fixture.h"
#include "core/callback_item.h"
#include "core/data_table.h"
#include "engine/platform/audio.h"
#include "engine/scene/sprite.h"

namespace battletest {

// The events the tools and the saucer push, each with the game time it was delivered at.
class ToolEventLog {
public:
    struct Seen {
        unsigned id = 0;
        double at = 0;
        float value = 0;      // event 30's strength
        engine::Vec2 pos;     // event 33's position
        int code = -1;        // event 33's code
    };

    void listen(const engine::headless::Runner* clock) {
        runner = clock;
        EventsDispatcher* e = EventsDispatcher::GetSingleton();
        e->RegisterEventProc(GameEvent::ScreenShake, CallBackItemMaker(this, &ToolEventLog::onShake));
        e->RegisterEventProc(GameEvent::ScreenFlash, CallBackItemMaker(this, &ToolEventLog::onFlash));
        e->RegisterEventProc(GameEvent::UfoGoods, CallBackItemMaker(this, &ToolEventLog::onGoods));
        e->RegisterEventProc(GameEvent::UfoLeft, CallBackItemMaker(this, &ToolEventLog::onLeft));
        e->RegisterEventProc(GameEvent::BattlePause, CallBackItemMaker(this, &ToolEventLog::onPause));
    }
    void stop() { EventsDispatcher::GetSingleton()->UnregisterEventProc(this); }

    int count(unsigned id) const {
        int n = 0;
        for (const Seen& s : seen) n += s.id == id ? 1 : 0;
        return n;
    }
    const Seen* first(unsigned id) const {
        for (const Seen& s : seen)
            if (s.id == id) return &s;
        return nullptr;
    }

    std::vector<Seen> seen;
    bool battlePaused = false;  // the last event 6

private:
    double now() const { return runner ? runner->elapsed() : 0.0; }
    void onShake(float strength) { seen.push_back({GameEvent::ScreenShake, now(), strength, {}, -1}); }
    void onFlash() { seen.push_back({GameEvent::ScreenFlash, now(), 0, {}, -1}); }
    void onGoods(engine::Vec2 p, int code) { seen.push_back({GameEvent::UfoGoods, now(), 0, p, code}); }
    void onLeft() { seen.push_back({GameEvent::UfoLeft, now(), 0, {}, -1}); }
    void onPause(bool paused) { battlePaused = paused; }

    const engine::headless::Runner* runner = nullptr;
};

// The window port of these tests also records the tutorial overlay's openings.
class ToolUiPort : public RecordingUiPort {
public:
    bool openGuide(int stepId) override {
        calls.push_back("guide " + std::to_string(stepId));
        return true;
    }
};

class ToolTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        UiPort::install(&toolUi);
        audio = new engine::audio::RecordingAudio();
        engine::audio::setBackend(std::unique_ptr<engine::audio::AudioBackend>(audio));
        GameManager::GetSingleton()->setSound(true);
        if (layer()->getParent() == nullptr) scene->addChild(layer(), 8);
        // The battle manager's tick updates every live tool once a tick, over a copy of the
        // list (a tool may leave the list while it is updated), and not while the battle is
        // paused.
        scene->schedule(
            [this](float dt) {
                if (!toolsTicking || log.battlePaused) return;
                engine::Vector<battle::Tool*> walk = mgr()->getTools();
                for (battle::Tool* t : walk) t->onUpdate(dt);
            },
            "toolTick");
        log.listen(runner.get());
    }
    void TearDown() override {
        log.stop();
        scene->unschedule("toolTick");
        layer()->removeAllChildren();
        held.clear();
        for (auto it = changed.rbegin(); it != changed.rend(); ++it) *it->first = TableCell(it->second);
        engine::audio::setBackend(nullptr);
        BattleTest::TearDown();
    }

    static TableRow* toolRow(int id) { return config()->toolTable.FindRowById(id); }
    static TableRow* skillRow(int id) { return config()->skillTable.FindRowById(id); }

    // Changes a cell of a loaded row for this test (the column must exist); the test's end
    // puts it back.
    void setCell(TableRow* row, const char* column, const std::string& value) {
        ASSERT_NE(row, nullptr);
        TableCell& cell = row->Get(column);
        ASSERT_NE(&cell, &TableCell::NIL()) << column;
        changed.push_back({&cell, cell.str()});
        cell = TableCell(value);
    }

    // Throws a tool of that row as the battle layer does for the HUD (owner 2) or a monster
    // (owner 1). The test holds every tool it threw until it ends, so a tool that has left
    // the layer can still be asked about.
    battle::Tool* throwTool(int rowId, engine::Vec2 from, engine::Vec2 to, int owner, int level = 1) {
        battle::Tool* tool = layer()->addTool(from, to, toolRow(rowId), owner, level);
        if (tool) held.pushBack(tool);
        return tool;
    }

    // Frames until the tool has landed (at most maxFrames); whether it did.
    bool untilLanded(battle::Tool* tool, int maxFrames = 300) {
        return stepUntil([tool] { return tool->isArrived(); }, maxFrames);
    }

    bool onLayer(const battle::Tool* tool) const {
        for (engine::Node* n : layer()->getChildren())
            if (n == tool) return true;
        return false;
    }
    static bool inToolList(battle::Tool* tool) { return mgr()->getTools().contains(tool); }

    // How many times the sound effect of that row was started.
    int played(int soundId) const {
        TableRow* row = config()->soundTable.FindRowById(soundId);
        if (row == nullptr) return 0;
        int n = 0;
        for (const auto& c : audio->calls()) n += c.op == "playEffect" && c.path == row->Get("path").str() ? 1 : 0;
        return n;
    }

    ToolUiPort toolUi;
    engine::audio::RecordingAudio* audio = nullptr;  // owned by the audio engine
    ToolEventLog log;
    bool toolsTicking = true;
    engine::Vector<battle::Tool*> held;
    std::vector<std::pair<TableCell*, std::string>> changed;
};

}  // namespace battletest
