// The battle layer (node layers, depths, snow, hit numbers, touches, finish), the health
// bars and the bullet pool.
#include "battle/battle_layer.h"

#include "battle/bullet.h"
#include "battle/bullet_factory.h"
#include "battle/effect.h"
#include "battle/health_bar.h"
#include "battle/monster.h"
#include "battle/thunder.h"
#include "battle_fixture.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite_frame.h"
#include "widgets/rolling_bar.h"

namespace battletest {

namespace {

// A monster whose rows the tests give, without the monster set-up.
class RowMonster : public battle::Monster {
public:
    // Fills the two row pointers that the base class reads its settings from. The pointers are
    // stored, not the cell values, so a test that rewrites a cell after construction still changes
    // what the monster reports.
    RowMonster(TableRow* avatarRow, TableRow* monsterRow) {
        config = avatarRow;
        mConfig = monsterRow;
    }
    // Writes the position field directly, so nothing moves or animates. A health bar shown for
    // this monster takes its place from this point.
    void place(const engine::Vec2& p) { pos = p; }
};

engine::Node* childWithTag(engine::Node* parent, int tag) { return parent->getChildByTag(tag); }

}  // namespace

// Shared rows for the layer and pool tests. Effects 5 and 6 differ in isfront alone, and bullets
// 9601 and 9602 differ in where their picture comes from, so a difference in tag, depth or parent
// can be put down to that one column.
class LayerTest : public BattleTest {
protected:
    // The base set-up has to run first, because the config tables and the layer used below come
    // from the base fixture.
    void SetUp() override {
        BattleTest::SetUp();
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        // Both effect rows are named fx_l and run from frame 1 to frame 1, so this single cached
        // frame serves them both.
        cache->addSpriteFrame(engine::SpriteFrame::create("fx_l.png", engine::Rect(0, 0, 8, 8)), "fx_l0001.png");
        addRow(config()->effectTable,
               {{"id", "5"}, {"name", "fx_l"}, {"start", "1"}, {"end", "1"}, {"scale", "1"}, {"isfront", "1"},
                {"path", "fx_l"}},
               true);
        addRow(config()->effectTable,
               {{"id", "6"}, {"name", "fx_l"}, {"start", "1"}, {"end", "1"}, {"scale", "1"}, {"isfront", "0"},
                {"path", "fx_l"}},
               true);
        // This bullet names effect 5 and has no picture of its own, while the next one has effect
        // 0 and a picture file. They take the two different routes to a node layer.
        addRow(config()->bulletTable, {{"id", "9601"}, {"effect", "5"}, {"pic", ""}}, true);
        addRow(config()->bulletTable, {{"id", "9602"}, {"effect", "0"}, {"pic", "icon/bullet/pistol.png"}}, true);
    }
    static battle::BattleManager* bm() { return BattleState::mgr(); }
};

TEST_F(LayerTest, NodeLayersByKindWithTheirTagsAndDepths) {
    // Row id 0 gives no node layer for any of these kinds, and the kind is streamed so that a
    // failure says which one broke.
    for (int kind : {0, 1, 2, 3, 4, 7}) EXPECT_EQ(layer()->getNodeLayer(0, kind, nullptr), nullptr) << kind;
    // Id 5 does have an effect row, so here it is the kind that leads to null and not a missing
    // row.
    EXPECT_EQ(layer()->getNodeLayer(5, 3, nullptr), nullptr);
    EXPECT_EQ(layer()->getNodeLayer(123456, BattleLayer::KIND_EFFECT, nullptr), nullptr);  // no row

    engine::Node* front = layer()->getNodeLayer(5, BattleLayer::KIND_EFFECT, nullptr);
    engine::Node* back = layer()->getNodeLayer(6, BattleLayer::KIND_EFFECT, nullptr);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    // The tag is the depth plus the row id: 30000 + 5 for the row with isfront 1, and 10000 + 6
    // below for the row with isfront 0. The depth itself carries no id, so effects on the same
    // side share one depth.
    EXPECT_EQ(front->getTag(), 30005);
    EXPECT_EQ(front->getLocalZOrder(), 30000);
    EXPECT_EQ(back->getTag(), 10006);
    EXPECT_EQ(back->getLocalZOrder(), 10000);
    EXPECT_EQ(layer()->getNodeLayer(5, BattleLayer::KIND_EFFECT, nullptr), front);  // found again by its tag

    engine::Node* plain = layer()->getNodeLayer(9602, BattleLayer::KIND_BULLET, nullptr);
    engine::Node* framed = layer()->getNodeLayer(9601, BattleLayer::KIND_BULLET, nullptr);
    ASSERT_NE(plain, nullptr);
    // With no effect to draw from, the bullet gets a batch of its own, tagged 25000 + 9602 =
    // 34602.
    EXPECT_EQ(plain->getTag(), 25000 + 9602);
    EXPECT_EQ(plain->getLocalZOrder(), 25000);
    EXPECT_EQ(framed, front);  // a bullet drawn from effect 5 shares the effect's batch, 30005

    engine::Node* units = layer()->getNodeLayer(101, BattleLayer::KIND_ARMATURE, nullptr);
    ASSERT_NE(units, nullptr);
    // The tag is the bare depth with no id added, which is why units 101 and 102 find the same
    // node.
    EXPECT_EQ(units->getTag(), 20000);
    EXPECT_EQ(dynamic_cast<engine::SpriteBatchNode*>(units), nullptr);  // a plain node
    EXPECT_EQ(layer()->getNodeLayer(102, BattleLayer::KIND_ARMATURE, nullptr), units);  // one for every unit
    auto* batch = dynamic_cast<engine::SpriteBatchNode*>(front);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 100u);
    // The four are tags 30005, 10006, 34602 and 20000. Repeated lookups, the shared bullet batch
    // and the refused calls above have added nothing.
    EXPECT_EQ(layer()->getNodeLayers().size(), 4u);
}

TEST_F(LayerTest, EffectsGoOnTheirRowsNodeLayer) {
    Effect* a = layer()->addEffect(5, false);
    Effect* b = layer()->addEffect(5, false);
    Effect* c = layer()->addEffect(6, false);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->getParent(), b->getParent());
    EXPECT_EQ(a->getParent()->getTag(), 30005);
    EXPECT_EQ(c->getParent()->getTag(), 10006);
    // Id 0 and an id without a row both give null, so a caller has to check the result before
    // starting the effect.
    EXPECT_EQ(layer()->addEffect(0, false), nullptr);
    EXPECT_EQ(layer()->addEffect(424242, false), nullptr);
    EXPECT_FALSE(a->isRunning());  // the caller starts it
}

TEST_F(LayerTest, SnowflakesShareOneBatchAndGoAway) {
    for (int i = 0; i < 12; ++i) layer()->addSnow(engine::Vec2(100.0f + i, 300));
    // The snow batch uses 50000 both as its tag and as its depth.
    engine::Node* snow = childWithTag(layer(), 50000);
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(snow->getLocalZOrder(), 50000);
    EXPECT_EQ(snow->getChildrenCount(), 12u);
    // Looking up a child by tag gives a single node even if there were several, so the children
    // are counted by hand to prove that the twelve flakes did not each bring a batch.
    int batches = 0;
    for (engine::Node* n : layer()->getChildren()) batches += n->getTag() == 50000 ? 1 : 0;
    EXPECT_EQ(batches, 1);
    // The layer joins the running scene after the count of 12 has been taken, so no flake can have
    // finished before it is counted.
    scene->addChild(layer());
    // Sixty steps make one second, so 70 steps are about 1.17 s and outlast the longest fall. The
    // flakes go but the batch stays, which lets the next line still read it.
    step(70);  // at most 1.0 s of fall
    EXPECT_EQ(snow->getChildrenCount(), 0u);
}

TEST_F(LayerTest, HitNumbersAndTheHeadShotPicture) {
    scene->addChild(layer());
    engine::Vec2 at(400, 300);
    layer()->showHit(at, 25, battle::HIT_NORMAL);
    layer()->showHit(at, 50, battle::HIT_HEAD);
    std::vector<engine::Label*> labels;
    std::vector<engine::Sprite*> marks;
    // Both numbers have the same depth, so they keep the order in which they were shown: labels[0]
    // is the 25 and labels[1] the 50. The normal hit adds no sprite, so the one picture belongs to
    // the head shot.
    for (engine::Node* n : layer()->getChildren()) {
        if (auto* l = dynamic_cast<engine::Label*>(n)) labels.push_back(l);
        if (auto* s = dynamic_cast<engine::Sprite*>(n)) marks.push_back(s);
    }
    ASSERT_EQ(labels.size(), 2u);
    ASSERT_EQ(marks.size(), 1u);
    engine::Label* plain = labels[0];
    engine::Label* head = labels[1];
    EXPECT_EQ(plain->getString(), "-25");
    EXPECT_EQ(plain->getLocalZOrder(), 60000);
    EXPECT_EQ(plain->getBMFontFilePath(), "gui/font/sjszzt.fnt");
    EXPECT_EQ(plain->getColor(), engine::Color3B(255, 99, 71));
    EXPECT_FLOAT_EQ(plain->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(plain->getPosition().x, 400.0f);
    EXPECT_EQ(head->getString(), "-50");
    EXPECT_EQ(head->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_FLOAT_EQ(head->getScale(), 1.3f);
    // A head shot spreads around the hit point: the number goes 30 to the right, 400 + 30, and the
    // picture 30 to the left, 400 - 30. A normal hit stays at 400.
    EXPECT_FLOAT_EQ(head->getPosition().x, 430.0f);
    EXPECT_FLOAT_EQ(marks[0]->getPosition().x, 370.0f);
    EXPECT_FLOAT_EQ(marks[0]->getRotation(), -30.0f);
    EXPECT_EQ(marks[0]->getLocalZOrder(), 60000);
    step(40);  // 0.5 s up, faded out, gone
    EXPECT_EQ(layer()->getChildrenCount(), 0u);
}

// Numbers shown after earlier ones have floated away look and float like the first ones did:
// nothing of a head shot's size, colour, fade or place stays with the next number.
TEST_F(LayerTest, LaterHitNumbersLookAndFloatLikeTheFirst) {
    scene->addChild(layer());
    engine::Vec2 first(400, 300);
    // A head shot runs to its end first, so the plain number that follows comes after one that was
    // red, 1.3 in size, faded out and shifted by 30.
    layer()->showHit(first, 50, battle::HIT_HEAD);
    step(40);
    ASSERT_EQ(layer()->getChildrenCount(), 0u);
    // The full rise of a number or picture is 60 design units times the height scale, so it is
    // computed here and not written as a constant.
    float lift = 60.0f * GameManager::GetSingleton()->getGameHeightScale();
    // Both lists are cleared on each call, so pointers gathered for an earlier hit never mix with
    // the nodes on the layer now.
    auto shown = [this](std::vector<engine::Label*>& labels, std::vector<engine::Sprite*>& marks) {
        labels.clear();
        marks.clear();
        for (engine::Node* n : layer()->getChildren()) {
            if (auto* l = dynamic_cast<engine::Label*>(n)) labels.push_back(l);
            if (auto* s = dynamic_cast<engine::Sprite*>(n)) marks.push_back(s);
        }
    };
    std::vector<engine::Label*> labels;
    std::vector<engine::Sprite*> marks;
    // The first round follows a single head shot and the second follows two at once, so both kinds
    // of predecessor are covered.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        engine::Vec2 at(600, 200);
        layer()->showHit(at, 7, battle::HIT_NORMAL);
        shown(labels, marks);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_TRUE(marks.empty());
        EXPECT_EQ(labels[0]->getString(), "-7");
        EXPECT_EQ(labels[0]->getColor(), engine::Color3B(255, 99, 71));
        EXPECT_FLOAT_EQ(labels[0]->getScale(), 1.0f);
        EXPECT_EQ(labels[0]->getOpacity(), 255);
        EXPECT_EQ(labels[0]->getPosition(), engine::Vec2(600, 200));
        EXPECT_EQ(labels[0]->getLocalZOrder(), 60000);
        step(18);  // 0.3 s: on its way up and fading
        EXPECT_GT(labels[0]->getPosition().y, 200.0f);
        EXPECT_FLOAT_EQ(labels[0]->getPosition().x, 600.0f);
        EXPECT_LT(labels[0]->getOpacity(), 255);
        // With the 18 steps above this makes 40, about 0.67 s, which is past the 0.5 s life of a
        // number.
        step(22);
        EXPECT_EQ(layer()->getChildrenCount(), 0u);

        // Two head shots at once: two numbers and two pictures, each at its own place.
        engine::Vec2 a(300, 100), b(800, 400);
        layer()->showHit(a, 11, battle::HIT_HEAD);
        layer()->showHit(b, 12, battle::HIT_HEAD);
        shown(labels, marks);
        ASSERT_EQ(labels.size(), 2u);
        ASSERT_EQ(marks.size(), 2u);
        EXPECT_EQ(labels[1]->getString(), "-12");  // the newest is drawn last
        EXPECT_FLOAT_EQ(labels[1]->getScale(), 1.3f);
        EXPECT_EQ(labels[1]->getColor(), engine::Color3B(255, 0, 0));
        // Each pair is placed from its own hit point: b at 800 gives a number at 830 and a picture
        // at 770, while a at 300 gives its picture at 270.
        EXPECT_EQ(labels[1]->getPosition(), engine::Vec2(830, 400));
        EXPECT_EQ(marks[0]->getPosition(), engine::Vec2(270, 100));
        EXPECT_EQ(marks[1]->getPosition(), engine::Vec2(770, 400));
        EXPECT_EQ(marks[1]->getOpacity(), 255);
        EXPECT_FLOAT_EQ(marks[1]->getRotation(), -30.0f);
        step(30);  // the end of the rise: at the top, faded out, and gone with it
        EXPECT_EQ(layer()->getChildrenCount(), 0u);
        // The nodes have already left the layer when they are read here, so these checks depend on
        // something other than the layer's child list still holding them.
        EXPECT_NEAR(labels[0]->getPosition().y, 100.0f + lift, 0.01f);
        EXPECT_NEAR(marks[1]->getPosition().y, 400.0f + lift, 0.01f);
    }
}

// A touch is claimed only while the battle has started and is not paused, won or behind the
// reward box; a refused touch never fires and its later phases do not reach the layer.
TEST_F(LayerTest, TouchesAreRefusedInEachStateThatRefusesThem) {
    enterBattle(1);
    // The first row is the state that accepts touches. Each other row changes exactly one flag
    // from it, so a refusal can be traced to that flag.
    struct Case {
        const char* what;
        bool started, paused, won, box, claimed;
    } cases[] = {
        {"running", true, false, false, false, true},   {"not started", false, false, false, false, false},
        {"paused", true, true, false, false, false},    {"won", true, false, true, false, false},
        {"box showing", true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All four flags are written on each pass, so nothing carries over from the case before.
        BattleState::setStarted(c.started);
        BattleState::setPaused(c.paused);
        BattleState::setWon(c.won);
        BattleState::setBoxShow(c.box);
        EXPECT_EQ(runner->touchDown(engine::Vec2(600, 300)), c.claimed);
        EXPECT_EQ(layer()->isTouching(), c.claimed);
        runner->touchMove(engine::Vec2(650, 320));
        EXPECT_EQ(layer()->isTouching(), c.claimed);
        // The position is compared for a claimed touch alone, since a refused one gives the layer
        // no position to keep.
        if (c.claimed) {
            EXPECT_EQ(layer()->getTouchPos(), engine::Vec2(650, 320));
        }
        // Lifting the finger ends the case with nothing held, so the next one starts clean whether
        // or not this touch was claimed.
        runner->touchUp(engine::Vec2(660, 330));
        EXPECT_FALSE(layer()->isTouching());
    }
}

// Two fingers on the field: lifting the second leaves the first one firing where it holds,
// and the fire stops with the last finger, whichever goes first.
TEST_F(LayerTest, TheFireStopsOnlyWhenTheLastFingerIsLifted) {
    enterBattle(1);
    BattleState::setStarted(true);
    for (bool firstUpFirst : {false, true}) {
        SCOPED_TRACE(firstUpFirst ? "the first finger lifted first" : "the second finger lifted first");
        ASSERT_TRUE(runner->touchDown(engine::Vec2(600, 300), 0));
        ASSERT_TRUE(runner->touchDown(engine::Vec2(900, 400), 1));
        // With two fingers down, the aim follows the one that landed last.
        EXPECT_EQ(layer()->getTouchPos(), engine::Vec2(900, 400));
        runner->touchUp(engine::Vec2(900, 400), firstUpFirst ? 0 : 1);
        EXPECT_TRUE(layer()->isTouching());
        // The finger still down is the one not just lifted: finger 1 if finger 0 went first,
        // otherwise finger 0.
        const int held = firstUpFirst ? 1 : 0;
        runner->touchMove(engine::Vec2(700, 320), held);
        EXPECT_TRUE(layer()->isTouching());
        EXPECT_EQ(layer()->getTouchPos(), engine::Vec2(700, 320));
        // A cancelled touch counts as a lift, so the fire does not hang when the last finger is
        // taken away by a cancel.
        runner->touchCancel(engine::Vec2(700, 320), held);
        EXPECT_FALSE(layer()->isTouching());
    }
}

TEST_F(LayerTest, StartReadsTheHerosPlaceAndFinishEmptiesEverything) {
    ASSERT_EQ(prepareLevel(1), 0);
    enterBattle(1);
    EXPECT_EQ(layer()->getGameId(), 1);
    float scale = GameManager::GetSingleton()->getGameHeightScale();
    // The x of 190 is used as it stands, and the y of 300 is multiplied by the height scale.
    EXPECT_EQ(layer()->getRolePos(), engine::Vec2(190, 300 * scale));  // "role_pos" 190_300
    EXPECT_TRUE(bm()->isInBattle());
    // An effect, a snowflake and a flying bullet are put on the layer so that finish has something
    // of each to remove.
    layer()->addEffect(5, false);
    layer()->addSnow(engine::Vec2(10, 10));
    engine::Vec2 from(100, 100), to(900, 100);
    layer()->addBullet(from, to, 0, config()->bulletTable.FindRowById(9602), 1, 1);
    EXPECT_FALSE(layer()->getNodeLayers().empty());

    layer()->finish();
    EXPECT_EQ(layer()->getChildrenCount(), 0u);
    EXPECT_TRUE(layer()->getNodeLayers().empty());
    EXPECT_EQ(layer()->getRole(), nullptr);
    EXPECT_EQ(bm()->getRole(), nullptr);
    EXPECT_FALSE(bm()->isInBattle());
    EXPECT_FALSE(bm()->isBattleStart());
    // The bullet pool is a singleton that lives outside the layer, so finish has to empty it as
    // well as the layer's own children.
    EXPECT_TRUE(battle::BulletFactory::GetSingleton()->getBullets().empty());
    // Touches are no longer heard.
    BattleState::setStarted(true);
    // The battle is marked as started just before this, so the refusal comes from the layer no
    // longer listening and not from the not-started state.
    EXPECT_FALSE(runner->touchDown(engine::Vec2(600, 300)));
    runner->touchUp(engine::Vec2(600, 300));
    BattleState::setStarted(false);

    // A second start builds everything again.
    enterBattle(1);
    EXPECT_NE(layer()->addEffect(5, false), nullptr);
    // One node layer, the one effect 5 has just asked for, shows that none from the first start is
    // left over.
    EXPECT_EQ(layer()->getNodeLayers().size(), 1u);
    layer()->finish();
    // A few frames run after the finish, so anything still scheduled for the removed nodes would
    // show up here.
    step(5);
}

TEST_F(LayerTest, ToolsByTypeAndDepth) {
    engine::Vec2 from(100, 100), to(500, 100);
    // Without a tool row nothing is created and the result is null.
    EXPECT_EQ(layer()->addTool(from, to, nullptr, 2, 1), nullptr);
    TableRow* bomb = addRow(config()->toolTable, {{"id", "9701"}, {"type", "1"}, {"is_font", "1"}}, true);
    TableRow* cloud = addRow(config()->toolTable, {{"id", "9702"}, {"type", "6"}, {"is_font", "0"}}, true);
    battle::Tool* a = layer()->addTool(from, to, bomb, 2, 1);
    battle::Tool* b = layer()->addTool(from, to, cloud, 2, 1);
    ASSERT_TRUE(a && b);
    // The is_font column picks the depth, 28000 for 1 and 0 for 0, while the type column picks the
    // class, with type 6 giving a Thunder.
    EXPECT_EQ(a->getLocalZOrder(), 28000);
    EXPECT_EQ(b->getLocalZOrder(), 0);
    EXPECT_NE(dynamic_cast<battle::Thunder*>(b), nullptr);
    EXPECT_EQ(dynamic_cast<battle::Thunder*>(a), nullptr);
}

// ---------------------------------------------------------------- health bars

class BloodBarTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        // The bars are children of the layer, and their hold and fade advance only while the layer
        // is in the running scene.
        scene->addChild(layer());
        avatarRow = addRow(config()->avatarTable, {{"id", "9801"}, {"bloodheight", "1.5"}}, true);
        monsterRow = addRow(config()->monsterTable, {{"id", "9801"}, {"bodysize", "100"}}, true);
        // The monster is never added to a node, so the reference from new belongs to the fixture
        // and is given back in TearDown. Its rows give a bar height of 1.5 x 100 = 150.
        monster = new RowMonster(avatarRow, monsterRow);
        monster->place(engine::Vec2(700, 200));
    }
    void TearDown() override {
        monster->release();
        LayerTest::TearDown();
    }
    TableRow* avatarRow = nullptr;
    TableRow* monsterRow = nullptr;
    RowMonster* monster = nullptr;
};

TEST_F(BloodBarTest, ShowsThePercentHoldsFadesAndFreesItself) {
    battle::HealthBar* bar = bm()->findCanUseBloodBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), layer());
    EXPECT_EQ(bar->getLocalZOrder(), 1000000);
    EXPECT_FLOAT_EQ(bar->getBar()->getPercent(), 100.0f);
    bar->show(monster, 40);
    EXPECT_TRUE(bar->isShowing());
    EXPECT_FLOAT_EQ(bar->getBar()->getPercent(), 40.0f);
    EXPECT_EQ(bar->getPosition(), engine::Vec2(700, 350));  // 1.5 x 100 above the monster
    // The hold lasts 0.2 s and the fade 0.5 s. The three checks fall at 0.18 s in the hold, at
    // 0.48 s in the fade and at 0.78 s, after the end at 0.7 s.
    runner->advance(0.18);
    EXPECT_EQ(bar->getOpacity(), 255);  // held
    runner->advance(0.3);
    EXPECT_GT(bar->getOpacity(), 0);
    EXPECT_LT(bar->getOpacity(), 255);  // fading
    EXPECT_TRUE(bar->isShowing());
    runner->advance(0.3);
    EXPECT_FALSE(bar->isShowing());
    // A finished bar is parked far off the field instead of being removed, which leaves it ready
    // for the next hit.
    EXPECT_EQ(bar->getPosition(), engine::Vec2(-1000, -1000));
    EXPECT_EQ(bm()->findCanUseBloodBar(), bar);  // the first candidate again
}

TEST_F(BloodBarTest, ASecondHitRestartsTheHold) {
    battle::HealthBar* bar = bm()->findCanUseBloodBar();
    bar->show(monster, 80);
    runner->advance(0.3);
    EXPECT_LT(bar->getOpacity(), 255);
    bar->show(monster, 60);
    EXPECT_EQ(bar->getOpacity(), 255);
    // This is 0.8 s after the first hit, whose own run would have ended at 0.7 s. The bar still
    // shows, so the second show must have replaced the first run and not just reset the opacity.
    runner->advance(0.5);
    EXPECT_TRUE(bar->isShowing());  // 0.2 s hold and 0.5 s fade from the second hit
    runner->advance(0.3);
    EXPECT_FALSE(bar->isShowing());
}

TEST_F(BloodBarTest, ThePoolGrowsOnlyWhenEveryBarIsShowing) {
    battle::HealthBar* a = bm()->findCanUseBloodBar();
    // Asking for a bar does not reserve it. It stays free until show is called, so two requests in
    // a row give the same one.
    EXPECT_EQ(bm()->findCanUseBloodBar(), a);
    a->show(monster, 50);
    battle::HealthBar* b = bm()->findCanUseBloodBar();
    EXPECT_NE(b, a);
    EXPECT_EQ(bm()->getBloodBars().size(), 2u);
    // The battle's clean-up lets the bars go; the layer's finish removes them.
    layer()->finish();
    EXPECT_TRUE(bm()->getBloodBars().empty());
    step(60);  // a fade that was running reaches nothing
}

TEST_F(BloodBarTest, TheHeightIsTheWholePartOfBloodHeightTimesBodySize) {
    // The cells are changed through the rows the monster already points to, and this has to happen
    // before show, which places the bar.
    avatarRow->Get("bloodheight") = TableCell("2");
    monsterRow->Get("bodysize") = TableCell("0.75");
    battle::HealthBar* bar = bm()->findCanUseBloodBar();
    bar->show(monster, 10);
    // The product 1.5 is cut to 1, giving 200 + 1. Cutting 0.75 before multiplying would give 200,
    // and rounding the product up would give 202.
    EXPECT_EQ(bar->getPosition(), engine::Vec2(700, 201));  // (int)(2 x 0.75)
}

// ---------------------------------------------------------------- the bullet pool

// The key is the row and the index the bullet was prepared with; a finished bullet of that
// key is handed back, in creation order.
TEST_F(LayerTest, ThePoolHandsBackABulletOfTheSameRowAndIndex) {
    battle::BulletFactory* pool = battle::BulletFactory::GetSingleton();
    TableRow* rowA = config()->bulletTable.FindRowById(9602);
    TableRow* rowB = config()->bulletTable.FindRowById(1);
    EXPECT_EQ(pool->getBullet(nullptr, 1), nullptr);
    // This lookup searches without creating, so on an empty pool it gives null and the pool stays
    // empty.
    EXPECT_EQ(pool->findCanUseBullet(rowA, 1), nullptr);
    engine::Vec2 from(100, 100), to(900, 100);
    layer()->addBullet(from, to, 0, nullptr, 1, 1);  // no row: nothing
    EXPECT_TRUE(pool->getBullets().empty());

    layer()->addBullet(from, to, 0, rowA, 1, 1);
    ASSERT_EQ(pool->getBullets().size(), 1u);
    battle::Bullet* a1 = pool->getBullets().at(0);
    // The bullet hangs on the batch of its own row, the same node that getNodeLayer finds again by
    // tag.
    EXPECT_EQ(a1->getParent(), layer()->getNodeLayer(9602, BattleLayer::KIND_BULLET, nullptr));
    EXPECT_EQ(pool->findCanUseBullet(rowA, 1), nullptr);  // still in flight
    // Ending the burst by hand marks the bullet as finished without running its flight.
    a1->onExplosionEnd(nullptr);                          // its burst is over
    EXPECT_EQ(pool->findCanUseBullet(rowA, 1), a1);
    // The same row with another index does not match, nor does the same index with another row on
    // the next line. Both parts of the key have to agree.
    EXPECT_EQ(pool->findCanUseBullet(rowA, 2), nullptr);
    EXPECT_EQ(pool->findCanUseBullet(rowB, 1), nullptr);

    layer()->addBullet(from, to, 0, rowA, 1, 2);  // another index: another bullet
    layer()->addBullet(from, to, 0, rowB, 1, 1);  // another row: another bullet
    // The finished bullet was free during both calls, yet the pool grew from 1 to 3 because
    // neither key was its own.
    EXPECT_EQ(pool->getBullets().size(), 3u);
    layer()->addBullet(from, to, 0, rowA, 1, 1);  // the finished one of that key again
    EXPECT_EQ(pool->getBullets().size(), 3u);
    a1->onExplosionEnd(nullptr);
    // With a finished bullet of this key at hand, getBullet returns that one instead of making a
    // fourth, and it is still attached to its batch.
    EXPECT_EQ(pool->getBullet(rowA, 1), a1);
    EXPECT_EQ(a1->getParent(), layer()->getNodeLayer(9602, BattleLayer::KIND_BULLET, nullptr));

    EXPECT_TRUE(pool->cleanup());
    EXPECT_TRUE(pool->getBullets().empty());
    // The logged number is the size before emptying: 3 here and 0 for the second call, which
    // succeeds on an empty pool too.
    EXPECT_EQ(logCount("--------BulletNum:3-------------"), 1);
    EXPECT_TRUE(pool->cleanup());
    EXPECT_EQ(logCount("--------BulletNum:0-------------"), 1);
}

}  // namespace battletest
