#pragma once

#include <memory>

#include "engine/base/geometry.h"
#include "engine/base/vector.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

class RollingBar;
class TableRow;
namespace engine::ui {
class ImageView;
}  // namespace engine::ui

namespace ui::window {

class BattleBox;
class BattleDrops;
class BattleGuns;
class BattleRage;
class BattleTools;

// The battle HUD (window 2): every battle is played on it. It puts the battle layer into its
// own layout, runs a level's start (new-monster description, opening dialogue, the bridge, the
// saucer's visit, the boss sign), drives the battle manager with its own tick, shows what the
// battle reports on its widgets (health, rage, guns and clips, tools, drops, coins) and puts
// the menu back when it leaves the screen.
//
// The class is split by concern: battle.cpp (set-up, the start sequence, the tick, the events,
// leaving), battle_rage.cpp (rage, the rage intro, shake, flash, boss sign, saucer icons),
// battle_guns.cpp (gun buttons, the clip, the ammunition offer), battle_tools.cpp (tool
// buttons, the throw and refill offers), battle_drops.cpp (dropped rewards, the timed reward
// box, the coin counter), battle_box.cpp (the close of a won battle and the boss reward box).
class Battle : public Private::Window<Battle, WindowId::Battle, Private::BaseWindow_1<int>> {
public:
    static constexpr const char* kLayoutFile = "gui/Battle.json";
    // The key of the battle's tick on the engine's scheduler (the HUD is its target).
    static constexpr const char* kTickKey = "Battle::tick";


    Battle();
    ~Battle() override;

    using BaseWindow::init;
    using BaseWindow_1::post;
    bool init(UILayoutEx* layout);
    // Prepares the HUD for a battle of the level; false when "game.txt" has no row for it.
    bool post(int level) override;
    // Without a level there is no battle to show: the argument-less open is refused.
    bool post() override { return false; }
    int getTag() const override { return WINDOW_ID; }
    // The battle's backdrop fills the screen, shaking included (kShakeReach).
    bool coversScreen() const override { return true; }
    // The farthest a screen shake moves the battle screen; its backdrop reaches that far
    // past every edge.
    static constexpr float kShakeReach = 20.0f;
    void onEnter() override;
    void onExit() override;

    // ---- the start sequence, each step calling the next (battle.cpp) ----
    void onLotteryEnd();
    void showLevelMsg();
    void showDes();
    void showChat();
    void startGame();
    void bridgeRotateCallBack();
    void startGameEnd();
    // The battle's step: the time that really passed since the last call.
    void tick(float dt);

    // ---- events ----
    void onRoleHurt(int hp);
    void onMonsterDead(int percent, engine::Vec2 pos);
    void onBulletChange();
    void onBattleResult();
    void onGameOverEnd();
    void onWinClose(int windowId);
    void onTouchPause(engine::Ref* sender, TouchEventType type);
    // Offers a refill the player owns (kind 2 ammunition, 3 tools of that id, 4 rage) through
    // the refill window, unless the level lends its goods or has a saucer, or an offer is up.
    void offerRefill(int kind, int id);
    // The refill window's answer: choice 1 accepted, kind 2 ammunition, 3 tools, 4 rage.
    void onAddOthers(int choice, int kind);

    // ---- the screen's own effects ----
    void shake(float amplitude);
    void whiteScreen();
    void whiteScreenEnd(engine::Node* node);
    void showBossSign();
    void showBossDownSign();
    void showUFO(engine::Vec2 pos, int code);
    void ufoGetItemAction(int index, engine::Vec2 pos, int code);
    void ufoGetItemActionEnd(engine::Node* node);

    // ---- the parts ----
    BattleRage& rage() const { return *ragePart; }
    BattleGuns& guns() const { return *gunsPart; }
    BattleTools& tools() const { return *toolsPart; }
    BattleDrops& drops() const { return *dropsPart; }
    BattleBox& box() const { return *boxPart; }

    // ---- what the parts, tests and the tutorial look at ----
    int getLevelId() const { return levelId; }
    TableRow* getLevelRow() const { return levelRow; }
    engine::Vec2 getLastKillPos() const { return lastKillPos; }
    RollingBar* getHeroHpBar() const { return heroHpBar; }
    RollingBar* getEnemyHpBar() const { return enemyHpBar; }
    bool isWinStarted() const { return winStarted; }
    bool isTicking() const;
    engine::ui::Widget* getUiLayer() const { return uiLayer; }
    engine::ui::Widget* getRewardLayer() const { return rewardLayer; }
    engine::ui::ImageView* getHeroHpBox() const { return heroHpBox; }

private:
    // The stages of one battle on the HUD, so that no step of the start runs twice.
    enum Stage : int {
        STAGE_POSTED = 0,  // post ran; not entered yet
        STAGE_ENTERED,     // entered; a slot-machine battle waits here for its end
        STAGE_SEQUENCE,    // buttons built; the description and the dialogue
        STAGE_BRIDGE,      // the bridge second
        STAGE_INTRO,       // the tick runs; the saucer's visit
        STAGE_BOSS_SIGN,   // the boss sign plays
        STAGE_RUNNING,     // the waves have started
    };

    // Starts the waves (at once, or at the end of the boss sign).
    void startBattle();
    // Puts what the effects move back where the layout has it.
    void resetScreen();
    void clearBattleLists();

    // The parts (see above); released with the window.
    struct ReleasePart {
        void operator()(engine::Ref* part) const;
    };
    std::unique_ptr<BattleRage> ragePart;
    std::unique_ptr<BattleGuns> gunsPart;
    std::unique_ptr<BattleTools> toolsPart;
    std::unique_ptr<BattleDrops, ReleasePart> dropsPart;
    std::unique_ptr<BattleBox, ReleasePart> boxPart;

    // Widgets, all found by init.
    engine::ui::Widget* pauseButton = nullptr;
    engine::ui::ImageView* heroHpBox = nullptr;
    engine::ui::ImageView* enemyHpBox = nullptr;
    engine::ui::ImageView* boatShadow = nullptr;
    engine::ui::ImageView* boatWreck = nullptr;
    engine::ui::ImageView* allyBadgeA1 = nullptr;
    engine::ui::ImageView* allyBadgeA2 = nullptr;
    engine::ui::ImageView* allyBadgeB1 = nullptr;
    engine::ui::ImageView* allyBadgeB2 = nullptr;
    engine::ui::ImageView* allyBadgeC = nullptr;
    engine::ui::ImageView* stabSpot = nullptr;
    engine::ui::Widget* boatLayer = nullptr;
    engine::ui::Widget* uiLayer = nullptr;
    engine::ui::Widget* rewardLayer = nullptr;
    engine::ui::Widget* cableLayer = nullptr;
    engine::ui::Widget* titleLayer = nullptr;
    engine::ui::Widget* hurtWarning = nullptr;
    engine::ui::Widget* titleImage = nullptr;
    engine::ui::ImageView* bridge = nullptr;
    engine::ui::ImageView* rightBoat = nullptr;
    engine::ui::Widget* titleName = nullptr;
    engine::ui::ImageView* bossHead = nullptr;
    engine::ui::Widget* bossSign = nullptr;
    engine::ui::Widget* dressCable = nullptr;
    engine::ui::Widget* dressBoat = nullptr;
    RollingBar* heroHpBar = nullptr;
    RollingBar* enemyHpBar = nullptr;

    // State.
    int levelId = -1;
    TableRow* levelRow = nullptr;
    engine::Vec2 bossSignHome;
    engine::Vec2 lastKillPos;

    Stage stage = STAGE_POSTED;
    bool waitingDescription = false;  // the description window is up; its close goes on
    bool winStarted = false;          // the close of a won battle was scheduled (once per battle)
};

}  // namespace ui::window
