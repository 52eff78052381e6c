// The movements the battle plays on the figures of the tables.
#include "battle/figure_movements.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "battle/battle_config.h"
#include "battle/battle_manager.h"
#include "battle/moveable.h"
#include "core/cell_parser.h"
#include "core/data_table.h"

namespace battle {

namespace {

// The rows of a table by id, first row of an id winning, as FindRowById finds them; built
// once so that a walk over a long table stays linear.
class RowsById {
public:
    explicit RowsById(const DataTable& table) {
        for (int i = 1; i < table.GetRowCount(); ++i) {
            TableRow* row = table.GetRow(i);
            rows_.emplace(row->GetValue(0).str(), row);
        }
    }
    TableRow* find(int id) const {
        auto it = rows_.find(std::to_string(id));
        return it == rows_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string, TableRow*> rows_;
};

using BattleConfig::cellInt;

// The figures met so far, each name once.
class Walk {
public:
    void add(int avatarId, int index, const AniNameRules& rules) {
        auto [it, added] = byAvatar_.emplace(avatarId, out_.size());
        if (added) {
            out_.push_back(FigureMovements{avatarId, {}});
            seen_.emplace_back();
        }
        std::string name = Moveable::buildAniName(index, rules);
        if (seen_[it->second].insert(name).second) out_[it->second].names.push_back(std::move(name));
    }
    // Every movement, with both run variants of a runner.
    void addAll(int avatarId, AniNameRules rules) {
        for (int index = ANI_IDLE; index < ANI_COUNT; ++index) {
            for (int variant = 1; variant <= (rules.moveType == MOVE_RUN && index == ANI_RUN ? 2 : 1);
                 ++variant) {
                rules.runIndex = variant;
                add(avatarId, index, rules);
            }
        }
    }
    std::vector<FigureMovements> take() { return std::move(out_); }

private:
    std::vector<FigureMovements> out_;
    std::vector<std::unordered_set<std::string>> seen_;
    std::unordered_map<int, size_t> byAvatar_;
};

}  // namespace

std::vector<FigureMovements> movementsPlayed(const FigureTables& tables) {
    RowsById avatars(tables.avatars);
    RowsById skills(tables.skills);
    Walk walk;

    for (int r = 1; r < tables.roles.GetRowCount(); ++r) {
        int avatarId = cellInt(tables.roles.GetRow(r), "avatar");
        TableRow* avatar = avatars.find(avatarId);
        if (avatar == nullptr) continue;
        AniNameRules rules;
        rules.weaponSuffix = true;
        rules.moveType = cellInt(avatar, "move_type");
        for (int w = 1; w < tables.weapons.GetRowCount(); ++w) {
            rules.weaponId = cellInt(tables.weapons.GetRow(w), "id");
            walk.addAll(avatarId, rules);
        }
    }

    for (int m = 1; m < tables.monsters.GetRowCount(); ++m) {
        TableRow* row = tables.monsters.GetRow(m);
        int kind = cellInt(row, "isAlly");
        bool saucer = cellInt(row, "id") == BattleManager::kSaucerMonsterId;
        if (!saucer && kind != 0 && kind != 1 && kind != 2) continue;  // the rage ally, boats and the trap
        if (!saucer && kind == 0 && cellInt(row, "toolid") >= 1) continue;  // throws its tool, never comes
        int avatarId = cellInt(row, "avatar");
        TableRow* avatar = avatars.find(avatarId);
        if (avatar == nullptr) continue;
        AniNameRules rules;
        rules.moveType = cellInt(avatar, "move_type");
        walk.addAll(avatarId, rules);
        if (cellInt(row, "hurt_change_percent") > 0) {
            rules.manic = true;
            walk.addAll(avatarId, rules);
            rules.manic = false;
        }
        for (const char* column : {"skill", "skill_s"}) {
            TableRow* skill = skills.find(cellInt(row, column));
            if (cellInt(skill, "sptype") != 2) continue;
            // The shot count is 1 + the index drawn by weight: a weight of 0 is never drawn,
            // and with no weight above 0 the draw gives the first.
            std::vector<int> weights;
            CellParser::readStringData(skill->Get("call_pos").str(), weights);
            rules.multiShot = true;
            bool any = false;
            for (size_t k = 0; k < weights.size(); ++k) {
                if (weights[k] <= 0) continue;
                any = true;
                rules.shotNum = static_cast<int>(k) + 1;
                walk.add(avatarId, ANI_ATK, rules);
            }
            if (!any) {
                rules.shotNum = 1;
                walk.add(avatarId, ANI_ATK, rules);
            }
            rules.multiShot = false;
        }
    }
    return walk.take();
}

}  // namespace battle
