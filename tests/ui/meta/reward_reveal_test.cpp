// The reward reveal: the timeline of each reward, where the copies land, the dim, an early
// close, an empty list and a reopening.

#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "ui/meta/meta_fixture.h"
#include "ui/meta/reward_box.h"

namespace {

using ui::window::RewardBox;
using metatest::MetaTest;

// Drives the reward reveal frame by frame and checks its timing, pictures, flights and what an end
// or a reopening leaves behind. Each test opens the window through open(), which also sets the box
// pointer that panel(), copies() and run() dereference, so it has to come first. Appearances and
// the close are sampled after a runner step, while landings come from the fixture's event tap;
// both use the runner's clock and can be subtracted. The expected schedule is a pop-in of 0.32 s,
// the first reward 0.5 s later, then one step every 1.25 s.
constexpr double kFrame = 1.0 / 60.0;
// Frame steps make every moment late by up to a frame or two.
constexpr double kSlack = 2.5 * kFrame;

class RevealTest : public MetaTest {
protected:
    // The pointer is looked up again at each opening. Tests go on reading it after the window has
    // closed, so they rely on the window object outliving its close.
    bool open(const std::vector<TypeIdNum>& rewards, bool dim = true) {
        bool shown = windows->open<WindowId::RewardBox>(rewards, dim);
        box = ui::WindowManager::GetSingleton()->findWindow<RewardBox>();
        return shown;
    }
    // The pop-in runs as actions on this panel, so run() takes the first frame without running
    // actions as its end.
    engine::Node* panel() const { return engine::ui::findWidget(box->getLayout(), "img_bg"); }
    // The flying copies: the root's pictures named like the reward picture, other than it.
    std::vector<engine::Node*> copies() const {
        std::vector<engine::Node*> out;
        for (engine::Node* child : box->getLayout()->getChildren())
            if (child->getName() == "icon" && child != box->getIcon()) out.push_back(child);
        return out;
    }

    // Runs the reveal frame by frame and notes when the pop-in ended, when each reward
    // appeared and when the window closed.
    struct Timeline {
        // Times are absolute runner times, and -1 means the moment was not seen.
        double popInEnd = -1;
        std::vector<double> appear;
        double closed = -1;
    };
    Timeline run(double seconds) {
        Timeline t;
        const double start = runner.elapsed();
        // Starting from the current index keeps a reward that is already on show out of the list.
        int shownIndex = box->getRewardIndex();
        // The loop uses up its whole time even after the close, so that a reward appearing too
        // late would still be noted.
        while (runner.elapsed() - start < seconds) {
            runner.step();
            if (t.popInEnd < 0 && panel()->getNumberOfRunningActions() == 0) t.popInEnd = runner.elapsed();
            // One change of the index counts as one appearance, which holds while a frame brings
            // at most one reward.
            if (box->getRewardIndex() != shownIndex) {
                shownIndex = box->getRewardIndex();
                t.appear.push_back(runner.elapsed());
            }
            if (t.closed < 0 && !windows->isOpen(WindowId::RewardBox)) t.closed = runner.elapsed();
        }
        return t;
    }

    RewardBox* box = nullptr;
};

TEST_F(RevealTest, EachRewardAppearsInTurnLandsWithEvent10AndTheWindowClosesAfterTheLast) {
    const std::vector<TypeIdNum> rewards = {
        {ItemType::Coin, 0, 150}, {ItemType::Energy, 0, 1}, {ItemType::Tool, 2, 3}};
    const int coins = player()->getProp(ItemType::Coin);
    ASSERT_TRUE(open(rewards));
    const double opened = runner.elapsed();
    // Three rewards should be over 0.32 + 0.5 + 3 * 1.25 = 4.57 s after the opening; the rest of
    // the 7 s would show anything extra.
    Timeline t = run(7.0);

    ASSERT_GT(t.popInEnd, 0);
    EXPECT_NEAR(t.popInEnd - opened, 0.32, kSlack);
    // Both sizes are asserted first because the loop below indexes the two lists by reward.
    ASSERT_EQ(t.appear.size(), rewards.size());
    ASSERT_EQ(taps.propTimes.size(), rewards.size());
    for (size_t k = 0; k < rewards.size(); ++k) {
        // For k = 2 this is 0.5 + 2.5 = 3.0 s after the pop-in.
        EXPECT_NEAR(t.appear[k] - t.popInEnd, 0.5 + 1.25 * k, kSlack) << "reward " << k;
        // A landing 1.05 s after the appearance leaves 0.2 s before the next reward takes over.
        EXPECT_NEAR(taps.propTimes[k] - t.appear[k], 1.05, kSlack) << "landing " << k;
        EXPECT_TRUE(taps.props[k]);
    }
    EXPECT_NEAR(t.closed - t.appear.back(), 1.25, kSlack);
    EXPECT_EQ(windowEventCount("CLOSE 13"), 1);
    // Nothing was granted by the reveal itself.
    EXPECT_EQ(player()->getProp(ItemType::Coin), coins);
    EXPECT_TRUE(copies().empty());
}

TEST_F(RevealTest, TheRewardShowsItsPictureAndCountAndItsCopyFliesToTheCounterOfItsKind) {
    const std::vector<TypeIdNum> rewards = {
        {ItemType::Coin, 0, 1},  {ItemType::Energy, 0, 2}, {ItemType::Bread, 0, 3}, {ItemType::Tool, 1, 4},
        {ItemType::Gun, 3, 5},   {ItemType::Ally, 2001, 6}, {ItemType::Gold, 0, 7}, {ItemType::Rage, 0, 8}};
    // In the order of the rewards: coins, energy, bread and tools have a spot each, and the other
    // four kinds share one.
    const engine::Vec2 targets[] = {{815, 676}, {303, 677}, {544, 678}, {1150, 84},
                                    {84, 672},  {84, 672},  {84, 672},  {84, 672}};
    ASSERT_TRUE(open(rewards));
    auto* num = engine::ui::findWidget<engine::ui::TextBMFont>(box->getIcon(), "txt_num");
    ASSERT_NE(num, nullptr);

    // Reward k is on show from its appearance until the next one, and its copy lands before
    // the next one appears: at most one copy is ever in flight.
    std::vector<std::string> counts;
    std::vector<std::string> pictures;
    // Filled per reward as the frames go by. The reveal's index is 1 while the first reward is on
    // show, hence the seen - 1 below.
    std::vector<engine::Vec2> last(rewards.size());
    std::vector<bool> flew(rewards.size(), false);
    int seen = 0;
    // Eight rewards end after 0.32 + 0.5 + 8 * 1.25 = 10.82 s; the bound of 13 s only stops a
    // window that does not close.
    for (int f = 0; f < 60 * 13 && windows->isOpen(WindowId::RewardBox); ++f) {
        runner.step();
        if (box->getRewardIndex() != seen) {
            seen = box->getRewardIndex();
            counts.push_back(num->getString());
            pictures.push_back(box->getIcon()->getTextureFile());
            EXPECT_EQ(box->getIcon()->getPosition(), engine::Vec2(640, 414));
        }
        std::vector<engine::Node*> now = copies();
        ASSERT_LE(now.size(), 1u);
        // A copy that is still hidden has not set off, so its position is not taken as part of a
        // flight.
        if (!now.empty() && seen >= 1 && now[0]->isVisible()) {
            last[static_cast<size_t>(seen - 1)] = now[0]->getPosition();
            flew[static_cast<size_t>(seen - 1)] = true;
        }
    }
    ASSERT_EQ(counts.size(), rewards.size());
    for (size_t k = 0; k < rewards.size(); ++k) {
        EXPECT_TRUE(flew[k]) << "reward " << k;
        EXPECT_EQ(counts[k], std::to_string(rewards[k].num));
        // The copy's last frame before it landed is within one frame's step of its target.
        const engine::Vec2 start(640, 414);
        // The average step of a 0.8 s flight, which is 48 frames, with half as much again for
        // uneven speed and one unit for rounding. For the coins the way is about 315 units, so the
        // last position may be about 10.8 away.
        const float step = (targets[k] - start).length() / (0.8f * 60.0f) * 1.5f + 1.0f;
        EXPECT_LE((last[k] - targets[k]).length(), step) << "reward " << k;
    }
    EXPECT_EQ(pictures[0], "gui/icon/glodcoin.png");
    EXPECT_EQ(pictures[1], "gui/icon/oilbottle.png");
    EXPECT_EQ(pictures[2], "gui/icon/bread.png");
    EXPECT_EQ(pictures[3], config()->toolTable.FindRowById(1)->Get("icon").str());
    EXPECT_EQ(pictures[4], config()->weaponTable.FindRowById(3)->Get("icon").str());
    EXPECT_EQ(pictures[5], config()->monsterTable.FindRowById(2001)->Get("icon").str());
    EXPECT_EQ(taps.props.size(), rewards.size());
}

TEST_F(RevealTest, TheRootDimsOnlyTheBackdrop) {
    for (bool dim : {true, false}) {
        ASSERT_TRUE(open({{ItemType::Coin, 0, 5}}, dim));
        // Half a second is past the pop-in but before the first reward at 0.82 s, so the window is
        // still open.
        advance(0.5);
        EXPECT_EQ(box->getLayout()->getOpacity(), dim ? 150 : 0);
        engine::render::DrawList list = engine::render::buildRunningSceneList();
        // Left at -1 if the node is not drawn, so the undimmed backdrop must still be in the list,
        // with alpha 0.
        int backdrop = -1;
        int panelAlpha = -1;
        for (const auto& item : list.items) {
            if (item.node == box->getLayout() && item.kind == engine::render::DrawKind::Box) backdrop = item.color.a;
            if (item.node == panel()) panelAlpha = item.color.a;
        }
        EXPECT_EQ(backdrop, dim ? 150 : 0) << "dim " << dim;
        // A full alpha here shows that the root's opacity is not passed down to the panel.
        EXPECT_EQ(panelAlpha, 255) << "dim " << dim;
        windows->close(WindowId::RewardBox);
    }
}

TEST_F(RevealTest, AnEmptyListOpensTheBoxAndClosesWithoutAnEvent) {
    ASSERT_TRUE(open({}));
    Timeline t = run(2.0);
    EXPECT_TRUE(t.appear.empty());
    // The close comes at the moment when a first reward would have appeared.
    EXPECT_NEAR(t.closed - t.popInEnd, 0.5, kSlack);
    EXPECT_TRUE(taps.props.empty());
}

TEST_F(RevealTest, AnEarlyCloseStopsTheRevealAndItsFlights) {
    ASSERT_TRUE(open({{ItemType::Coin, 0, 1}, {ItemType::Coin, 0, 2}, {ItemType::Coin, 0, 3}}));
    // The first reward has appeared and its copy is on its way.
    advance(0.32 + 0.5 + 0.6);
    ASSERT_EQ(box->getRewardIndex(), 1);
    ASSERT_EQ(copies().size(), 1u);
    windows->close(WindowId::RewardBox);
    // Left alone, the three rewards would have finished within this time, so a leftover timer or
    // flight would show.
    advance(5.0);
    EXPECT_TRUE(taps.props.empty());
    EXPECT_EQ(box->getRewardIndex(), 1);
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(box->getRewardList().empty());
}

TEST_F(RevealTest, ReopeningWhileOpenRestartsWithTheNewList) {
    ASSERT_TRUE(open({{ItemType::Coin, 0, 1}, {ItemType::Coin, 0, 2}}));
    // At 1.5 s the first coin has appeared (0.82 s) but not landed (1.87 s), so the reopening has
    // to drop a copy in flight.
    advance(1.5);
    ASSERT_EQ(box->getRewardIndex(), 1);
    ASSERT_TRUE(open({{ItemType::Bread, 0, 9}}));
    EXPECT_EQ(box->getRewardIndex(), 0);
    ASSERT_EQ(box->getRewardList().size(), 1u);
    EXPECT_EQ(box->getRewardList()[0].num, 9);
    EXPECT_EQ(box->getIcon()->getPosition(), engine::Vec2(-100, 100));
    EXPECT_TRUE(copies().empty());
    advance(3.0);
    EXPECT_FALSE(windows->isOpen(WindowId::RewardBox));
    // Only the bread lands; the interrupted coin must not send its event later.
    EXPECT_EQ(taps.props.size(), 1u);
    EXPECT_EQ(windowEventCount("OPEN 13"), 2);
    // The reopening closes the first showing with an event of its own, so openings and closings
    // stay paired.
    EXPECT_EQ(windowEventCount("CLOSE 13"), 2);
}

}  // namespace
