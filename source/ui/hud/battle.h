#pragma once

#include <memory>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/vector.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

class RollingBar;
class TableRow;
struct TypeIdNum;
struct WeaponData;
struct ToolData;
namespace engine {
class Node;
class Sprite;
}  // namespace engine
namespace engine::ui {
class ImageView;
class Layout;
class TextAtlas;
class TextBMFont;
}  // namespace engine::ui

namespace ui::window {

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

    Battle();
    ~Battle() override;

    using BaseWindow::init;
    using BaseWindow_1::post;
    bool init(UILayoutEx* layout);
    // Prepares the HUD for a battle of the level; false when "game.txt" has no row for it.
    bool post(int level) override;
    // Without a level there is no battle to show: the argument-less open is refused.
    bool post() override { return false; }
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

    // ---- events (battle.cpp) ----
    void onRoleHurt(int hp);
    void onMonsterDead(int percent, engine::Vec2 pos);
    void onBulletChange();
    void onBattleResult();
    void onGameOverEnd();
    void showGuideDropTool();
    void onWinClose(int windowId);
    void onTouchPause(engine::Ref* sender, TouchEventType type);
    void setPropNum(int n);

    // ---- rage and screen effects (battle_rage.cpp) ----
    void updateAnger(bool animate);
    void onTouchAnger(engine::Ref* sender, TouchEventType type);
    void rootMoveAction();
    void onRoleAction();
    void onRootMoveEnd();
    void onMonsterPause(engine::Node* node, bool paused);
    void setAngerStarPlist(float dt);
    void shake(float amplitude);
    void whiteScreen();
    void whiteScreenEnd(engine::Node* node);
    void showBossSign();
    void showBossDownSign();
    void showUFO(engine::Vec2 pos, int code);
    void ufoGetItemAction(int index, engine::Vec2 pos, int code);
    void ufoGetItemActionEnd(engine::Node* node);

    // ---- gun buttons, clip and ammunition (battle_guns.cpp) ----
    void initGunBtn();
    void updateGunBtn(engine::ui::ImageView* button, bool full);
    void onTouchGunBtn(engine::Ref* sender, TouchEventType type);
    void updateClip();
    void updateBullet();
    void checkAddBullet(WeaponData* gun);
    void setClip();

    // ---- tool buttons, dragging and throwing, refill offers (battle_tools.cpp) ----
    void initToolsBtn(bool create);
    // A tool is dragged off its button and thrown where it is let go inside the throw area.
    void onTouchToolBtn(engine::Ref* sender, TouchEventType type);
    // The hero throws the tool after "tool_throw_wait", or it falls at once from above.
    void throwTool(engine::Vec2 to, TableRow* row, int level);
    void throwToolStart();
    // Hands the last throw released (throwFrom, throwTo, throwToolRow, throwToolLevel) to the
    // battle layer.
    void throwToolEnd();
    void checkAddTool(ToolData* tool);
    void checkAddAnger();
    // The refill window's answer: choice 1 accepted, kind 2 ammunition, 3 tools, 4 rage.
    void onAddOthers(int choice, int kind);

    // ---- drops, the timed reward box and the coin counter (battle_drops.cpp) ----
    void showReward(int x, int y, int type, int id, int num);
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

    // ---- the close of a won battle and the boss reward box (battle_box.cpp) ----
    void onAllMonsterDead();
    void startShine(engine::Node* star);
    void onBoxEffectCallback(engine::Node* effect);
    void onTouchBossBox(engine::Ref* sender, TouchEventType type);
    void getBoxRewardType(TypeIdNum& out);
    void showBoxReward(int x, int y, int type, int id, int num);
    void onTouchBossBoxIcon(engine::Ref* sender, TouchEventType type);
    void onBossBoxIconEnd(engine::Node* node, int left);

    // ---- what tests and the tutorial look at ----
    int getLevelId() const { return levelId; }
    TableRow* getLevelRow() const { return levelRow; }
    engine::ui::ImageView* getCurrentGunButton() const { return currentGunButton; }
    engine::ui::ImageView* getCurrentToolButton() const { return currentToolButton; }
    const engine::Vector<engine::ui::ImageView*>& getGunButtons() const { return gunButtons; }
    const engine::Vector<engine::ui::ImageView*>& getToolButtons() const { return toolButtons; }
    const engine::Vector<engine::ui::ImageView*>& getClipIcons() const { return clipIcons; }
    const RewardList& getDropIcons() const { return dropIcons; }
    const RewardList& getBoxIcons() const { return boxIcons; }
    int getClipType() const { return clipType; }
    int getRageMax() const { return rageMax; }
    int getShownCoins() const { return shownCoins; }
    int getTargetCoins() const { return targetCoins; }
    engine::Vec2 getLastKillPos() const { return lastKillPos; }
    RollingBar* getHeroHpBar() const { return heroHpBar; }
    RollingBar* getEnemyHpBar() const { return enemyHpBar; }
    RollingBar* getRageBar() const { return rageBar; }
    bool isWinStarted() const { return winStarted; }
    bool isThrowing() const { return throwing; }
    engine::Vec2 getThrowFrom() const { return throwFrom; }
    engine::Vec2 getThrowTo() const { return throwTo; }
    engine::Sprite* getGuideMarker() const { return guideMarker; }
    int getGuideDropsLeft() const { return guideDropsLeft; }
    engine::ui::ImageView* getBossBox() const { return bossBox; }
    int getBoxRewardCount() const { return boxRewardCount; }
    bool isTicking() const;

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

    // One hero throw on its way: each keeps its own tool and target, whatever is released
    // while it waits.
    struct PendingThrow {
        engine::Vec2 from, to;
        TableRow* row = nullptr;
        int level = 0;
    };

    // Starts the waves (at once, or at the end of the boss sign).
    void startBattle();
    // ---- tools (battle_tools.cpp) ----
    void throwToolEnd(const PendingThrow& pending);
    // The drag's copy hidden and the button at rest.
    void endToolDrag(engine::ui::ImageView* button);
    // The release away from the button: a throw when inside the throw area.
    void releaseTool(engine::ui::ImageView* button, ToolData* tool);
    // ---- drops (battle_drops.cpp) ----
    // A holder for an item: a clone of the reward template with the item's picture and count,
    // at (x, y), fitted, touchable, not yet on the field; null when the item has no picture.
    engine::ui::ImageView* makeRewardHolder(int x, int y, int type, int id, int num);
    // The record whose widget that is, or the list's end.
    static RewardList::iterator findRecord(RewardList& list, const engine::Node* widget);
    // A record leaves its list: its widget takes no more touches and forgets it.
    static RewardList::iterator dropRecord(RewardList& list, RewardList::iterator it);
    // The tutorial points at a reward resting there: the battle waits, the marker blinks.
    void markGuideDrop(engine::Vec2 rest);
    // Where a collected item flies: its counter, button or bar.
    engine::Vec2 flightTarget(int type, int id) const;
    // ---- the boss reward box (battle_box.cpp) ----
    TableRow* bossRewardRow() const;
    bool showBossBox();
    void declareWin();
    // Puts what the effects move back where the layout has it.
    void resetScreen();
    void clearBattleLists();

    // Widgets, all found by init.
    engine::ui::Widget* pauseButton = nullptr;
    engine::ui::ImageView* heroHpBox = nullptr;
    engine::ui::ImageView* enemyHpBox = nullptr;
    engine::ui::Widget* rageBox = nullptr;
    engine::ui::ImageView* boatShadow = nullptr;
    engine::ui::ImageView* boatWreck = nullptr;
    engine::ui::ImageView* allyBadgeA1 = nullptr;
    engine::ui::ImageView* allyBadgeA2 = nullptr;
    engine::ui::ImageView* allyBadgeB1 = nullptr;
    engine::ui::ImageView* allyBadgeB2 = nullptr;
    engine::ui::ImageView* allyBadgeC = nullptr;
    engine::ui::ImageView* stabSpot = nullptr;
    engine::ui::ImageView* toolButtonBox = nullptr;
    engine::ui::ImageView* gunButtonBox = nullptr;
    engine::ui::ImageView* clipBack1 = nullptr;
    engine::ui::ImageView* clipBack2 = nullptr;
    engine::ui::Widget* clipMax = nullptr;
    engine::ui::ImageView* clipBulletTemplate = nullptr;
    engine::ui::Widget* boatLayer = nullptr;
    engine::ui::Widget* uiLayer = nullptr;
    engine::ui::Widget* clipPanel = nullptr;
    engine::ui::Widget* rewardLayer = nullptr;
    engine::ui::Widget* cableLayer = nullptr;
    engine::ui::Widget* colorLayer = nullptr;
    engine::ui::Widget* titleLayer = nullptr;
    engine::ui::Widget* hurtWarning = nullptr;
    engine::ui::Widget* titleImage = nullptr;
    engine::ui::ImageView* bridge = nullptr;
    engine::ui::ImageView* rightBoat = nullptr;
    engine::ui::Widget* coinBox = nullptr;
    engine::ui::ImageView* coinIcon = nullptr;
    engine::ui::TextAtlas* coinNumber = nullptr;
    engine::ui::Widget* titleName = nullptr;
    engine::ui::ImageView* rageIcon = nullptr;
    engine::ui::ImageView* rageIconBack = nullptr;
    engine::ui::Widget* rageLight = nullptr;
    engine::ui::ImageView* rewardIcon = nullptr;
    engine::ui::Widget* guideHand = nullptr;
    engine::ui::Widget* skillPanel = nullptr;
    engine::ui::Widget* skillText = nullptr;
    engine::ui::ImageView* skillImage = nullptr;
    engine::ui::ImageView* bossHead = nullptr;
    engine::ui::Widget* bossSign = nullptr;
    engine::ui::ImageView* rewardBox = nullptr;
    engine::ui::Widget* dressCable = nullptr;
    engine::ui::Widget* dressBoat = nullptr;
    RollingBar* heroHpBar = nullptr;
    RollingBar* enemyHpBar = nullptr;
    RollingBar* rageBar = nullptr;

    // State.
    engine::ui::ImageView* currentGunButton = nullptr;   // not owned
    engine::ui::ImageView* currentToolButton = nullptr;  // not owned
    engine::Vector<engine::ui::ImageView*> clipIcons;    // right-most first
    engine::Vector<engine::ui::ImageView*> toolButtons;
    engine::Vector<engine::ui::ImageView*> gunButtons;
    RewardList dropIcons;
    RewardList boxIcons;
    engine::Sprite* guideMarker = nullptr;
    int guideDropsLeft = 4;
    int levelId = -1;
    TableRow* levelRow = nullptr;
    int clipType = -1;
    int rageMax = 0;
    int shownCoins = 0;
    int targetCoins = 0;
    float rageStarTimer = 0;
    engine::Vec2 throwFrom, throwTo;
    engine::Vec2 bossSignHome;
    engine::Vec2 lastKillPos;
    TableRow* throwToolRow = nullptr;
    int throwToolLevel = 0;
    bool throwing = false;
    float skillPanelX = 0;
    float skillImageX = 0;  // where the intro's picture and text rest, as laid out
    float skillTextX = 0;
    int boxRewardCount = 0;
    engine::ui::ImageView* bossBox = nullptr;  // on the reward layer while it shows; not owned
    bool boxOpened = false;                    // the box has given its rewards (once)

    Stage stage = STAGE_POSTED;
    bool waitingDescription = false;  // the description window is up; its close goes on
    bool winStarted = false;          // the close of a won battle was scheduled (once per battle)
};

}  // namespace ui::window
