// The sections of the player, gun and tool files as they come from disk: any text must
// load without a crash, an exception or undefined behaviour, and write back as compact JSON.
//
// Input: up to seven texts separated by the byte 0x1e, in the order "player", "role",
// "ally", "role_list", "code", then the gun file's "weapons" and the tool file's "tools".

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/common_config.h"
#include "engine/base/log.h"
#include "progression/player_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"

namespace {

void loadTables() {
    CommonConfig* cfg = Singleton<CommonConfig>::GetSingleton();
    cfg->monsterTable.Open(std::string("t\nid\tisAlly\tskill\tis_puton_self\n"
                                       "2000\t1\t10\t1\n2002\t2\t99\t0\n3000\t100\t0\t0\n4000\t3\t0\t0\n"),
                           true);
    cfg->skillTable.Open(std::string("t\nid\tname\n10\tarrow\n"), true);
    cfg->roleTable.Open(std::string("t\nid\tunlock_cost\n1\t0\n2\t100\n"), true);
    cfg->weaponTable.Open(std::string("t\nid\tbulletid\tamm_max\n1\t1\t100\n2\t9\t50\n"), true);
    cfg->bulletTable.Open(std::string("t\nid\tname\n1\tround\n"), true);
    cfg->toolTable.Open(std::string("t\nid\tcost_type\n1\t1\n2\t0\n"), true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        loadTables();
        return true;
    }();
    (void)ready;

    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0x1e && parts.size() < 7) {
            parts.emplace_back();
        } else {
            parts.back().push_back((char)data[i]);
        }
    }
    parts.resize(7);

    static const char* const keys[] = {"player", "role", "ally", "role_list", "code"};
    std::map<std::string, std::string> sections;
    for (int i = 0; i < 5; ++i) sections[keys[i]] = parts[(size_t)i];

    PlayerManager player;
    player.readSaveSections(sections);
    player.updateRoleMaxHp();
    std::string out = player.writePlayerSection() + player.writeRoleSection() + player.writeAllySection() +
                      player.writeRoleListSection() + player.writeCodeSection();

    WeaponManager weapons;
    weapons.readData(parts[5]);
    out += weapons.writeData();

    ToolManager tools;
    tools.readData(parts[6]);
    out += tools.writeData();

    if (out.empty()) __builtin_trap();
    return 0;
}
