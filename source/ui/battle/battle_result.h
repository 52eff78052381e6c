#pragma once

#include <functional>

#include "engine/base/geometry.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

namespace engine {
class Node;
}
namespace engine::ui {
class ImageView;
class TextBMFont;
}  // namespace engine::ui

namespace ui::window {

// The result screen (window 5) that ends every battle, over the HUD. On a win it counts up the
// coins picked up, the level's coins, the bonus for the health left and their total, then the
// lucky-sheep bonus when the player has it, under pulsing rays and sparkles. Its buttons start
// the next level, play this one again (paying its energy with a short fly-out) or go back to
// the map. It only shows numbers: the coins were paid when the battle recorded the win.
class BattleResult : public Private::Window<BattleResult, WindowId::BattleResult, Private::BaseWindow_1<int>> {
public:
    static constexpr const char* kLayoutFile = "gui/BattleResult.json";
    // The tag of the energy fly-outs and of the sheep that jumps to the total.
    static constexpr int kFlyOutTag = 0x5e11;
    static constexpr int kSheepTag = 0x5e12;

    using BaseWindow::init;
    using BaseWindow_1::post;
    bool init(UILayoutEx* layout);
    // 1 won, 0 lost. Always true.
    bool post(int result) override;
    void onEnter() override;
    void onExit() override;
    void onEnterEnd();

    void onTouchNext(engine::Ref* sender, TouchEventType type);
    void onTouchAgain(engine::Ref* sender, TouchEventType type);
    void onTouchMap(engine::Ref* sender, TouchEventType type);
    // Pays the level's energy with the fly-out from the button, then starts the level.
    void showEffect(engine::ui::ImageView* button, int level);
    // Closes the HUD and this screen and prepares the level.
    void gameStart(int level);

    // The steps of the count-up.
    void addRewardTick();
    void addGameCoinTick();
    void addHpCoinTick();
    void totalIconBgAction();
    void addTotalTick();
    void removeSprite(engine::Node* node);
    void sheepAddCoin();

    // The win decorations.
    void initLightAction();
    void setLightAction(engine::ui::ImageView* light, float seconds, bool startBright);
    void tick(float dt);
    void starRemoveEnd(engine::Node* node);

    // The level after which the map has no further level (the slot-machine levels follow it).
    static int lastLevel();

    int getGameId() const { return gameId; }
    bool isWon() const { return won; }
    int getPickupTarget() const { return pickupTarget; }
    int getCoinTarget() const { return coinTarget; }
    int getHpCoinTarget() const { return hpCoinTarget; }
    int getTotalTarget() const { return totalTarget; }
    int getTotalShown() const { return totalShown; }
    int getSheepStep() const { return sheepStep; }

private:
    // A random battle: a slot-machine level, by the battle or by the level's row.
    bool isRandomLevel() const;
    // One step of a row's count-up; true when the target is reached.
    static bool countStep(int& shown, int target, engine::ui::TextBMFont* num);
    // Runs `next` on the root layout after `seconds`.
    void after(float seconds, std::function<void()> next);
    // Shows the widget and pops it in; then `next`.
    void popIn(Widget* widget, std::function<void()> next);
    void setButtonHandlers(bool on);

    engine::ui::ImageView* imgBg = nullptr;
    engine::ui::ImageView* btnMap = nullptr;
    engine::ui::ImageView* btnAgain = nullptr;
    engine::ui::ImageView* btnNext = nullptr;
    Widget* rewardFen = nullptr;
    Widget* reward1 = nullptr;
    Widget* reward2 = nullptr;
    Widget* reward3 = nullptr;
    engine::ui::ImageView* reward1Icon = nullptr;
    engine::ui::TextBMFont* reward1Num = nullptr;
    engine::ui::ImageView* reward2Icon = nullptr;
    engine::ui::TextBMFont* reward2Num = nullptr;
    engine::ui::ImageView* reward3Icon = nullptr;
    engine::ui::TextBMFont* reward3Num = nullptr;
    engine::ui::ImageView* totalIcon = nullptr;
    Widget* rewardTotal = nullptr;
    engine::ui::TextBMFont* totalNum = nullptr;
    engine::ui::ImageView* totalDec = nullptr;
    Widget* imgSheep = nullptr;
    engine::ui::ImageView* titleImg = nullptr;
    Widget* imgCloud = nullptr;
    Widget* lightBg = nullptr;
    Widget* starTemplate = nullptr;
    Widget* levelEffectTemplate = nullptr;
    int gameId = 0;
    int pickupShown = 0, pickupTarget = 0;
    int coinShown = 0, coinTarget = 0;
    int hpCoinShown = 0, hpCoinTarget = 0;
    int totalShown = 0, totalTarget = 0;
    int sheepStep = 0;
    int sheepDays = 0;
    float starTimer = 0;
    bool won = false;
    bool sheepShown = false;
    engine::Vec2 titlePos;
};

}  // namespace ui::window
