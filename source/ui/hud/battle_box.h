#pragma once

#include "engine/base/ref.h"
#include "engine/ui/widget.h"
#include "ui/hud/battle_drops.h"

class TableRow;
struct TypeIdNum;
namespace engine::ui {
class ImageView;
}  // namespace engine::ui

namespace ui::window {

class Battle;
namespace battlehud {
class Finder;
}

// How the battle HUD closes a won battle. Boss levels, and the first clear of a level that has
// a reward box, end with the boss reward box: it jumps to the middle of the screen, opens on a
// tap into the rewards it rolled (granted at once), and the tap that takes the last reward away
// declares the battle won. Every other level is won at once. It owns the box and its rewards;
// the HUD composes it. (An engine object: the box's frame effect calls it back.)
class BattleBox : public engine::Ref {
public:
    using RewardList = BattleDrops::RewardList;
    using TouchEventType = engine::ui::Widget::TouchEventType;

    explicit BattleBox(Battle& hud) : hud(hud) {}

    void find(battlehud::Finder& find);
    void post();
    void clear();

    // None left to kill: the box, when the level has one, else the win.
    void onAllMonsterDead();
    void startShine(engine::Node* star);
    void onBoxEffectCallback(engine::Node* effect);
    void onTouchBossBox(engine::Ref* sender, TouchEventType type);
    // One roll of the box's rewards; an empty item when the box can give nothing.
    void getBoxRewardType(TypeIdNum& out);
    void showBoxReward(int x, int y, int type, int id, int num);
    void onTouchBossBoxIcon(engine::Ref* sender, TouchEventType type);
    void onBossBoxIconEnd(engine::Node* node, int left);

    const RewardList& getBoxIcons() const { return boxIcons; }
    engine::ui::ImageView* getBossBox() const { return bossBox; }
    int getBoxRewardCount() const { return boxRewardCount; }

private:
    TableRow* bossRewardRow() const;
    bool showBossBox();
    void declareWin();

    Battle& hud;
    engine::ui::ImageView* rewardBox = nullptr;
    RewardList boxIcons;
    int boxRewardCount = 0;
    engine::ui::ImageView* bossBox = nullptr;  // on the reward layer while it shows; not owned
    bool boxOpened = false;                    // the box has given its rewards (once)
};

}  // namespace ui::window
