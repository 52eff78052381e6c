#pragma once

#include <vector>

#include "core/cell_parser.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

namespace engine::ui {
class ImageView;
}

namespace ui::window {

// The battle-over banner (window 15): stops the battle music, plays the win or loss sound and
// pops in; after a win it also shows, for a while, up to three guns, tools, allies or boats the
// level has just given the player. Then it closes itself and opens the result screen (window 5)
// with the same result. It has no buttons and swallows every touch while it is up.
class BattleOver : public Private::Window<BattleOver, WindowId::BattleOver, Private::BaseWindow_1<int>> {
public:
    static constexpr const char* kLayoutFile = "gui/BattleOver.json";
    // The slots of the reward panel; a level that gives more shows the first ones.
    static constexpr int kSlots = 3;
    // How far apart the slots stand.
    static constexpr float kSlotGapTwo = 110.0f;
    static constexpr float kSlotGapThree = 220.0f;
    // The least room between two captions, and between a caption and the banner's side.
    static constexpr float kCaptionGap = 24.0f;
    static constexpr float kCaptionMargin = 20.0f;
    // Seconds the reward panel stays.
    static constexpr float kRewardHold = 2.5f;

    using BaseWindow::init;
    using BaseWindow_1::post;
    bool init(UILayoutEx* layout);
    // 0 lost, 1 won. Always true.
    bool post(int result) override;
    void onEnter() override;
    void onExit() override;

    // true: the reward panel in place of the result picture; false: the other way round.
    void updateImg(bool showReward);
    // The steps after the pop-in, each started by the end of the step before.
    void onEnterEnd();
    void showBattleResult();
    void battleResultWin();
    void battleResultWinEnd();
    void showBattleResultEnd();

    int getResult() const { return result; }
    bool getHasReward() const { return hasReward; }
    int getGameId() const { return gameId; }
    int getCenterX() const { return centerX; }
    // The rewards the last post found new to the player, in the level's order (every one of
    // them, also those beyond the slots).
    const std::vector<TypeIdNum>& getShownItems() const { return shownItems; }

private:
    // Picks the rewards to show from the level's list and clears their just-granted flags.
    void collectRewards();
    // Places the slots for `count` items and fills them.
    void arrangeSlots(int count);
    void fillSlot(int index, const TypeIdNum& item);
    // Each caption stands under its slot (xs) while the captions have room there; captions too
    // wide for the gaps between the slots stand side by side instead, so none runs into another.
    void arrangeCaptions(int count, const float* xs);

    Widget* bgPanel = nullptr;
    engine::ui::ImageView* imgResult = nullptr;
    Widget* rewardIcon = nullptr;
    Widget* rewardImg0 = nullptr;
    Widget* rewardImg1 = nullptr;
    Widget* rewardImg2 = nullptr;
    int result = 0;
    bool hasReward = false;
    int gameId = 0;
    int centerX = 0;
    std::vector<TypeIdNum> shownItems;
};

}  // namespace ui::window
