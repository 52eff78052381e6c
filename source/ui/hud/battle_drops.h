#pragma once

#include <memory>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/ui/widget.h"

namespace engine {
class Sprite;
}  // namespace engine
namespace engine::ui {
class ImageView;
class TextAtlas;
}  // namespace engine::ui

namespace ui::window {

class Battle;
namespace battlehud {
class Finder;
}

// The battle HUD's drops: the rewards the battle drops on the field and its timed reward box,
// their ageing and collection (each flies to its counter, button or bar), the coin counter,
// the tutorial's marker on a reward, and holding the end of the battle back while rewards are
// on the field or in flight. It owns the reward widgets and the counter; the HUD composes it.
// (An engine object: the timed box's frame effect calls it back.)
class BattleDrops : public engine::Ref {
public:
    // One reward icon on the field or out of the boss box. The lists own their records: a
    // record is released when it leaves its list.
    struct RewardImgData {
        double leftTime = 0;  // seconds before it goes
        int type = 0;
        int id = 0;
        int num = 0;
        engine::ui::ImageView* widget = nullptr;
    };
    using RewardList = std::vector<std::unique_ptr<RewardImgData>>;
    using TouchEventType = engine::ui::Widget::TouchEventType;

    explicit BattleDrops(Battle& hud) : hud(hud) {}

    void find(battlehud::Finder& find);
    // A new battle: no rewards, the counter at 0, the tutorial's four marked rewards to come.
    void post();
    void clear();
    // Ages the rewards, rolls the counter on and tells the battle whether rewards are pending.
    void tick(float dt);

    // A dropped reward (event 31) jumps from (x, y) onto the field.
    void showReward(int x, int y, int type, int id, int num);
    // The timed reward box (event 32) arrives somewhere in the drop area.
    void showRewardByTime();
    void onRewardEffectCallback(engine::Node* effect);
    void dropRewardTick(float dt);
    void addCoinNumTick();
    void checkRewardNum();
    void onTouchDropIcon(engine::Ref* sender, TouchEventType type);
    void clickDropIconEnd(RewardImgData* record);
    void dropIconMoveEnd(engine::Node* node, int type, int id, int num);
    void onTouchDropBox(engine::Ref* sender, TouchEventType type);
    void clickDropBoxEnd(RewardImgData* record);
    void removeDropIconEnd(engine::Node* node);
    // Coins collected in the battle: the counter rolls up to the battle's new count.
    void setPropNum(int n);

    // A holder for an item: a clone of the reward template with the item's picture and count,
    // at (x, y), fitted, touchable, not yet on the field; null when the item has no picture.
    engine::ui::ImageView* makeRewardHolder(int x, int y, int type, int id, int num);
    // The record whose widget that is, or the list's end.
    static RewardList::iterator findRecord(RewardList& list, const engine::Node* widget);
    // A record leaves its list: its widget takes no more touches and forgets it.
    static RewardList::iterator dropRecord(RewardList& list, RewardList::iterator it);

    const RewardList& getDropIcons() const { return dropIcons; }
    int getShownCoins() const { return shownCoins; }
    int getTargetCoins() const { return targetCoins; }
    engine::Sprite* getGuideMarker() const { return guideMarker; }
    int getGuideDropsLeft() const { return guideDropsLeft; }

private:
    // The tutorial points at a reward resting there: the battle waits, the marker blinks.
    void markGuideDrop(engine::Vec2 rest);
    // Where a collected item flies: its counter, button or bar.
    engine::Vec2 flightTarget(int type, int id) const;

    Battle& hud;
    engine::ui::ImageView* rewardIcon = nullptr;
    engine::ui::Widget* coinBox = nullptr;
    engine::ui::ImageView* coinIcon = nullptr;
    engine::ui::TextAtlas* coinNumber = nullptr;
    RewardList dropIcons;
    engine::Sprite* guideMarker = nullptr;
    int guideDropsLeft = 4;
    int shownCoins = 0;
    int targetCoins = 0;
};

}  // namespace ui::window
