// Every movement the battle plays for a shipped avatar row exists in that row's skeleton
// descriptor: a missing one would play the engine's short stand-in, and a battle waiting for
// the end of a real attack or death would run on the wrong timing.
#include <set>

#include "battle/moveable.h"
#include "battle_fixture.h"
#include "engine/anim/armature_data_manager.h"

namespace battletest {

using _battle::AniNameRules;
using _battle::Moveable;

namespace {

int cellInt(RecoderItem* row, const char* col) { return row ? row->Get(col).toInt() : 0; }

// The number of weights in a multi-shot skill's "call_pos": its shot indexes run 1..n.
int shotCount(RecoderItem* skill) {
    std::string text = skill ? skill->Get("call_pos").str() : std::string();
    int n = 0;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('_', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) ++n;
        at = end + 1;
    }
    return n < 1 ? 1 : n;
}

}  // namespace

TEST_F(BattleTest, EveryMovementTheBattlePlaysIsInItsDescriptor) {
    CCommonConfig* cfg = config();
    std::map<int, std::set<std::string>> need;  // avatar id -> movement names
    auto add = [&](int avatarId, int index, const AniNameRules& rules) {
        if (cfg->avatarTable.FindRecoderById(avatarId) == nullptr) return;
        need[avatarId].insert(Moveable::buildAniName(index, rules));
    };
    auto moveTypeOf = [&](int avatarId) { return cellInt(cfg->avatarTable.FindRecoderById(avatarId), "move_type"); };

    // The hero: every animation with the id of every gun it may hold, "zhihui" bare.
    for (int r = 1; r < cfg->roleTable.GetRecoderCount(); ++r) {
        int avatarId = cellInt(cfg->roleTable.GetRecoder(r), "avatar");
        for (int w = 1; w < cfg->weaponTable.GetRecoderCount(); ++w) {
            AniNameRules rules;
            rules.weaponSuffix = true;
            rules.weaponId = cellInt(cfg->weaponTable.GetRecoder(w), "id");
            rules.moveType = moveTypeOf(avatarId);
            for (int index = _battle::ANI_IDLE; index < _battle::ANI_COUNT; ++index) {
                for (int variant : {1, 2}) {
                    rules.runIndex = variant;
                    add(avatarId, index, rules);
                }
            }
        }
    }
    // Monsters, allies and the saucer: every animation, plain and (for monsters that enrage)
    // enraged, the run variants of runners, and the shots of multi-shot skills.
    for (int m = 1; m < cfg->monsterTable.GetRecoderCount(); ++m) {
        RecoderItem* row = cfg->monsterTable.GetRecoder(m);
        int kind = cellInt(row, "isAlly");
        if (kind != 0 && kind != 1 && kind != 2) continue;  // rage ally, boats and the trap have no body
        int avatarId = cellInt(row, "avatar");
        bool enrages = cellInt(row, "hurt_change_percent") > 0;
        for (int skillCol = 0; skillCol < 2; ++skillCol) {
            RecoderItem* skill = cfg->skillTable.FindRecoderById(cellInt(row, skillCol ? "skill_s" : "skill"));
            if (skillCol == 1 && skill == nullptr) continue;
            bool multi = cellInt(skill, "sptype") == 2;
            for (bool manic : {false, skillCol == 1 || enrages}) {
                AniNameRules rules;
                rules.moveType = moveTypeOf(avatarId);
                rules.manic = manic && kind == 0;
                for (int index = _battle::ANI_IDLE; index < _battle::ANI_COUNT; ++index) {
                    for (int variant : {1, 2}) {
                        rules.runIndex = variant;
                        rules.multiShot = false;
                        add(avatarId, index, rules);
                        if (multi && index == _battle::ANI_ATK) {
                            rules.multiShot = true;
                            for (int shot = 1; shot <= shotCount(skill); ++shot) {
                                rules.shotNum = shot;
                                add(avatarId, index, rules);
                            }
                        }
                    }
                }
            }
        }
    }
    ASSERT_FALSE(need.empty());

    engine::anim::ArmatureDataManager* lib = engine::anim::ArmatureDataManager::getInstance();
    for (const auto& [avatarId, names] : need) {
        RecoderItem* row = cfg->avatarTable.FindRecoderById(avatarId);
        SCOPED_TRACE("avatar " + std::to_string(avatarId) + " (" + row->Get("xml").str() + ")");
        ASSERT_TRUE(lib->addArmatureFileInfo(row->Get("png").str(), row->Get("plist").str(), row->Get("xml").str()));
        auto data = lib->getArmatureData(row->Get("role").str());
        ASSERT_NE(data, nullptr) << "the descriptor does not name the skeleton \"" << row->Get("role").str() << "\"";
        for (const std::string& name : names) EXPECT_NE(data->findMovement(name), nullptr) << "no movement " << name;
    }
}

}  // namespace battletest
