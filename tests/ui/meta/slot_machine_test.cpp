// The slot machine: the reels' stops and rows, the lever, what the reels lend (never twice,
// with nothing left an empty reel), the flights to the HUD's buttons, event 38 once before
// the close, the first reel's count, and a machine closed in mid-spin.

#include <algorithm>
#include <memory>
#include <random>
#include <set>

#include "app/game_manager.h"
#include "core/game_random.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "support/scripted_draws.h"
#include "ui/meta/meta_fixture.h"
#include "ui/meta/slot_machines.h"

namespace {

using ui::window::SlotMachines;
using engine::ui::ImageView;
using metatest::MetaTest;

// Spins the slot machine with chosen owned and lent goods and checks what it shows, lends and
// announces. A test sets the stock with ownGuns() and ownTools(), then calls lend(), which copies
// an owned gun and so needs it to exist already, then open(), pull() and runToEnd(). The last of
// these steps the runner until the window closes and returns what it saw. The goods live in
// singletons shared with the machine, so a test with several rounds sets them again for each one.
class SlotTest : public MetaTest {
protected:
    static void ownGuns(std::initializer_list<int> ids) {
        guns()->clearData();
        for (int id : ids) guns()->addWeapon(id, 1, false, false);
    }
    static void ownTools(std::initializer_list<int> ids) {
        tools()->clearData();
        for (int id : ids) tools()->addToolData(id, 1, 3, false, false);
    }
    // What a bonus battle's start leaves: the lent lists emptied and one owned gun lent.
    static void lend(int gunId, int stock) {
        // Lent goods of an earlier round would otherwise count as taken and change what the reels
        // can draw.
        pve()->getLotteryWeapons().clear();
        pve()->getLotteryTools().clear();
        // A gun that is not owned is not lent, which leaves both lists empty.
        if (WeaponData* owned = guns()->getWeaponData(gunId)) {
            // A copy, so that the stock set here stays off the player's own record.
            auto copy = std::make_unique<WeaponData>(*owned);
            copy->amm = stock;
            copy->clip = 0;
            copy->isUse = true;
            pve()->getLotteryWeapons().push_back(std::move(copy));
        }
    }
    void open() {
        ASSERT_TRUE(windows->open(WindowId::SlotMachines));
        // Looked up at each opening, and still read by tests once the machine has closed.
        slot = ui::WindowManager::GetSingleton()->findWindow<SlotMachines>();
        advance(0.4);  // the pop-in
    }
    // Only taps the lever; whether the tap starts the reels is up to the lever's touch state.
    void pull() { tap(slot->getLever()); }

    // What a pull leads to, seen frame by frame until the machine has closed.
    struct Run {
        // Counted in the machine's own updates, not in runner frames; -1 while the reel has not
        // been seen stopped.
        int stopAt[SlotMachines::kReels] = {-1, -1, -1};
        std::vector<int> rows[SlotMachines::kReels];  // each reel's item ys when it stopped
        std::vector<int> targets;                     // the copies' target x, in reel order
        std::vector<engine::Vec2> starts;             // where they set off
        std::vector<engine::Vec2> lastSeen;           // their last position before landing
        // Whether the machine's panel was already invisible when the copies were first seen.
        bool panelHiddenAtFlight = false;
        // Steps made by runToEnd() alone, without the frames the pull has used.
        int frames = 0;
    };
    Run runToEnd() {
        Run run;
        std::vector<ImageView*> flying;
        // The limit of 20 s ends the loop for a machine that does not close; the window is then
        // still open for the test to notice.
        while (windows->isOpen(WindowId::SlotMachines) && run.frames < 60 * 20) {
            runner.step();
            ++run.frames;
            for (int i = 0; i < SlotMachines::kReels; ++i) {
                // Each reel is noted once, at the first step that finds it stopped.
                if (run.stopAt[i] >= 0 || slot->getReelState(i) != SlotMachines::Stopped) continue;
                run.stopAt[i] = slot->getFrameCount();
                for (ImageView* item : slot->getReelItems(i)) run.rows[i].push_back(static_cast<int>(item->getPositionY()));
                // Sorted, so a test can compare the rows without knowing which item came to rest
                // where.
                std::sort(run.rows[i].begin(), run.rows[i].end());
            }
            // The flight starts when the last reel stops. While no copies exist yet, the list
            // stays empty and the next step looks again.
            if (flying.empty() && slot->getReelState(2) == SlotMachines::Stopped) {
                run.panelHiddenAtFlight = !slot->getBg()->isVisible();
                for (ImageView* copy : slot->getFlyItems()) {
                    flying.push_back(copy);
                    // A copy leaves its parent when it lands, so a reference is held to keep the
                    // pointer valid until the end of the run.
                    copy->retain();
                    run.targets.push_back(copy->getUserInt());
                    run.starts.push_back(copy->getPosition());
                    run.lastSeen.push_back(copy->getPosition());
                }
            }
            // A copy without a parent has landed, and its last position in flight is kept.
            for (size_t k = 0; k < flying.size(); ++k)
                if (flying[k]->getParent()) run.lastSeen[k] = flying[k]->getPosition();
        }
        // Gives back the references taken above, one for each copy.
        for (ImageView* copy : flying) copy->release();
        return run;
    }
    static std::vector<int> lentGunIds() {
        std::vector<int> ids;
        for (const auto& g : pve()->getLotteryWeapons()) ids.push_back(g->id);
        return ids;
    }
    static std::vector<int> lentToolIds() {
        std::vector<int> ids;
        for (const auto& t : pve()->getLotteryTools()) ids.push_back(t->id);
        return ids;
    }
    // Takes the list by value because it sorts it to bring equal ids together; an empty list is
    // distinct.
    static bool distinct(std::vector<int> ids) {
        std::sort(ids.begin(), ids.end());
        return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
    }
    // The item of the reel that carries its result, or null.
    ImageView* resultItem(int reel) const {
        for (ImageView* item : slot->getReelItems(reel))
            if (SlotMachines::resultCopyOf(item)) return item;
        return nullptr;
    }

    SlotMachines* slot = nullptr;
};

TEST_F(SlotTest, TheReelsStopOnTheirUpdatesWithTheResultOnTheMiddleRow) {
    ownGuns({1, 2, 3});
    ownTools({1, 2});
    lend(2, 30);
    open();
    ScriptedDraws draws({});
    pull();
    Run run = runToEnd();
    // The reels stop 15 updates apart, from left to right.
    EXPECT_EQ(run.stopAt[0], 338);
    EXPECT_EQ(run.stopAt[1], 353);
    EXPECT_EQ(run.stopAt[2], 368);
    for (int i = 0; i < SlotMachines::kReels; ++i)
        EXPECT_EQ(run.rows[i], (std::vector<int>{3, 137, 275})) << "reel " << i;
    EXPECT_TRUE(run.panelHiddenAtFlight);
    // The flight takes a second after the last stop, then the machine closes.
    EXPECT_NEAR(run.frames - (368 - 1), 60, 3);
    EXPECT_EQ(taps.slotDone, 1);
    EXPECT_FALSE(windows->isOpen(WindowId::SlotMachines));
}

TEST_F(SlotTest, ResultsFlyToTheHudsButtonsAndEvent38ComesOnceBeforeTheClose) {
    // The height of the targets follows the screen's scale, while their x is compared as it is.
    const float flightY = SlotMachines::kFlightY * GameManager::GetSingleton()->getGameHeightScale();
    // Gun 1 is lent before each round, so the first reel goes to x 240. Further guns follow at 355
    // and 470, tools at 606 and 721, a step of 115 each. Two empty reels both aim at 606.
    const struct {
        std::initializer_list<int> guns;
        std::initializer_list<int> tools;
        std::vector<int> targets;
        size_t lentGuns, lentTools;
        const char* why;
    } cases[] = {
        {{1, 2, 3}, {}, {240, 355, 470}, 3, 0, "guns only: three guns"},
        {{1}, {1, 2}, {240, 606, 721}, 1, 2, "no gun left: two tools"},
        {{1}, {}, {240, 606, 606}, 1, 0, "nothing left to lend: empty reels still fly"},
    };
    int opened = 0;
    for (const auto& c : cases) {
        ownGuns(c.guns);
        ownTools(c.tools);
        lend(1, 0);
        open();
        ++opened;
        // The tap keeps counting through the rounds, so each round is measured from here.
        const int doneBefore = taps.slotDone;
        // Both start with the failing value, so a close that never comes fails the checks below.
        bool queuedAtClose = false;
        bool deliveredBeforeClose = true;
        // Runs inside the close event. With the done event last in the queue and the count
        // unchanged, it was pushed before the close but not yet delivered.
        onClose = [&](int id) {
            if (id != WindowId::SlotMachines) return;
            const EventItem* last = EventsDispatcher::GetSingleton()->lastQueued();
            queuedAtClose = last && last->id == GameEvent::SlotMachineDone;
            deliveredBeforeClose = taps.slotDone != doneBefore;
        };
        pull();
        Run run = runToEnd();
        // The callback holds references to this round's locals and has to go before they do.
        onClose = nullptr;
        EXPECT_EQ(run.targets, c.targets) << c.why;
        ASSERT_EQ(run.lastSeen.size(), 3u) << c.why;
        for (size_t k = 0; k < run.lastSeen.size(); ++k) {
            const engine::Vec2 target(static_cast<float>(c.targets[k]), flightY);
            // One and a half average steps of a 60-frame flight, plus one unit.
            const float step = (target - run.starts[k]).length() / 60.0f * 1.5f + 1.0f;
            EXPECT_LE((run.lastSeen[k] - target).length(), step) << c.why << ", flight " << k;
        }
        EXPECT_TRUE(queuedAtClose) << c.why;
        EXPECT_FALSE(deliveredBeforeClose) << c.why;
        // Gives the queued event time to be delivered.
        frames(2);
        EXPECT_EQ(taps.slotDone, doneBefore + 1) << c.why;
        // The count includes the gun from lend(): three lent guns are that one and two drawn by
        // the reels.
        EXPECT_EQ(pve()->getLotteryWeapons().size(), c.lentGuns) << c.why;
        EXPECT_EQ(pve()->getLotteryTools().size(), c.lentTools) << c.why;
        EXPECT_TRUE(distinct(lentGunIds())) << c.why;
        EXPECT_TRUE(distinct(lentToolIds())) << c.why;
        EXPECT_EQ(windowEventCount("CLOSE 21"), opened) << c.why;
    }
    // Lent goods are the battle's own: the player's stock is what it was.
    EXPECT_EQ(tools()->getToolList().size(), 0u);
    // The sizes belong to the last round, which owned gun 1 and no tool.
    EXPECT_EQ(guns()->getWeaponList().size(), 1u);
}

TEST_F(SlotTest, NothingIsLentTwiceAndTheOnlyToolLeavesReelTwoAGun) {
    // Three guns, one of them lent, and one tool: reel 1 lends a gun or the tool; when it is
    // the tool, reel 2 has only guns left.
    int toolOnReel1 = 0;
    int gunOnReel1 = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        ownGuns({1, 2, 3});
        ownTools({4});
        lend(2, 30);
        std::mt19937 gen(seed);
        // The shift drops one bit, so the 32-bit value fits a non-negative int.
        GameRandom::setSource([&gen] { return static_cast<int>(gen() >> 1); });
        open();
        pull();
        Run run = runToEnd();
        // The source refers to the local generator, so it is removed before the assert below can
        // leave the test.
        GameRandom::setSource({});
        ASSERT_EQ(run.targets.size(), 3u) << "seed " << seed;
        // Tells a tool from a gun by where the copy flies, as the tools' places lie to the right
        // of the guns'.
        const bool reel1Tool = run.targets[1] >= SlotMachines::kToolSlotX + SlotMachines::kSlotStep;
        (reel1Tool ? toolOnReel1 : gunOnReel1) += 1;
        if (reel1Tool) {
            // The only tool is gone by then, so the place must be one of the guns', left of 606.
            EXPECT_LT(run.targets[2], 606) << "seed " << seed;
        }
        EXPECT_TRUE(distinct(lentGunIds())) << "seed " << seed;
        EXPECT_TRUE(distinct(lentToolIds())) << "seed " << seed;
        // One gun lent beforehand and two drawn. Three guns and a tool are enough for that with
        // any seed.
        EXPECT_EQ(pve()->getLotteryWeapons().size() + pve()->getLotteryTools().size(), 3u) << "seed " << seed;
        // The gun lent beforehand stays first; what the reels draw comes after it.
        EXPECT_EQ(lentGunIds().front(), 2);
        // Every lent record is a copy with the drawn stock and in use.
        for (const auto& g : pve()->getLotteryWeapons()) {
            EXPECT_TRUE(g->isUse);
            EXPECT_EQ(g->clip, 0);
            // The lent record must be another object than the player's own.
            EXPECT_NE(guns()->getWeaponData(g->id), g.get());
        }
        for (const auto& t : pve()->getLotteryTools()) {
            EXPECT_TRUE(t->isUse);
            EXPECT_GE(t->num, 1);
            EXPECT_LE(t->num, 3);
        }
    }
    // Both outcomes must have occurred, or the check on the third reel might never have run.
    EXPECT_GT(toolOnReel1, 0);
    EXPECT_GT(gunOnReel1, 0);
}

TEST_F(SlotTest, TheLeverPullsOnceAndACancelledPressDoesNotStartIt) {
    ownGuns({1, 2});
    ownTools({1});
    lend(1, 0);
    open();
    engine::ui::Button* lever = slot->getLever();
    const engine::Vec2 home = lever->getPosition();
    const int clicks = heard(SlotMachines::kClickSound);
    engine::ui::Widget* textHint = engine::ui::findWidget(lever->getParent(), "txt_hint");
    ASSERT_NE(textHint, nullptr);
    EXPECT_TRUE(textHint->isVisible());
    // A press dragged off the lever and released there.
    runner.touchDown(middleOf(lever));
    runner.touchMove(engine::Vec2(20, 20));
    runner.touchUp(engine::Vec2(20, 20));
    frames(10);
    EXPECT_EQ(slot->getFrameCount(), 0);
    EXPECT_TRUE(lever->isTouchEnabled());
    EXPECT_EQ(heard(SlotMachines::kClickSound), clicks + 1);

    pull();
    EXPECT_FALSE(lever->isTouchEnabled());
    // The pulled lever is its own picture turned upside down and moved up by 20.
    EXPECT_EQ(lever->getScaleY(), -1.0f);
    EXPECT_EQ(lever->getPositionY(), home.y + 20);
    auto* hint = engine::ui::findWidget(lever, "touch");
    EXPECT_FALSE(hint->isVisible());
    // "Pull the lever" goes with the pull too.
    EXPECT_FALSE(textHint->isVisible());
    const int counted = slot->getFrameCount();
    EXPECT_GE(counted, 1);
    // Further taps do nothing: no click, and the reels keep one update a frame.
    pull();
    frames(5);
    // Two clicks in all: the cancelled press and the one real pull.
    EXPECT_EQ(heard(SlotMachines::kClickSound), clicks + 2);
    // The ignored tap takes two frames and five more follow, with one update each. A second start
    // would make the count run ahead.
    EXPECT_EQ(slot->getFrameCount(), counted + 2 + 5);
    runToEnd();
    // Once the machine has closed, the lever is back at its resting scale and height.
    EXPECT_EQ(lever->getScaleY(), 1.0f);
    EXPECT_EQ(lever->getPositionY(), home.y);
}

TEST_F(SlotTest, TheFirstReelShowsTheLentGunsStockUnlessItsGunIsUnlimited) {
    const struct {
        int gun;
        int stock;
        bool shown;
        const char* why;
    } cases[] = {
        {2, 30, true, "a shotgun with 30 rounds"},
        {1, 50, false, "the pistol has no limit"},
        {2, 0, false, "no rounds"},
    };
    for (const auto& c : cases) {
        ownGuns({1, 2});
        ownTools({1, 2});
        lend(c.gun, c.stock);
        open();
        pull();
        // Stops at the first reel, due at update 338, because its item has to be read while the
        // machine is still open.
        ASSERT_TRUE(runner.runUntil([this] { return slot->getReelState(0) == SlotMachines::Stopped; }, 600))
            << c.why;
        ImageView* item = resultItem(0);
        ASSERT_NE(item, nullptr) << c.why;
        auto* num = engine::ui::findWidget<engine::ui::TextBMFont>(item, "txt_num");
        EXPECT_EQ(num->isVisible(), c.shown) << c.why;
        if (c.shown) {
            EXPECT_EQ(num->getString(), std::to_string(c.stock)) << c.why;
        }
        // The item on the reel keeps the blue frame; the yellow one belongs to the copy laid over
        // it.
        EXPECT_EQ(item->getTextureFile(), "gui/icon/iconbg_blue.png") << c.why;
        EXPECT_EQ(SlotMachines::resultCopyOf(item)->getTextureFile(), "gui/icon/iconbg_yellow.png") << c.why;
        EXPECT_EQ(engine::ui::findWidget<ImageView>(item, "icon")->getTextureFile(),
                  guns()->getWeaponData(c.gun)->weaponRow->Get("icon").str())
            << c.why;
        // Lets the round finish, so the next one opens a closed machine.
        runToEnd();
    }
}

TEST_F(SlotTest, WithNoGunAtAllEveryReelIsEmptyAndTheMachineStillEnds) {
    // No gun lent and none owned, no tool: nothing for any reel to show or lend.
    ownGuns({});
    ownTools({});
    pve()->getLotteryWeapons().clear();
    pve()->getLotteryTools().clear();
    open();
    pull();
    // The second reel stops at update 353 and the third at 368, so both items are read before the
    // flight begins.
    ASSERT_TRUE(runner.runUntil([this] { return slot->getReelState(1) == SlotMachines::Stopped; }, 600));
    for (int reel : {0, 1}) {
        ImageView* item = resultItem(reel);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getTextureFile(), "gui/icon/iconbg_gray.png") << "reel " << reel;
        EXPECT_FALSE(engine::ui::findWidget(item, "icon")->isVisible()) << "reel " << reel;
        EXPECT_FALSE(engine::ui::findWidget(item, "txt_num")->isVisible()) << "reel " << reel;
    }
    Run run = runToEnd();
    // The first reel flies to the first gun's place even when it is empty.
    EXPECT_EQ(run.targets, (std::vector<int>{240, 606, 606}));
    // The missing gun is logged once for the whole spin, not once per reel.
    EXPECT_EQ(logCount("slot machine: no gun was lent for this battle"), 1);
    EXPECT_EQ(slot->getFlyDoneCount(), 3);
    EXPECT_EQ(taps.slotDone, 1);
    EXPECT_EQ(windowEventCount("CLOSE 21"), 1);
    EXPECT_TRUE(pve()->getLotteryWeapons().empty());
    EXPECT_TRUE(pve()->getLotteryTools().empty());
}

TEST_F(SlotTest, AMachineClosedInMidSpinStopsAndOpensAgainFresh) {
    ownGuns({1, 2, 3});
    ownTools({1});
    lend(1, 0);
    open();
    pull();
    // Well before the first stop at update 338, so all reels are still turning.
    frames(120);
    windows->close(WindowId::SlotMachines);
    const int counted = slot->getFrameCount();
    frames(30);
    // The closed machine must not go on counting updates in the background.
    EXPECT_EQ(slot->getFrameCount(), counted);
    // No copy of the closed machine is left on its root.
    for (engine::Node* child : slot->getLayout()->getChildren()) EXPECT_NE(child->getLocalZOrder(), SlotMachines::kCopyZ);
    // Enough frames for a queued event to arrive, so a count of 0 means that the broken-off spin
    // sent none.
    frames(2);
    EXPECT_EQ(taps.slotDone, 0);

    open();
    engine::ui::Button* lever = slot->getLever();
    EXPECT_TRUE(lever->isTouchEnabled());
    EXPECT_EQ(lever->getScaleY(), 1.0f);
    for (int i = 0; i < SlotMachines::kReels; ++i) {
        // Before a pull this is the starting state, whatever the reels were doing when the machine
        // was closed.
        EXPECT_EQ(slot->getReelState(i), SlotMachines::Speeding);
        EXPECT_EQ(slot->getReelItems(i).size(), 3u);
    }
    pull();
    Run run = runToEnd();
    // The same update as in a first spin, so the count began again from zero.
    EXPECT_EQ(run.stopAt[2], 368);
    frames(1);
    // Only the finished spin is announced.
    EXPECT_EQ(taps.slotDone, 1);
}

}  // namespace
