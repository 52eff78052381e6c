#pragma once

#include <vector>

#include "engine/base/vector.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

class TableRow;
struct ToolData;
struct WeaponData;
namespace engine::ui {
class Button;
class ImageView;
class ScrollView;
}  // namespace engine::ui

namespace ui::window {

// The slot machine (window 21): opens over the battle HUD at the start of a random bonus
// battle. The player pulls the lever once; three reels spin and settle one after the other.
// Reel 0 shows the gun the bonus battle already lent; reels 1 and 2 each lend one more gun or
// tool for this battle (never one already lent). When the third reel stops the machine goes
// and the three results fly down to the HUD's gun and tool buttons; after the third landing
// the machine tells the HUD (event 38) and closes. Nothing is added to the player's own
// goods: the lent guns and tools live in the level manager's lists for this battle only.
class SlotMachines : public Private::Window<SlotMachines, WindowId::SlotMachines> {
public:
    static constexpr const char* kLayoutFile = "gui/SlotMachines.json";
    // Out of line: the members hold engine types only the source file sees whole.
    SlotMachines();
    ~SlotMachines() override;

    static constexpr int kReels = 3;
    static constexpr int kRows = 3;
    static constexpr int kClickSound = 1003;
    // Reel geometry in the reel view: columns 150 apart, rows 137 apart, the result line in
    // the middle row.
    static constexpr float kColumnWidth = 150.0f;
    static constexpr float kColumnX = 67.0f;
    static constexpr int kRowHeight = 137;
    static constexpr int kResultY = 137;
    // An item below this y goes back above the others by kWrap (three rows, less two).
    static constexpr int kWrapBelow = -55;
    static constexpr int kWrap = 409;
    // Speeds in pixels per update.
    static constexpr float kStartSpeed = 3.0f;
    static constexpr float kSpeedStep = 3.0f;
    static constexpr float kTopSpeed = 40.0f;
    // Reels 1 and 2 start on these updates.
    static constexpr int kReel1Start = 16;
    static constexpr int kReel2Start = 31;
    static constexpr float kLeverLift = 20.0f;
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kFlightY = 55.0f;  // times the game's height scale
    static constexpr int kCopyZ = 10000000;
    // The HUD's buttons: guns from x 240 on, tools from x 606 on, 115 apart.
    static constexpr int kGunSlotX = 125;
    static constexpr int kToolSlotX = 491;
    static constexpr int kSlotStep = 115;

    enum ReelState { Speeding = 0, Slowing = 1, Stopped = 2 };

    using BaseWindow::init;
    using BaseWindow::post;
    bool init(UILayoutEx* layout);
    bool post() override;
    void onEnter() override;
    void onExit() override;

    void onTouchStart(engine::Ref* sender, TouchEventType type);
    // One update of the reels; the time is not used: reels move by whole updates.
    void update(float dt);
    // Fills a reel item; `row` does not change what is drawn.
    void updateItemInfo(engine::ui::ImageView* item, int reel, int row, bool isResult);
    void startFly();
    void flyEnd(engine::Node* copy);

    int getFrameCount() const { return frameCount; }
    int getReelState(int reel) const { return reelState[reel]; }
    float getReelSpeed(int reel) const { return reelSpeed[reel]; }
    const std::vector<engine::ui::ImageView*>& getReelItems(int reel) const { return reelItems[reel]; }
    const engine::Vector<engine::ui::ImageView*>& getFlyItems() const { return flyItems; }
    int getFlyDoneCount() const { return flyDoneCount; }
    engine::ui::Button* getLever() const { return btnRocker; }
    // The result copy a reel item carries, or null.
    static engine::ui::ImageView* resultCopyOf(const engine::Node* item);

private:
    // The item's kind, content and count, and the copy of a result.
    struct Pick {
        bool gun = true;
        const char* back = nullptr;
        TableRow* row = nullptr;
        int count = 0;
        bool empty = true;  // nothing to show (and, for a result, nothing lent)
    };
    // What reels 1 and 2 show: a gun or a tool, by what is left to lend.
    Pick pickGunOrTool(bool isResult);
    Pick pickGun(bool isResult, const std::vector<WeaponData*>& left);
    Pick pickTool(bool isResult, const std::vector<ToolData*>& left);
    // The owned guns and tools not yet lent for this battle.
    static std::vector<WeaponData*> gunsLeft();
    static std::vector<ToolData*> toolsLeft();
    void makeResultCopy(engine::ui::ImageView* item, int reel, const Pick& pick);
    void clearCopies();

    engine::ui::Button* btnRocker = nullptr;
    engine::ui::ImageView* leverHint = nullptr;  // "touch" of the lever
    engine::ui::Widget* leverText = nullptr;     // "txt_hint" below it: "Pull the lever"
    engine::ui::ScrollView* reelView = nullptr;  // "scroll"
    engine::ui::ImageView* itemTemplate = nullptr;
    std::vector<engine::ui::ImageView*> reelItems[kReels];
    engine::Vector<engine::ui::ImageView*> flyItems;
    int frameCount = 0;
    int reelState[kReels] = {};
    bool resultDrawn[kReels] = {};
    float reelSpeed[kReels] = {};
    int reelTick[kReels] = {};
    int flyDoneCount = 0;
    bool spinning = false;
    engine::Vec2 leverHome;  // where the layout puts the lever
};

}  // namespace ui::window
