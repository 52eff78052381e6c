#pragma once

// The ground of the hero, gun, bullet and hit tests: a level set up and entered as the HUD
// does it, the battle flagged as running (so the layer takes touches) and, every frame, the
// hero and the bullets ticked as the battle tick ticks them (nothing spawns). The battle's
// state is reached through the manager's parts; the events the hero, the gun and the hits push
// are recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/bullet.h"
#include "battle/bullet_factory.h"
#include "battle/monster.h"
#include "battle/role.h"
#include "battle/shot_gun.h"
#include "battle/tool.h"
#include "battle/ufo.h"
#include "battle_fixture.h"
#include "core/callback_item.h"
#include "core/data_table.h"
#include "engine/anim/armature.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"

namespace battletest {

// Events 23, 28, 30 and 31 as they are delivered.
struct HeroEvents {
    std::vector<int> health;                 // 23
    int ammo = 0;                            // 28
    std::vector<float> shakes;               // 30
    std::vector<std::vector<int>> drops;     // 31: x, y, type, id, count
    void on23(int percent) { health.push_back(percent); }
    void on28() { ++ammo; }
    void on30(float strength) { shakes.push_back(strength); }
    void on31(int x, int y, int type, int id, int count) { drops.push_back({x, y, type, id, count}); }
};

// A table row made up for one test: the header and the row share the column names.
class MadeRows {
public:
    TableRow* row(const std::vector<std::pair<std::string, std::string>>& cells) {
        std::vector<std::string> names, values;
        for (const auto& c : cells) {
            names.push_back(c.first);
            values.push_back(c.second);
        }
        headers.push_back(std::make_unique<TableRow>(nullptr, names));
        rows.push_back(std::make_unique<TableRow>(headers.back().get(), values));
        return rows.back().get();
    }

private:
    std::vector<std::unique_ptr<TableRow>> headers;
    std::vector<std::unique_ptr<TableRow>> rows;
};

class HeroTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        events()->RegisterEventProc(23, CallBackItemMaker(&seen, &HeroEvents::on23));
        events()->RegisterEventProc(28, CallBackItemMaker(&seen, &HeroEvents::on28));
        events()->RegisterEventProc(30, CallBackItemMaker(&seen, &HeroEvents::on30));
        events()->RegisterEventProc(31, CallBackItemMaker(&seen, &HeroEvents::on31));
    }
    void TearDown() override {
        events()->UnregisterEventProc(&seen);
        BattleTest::TearDown();
    }

    // Level 2 set up and entered; the hero and the bullets tick every frame from now on.
    void startBattle(int level = 2) {
        ASSERT_EQ(prepareLevel(level), 0);
        enterBattle(level);
        mgr()->status().setStarted(true);
        scene->schedule(
            [](float dt) {
                if (battle::Role* r = mgr()->getRole()) r->Tick(dt);
                battle::BulletFactory::GetSingleton()->tick(dt);
            },
            "heroTick");
        step();
    }

    static battle::Role* hero() { return mgr()->getRole(); }
    static battle::ShotGun* gun() { return hero() != nullptr ? hero()->getWeapon() : nullptr; }
    static WeaponData* record() { return gun() != nullptr ? gun()->getWeaponData() : nullptr; }
    static WeaponManager* weapons() { return WeaponManager::GetSingleton(); }
    static const engine::Vector<battle::Bullet*>& bullets() {
        return battle::BulletFactory::GetSingleton()->getBullets();
    }
    static int bulletsOf(int bulletId) {
        int n = 0;
        for (battle::Bullet* b : bullets()) n += b->getConfig()->Get("id").toInt() == bulletId ? 1 : 0;
        return n;
    }

    // The player owns gun id at the level, equipped, and it is the only equipped gun.
    static void equipOnly(int id, int level = 1) {
        if (weapons()->getWeaponData(id) == nullptr) weapons()->addWeapon(id, level, false, false);
        for (const auto& w : weapons()->getWeaponList()) weapons()->useGun(w->id, w->id == id);
    }

    static TableRow* bulletRow(int id) { return config()->bulletTable.FindRowById(id); }
    static TableRow* weaponRow(int id) { return config()->weaponTable.FindRowById(id); }

    // A monster of the shipped table placed at pos, in the active list.
    static battle::Monster* monsterAt(int id, const engine::Vec2& pos) {
        battle::Monster* m = mgr()->createMonster(id, 1);
        if (m != nullptr) {
            m->setInUse(true);
            m->setPos(pos, true);
        }
        return m;
    }

    // The frames until pred holds (at most max), or -1.
    int framesUntil(const std::function<bool()>& pred, int max = 600) {
        for (int i = 0; i <= max; ++i) {
            if (pred()) return i;
            step();
        }
        return -1;
    }

    HeroEvents seen;
};

}  // namespace battletest
