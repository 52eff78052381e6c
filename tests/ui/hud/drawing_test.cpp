// How the HUD's picture stacks up in the frame's draw list (what the screenshots and the
// painter draw): the hero's bar over the battle field, its head and label over the bar, and
// every window opened over the battle over all three.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/game_manager.h"
#include "battle/monster.h"
#include "engine/anim/armature.h"
#include "engine/render/draw_list.h"
#include "hud_fixture.h"
#include "ui/battle/pause.h"
#include "ui/battle/revive_offer.h"
#include "widgets/rolling_bar.h"
#include "ui/menus/main_ui.h"

namespace hudtest {
namespace {

constexpr int kPlainLevel = 2;

bool isUnder(const engine::Node* node, const engine::Node* ancestor) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// The positions in the draw list of the items whose node passes `from`.
std::vector<size_t> drawnAt(const engine::render::DrawList& list,
                            const std::function<bool(const engine::Node*)>& from) {
    std::vector<size_t> at;
    for (size_t i = 0; i < list.items.size(); ++i)
        if (from(list.items[i].node)) at.push_back(i);
    return at;
}

class HudDrawingTest : public HudTest {
protected:
    // A battle under way with its monsters on the field and the hero hurt, so the bar's head
    // shows too.
    void fight() {
        ASSERT_TRUE(runningBattle(kPlainLevel));
        ASSERT_TRUE(stepUntil([] { return !mgr()->getMonsters().empty(); }, 1200));
        deliver(GameEvent::HeroHealthPercent, 50);
        bar = hud()->getHeroHpBar();
        label = widget("hp_num", "bg_hp_my");
        head = widget("icon", "bg_hp_my");
        ASSERT_TRUE(bar && label && head);
        ASSERT_TRUE(head->isVisible());
    }
    bool isHeroBar(const engine::Node* n) const { return n == bar || n == label || n == head; }

    engine::Node* bar = nullptr;
    engine::Node* label = nullptr;
    engine::Node* head = nullptr;
};

TEST_F(HudDrawingTest, TheHeroBarIsDrawnOverTheBattleFieldWithItsHeadAndLabelOnTop) {
    fight();
    engine::render::DrawList list = engine::render::buildRunningSceneList();
    std::vector<size_t> barAt = drawnAt(list, [&](const engine::Node* n) { return n == bar; });
    std::vector<size_t> topAt = drawnAt(list, [&](const engine::Node* n) { return n == label || n == head; });
    std::vector<size_t> fieldAt = drawnAt(list, [](const engine::Node* n) { return isUnder(n, layer()); });
    std::vector<size_t> monsterAt = drawnAt(list, [](const engine::Node* n) {
        for (auto* m : mgr()->getMonsters())
            if (m->getArmature() && isUnder(n, m->getArmature())) return true;
        return false;
    });
    ASSERT_EQ(barAt.size(), 1u);
    ASSERT_EQ(topAt.size(), 2u) << "the label and the head";
    ASSERT_FALSE(monsterAt.empty());
    EXPECT_GT(barAt.front(), monsterAt.back()) << "over the monsters";
    EXPECT_GT(barAt.front(), fieldAt.back()) << "over all of the battle field";
    EXPECT_GT(topAt.front(), barAt.front()) << "the head and the label over the bar";
}

// The enemies' percent is read on top of its red bar, as the hero's is on its green one.
TEST_F(HudDrawingTest, TheEnemyBarsLabelIsDrawnOverItsBar) {
    fight();
    const engine::Node* enemyBar = hud()->getEnemyHpBar();
    const engine::Node* enemyLabel = widget("hp_num", "bg_hp_monster");
    ASSERT_TRUE(enemyBar && enemyLabel);
    engine::render::DrawList list = engine::render::buildRunningSceneList();
    std::vector<size_t> barAt = drawnAt(list, [&](const engine::Node* n) { return n == enemyBar; });
    std::vector<size_t> labelAt = drawnAt(list, [&](const engine::Node* n) { return isUnder(n, enemyLabel); });
    std::vector<size_t> fieldAt = drawnAt(list, [](const engine::Node* n) { return isUnder(n, layer()); });
    ASSERT_EQ(barAt.size(), 1u);
    ASSERT_FALSE(labelAt.empty());
    EXPECT_GT(labelAt.front(), barAt.back()) << "the label over the bar";
    EXPECT_GT(barAt.front(), fieldAt.back()) << "over all of the battle field";
}

// The windows the battle opens over itself, each reached as in a battle: the pause menu from
// its button, the revive offer from the hero's death.
struct Opener {
    const char* name;
    int window;
    void (*open)(HudDrawingTest*);
};

class HudWindowOverBattleTest : public HudDrawingTest, public ::testing::WithParamInterface<Opener> {
public:
    void tapPause() { runner->tap(worldOf(widget("btn_pause"))); }
    void killHero() {
        deliver(GameEvent::HeroDead);
        step();
    }
};

TEST_P(HudWindowOverBattleTest, CoversTheHeroBar) {
    windows()->registerWindow<ui::window::Pause>();
    windows()->registerWindow<ui::window::ReviveOffer>();
    fight();
    GetParam().open(this);
    ASSERT_TRUE(windows()->isTopWin(GetParam().window));
    const engine::Node* shown = windows()->getWindow(GetParam().window)->getLayout();

    engine::render::DrawList list = engine::render::buildRunningSceneList();
    std::vector<size_t> heroBarAt = drawnAt(list, [&](const engine::Node* n) { return isHeroBar(n); });
    std::vector<size_t> windowAt = drawnAt(list, [&](const engine::Node* n) { return isUnder(n, shown); });
    ASSERT_EQ(heroBarAt.size(), 3u) << "the bar, its head and its label";
    ASSERT_FALSE(windowAt.empty());
    EXPECT_LT(heroBarAt.back(), windowAt.front()) << "the window's mask and panel come after the bar";

    // Touches take the same order: nothing of the bar sits above the window.
    std::vector<engine::Node*> order;
    engine::collectDrawOrder(engine::Director::getInstance()->getRunningScene(), order, true);
    auto firstOfWindow =
        std::find_if(order.begin(), order.end(), [&](const engine::Node* n) { return isUnder(n, shown); });
    EXPECT_TRUE(
        std::none_of(firstOfWindow, order.end(), [&](const engine::Node* n) { return isHeroBar(n); }));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, HudWindowOverBattleTest,
    ::testing::Values(Opener{"Pause", WindowId::Pause,
                             [](HudDrawingTest* t) { static_cast<HudWindowOverBattleTest*>(t)->tapPause(); }},
                      Opener{
                          "Revive", WindowId::ReviveOffer,
                          [](HudDrawingTest* t) { static_cast<HudWindowOverBattleTest*>(t)->killHero(); }}),
    [](const ::testing::TestParamInfo<Opener>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hudtest

namespace hudtest {
namespace {

// The battle screen covers the screen: the map it was entered from is not drawn under it, and
// comes back when the battle closes. A shake at its farthest still shows backdrop at every edge.
TEST_F(HudDrawingTest, TheBattleScreenHidesTheMapUnderItEvenWhileItShakes) {
    windows()->registerWindow<ui::window::MainUI>();
    ASSERT_TRUE(windows()->open(WindowId::MainUI));
    const engine::Node* map = windows()->getWindow(WindowId::MainUI)->getLayout();
    fight();
    auto mapItems = [&] {
        engine::render::DrawList list = engine::render::buildRunningSceneList();
        return drawnAt(list, [&](const engine::Node* n) { return isUnder(n, map); }).size();
    };
    EXPECT_EQ(mapItems(), 0u);
    EXPECT_TRUE(windows()->isOpen(WindowId::MainUI));

    // The farthest shake there is, and one asked past it: the backdrop still covers the screen.
    const engine::Size game = GameManager::GetSingleton()->getGameSize();
    const engine::Rect screen(0, 0, game.width, game.height);
    for (float amplitude : {ui::window::Battle::kShakeReach, 3 * ui::window::Battle::kShakeReach}) {
        deliver(GameEvent::ScreenShake, amplitude);
        for (int frame = 0; frame < 30; ++frame) {
            const engine::Node* backdrop = findChild<engine::ui::Widget>(hud()->getLayout(), "bg");
            ASSERT_NE(backdrop, nullptr);
            const engine::Vec2 low = backdrop->convertToWorldSpace(engine::Vec2(0, 0));
            const engine::Vec2 high = backdrop->convertToWorldSpace(
                engine::Vec2(backdrop->getContentSize().width, backdrop->getContentSize().height));
            EXPECT_LE(low.x, screen.getMinX()) << frame;
            EXPECT_LE(low.y, screen.getMinY()) << frame;
            EXPECT_GE(high.x, screen.getMaxX()) << frame;
            EXPECT_GE(high.y, screen.getMaxY()) << frame;
            step();
        }
    }

    windows()->close(WindowId::Battle);
    EXPECT_GT(mapItems(), 0u);
}

}  // namespace
}  // namespace hudtest
