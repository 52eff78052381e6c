// The battle HUD: the coin counter, holding the end back while rewards are pending, and the
// close of a won battle.
//
// Dropped rewards and the timed reward box are not shown on the field yet (a drop that is
// not shown is not granted), and the boss reward box is not offered: every won battle is
// declared won at once.
#include <string>

#include "battle/battlemgr.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "ui/window/Battle.h"

namespace _ui::window {

void Battle::showReward(int x, int y, int type, int id, int num) {
    (void)x, (void)y, (void)type, (void)id, (void)num;
}

void Battle::showRewardByTime() {}

void Battle::dropRewardTick(float dt) {
    for (auto it = dropIcons.begin(); it != dropIcons.end();) {
        RewardImgData* record = it->get();
        record->leftTime -= dt;
        if (record->leftTime > 0) {
            ++it;
            continue;
        }
        if (record->widget) record->widget->removeFromParent();
        it = dropIcons.erase(it);
    }
}

void Battle::addCoinNumTick() {
    if (shownCoins >= targetCoins) return;
    int step = (targetCoins - shownCoins) / 20;
    if (step < 1) step = 1;
    shownCoins += step;
    if (shownCoins > targetCoins) shownCoins = targetCoins;
    coinNumber->setString(std::to_string(shownCoins));
}

void Battle::checkRewardNum() {
    _battle::BattleManager::GetSingleton()->haveReward(!dropIcons.empty());
}

void Battle::onAllMonsterDead() {
    _battle::BattleManager::GetSingleton()->gameOver(true);
}

}  // namespace _ui::window
