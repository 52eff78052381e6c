// The battle layer: node layers and depths, snow, hit numbers and touches.
#include "battle/battle_layer.h"

#include <algorithm>
#include <cstddef>
#include <ctime>

#include <string>

#include "battle/battle_config.h"
#include "battle/battle_manager.h"
#include "battle/bullet.h"
#include "battle/bullet_factory.h"
#include "battle/effect.h"
#include "battle/role.h"
#include "battle/thunder.h"
#include "battle/tool.h"
#include "core/base_function.h"
#include "core/cell_parser.h"
#include "core/game_random.h"
#include "core/screen_size.h"
#include "engine/action/actions_ease.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/event.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"

namespace {

// Holds what a battle draws and turns touches into the hero's aim. Bullets, effects and snow go
// under shared holder nodes that getNodeLayer makes on first use, while tools and hit numbers hang
// on the layer itself. Tools, effects and hit numbers are kept in lists with a reference of their
// own and used again instead of being made anew. start opens the battle and finish takes it down
// in a fixed order; the hit numbers alone outlive finish and are released in the destructor.
constexpr int kNodeLayerCapacity = 100;
// Thrown tools kept at once without growing the list (a crowded field throws a handful).
constexpr std::size_t kKeptToolsReserve = 16;
constexpr float kRiseSeconds = 0.5f;
// Hold and fade together last as long as the rise (0.2 + 0.3 = 0.5), so a hit number is gone just
// as it reaches the top.
constexpr float kHoldSeconds = 0.2f;
constexpr float kFadeSeconds = 0.3f;

battle::BattleManager* battleManager() { return Singleton<battle::BattleManager>::GetSingleton(); }

// A move to a point that can be told another point for its next run (as a move to would be
// made anew for each).
class RiseTo : public engine::MoveBy {
public:
    static RiseTo* create(float seconds) {
        auto* rise = new RiseTo();
        rise->setDuration(seconds);
        rise->autorelease();
        return rise;
    }
    // Copies the end point too; a plain MoveBy copy would carry only the distance.
    RiseTo* clone() const override {
        RiseTo* copy = create(duration_);
        copy->end = end;
        return copy;
    }
    void setEnd(const engine::Vec2& to) { end = to; }
    void startWithTarget(engine::Node* target) override {
        // The base call must come first, as it records start_. The distance is then worked out
        // anew at every run: from y 200 to an end of 260 it is 60, whatever the run before had.
        engine::MoveBy::startWithTarget(target);
        delta_ = end - start_;
    }

private:
    engine::Vec2 end;
};

}  // namespace

BattleLayer::BattleLayer() {
    GameRandom::seed(static_cast<unsigned int>(std::time(nullptr)));
}

BattleLayer::~BattleLayer() {
    releaseKeptTools();
    releaseSpareEffects();
    for (engine::Node* n : nodeLayers) n->release();
    nodeLayers.clear();
    for (std::vector<HitFloat>* kept : {&hitNumbers, &headMarks}) {
        for (HitFloat& f : *kept) {
            // The motion's last step holds a bare pointer to the node, so the motion is stopped
            // before the node's reference is given up.
            f.node->stopAllActions();
            f.node->release();
            f.motion->release();
        }
        kept->clear();
    }
}

bool BattleLayer::init() {
    if (!engine::Layer::init()) return false;
    setContentSize(ScreenSize::GetSingleton()->getGameSize());
    keptTools.reserve(kKeptToolsReserve);
    return true;
}

// Finds or makes the holder for one kind and id, under the tag depth + row id. Snow and armatures
// leave tagId at 0, so each of them shares a single holder. Null comes back for an id below 1, an
// unknown kind, a missing row or a node that could not be made. A caller that already has the row
// passes it to save the search by id.
engine::Node* BattleLayer::getNodeLayer(int id, int kind, TableRow* row) {
    if (id < 1) return nullptr;
    CommonConfig* cfg = BattleConfig::config();
    int z = 0;
    // The texture is named only when the layer is made: finding an existing one (at every
    // shot) builds no text.
    const std::string* texturePath = nullptr;
    bool sheetPicture = false;  // the path names a sheet: its picture is the path + ".png"
    int tagId = 0;
    switch (kind) {
        case KIND_SNOW:
            z = kZSnow;
            break;
        case KIND_BULLET:
            z = kZBullet;
            if (row == nullptr) row = cfg->bulletTable.FindRowById(id);
            if (row == nullptr) return nullptr;
            // A bullet drawn by an effect is filed under the effect's row, not its own. Its tag is
            // then the same as that of a front effect with that id, and both share one holder and
            // picture.
            if (row->Get("effect").toInt() >= 1) {
                z = kZFront;
                row = cfg->effectTable.FindRowById(row->Get("effect").toInt());
                if (row == nullptr) return nullptr;
                texturePath = &row->Get("path").str();
                sheetPicture = true;
            } else {
                texturePath = &row->Get("pic").str();
            }
            tagId = row->Get("id").toInt();
            break;
        case KIND_EFFECT:
            z = kZFront;
            if (row == nullptr) row = cfg->effectTable.FindRowById(id);
            if (row == nullptr) return nullptr;
            texturePath = &row->Get("path").str();
            sheetPicture = true;
            if (row->Get("isfront").toInt() < 1) z = kZBackEffect;
            tagId = row->Get("id").toInt();
            break;
        case KIND_ARMATURE:
            z = kZArmature;
            // The row is used only to refuse ids that the avatar table lacks; all armatures go
            // into one plain node.
            if (row == nullptr) row = cfg->avatarTable.FindRowById(id);
            if (row == nullptr) return nullptr;
            break;
        default:
            return nullptr;
    }
    int tag = z + tagId;
    if (engine::Node* found = getChildByTag(tag)) return found;
    engine::Node* made = nullptr;
    if (kind == KIND_ARMATURE) {
        made = engine::Node::create();
    } else {
        std::string texture = texturePath == nullptr ? std::string(kSnowPicture)
                              : sheetPicture         ? *texturePath + ".png"
                                                     : *texturePath;
        made = engine::SpriteBatchNode::create(texture, kNodeLayerCapacity);
    }
    if (made == nullptr) return nullptr;
    made->setTag(tag);
    // The list's own reference, besides the one addChild takes; finish and the destructor give it
    // back.
    made->retain();
    nodeLayers.push_back(made);
    addChild(made, z);
    return made;
}

void BattleLayer::addNode(engine::Node* node, int z) {
    if (node) addChild(node, z);
}

Effect* BattleLayer::addEffect(int effectId, bool reversed) {
    // The holder is looked up first, so no effect is made when there is nowhere to put it.
    engine::Node* holder = getNodeLayer(effectId, KIND_EFFECT, nullptr);
    if (holder == nullptr) return nullptr;
    Effect* effect = Effect::create(effectId, reversed);
    if (effect == nullptr) return nullptr;
    holder->addChild(effect);
    return effect;
}

void BattleLayer::addSnow(engine::Vec2 pos) {
    engine::Node* batch = getNodeLayer(1, KIND_SNOW, nullptr);
    if (batch == nullptr) return;
    engine::Sprite* flake = engine::Sprite::create(kSnowPicture);
    if (flake == nullptr) return;
    int fall = BaseFunction::Random(100, 130);
    // Whole draws are scaled down to fractions: a 9 here makes 0.9 s, and a 3 on the next line
    // makes a scale of 0.6.
    float seconds = static_cast<float>(BaseFunction::Random(8, 10)) / 10.0f;
    float scale = static_cast<float>(BaseFunction::Random(1, 8)) / 5.0f;
    batch->addChild(flake);
    flake->setScale(scale);
    flake->setPosition(pos);
    flake->runAction(engine::Sequence::create(engine::MoveBy::create(seconds, engine::Vec2(0.0f, -(float)fall)),
                                              engine::RemoveSelf::create()));
    // Runs beside the fall for the same time and stops at opacity 100, so the flake is still
    // partly visible when the sequence removes it.
    flake->runAction(engine::FadeTo::create(seconds, 100));
}

void BattleLayer::addBullet(engine::Vec2& from, engine::Vec2& to, int owner, TableRow* bulletRow, int level,
                             int index) {
    if (bulletRow == nullptr) return;
    engine::Node* holder = getNodeLayer(bulletRow->Get("id").toInt(), KIND_BULLET, bulletRow);
    if (holder == nullptr) return;
    battle::Bullet* bullet = battle::BulletFactory::GetSingleton()->getBullet(bulletRow, index);
    if (bullet == nullptr) return;
    // Comes before both branches, so the bullet has its path, owner and level by the time it is
    // added or told to go.
    bullet->prepare(owner, from, to, level, index);
    // The factory may hand back a bullet that still hangs on a holder. Adding it a second time
    // would be wrong, so that one is only started again.
    if (bullet->getParent() == nullptr) {
        holder->addChild(bullet);
    } else {
        bullet->go();
    }
}

battle::Tool* BattleLayer::addTool(engine::Vec2& from, engine::Vec2& to, TableRow* toolRow, int owner,
                                     int level) {
    if (toolRow == nullptr) return nullptr;
    battle::Tool* tool = nullptr;
    // Types below TOOL_TURRET come from the kept list; the others are made as a new Thunder at
    // each call and are not kept here.
    if (toolRow->Get("type").toInt() < battle::TOOL_TURRET) {
        tool = freeTool(toolRow);
    } else {
        tool = battle::Thunder::create(toolRow);
    }
    if (tool == nullptr) return nullptr;
    tool->prepare(from, to, owner, level);
    addChild(tool, toolRow->Get("is_font").toInt() >= 1 ? kZFrontTool : kZTool);
    return tool;
}

// Walks the kept tools for a spare one that accepts this row, and adds a new one to the list when
// none does. A spare that refuses the row stays for a later call. Tools that left the field
// without becoming spare are dropped on the way, so the list does not fill up with them.
battle::Tool* BattleLayer::freeTool(TableRow* row) {
    for (std::size_t i = 0; i < keptTools.size();) {
        battle::Tool* kept = keptTools[i];
        if (kept->isSpare()) {
            // reuse can say no, so its answer decides, and the search goes on to the next tool.
            if (kept->reuse(row)) return kept;
        } else if (kept->getParent() == nullptr && kept->getReferenceCount() == 1) {
            // Taken off the layer while in play and held by no one else: it goes as it would
            // have without the layer keeping it.
            keptTools.erase(keptTools.begin() + static_cast<std::ptrdiff_t>(i));
            kept->release();
            // After the erase the next tool sits at the same index, so i must not advance.
            continue;
        }
        ++i;
    }
    battle::Tool* made = battle::Tool::create(row);
    if (made == nullptr) return nullptr;
    // This is the single reference that the count of 1 above refers to.
    made->retain();
    keptTools.push_back(made);
    return made;
}

// Takes an effect off the field and into the spare list. An effect that is refused (reversed,
// already listed, or beyond the kSpareEffects limit) is left exactly as it was, still on its
// parent. Reversed ones stay out because takeEffect matches by id alone and promises an unreversed
// effect.
void BattleLayer::keepSpareEffect(Effect* effect) {
    if (effect == nullptr || effect->isReversed() || spareEffects.size() >= kSpareEffects) return;
    // A second entry for the same effect would let takeEffect hand it out twice.
    if (std::find(spareEffects.begin(), spareEffects.end(), effect) != spareEffects.end()) return;
    // Must precede removeFromParent: the parent may hold the last reference, and the effect would
    // be destroyed before it reached the list.
    effect->retain();
    effect->stop();
    effect->unbind();
    effect->removeFromParent();
    spareEffects.push_back(effect);
}

Effect* BattleLayer::takeEffect(int effectId) {
    for (std::size_t i = 0; i < spareEffects.size(); ++i) {
        Effect* effect = spareEffects[i];
        // A listed effect that has been put on a parent again is in use, so it is passed over.
        if (effect->getId() != effectId || effect->getParent() != nullptr) continue;
        spareEffects.erase(spareEffects.begin() + static_cast<std::ptrdiff_t>(i));
        // As a new one would be: upright, shown, whole.
        effect->setRotation(0.0f);
        effect->setVisible(true);
        effect->setOpacity(255);
        effect->autorelease();  // the list's hold passes to the caller, as create() hands it
        return effect;
    }
    return Effect::create(effectId, false);
}

void BattleLayer::releaseSpareEffects() {
    std::vector<Effect*> gone;
    // The list is emptied before anything is released, so code run by a destructor cannot find a
    // released effect in it.
    gone.swap(spareEffects);
    for (Effect* e : gone) e->release();
}

void BattleLayer::releaseKeptTools() {
    std::vector<battle::Tool*> gone;
    gone.swap(keptTools);
    for (battle::Tool* t : gone) t->release();
    // The swap gave the reserved storage away with the old list, so it is reserved again for the
    // next battle.
    keptTools.reserve(kKeptToolsReserve);
}

// Shows value with a minus sign always put in front, so 25 reads "-25"; callers pass the amount as
// a positive number. A head hit is larger and red, and adds a picture: the number stands 30 to the
// right of pos and the mark 30 to the left, both rising to the same height. If the mark cannot be
// made, the number still shows.
void BattleLayer::showHit(engine::Vec2& pos, int value, int hitType) {
    // Built in place: GCC 12 at -O3 warns falsely about the overlap of a literal + to_string.
    std::string text = std::to_string(value);
    text.insert(text.begin(), '-');
    HitFloat* number = freeHitFloat(hitNumbers, false);
    if (number == nullptr) return;
    auto* label = static_cast<engine::Label*>(number->node);
    label->setString(text);
    bool head = hitType == battle::HIT_HEAD;
    float lift = 60.0f * ScreenSize::GetSingleton()->getGameHeightScale();
    if (head) {
        // Color and scale are set in both branches because the label is reused and still has those
        // of its last hit.
        label->setColor(engine::Color3B(255, 0, 0));
        label->setScale(1.3f);
    } else {
        label->setColor(engine::Color3B(255, 99, 71));
        label->setScale(1.0f);
    }
    addChild(label, kZHitNum);
    label->setPosition(engine::Vec2(head ? pos.x + 30.0f : pos.x, pos.y));
    // Must follow setPosition, as startFloat reads the label's x to rise straight up.
    startFloat(*number, pos.y + lift);
    if (head) {
        HitFloat* mark = freeHitFloat(headMarks, true);
        if (mark) {
            mark->node->setPosition(engine::Vec2(pos.x - 30.0f, pos.y));
            addChild(mark->node, kZHitNum);
            startFloat(*mark, pos.y + lift);
        }
    }
}

// An entry is free when its node has no parent, which is how its motion leaves it at the end. The
// list thus grows only to the largest number of hits shown at once. The pointer returned is good
// until the next entry is added to the same list; showHit can hold two because they come from
// different lists.
BattleLayer::HitFloat* BattleLayer::freeHitFloat(std::vector<HitFloat>& kept, bool picture) {
    for (HitFloat& f : kept) {
        if (f.node->getParent() == nullptr) {
            // The last run ended with a fade to nothing, so a reused node would otherwise stay
            // invisible.
            f.node->setOpacity(255);
            return &f;
        }
    }
    engine::Node* node = nullptr;
    if (picture) {
        engine::Sprite* mark = engine::Sprite::create(kHeadShotPicture);
        if (mark) mark->setRotation(-30.0f);
        node = mark;
    } else {
        node = engine::Label::createWithBMFont(kHitFont, "", engine::TextHAlignment::LEFT, 0);
    }
    if (node == nullptr) return nullptr;
    // Up with an overshoot while it fades after a moment, then off the layer and free.
    RiseTo* rise = RiseTo::create(kRiseSeconds);
    engine::Action* motion = engine::Sequence::create(
        engine::Spawn::create(engine::EaseBackOut::create(rise),
                              engine::Sequence::create(engine::DelayTime::create(kHoldSeconds),
                                                       engine::FadeOut::create(kFadeSeconds))),
        engine::CallFunc::create([node] { node->removeFromParentAndCleanup(true); }));
    node->retain();
    // Keeps the whole action tree, including rise, for later runs. The engine drops its own
    // reference when a run ends.
    motion->retain();
    kept.push_back({node, motion, rise});
    return &kept.back();
}

void BattleLayer::startFloat(HitFloat& f, float y) {
    // The end point has to be in place before runAction, because RiseTo turns it into a distance
    // when it starts.
    static_cast<RiseTo*>(f.rise)->setEnd(engine::Vec2(f.node->getPosition().x, y));
    f.node->runAction(f.motion);
}

void BattleLayer::start(int level) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // Touches accepted by onTouchBegan are not passed on to listeners behind this layer; refused
    // ones are.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    touching = false;
    touchCount = 0;
    gameId = level;
    CellParser::readStringData(BattleConfig::iniText("role_pos"), rolePos, 1.0f);
    // Only y is scaled to the screen height; x is used as the configuration gives it.
    rolePos.y *= ScreenSize::GetSingleton()->getGameHeightScale();
    battleManager()->setInBattle(true);
    // Without a hero no allies are made either. Otherwise the hero is placed and armed before
    // createAllys runs.
    role = battleManager()->createRole();
    if (role) {
        role->setPos(rolePos, true);
        role->setWeapons();
        battleManager()->createAllys();
    }
}

// Takes the battle down from the top: first the touch listener, so no touch arrives halfway, then
// the units, the holders and the kept lists. Hit numbers are only taken off the layer. Having no
// parent, they count as free, and the next battle uses them again.
void BattleLayer::finish() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this, false);
    touching = false;
    touchCount = 0;
    // The units go first: nothing below keeps a pointer to a node that leaves here.
    role = nullptr;
    battleManager()->finishGame();
    battleManager()->setInBattle(false);
    for (engine::Node* n : nodeLayers) {
        n->removeAllChildren();
        // Gives back only the list's reference. The layer still holds the node as a child until
        // removeAllChildren below.
        n->release();
    }
    nodeLayers.clear();
    removeAllChildren();
    releaseKeptTools();
    releaseSpareEffects();
}

bool BattleLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    (void)event;
    battle::BattleManager* b = battleManager();
    // A refused touch sends no moved or ended event, so it must not be counted; that is why this
    // check stands before ++touchCount.
    if (!b->isBattleStart() || b->isBattlePause() || b->getGameIsWin() || b->isBoxShow()) return false;
    touchPos = touch->getLocation();
    // Fires at once, so that even a very short tap gives a shot.
    if (role) role->fireWeapon(touchPos);
    touching = true;
    ++touchCount;
    return true;
}

void BattleLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    (void)event;
    // With two fingers down, the aim follows whichever moved last.
    touchPos = touch->getLocation();
    touching = true;
}

void BattleLayer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    (void)event;
    // A second finger lifted while the first still holds leaves the fire where it is.
    if (touchCount > 0) --touchCount;
    if (touchCount > 0) return;
    touching = false;
    touchPos = touch->getLocation();
}

void BattleLayer::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    (void)event;
    if (touchCount > 0) --touchCount;
    // The aim stays at the last touchPos here, unlike at a normal lift, which moves it to where
    // the finger left.
    touching = touchCount > 0;
    engine::Vec2 p = touch->getLocation();
    engine::logf(engine::LogLevel::Debug, "battle touch cancelled at %d,%d", (int)p.x, (int)p.y);
}

void BattleLayer::cleanup() {
    engine::Layer::cleanup();
    // The layer does not own the hero, so it only forgets the pointer; the touch handler checks it
    // for null.
    role = nullptr;
}

void BattleLayer::onEnter() {
    engine::Layer::onEnter();
}

void BattleLayer::onExit() {
    engine::Layer::onExit();
}

void BattleLayer::tick(float dt) {
    (void)dt;
}
