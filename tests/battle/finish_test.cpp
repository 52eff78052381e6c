// The end of a battle on the layer: every unit, body, bar, effect and bullet goes, nothing
// keeps a pointer to what went, and no callback reaches a released object (run under ASan).
#include "battle/effect.h"
#include "battle/health_bar.h"
#include "battle_fixture.h"
#include "engine/anim/armature.h"
#include "engine/anim/armature_data_manager.h"
#include "engine/scene/sprite_frame.h"

namespace battletest {

namespace {

// A monster with a real body, which reports its deletion.
class BodyMonster : public battle::Monster {
public:
    BodyMonster(int avatarId, bool* gone) : gone(gone) {
        avatar = avatarId;
        type = battle::UNIT_MONSTER;
        hp = maxHp = 100;
    }
    ~BodyMonster() override { *gone = true; }
    void onEffectEnd(engine::Node*) { ++ends; }
    void onAnimationEvent(engine::anim::Armature*, engine::anim::MovementEventType, const std::string&) override {
        ++animationEvents;
    }
    bool* gone;
    int ends = 0;
    int animationEvents = 0;
};

}  // namespace

TEST_F(BattleTest, FinishLeavesAnEmptyLayerAndNoDanglingCallbacks) {
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create("fx_f.png", engine::Rect(0, 0, 8, 8)), "fx_f0001.png");
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create("fx_f.png", engine::Rect(0, 0, 8, 8)), "fx_f0002.png");
    addRow(config()->effectTable,
           {{"id", "9901"}, {"name", "fx_f"}, {"start", "1"}, {"end", "2"}, {"scale", "1"}, {"speed", "20"}}, true);

    ASSERT_EQ(prepareLevel(1), 0);
    enterBattle(1);
    BattleState::setStarted(true);

    bool goneA = false, goneB = false;
    auto* a = new BodyMonster(101, &goneA);
    auto* b = new BodyMonster(101, &goneB);
    ASSERT_TRUE(a->initBase());
    ASSERT_TRUE(b->initBase());
    a->setPos(engine::Vec2(900, 200), true);
    b->setPos(engine::Vec2(950, 250), true);
    a->playAni(battle::ANI_DEAD, 0);  // a one-shot whose end would call back into the monster
    BattleState::adoptMonster(a);
    BattleState::adoptMonster(b);
    b->setTarget(a);

    // A slow one-shot effect bound to the monster, and a health bar fading over it.
    Effect* fx = layer()->addEffect(9901, false);
    ASSERT_NE(fx, nullptr);
    fx->bind(a, &BodyMonster::onEffectEnd);
    fx->start(false, 0, 0);
    battle::HealthBar* bar = mgr()->findCanUseBloodBar();
    bar->show(a, 50);
    a->setBloodBar(bar);
    step(2);
    EXPECT_EQ(a->ends, 0);

    layer()->finish();
    EXPECT_EQ(layer()->getChildrenCount(), 0u);
    EXPECT_TRUE(layer()->getNodeLayers().empty());
    EXPECT_EQ(mgr()->getRole(), nullptr);
    EXPECT_TRUE(mgr()->getMonsters().empty());
    EXPECT_TRUE(mgr()->getBloodBars().empty());
    EXPECT_FALSE(mgr()->isBattleStart());
    EXPECT_TRUE(goneA);  // the effect that held the monster left with the layer
    EXPECT_TRUE(goneB);
    EXPECT_FALSE(events()->PushEvent(GameEvent::BattlePause, true));  // no unit listens any more

    // Nothing that was running reaches a released object.
    step(120);
    EXPECT_EQ(engine::anim::Armature::liveCount(), 0u);
}

}  // namespace battletest
