/*
 * Runs a three-reel slot machine that lends guns and tools for a battle. post fills the reels, the
 * lever schedules update, and update moves the items down, refilling those that wrap from the
 * bottom to the top. Once a reel has slowed to its lowest speed, the next item to wrap becomes its
 * result: the loan is made at that moment, and a parked copy of the item is tied to it through its
 * user data. The reel stops when that item reaches the result line. The last reel's stop sends the
 * copies to the HUD, and the third landing reports the end and closes the window.
 */
#include "ui/meta/slot_machines.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/base_function.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "core/game_random.h"
#include "core/screen_size.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scheduler/scheduler.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "progression/guide_manager.h"
#include "progression/pve_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

using engine::ui::ImageView;

constexpr const char* kGunBack = "gui/icon/iconbg_blue.png";
constexpr const char* kToolBack = "gui/icon/iconbg_purple.png";
constexpr const char* kFirstResultBack = "gui/icon/iconbg_yellow.png";
// A reel with nothing left to lend shows an empty gray item.
constexpr const char* kEmptyBack = "gui/icon/iconbg_gray.png";

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

PveManager* pve() {
    return PveManager::GetSingleton();
}

// A draw of a count within a "min_max" cell, both ends included.
int drawCount(const std::string& range) {
    // The pair type serves as a range here: a cell of "5_10" gives id 5 as the minimum and num 10
    // as the maximum.
    IdNum r;
    CellParser::readStringData(range, r);
    return BaseFunction::Random(r.id, r.num);
}

}  // namespace

SlotMachines::SlotMachines() = default;
SlotMachines::~SlotMachines() = default;

bool SlotMachines::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    // The panel holds the lever and the reels: without them the machine could never finish.
    if (!bg) return false;
    btnRocker = engine::ui::findWidget<engine::ui::Button>(bg, "btn_rocker");
    reelView = engine::ui::findWidget<engine::ui::ScrollView>(bg, "scroll");
    // The template is a child of the root, not of the panel; post clones it for the cells of the
    // reels.
    itemTemplate = dynamic_cast<ImageView*>(layout->getChildByName("item"));
    if (!btnRocker || !reelView || !itemTemplate) return false;
    // The hint picture and text are optional, so their later uses check for null.
    leverHint = engine::ui::findWidget<ImageView>(btnRocker, "touch");
    leverText = engine::ui::findWidget(bg, "txt_hint");
    // Saved before any pull moves the lever, so post can put it back exactly, whatever state the
    // last spin ended in.
    leverHome = btnRocker->getPosition();
    itemTemplate->setVisible(false);
    return true;
}

bool SlotMachines::post() {
    bg->setVisible(true);
    bg->setScale(1.0f);
    // A machine closed in mid-spin left its lever pulled.
    btnRocker->setScale(1.0f);
    btnRocker->setPosition(leverHome);
    spinning = false;
    frameCount = 0;
    if (pve()->getLotteryWeapons().empty())
        engine::logText(engine::LogLevel::Warning, "slot machine: no gun was lent for this battle; the first reel stays empty");
    flyDoneCount = 0;
    // Copies and items of an earlier opening go before the reels are rebuilt, so that no stale
    // pointer stays in flyItems or reelItems.
    clearCopies();
    CommonFunc::clearScrollList(reelView);
    for (int c = 0; c < kReels; ++c) {
        reelTick[c] = 0;
        reelSpeed[c] = kStartSpeed;
        reelState[c] = Speeding;
        resultDrawn[c] = false;
        reelItems[c].clear();
    }
    for (int c = 0; c < kReels; ++c) {
        for (int r = 0; r < kRows; ++r) {
            auto* item = dynamic_cast<ImageView*>(itemTemplate->clone());
            if (!item) continue;
            // The template was hidden in init and its clones take that over, so they are shown
            // explicitly.
            item->setVisible(true);
            item->setPosition(c * kColumnWidth + kColumnX, static_cast<float>(r * kRowHeight));
            // The starting items are plain fillers: with isResult false nothing is lent and no
            // copy is made.
            updateItemInfo(item, c, r, false);
            reelView->addChild(item);
            reelItems[c].push_back(item);
        }
    }
    if (leverText) leverText->setVisible(true);
    if (leverHint) {
        leverHint->setVisible(true);
        leverHint->setOpacity(255);
        leverHint->stopAllActions();
        leverHint->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeTo::create(1.0f, 100), engine::FadeTo::create(1.0f, 255)})));
    }
    return true;
}

void SlotMachines::onEnter() {
    BaseWindow::onEnter();
    btnRocker->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchStart(sender, type); });
    // onTouchStart switches touch off, so it has to be switched on again at each opening.
    btnRocker->setTouchEnabled(true);
    CommonFunc::onEnterAction(bg);
    GuideManager::GetSingleton()->registerWinBtn(WINDOW_ID, 0, btnRocker, 1);
}

void SlotMachines::onTouchStart(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchBtn(sender, type, kClickSound)) return;
    // The flag stays set until the next post, which makes the lever good for one pull per opening.
    // A second pull would lift it twice.
    if (spinning) return;
    spinning = true;
    scheduler()->schedule(&SlotMachines::update, this, 1.0f / 60.0f);
    frameCount = 0;
    // The negative scale flips the lever picture to look pulled, and the lift makes up for the
    // flip; startFly undoes both.
    btnRocker->setScaleY(-1.0f);
    btnRocker->setPositionY(btnRocker->getPositionY() + kLeverLift);
    btnRocker->setTouchEnabled(false);
    // The lever is pulled: its hints go.
    if (leverText) leverText->setVisible(false);
    if (leverHint) {
        leverHint->setVisible(false);
        leverHint->stopAllActions();
    }
}

// Speeds are in units per call and the delays count calls, so the spin's pace follows the
// scheduled rate and not the elapsed time.
void SlotMachines::update(float dt) {
    (void)dt;
    frameCount += 1;
    // The reels start one after another: reel 0 at once, reel 1 from frame kReel1Start and reel 2
    // from frame kReel2Start.
    const int reels = frameCount >= kReel2Start ? 3 : (frameCount >= kReel1Start ? 2 : 1);
    for (int i = 0; i < reels; ++i) {
        // Skipping stopped reels also keeps startFly from running again on the frames after the
        // last reel has stopped.
        if (reelState[i] == Stopped) continue;
        for (ImageView* item : reelItems[i]) {
            int y = static_cast<int>(static_cast<float>(static_cast<int>(item->getPositionY())) - reelSpeed[i]);
            // An item that leaves at the bottom returns at the top with new content. Spacing stays
            // even only if kWrap equals the height of all the rows.
            if (y < kWrapBelow) {
                y += kWrap;
                // Slowing alone is not enough: the speed must be back at its floor, so the result
                // travels down to the line at the slowest pace. resultDrawn limits this to one
                // result, and so one loan, per reel.
                const bool isResult = reelState[i] == Slowing && !resultDrawn[i] && reelSpeed[i] <= kStartSpeed;
                if (isResult) resultDrawn[i] = true;
                updateItemInfo(item, i, static_cast<int>(GameRandom::next() % 3) + 1, isResult);
            }
            ImageView* copy = resultCopyOf(item);
            // The window spans seven whole positions, so the slowest step must not exceed seven or
            // the item could jump over it. A result that wrapped again would lose its copy, and
            // the reel would never stop.
            if (copy && std::abs(y - kResultY) <= 3) {
                y = kResultY;
                // The loop goes on after this, so the reel's remaining items still take the same
                // step in this frame and stay in line.
                reelState[i] = Stopped;
            }
            item->setPositionY(static_cast<float>(y));
            if (reelState[i] == Stopped && copy && item->getParent()) {
                // The item lives in the scroll view and the copy in the root, so the position goes
                // through world space. It is read after the item has been snapped to the line.
                const engine::Vec2 world = item->getParent()->convertToWorldSpace(item->getPosition());
                copy->setPosition(layout->convertToNodeSpace(world));
            }
        }
        if (reelState[i] == Stopped) {
            // The last reel starts last, and the launch relies on the other two having come to
            // rest before it.
            if (i == kReels - 1) startFly();
            continue;
        }
        reelTick[i] += 1;
        // Faster speeds are held longer, up to a cap. At speed 4 the tick passes the hold on the
        // fifth frame; from speed 10 upwards a change takes eleven frames.
        const int hold = std::min(static_cast<int>(reelSpeed[i]), 10);
        if (reelTick[i] > hold) {
            reelTick[i] = 0;
            if (reelState[i] == Speeding) {
                reelSpeed[i] += kSpeedStep;
                if (reelSpeed[i] >= kTopSpeed) {
                    reelSpeed[i] = kTopSpeed;
                    reelState[i] = Slowing;
                }
            } else {
                reelSpeed[i] -= kSpeedStep;
            }
            // This floor is what lets a slowing reel meet the speed test for its result, even if
            // the steps do not land exactly on the start speed.
            if (reelSpeed[i] < kStartSpeed) reelSpeed[i] = kStartSpeed;
        }
    }
}

// The pointers belong to the weapon manager's list, so the result is for immediate use and must
// not be stored.
std::vector<WeaponData*> SlotMachines::gunsLeft() {
    std::vector<WeaponData*> left;
    for (const auto& gun : WeaponManager::GetSingleton()->getWeaponList()) {
        if (gun && !pve()->isHaveThisWeapon(gun->id)) left.push_back(gun.get());
    }
    return left;
}

std::vector<ToolData*> SlotMachines::toolsLeft() {
    std::vector<ToolData*> left;
    for (const auto& tool : ToolManager::GetSingleton()->getToolList()) {
        if (tool && !pve()->isHaveThisTool(tool->id)) left.push_back(tool.get());
    }
    return left;
}

// Without isResult this only picks something to show and ignores the list. With it, the gun is
// lent to the battle on the spot, while the reel is still turning, and closing the window does not
// take it back.
SlotMachines::Pick SlotMachines::pickGun(bool isResult, const std::vector<WeaponData*>& left) {
    Pick pick;
    pick.gun = true;
    pick.back = kGunBack;
    if (!isResult) {
        int id = 0;
        int count = 0;
        WeaponData* shown = WeaponManager::GetSingleton()->lotteryOneWeapon(id, count);
        if (shown) {
            pick.row = shown->weaponRow;
            pick.count = count;
            pick.empty = false;
        }
        return pick;
    }
    if (left.empty()) return pick;
    // A draw among the guns not lent yet: the odds of drawing again until a new gun comes up,
    // without the drawing again.
    WeaponData* owned = left[static_cast<size_t>(GameRandom::next()) % left.size()];
    const int count = drawCount(owned->weaponRow ? owned->weaponRow->Get("lottery_bullet").str() : std::string());
    // The battle gets its own copy, so setting its ammunition leaves the player's gun unchanged.
    auto lent = std::make_unique<WeaponData>(*owned);
    lent->amm = count;
    lent->clip = 0;
    lent->isUse = true;
    pve()->getLotteryWeapons().push_back(std::move(lent));
    pick.row = owned->weaponRow;
    pick.count = count;
    pick.empty = false;
    return pick;
}

// Works as pickGun does, except that the count's range is one shared setting and not a cell of the
// tool's row.
SlotMachines::Pick SlotMachines::pickTool(bool isResult, const std::vector<ToolData*>& left) {
    Pick pick;
    pick.gun = false;
    pick.back = kToolBack;
    if (!isResult) {
        int id = 0;
        int count = 0;
        ToolData* shown = ToolManager::GetSingleton()->lotteryOneTool(id, count);
        if (shown) {
            pick.row = shown->toolRow;
            pick.count = count;
            pick.empty = false;
        }
        return pick;
    }
    if (left.empty()) return pick;
    ToolData* owned = left[static_cast<size_t>(GameRandom::next()) % left.size()];
    const char* range = static_cast<const char*>(CommonConfig::GetSingleton()->ini["pve_lottery_tool_num"]);
    const int count = drawCount(range ? range : "");
    auto lent = std::make_unique<ToolData>(*owned);
    lent->num = count;
    lent->isUse = true;
    pve()->getLotteryTools().push_back(std::move(lent));
    pick.row = owned->toolRow;
    pick.count = count;
    pick.empty = false;
    return pick;
}

// Both lists are built anew for each draw, so the last reel takes into account what the middle one
// has just lent. With both kinds available the odds are even, however many items each has; with
// neither, the tool branch returns an empty pick.
SlotMachines::Pick SlotMachines::pickGunOrTool(bool isResult) {
    const std::vector<WeaponData*> guns = gunsLeft();
    const std::vector<ToolData*> tools = toolsLeft();
    bool gun = false;
    if (!guns.empty() && !tools.empty()) {
        gun = GameRandom::next() % 2 == 0;
    } else {
        gun = !guns.empty();
    }
    return gun ? pickGun(isResult, guns) : pickTool(isResult, tools);
}

void SlotMachines::updateItemInfo(ImageView* item, int reel, int row, bool isResult) {
    (void)row;
    if (!item) return;
    Pick pick;
    if (reel == 0) {
        pick.gun = true;
        pick.back = kGunBack;
        if (isResult) {
            // The gun the bonus battle lent when it started.
            const PveManager::WeaponList& lent = pve()->getLotteryWeapons();
            // The first reel lends nothing: its result shows the gun at the front of the battle's
            // list, and later loans are appended behind it.
            if (!lent.empty() && lent.front()) {
                const WeaponData& gun = *lent.front();
                pick.row = gun.weaponRow;
                pick.count = gun.amm + gun.clip;
                // A count of 0 hides the number below, so a gun without a limit shows none.
                // Otherwise 30 in amm and 10 in clip show as 40.
                if (gun.weaponRow && static_cast<int>(gun.weaponRow->Get("nolimit")) >= 1) pick.count = 0;
                pick.empty = false;
            }
        } else {
            pick = pickGun(false, {});
        }
    } else {
        pick = pickGunOrTool(isResult);
    }

    item->loadTexture(pick.empty ? kEmptyBack : pick.back);
    auto* icon = dynamic_cast<ImageView*>(item->getChildByName("icon"));
    const std::string picture = pick.row ? pick.row->Get("icon").str() : std::string();
    if (icon) {
        icon->setVisible(!pick.empty && !picture.empty());
        if (icon->isVisible()) icon->loadTexture(picture);
    }
    if (auto* num = dynamic_cast<engine::ui::TextBMFont*>(item->getChildByName("txt_num"))) {
        const bool shown = !pick.empty && pick.count >= 1;
        num->setVisible(shown);
        if (shown) num->setString(std::to_string(pick.count));
    }
    // Items are refilled many times, so the old link is cut first; update takes a non-null link as
    // the mark of the result.
    item->setUserData(nullptr);
    if (isResult) makeResultCopy(item, reel, pick);
}

void SlotMachines::makeResultCopy(ImageView* item, int reel, const Pick& pick) {
    auto* copy = dynamic_cast<ImageView*>(item->clone());
    if (!copy) return;
    // Only the copy gets the yellow back; the item in the reel keeps its blue one.
    if (reel == 0 && !pick.empty) copy->loadTexture(kFirstResultBack);
    item->setUserData(copy);
    layout->addChild(copy, kCopyZ);
    // Parked off to the side until the reel stops and update lays it over the item.
    copy->setPosition(-100, 100);
    // The HUD's button of the lent item: the kind's n-th, n the lent items of the kind after
    // this result. An empty result flies to where the next one would be.
    const int lent = pick.gun ? static_cast<int>(pve()->getLotteryWeapons().size())
                              : static_cast<int>(pve()->getLotteryTools().size());
    // The loan is already in the list, so a second gun gives n = 2 and a target of kGunSlotX plus
    // two steps. An empty tool result with two tools lent gives n = 3.
    const int n = lent + (pick.empty ? 1 : 0);
    const int target = (pick.gun ? kGunSlotX : kToolSlotX) + kSlotStep * n;
    // The target x travels with the copy until startFly reads it.
    copy->setUserInt(target);
    flyItems.pushBack(copy);
}

ImageView* SlotMachines::resultCopyOf(const engine::Node* item) {
    // The cast holds because makeResultCopy stores an ImageView pointer and nothing else here sets
    // a non-null value.
    return item ? static_cast<ImageView*>(item->getUserData()) : nullptr;
}

void SlotMachines::startFly() {
    btnRocker->setScale(1.0f);
    btnRocker->setPositionY(btnRocker->getPositionY() - kLeverLift);
    // The copies are children of the root, so they stay visible when the panel goes.
    bg->setVisible(false);
    const float y = kFlightY * ScreenSize::GetSingleton()->getGameHeightScale();
    for (ImageView* copy : flyItems) {
        copy->runAction(engine::Sequence::create(
            {engine::MoveTo::create(kFlightSeconds, engine::Vec2(static_cast<float>(copy->getUserInt()), y)),
             engine::CallFuncN::create([this](engine::Node* n) { flyEnd(n); })}));
    }
}

void SlotMachines::flyEnd(engine::Node* copy) {
    if (copy) {
        copy->removeAllChildren();
        copy->removeFromParent();
    }
    flyDoneCount += 1;
    // Waits for the third landing, so the event and the close come once per spin; post resets the
    // count.
    if (flyDoneCount != kReels) return;
    PUSH_EVENT(GameEvent::SlotMachineDone);
    WindowManager::GetSingleton()->close(WINDOW_ID);
}

void SlotMachines::clearCopies() {
    for (ImageView* copy : flyItems) {
        // Copies that have landed are already detached but remain in flyItems, hence the test for
        // a parent.
        if (copy->getParent()) copy->removeFromParent();
    }
    flyItems.clear();
}

void SlotMachines::onExit() {
    // The timer goes first, so update cannot run on items that the next lines remove.
    scheduler()->unschedule(&SlotMachines::update, this);
    CommonFunc::clearScrollList(reelView);
    for (auto& items : reelItems) items.clear();
    // Copies of a machine closed before they landed go with it.
    clearCopies();
    BaseWindow::onExit();
}

}  // namespace ui::window
