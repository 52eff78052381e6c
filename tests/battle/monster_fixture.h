#pragma once

// Monster, buff and ally scenarios: a level row of the test's own holding the waves it
// names, the battle started and ticked every frame as the HUD ticks it, every random draw 0
// unless the test scripts it, and short ways to a unit's body and movement.

#include <map>
#include <memory>
#include <string>

#include "battle/ally.h"
#include "battle/battle_layer.h"
#include "battle/buff.h"
#include "battle/effect.h"
#include "battle/monster.h"
#include "battle/role.h"
#include "battle_fixture.h"
#include "engine/anim/armature.h"
#include "engine/anim/armature_data_manager.h"

namespace battletest {

// Counts the deliveries of a few battle events.
struct EventTally {
    int birdHits = 0;
    int bossDead = 0;
    int shakes = 0;
    std::vector<int> progress;
    void on25(float, float) { ++birdHits; }
    void on26(int percent, engine::Vec2) { progress.push_back(percent); }
    void on27() { ++bossDead; }
    void on30(float) { ++shakes; }
};

class MonsterTest : public BattleTest {
protected:
    static constexpr int kLevel = 900;

    void SetUp() override {
        BattleTest::SetUp();
        draws = std::make_unique<ScriptedDraws>(std::initializer_list<int>{});
    }

    void TearDown() override {
        events()->UnregisterEventProc(&tally);
        if (layer()->getParent()) layer()->finish();
        draws.reset();
        BattleTest::TearDown();
    }

    // Appends a copy of the table's row `from` with the given cells (its new "id" among them)
    // changed.
    static void copyRow(DataTable& table, int from, const std::map<std::string, std::string>& cells) {
        TableRow* src = table.FindRowById(from);
        ASSERT_NE(src, nullptr);
        TableRow* header = table.GetRow(0);
        std::map<std::string, std::string> all;
        for (int i = 0; i < header->GetCellCount(); ++i) all[header->GetValue(i).str()] = src->GetValue(i).str();
        for (auto& [k, v] : cells) all[k] = v;
        addRow(table, all, true);
    }

    // A copy of monster row `from` under `id` with some cells changed.
    static void addMonster(int id, int from, std::map<std::string, std::string> cells) {
        cells["id"] = std::to_string(id);
        copyRow(config()->monsterTable, from, cells);
    }

    // Level kLevel: a copy of level `from` with its waves and the given cells changed.
    static void addLevel(const std::string& monsters, std::map<std::string, std::string> cells = {},
                         int from = 2) {
        std::map<std::string, std::string> all{{"id", std::to_string(kLevel)}, {"monsters", monsters}, {"barrel", "0"}};
        for (auto& [k, v] : cells) all[k] = v;
        copyRow(config()->gameTable, from, all);
    }

    // Sets level kLevel up with these waves, enters the battle and starts it; from then on
    // the battle is ticked every frame with the frame's time.
    void startBattle(const std::string& monsters, std::map<std::string, std::string> cells = {}) {
        addLevel(monsters, std::move(cells));
        ASSERT_EQ(prepareLevel(kLevel), 0);
        enterBattle(kLevel);
        mgr()->startGame(layer());
        scene->schedule([](float dt) { mgr()->tick(dt); }, 0.0f, "battleTick");
    }

    // Level kLevel set up and entered but not started: units exist and stand, nothing ticks
    // them unless the test does.
    void enterOnly(const std::string& monsters, std::map<std::string, std::string> cells = {}) {
        addLevel(monsters, std::move(cells));
        ASSERT_EQ(prepareLevel(kLevel), 0);
        enterBattle(kLevel);
    }

    // Loads an avatar's skeleton at once (the loading chain loads only the level's own).
    static void loadAvatar(int id) {
        TableRow* row = config()->avatarTable.FindRowById(id);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(engine::anim::ArmatureDataManager::getInstance()->addArmatureFileInfo(
            row->Get("png").str(), row->Get("plist").str(), row->Get("xml").str()));
    }

    static battle::Monster* active(int i = 0) {
        const auto& list = mgr()->getMonsters();
        return i < static_cast<int>(list.size()) ? list.at(i) : nullptr;
    }
    static bool inPool(battle::Monster* m) { return mgr()->getMonsterPool().contains(m); }
    static bool isActive(battle::Monster* m) { return mgr()->getMonsters().contains(m); }

    static std::string movement(battle::Moveable* u) {
        return u->getArmature() ? u->getArmature()->getAnimation()->getCurrentMovementID() : std::string();
    }
    static int frame(battle::Moveable* u) {
        return u->getArmature() ? u->getArmature()->getAnimation()->getCurrentFrameIndex() : -1;
    }

    // The right edge of the boat: what monsters measure their reach from.
    static float boatEdge() { return mgr()->getBoatHitArea().x + mgr()->getBoatHitArea().w; }

    // Frames until pred holds; how many were run (maxFrames + 1 when it never held).
    int framesUntil(const std::function<bool()>& pred, int maxFrames = 1200) {
        for (int n = 0; n <= maxFrames; ++n) {
            if (pred()) return n;
            step();
        }
        return maxFrames + 1;
    }

    void listenEvents() {
        events()->RegisterEventProc(GameEvent::BirdHit, CallBackItemMaker(&tally, &EventTally::on25));
        events()->RegisterEventProc(GameEvent::BattleProgress, CallBackItemMaker(&tally, &EventTally::on26));
        events()->RegisterEventProc(GameEvent::BossDead, CallBackItemMaker(&tally, &EventTally::on27));
        events()->RegisterEventProc(GameEvent::ScreenShake, CallBackItemMaker(&tally, &EventTally::on30));
    }

    std::unique_ptr<ScriptedDraws> draws;
    EventTally tally;
};

}  // namespace battletest
