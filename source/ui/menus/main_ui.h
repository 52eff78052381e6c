#pragma once

#include "engine/base/vector.h"
#include "engine/input/event.h"
#include "engine/ui/scroll_view.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

class TableRow;
namespace engine::ui {
class ImageView;
class TextBMFont;
}  // namespace engine::ui

namespace ui::window {

// The main menu (window 0): the level map, the bread, energy and coin counters, the countdown
// to the next energy point, the slot-machine button with its plays, the shop, the way back to
// the title and the special-ally pack button, with ships crossing the sea behind. It stays
// open under every other screen once the title's start has opened it, and follows their
// closing through the window events.
//
// The level map is the horizontal scroll view "scroll": one button per map level in a zigzag,
// three road dots from each level to the next, the first-clear rewards, the boss and saucer
// marks and a light under the current level. A tap on a level spends its energy through the
// battle manager, which opens the loading screen.
class MainUI : public Private::Window<MainUI, WindowId::MainUI> {
public:
    static constexpr const char* kLayoutFile = "gui/MainUI.json";
    // Out of line: the members hold engine types only the source file sees whole.
    MainUI();
    ~MainUI() override;

    // User data of the buttons: which one was tapped.
    enum ButtonId { kBtnShop = 0, kBtnSlot = 6, kBtnLogin = 7, kBtnRecharge = 8 };
    // Child tags on a level button.
    enum LevelMark { kTagSkull = 10, kTagBossLabel = 11, kTagSaucer = 100 };
    // Z-orders inside the map.
    static constexpr int kZLight = -100;
    static constexpr int kZRoad = 1;
    static constexpr int kZLevel = 1000;
    static constexpr int kZReward = 100000;
    static constexpr int kZSkull = 100;
    // A map slot is the level template's width plus this.
    static constexpr float kSlotGap = 170;
    // The effect row of the energy fly-out of a level start.
    static constexpr int kEnergyEffect = 27;
    // Seconds from a level tap (with enough energy) to the battle manager.
    static constexpr float kFlyOutSeconds = 1.0f;

    using BaseWindow::init;
    bool init(UILayoutEx* layout);
    bool post() override { return true; }
    void onEnter() override;
    void onExit() override;
    void onTouchRoot(engine::Ref* sender, TouchEventType type) override;

    // Event 10: the counters, when refresh is true.
    void setPropNum(bool refresh);
    void onWindowClose(int windowId);
    // Every 1.0 s while the menu is open.
    void tick(float dt);
    void onTouchBtn(engine::Ref* sender, TouchEventType type);
    void openLoginReward();
    void setEnterBattle();
    void updateEnergyTime();
    void showHeart(float dt);
    void heartShowEnd(engine::Node* node);
    void shipShowTick();
    void shipMoveAction(bool fromRight);
    void shipMoveEnd(engine::Node* node);

    // ---- the level map ----
    // Builds the buttons, dots, rewards and the end image from the level table.
    void buildLevelMap();
    // Event 16, and right after the build: every look from the current level.
    void setLevelImg();
    void scrollToCurLevel();
    void onScrollEvent(engine::Ref* sender, engine::ui::ScrollView::EventType type);
    void onTouchLevel(engine::Ref* sender, TouchEventType type);
    void ufoMove(engine::Node* node);

    // Map levels the table gives: its rows (header included) less the slot-machine range
    // ("pve_lottery_id" a_b) less 2, never below 0.
    static int mapLevelCount();

    // For the tests and the tutorial: what the map holds now.
    const engine::Vector<engine::ui::ImageView*>& getLevelBtns() const { return levelBtns; }
    const engine::Vector<engine::ui::ImageView*>& getRoadDots() const { return roadDots; }
    const engine::Vector<engine::ui::ImageView*>& getRewardIcons() const { return rewardIcons; }
    engine::ui::ScrollView* getScroll() const { return scroll; }
    float getSlotWidth() const { return slotWidth; }
    float getHeartTimer() const { return heartTimer; }
    engine::ui::ImageView* getLevelBtn(int levelId) const;

    // The int a widget of this window keeps as its user data.
    static int intData(const engine::Node* node);
    static void setIntData(engine::Node* node, int value);

private:
    void signInPrompt();
    void refreshPackAndNew();
    // The energy fly-out has ended: the battle manager takes the level.
    void levelStart(engine::Node* flyOut, int levelId);
    void placeRewards(int position, TableRow* row, float x, float y, bool odd, int curLevel);

    engine::ui::ScrollView* scroll = nullptr;
    engine::ui::ImageView* light = nullptr;
    Widget* item1 = nullptr;
    Widget* item2 = nullptr;
    engine::ui::ImageView* temp = nullptr;
    engine::ui::ImageView* road = nullptr;
    engine::ui::ImageView* iconItem = nullptr;
    Widget* imgNext = nullptr;
    Widget* levelEffect = nullptr;
    Widget* btnShop = nullptr;
    Widget* shopLight = nullptr;
    Widget* imgNew = nullptr;
    engine::ui::ImageView* numIcons[3] = {};
    engine::ui::TextBMFont* numLabels[3] = {};
    Widget* slotBtn = nullptr;
    engine::ui::TextBMFont* txtTimes = nullptr;
    Widget* txtClock = nullptr;
    Widget* btnLogin = nullptr;
    Widget* btnRecharge = nullptr;
    Widget* imgDot = nullptr;
    Widget* shipLayer = nullptr;
    engine::ui::ImageView* imgShip = nullptr;
    Widget* timeTitle = nullptr;
    engine::ui::TextBMFont* timeLabel = nullptr;
    Widget* energyFill = nullptr;

    float heartTimer = 0;
    float slotWidth = 0;
    engine::Vector<engine::ui::ImageView*> levelBtns;
    engine::Vector<engine::ui::ImageView*> roadDots;
    engine::Vector<engine::ui::ImageView*> rewardIcons;
    engine::Node* endImage = nullptr;  // the clone of "img_next", a child of the map
    engine::Node* flyOut = nullptr;    // the energy fly-out of a level start, while it runs
};

}  // namespace ui::window
