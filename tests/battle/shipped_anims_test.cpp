// Every movement the battle plays for a shipped avatar row exists in that row's skeleton
// descriptor: a missing one would play the engine's short stand-in, and a battle waiting for
// the end of a real attack or death would run on the wrong timing.
#include "battle/figure_movements.h"
#include "battle_fixture.h"
#include "engine/anim/armature_data_manager.h"

namespace battletest {

TEST_F(BattleTest, EveryMovementTheBattlePlaysIsInItsDescriptor) {
    CommonConfig* cfg = config();
    std::vector<battle::FigureMovements> figures = battle::movementsPlayed(
        {cfg->roleTable, cfg->weaponTable, cfg->avatarTable, cfg->monsterTable, cfg->skillTable});
    ASSERT_FALSE(figures.empty());

    engine::anim::ArmatureDataManager* lib = engine::anim::ArmatureDataManager::getInstance();
    for (const auto& figure : figures) {
        TableRow* row = cfg->avatarTable.FindRowById(figure.avatarId);
        SCOPED_TRACE("avatar " + std::to_string(figure.avatarId) + " (" + row->Get("xml").str() + ")");
        ASSERT_TRUE(
            lib->addArmatureFileInfo(row->Get("png").str(), row->Get("plist").str(), row->Get("xml").str()));
        auto data = lib->getArmatureData(row->Get("role").str());
        ASSERT_NE(data, nullptr) << "the descriptor does not name the skeleton \"" << row->Get("role").str()
                                 << "\"";
        for (const std::string& name : figure.names)
            EXPECT_NE(data->findMovement(name), nullptr) << "no movement " << name;
    }
}

}  // namespace battletest
