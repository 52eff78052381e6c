#pragma once

// A battle played through the manager's own tick: test levels added to the level table, the
// spawn ranges fixed, the battle started as the HUD starts it, ticks of a known length, and a
// log of the events the battle pushes.

#include <map>
#include <string>
#include <vector>

#include "battle/battle_config.h"
#include "battle/monster.h"
#include "battle/role.h"
#include "battle_fixture.h"
#include "core/callback_item.h"
#include "core/event_ids.h"
#include "engine/base/geometry.h"

namespace battletest {

// The events of a battle as they are delivered, one line each: "5", "6 1", "7 0", "24",
// "26 66", "31 x y type id count", "32", "36".
struct BattleEventLog {
    std::vector<std::string> seen;
    engine::Vec2 lastProgressPos;

    void listen() {
        EventsDispatcher* ev = EventsDispatcher::GetSingleton();
        ev->RegisterEventProc(GameEvent::BattleOver, CallBackItemMaker(this, &BattleEventLog::on5));
        ev->RegisterEventProc(GameEvent::BattlePause, CallBackItemMaker(this, &BattleEventLog::on6));
        ev->RegisterEventProc(GameEvent::MonstersPause, CallBackItemMaker(this, &BattleEventLog::on7));
        ev->RegisterEventProc(GameEvent::HeroDead, CallBackItemMaker(this, &BattleEventLog::on24));
        ev->RegisterEventProc(GameEvent::BattleProgress, CallBackItemMaker(this, &BattleEventLog::on26));
        ev->RegisterEventProc(GameEvent::ShowDrop, CallBackItemMaker(this, &BattleEventLog::on31));
        ev->RegisterEventProc(GameEvent::ShowTimedReward, CallBackItemMaker(this, &BattleEventLog::on32));
        ev->RegisterEventProc(GameEvent::GuideToolDrop, CallBackItemMaker(this, &BattleEventLog::on36));
    }
    void on5() { seen.push_back("5"); }
    void on6(bool paused) { seen.push_back(paused ? "6 1" : "6 0"); }
    void on7(bool paused) { seen.push_back(paused ? "7 1" : "7 0"); }
    void on24() { seen.push_back("24"); }
    void on26(int percent, engine::Vec2 pos) {
        seen.push_back("26 " + std::to_string(percent));
        lastProgressPos = pos;
    }
    void on31(int x, int y, int type, int id, int count) {
        seen.push_back("31 " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(type) + " " +
                       std::to_string(id) + " " + std::to_string(count));
    }
    void on32() { seen.push_back("32"); }
    void on36() { seen.push_back("36"); }

    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& s : seen) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // The lines that start with prefix.
    std::vector<std::string> with(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& s : seen)
            if (s.rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }
};

// Every random draw of the test gives the same value, however many draws the units take.
struct ConstantDraws {
    explicit ConstantDraws(int value) {
        GameRandom::setSource([value] { return value; });
    }
    ~ConstantDraws() { GameRandom::setSource({}); }
    ConstantDraws(const ConstantDraws&) = delete;
    ConstantDraws& operator=(const ConstantDraws&) = delete;
};

class BattleFlowTest : public BattleTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr int kLevel = 9101;

    void SetUp() override {
        BattleTest::SetUp();
        // Spawn ranges of one value each: the spawning itself draws nothing.
        setIni("create_monster_tick_num", "5_5");
        setIni("create_monster_tick", "10_10");
        setIni("create_monster_tick_long", "30_30");
        eventLog.listen();
    }

    void TearDown() override {
        events()->UnregisterEventProc(&eventLog);
        BattleTest::TearDown();
    }

    // A level row with the cells given and the quiet defaults of a test level (one level of
    // monsters, no barrels, no saucer, no drops, no timed reward, no dialogue).
    static TableRow* addLevel(int id, std::map<std::string, std::string> cells) {
        std::map<std::string, std::string> row = {
            {"id", std::to_string(id)}, {"name", "test"}, {"energy", "1"}, {"coin", "100"}, {"hp", "300"},
            {"isboss", "0"}, {"isUFO", "0"}, {"time_UFO", "0_0"}, {"drop_time", "0_0"},
            {"drop_ratio", "0"}, {"drop_info", "1_1_1_1_1"}, {"drop_num", "1_1|1_1|1_1|1_1"},
            {"drop_box", "0"}, {"levels", "1_1"}, {"barrel", "0"}, {"deck", "1"},
            {"conds", ""}, {"monsters", "1001"},
        };
        for (auto& [k, v] : cells) row[k] = v;
        return addRow(config()->gameTable, row, true);
    }

    // Sets the level up, puts the battle layer in (the hero and allies), and starts the
    // battle as the HUD does.
    void startBattle(int levelId) {
        ASSERT_EQ(prepareLevel(levelId), 0);
        enterBattle(levelId);
        mgr()->startGame(layer());
    }

    // n battle ticks of kDt, each followed by one frame (events delivered, animations and
    // actions advanced).
    void tickBattle(int n = 1) {
        for (int i = 0; i < n; ++i) {
            mgr()->tick(kDt);
            step();
        }
    }

    // Ticks until pred holds (checked before each tick), at most maxTicks; how many ran, or
    // -1 when it never held.
    int ticksUntil(const std::function<bool()>& pred, int maxTicks) {
        for (int i = 0; i <= maxTicks; ++i) {
            if (pred()) return i;
            if (i < maxTicks) tickBattle();
        }
        return -1;
    }

    static int monsterCount() { return static_cast<int>(mgr()->getMonsters().size()); }
    static battle::Monster* monster(std::size_t i) { return mgr()->getMonsters().at(i); }
    static int aliveCount() {
        int n = 0;
        for (battle::Monster* m : mgr()->getMonsters()) n += m->isDead() ? 0 : 1;
        return n;
    }
    // Kills a monster outright (its death is reported as a unit's death is).
    static void kill(battle::Monster* m) { m->beenHit(100000000, battle::HIT_NORMAL); }

    // The monster row's cell, changed for this test.
    static void setCell(DataTable& table, int id, const char* column, const std::string& value) {
        TableRow* row = table.FindRowById(id);
        ASSERT_NE(row, nullptr) << id;
        ASSERT_GE(row->header()->String2Index(column), 0) << column;
        row->Get(column) = TableCell(value);
    }

    BattleEventLog eventLog;
};

}  // namespace battletest
