// The battle HUD: rewards dropped on the field and the timed reward box, collecting them, the
// coin counter, and holding the end of the battle back while rewards are pending.
#include "ui/hud/battle_drops.h"

#include <algorithm>
#include <string>

#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/effect.h"
#include "battle/role.h"
#include "core/base_function.h"
#include "core/cell_parser.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/guide_manager.h"
#include "progression/item_grant.h"
#include "progression/player_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/pic_make.h"
#include "ui/hud/battle.h"
#include "ui/hud/battle_guns.h"
#include "ui/hud/battle_helpers.h"
#include "ui/hud/battle_rage.h"
#include "ui/hud/battle_tools.h"
#include "window_ids.h"

namespace ui::window {

using namespace battlehud;

namespace {

constexpr int kSoundClick = 1003;
constexpr int kSourceBattleDrop = 5;  // where a grant came from, in the player's reports
// The three z-orders belong to different parents: this one sorts holders on the reward layer,
// kCountZ sorts the parts inside one holder, and kMarkerZ sorts the marker on the battle layer.
// Their sizes therefore say nothing about each other.
constexpr int kHolderZ = 10000000;
constexpr int kCountZ = 10000;
constexpr int kMarkerZ = 1000000;
constexpr const char* kMarkerPicture = "other/target_green.png";
constexpr float kMarkerScale = 0.6f;
const engine::Vec2 kMarkerAbove(0.0f, 100.0f);
// Between two marked drops the marker is parked here, at negative coordinates, instead of being
// removed, so the same blinking sprite can be moved to the next drop.
const engine::Vec2 kMarkerAway(-100.0f, -100.0f);
const engine::Size kDropIconSize(80.0f, 80.0f);

// The timed box: its frame effect and the effect's runs.
constexpr int kTimedBoxEffect = 31;
constexpr const char* kTimedBoxEffectName = "eff";
constexpr int kBoxArrives = 1;
constexpr int kBoxWaits = 2;
constexpr int kBoxVanishes = 3;
const engine::Size kTimedBoxSize(110.0f, 70.0f);
// The tutorial's condition "rage collected" on this screen.
constexpr int kGuideRageCollected = 1;

battle::BattleManager* battle() {
    return battle::BattleManager::GetSingleton();
}

// Gives null both for a null box and for one without the named child, which is the case when the
// effect could not be created. dropRewardTick then falls back to a plain fade.
Effect* boxEffect(engine::Node* box) {
    return box ? dynamic_cast<Effect*>(box->getChildByName(kTimedBoxEffectName)) : nullptr;
}

// The same fade for a holder's parts.
void fadeAway(engine::Node* node, float delay) {
    if (!node) return;
    // Whatever the node was running is dropped first, so no older action competes with the fade.
    node->stopAllActions();
    // Both branches are timed to end with the holder. A collected drop flies 0.5 and fades 0.5,
    // matching a delay of 0.5 plus a fade of 0.5; an expired one fades for 1.0 with no delay.
    if (delay > 0) {
        node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeOut::create(0.5f)));
    } else {
        node->runAction(engine::FadeOut::create(1.0f));
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The battle's course

void BattleDrops::find(Finder& find) {
    engine::Node* uiLayer = hud.getUiLayer();
    coinBox = find.get<engine::ui::Widget>(uiLayer, "coin_bg");
    rewardIcon = find.get<engine::ui::ImageView>(uiLayer, "icon_reward");
    // The icon and the number are looked up inside coinBox, so coinBox has to be found first.
    coinIcon = find.get<engine::ui::ImageView>(coinBox, "img_coin");
    coinNumber = find.get<engine::ui::TextAtlas>(coinBox, "coin_num");
}

void BattleDrops::post() {
    guideMarker = nullptr;
    // Counts the drops the tutorial still points at. markGuideDrop lowers it once per marked drop,
    // and clickDropIconEnd reads zero as "the last one has been marked".
    guideDropsLeft = 4;
    shownCoins = targetCoins = 0;
    CommonFunc::setMoneyIcon(coinIcon, coinNumber, ItemType::Coin, 0, false);
}

void BattleDrops::clear() {
    dropIcons.clear();
    guideMarker = nullptr;
}

// Ageing comes first, so checkRewardNum sees the list after expired records have left it and
// reports the field as it stands at the end of this tick.
void BattleDrops::tick(float dt) {
    dropRewardTick(dt);
    addCoinNumTick();
    checkRewardNum();
}

void BattleDrops::setPropNum(int n) {
    battle::BattleManager* manager = battle();
    // The old total must be read before addRewardNum runs, since it is where the count-up starts.
    // With 120 collected, a pick-up of 30 and a returned total of 150, the counter runs from 120
    // to 150. A count still running from an earlier pick-up jumps to its end here.
    shownCoins = manager->getRewardNum();
    targetCoins = manager->rewards().addRewardNum(n);
}

// ---------------------------------------------------------------------------------------------
// The records

BattleDrops::RewardList::iterator BattleDrops::findRecord(RewardList& list, const engine::Node* widget) {
    // A null widget matches nothing, so callers can pass on the result of a failed dynamic_cast
    // unchecked. The search only compares addresses and never reads the widget.
    if (!widget) return list.end();
    return std::find_if(list.begin(), list.end(),
                        [widget](const std::unique_ptr<RewardImgData>& r) { return r && r->widget == widget; });
}

// Releases one record and returns the iterator after it, so a loop can go on from there; the end
// iterator comes back unchanged. The widget itself stays on its layer, and whoever drops the
// record also sees to the node's removal.
BattleDrops::RewardList::iterator BattleDrops::dropRecord(RewardList& list, RewardList::iterator it) {
    if (it == list.end()) return it;
    // A tap already under way on the widget finds nothing to read: its touch goes off and the
    // links to the record are cut before the record is released.
    if (engine::ui::ImageView* widget = (*it)->widget) {
        widget->setTouchEnabled(false);
        // The two kinds of drop are linked differently. A timed box points straight at its record,
        // while a holder points at its picture and the picture at the record. If the pointer is
        // not the record, it is the picture, whose link has to be cut as well.
        if (widget->getUserData() != it->get()) {
            if (auto* picture = static_cast<engine::Node*>(widget->getUserData())) picture->setUserData(nullptr);
        }
        widget->setUserData(nullptr);
    }
    return list.erase(it);
}

// ---------------------------------------------------------------------------------------------
// Showing a drop

engine::ui::ImageView* BattleDrops::makeRewardHolder(int x, int y, int type, int id, int num) {
    // Builds the node for one drop from a copy of the rewardIcon template, so find() must have run
    // before. The picture is made first, and without one nothing is cloned.
    TypeIdNum item{type, id, num};
    engine::ui::ImageView* picture = PicMake::makePic(item);
    if (!picture) return nullptr;
    auto* holder = static_cast<engine::ui::ImageView*>(rewardIcon->clone());
    if (!holder) return nullptr;
    auto* spot = findChild<engine::ui::Widget>(holder, "icon");
    auto* count = findChild<engine::ui::TextBMFont>(holder, "num");
    holder->addChild(picture);
    if (spot) {
        picture->setPosition(spot->getPosition());
        spot->setLocalZOrder(0);
    }
    if (count) {
        // The count goes above the picture, which is added later than the template's own parts and
        // would otherwise be able to cover it.
        count->setLocalZOrder(kCountZ);
        count->setString(std::to_string(num));
    }
    holder->setPosition(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    PicMake::setIconSizeScale(picture, kDropIconSize);
    holder->setTouchEnabled(true);
    // The holder remembers its picture here; showReward, dropRewardTick and clickDropIconEnd cast
    // this pointer back to a node, so nothing else may be stored in it.
    holder->setUserData(picture);
    return holder;
}

void BattleDrops::showReward(int x, int y, int type, int id, int num) {
    engine::ui::ImageView* holder = makeRewardHolder(x, y, type, id, num);
    if (!holder) return;  // a type without a picture is not shown and gets no record

    IdNum rest;
    CellParser::readStringData(iniText("drop_reward_load_position"), rest);
    // The setting holds the lower and upper bound of the landing height, read into id and num;
    // they are no item here.
    const int landY = BaseFunction::Random(rest.id, rest.num);
    int dx = BaseFunction::Random(-20, 20);
    if (x > 1260) dx = -20;  // from the right edge it always comes back onto the field
    const float fx = static_cast<float>(dx);
    // The first jump does all the vertical travel, the other two only bounce on the spot reached.
    // Each moves dx sideways, so the drop rests at x + 3 * dx: from x = 1270 with dx = -20 it ends
    // at 1210.
    holder->runAction(engine::Sequence::create(
        engine::JumpBy::create(0.3f, engine::Vec2(fx, static_cast<float>(landY - y)), 40.0f, 1),
        engine::JumpBy::create(0.3f, engine::Vec2(fx, 0.0f), 25.0f, 1),
        engine::JumpBy::create(0.3f, engine::Vec2(fx, 0.0f), 10.0f, 1)));

    holder->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { onTouchDropIcon(s, t); });
    hud.getRewardLayer()->addChild(holder, kHolderZ);

    auto record = std::make_unique<RewardImgData>();
    record->leftTime = iniDouble("drop_reward_leftTime");
    record->type = type;
    record->id = id;
    record->num = num;
    record->widget = holder;
    // The record's address stays valid after the move into the list, because moving a unique_ptr
    // moves the ownership and not the object.
    static_cast<engine::Node*>(holder->getUserData())->setUserData(record.get());
    dropIcons.push_back(std::move(record));
    // Held from now, not from the next tick: a won battle ends in the tick's own step, before
    // the tick looks at the field again.
    battle()->ending().haveReward(true);

    markGuideDrop(engine::Vec2(static_cast<float>(x + 3 * dx), static_cast<float>(landY)));
}

void BattleDrops::markGuideDrop(engine::Vec2 rest) {
    // Outside the tutorial battle, or once the marked drops are used up, a drop neither pauses the
    // battle nor gets a marker.
    if (!battle()->isGuideBattle() || guideDropsLeft <= 0) return;
    guideDropsLeft -= 1;
    battle()->pauseBattle(true);
    if (!guideMarker) {
        guideMarker = engine::Sprite::create(kMarkerPicture);
        if (!guideMarker) return;
        BattleLayer::GetSingleton()->addNode(guideMarker, kMarkerZ);
        guideMarker->runAction(engine::RepeatForever::create(engine::Blink::create(0.5f, 1)));
    }
    guideMarker->setScale(kMarkerScale);
    guideMarker->setPosition(rest + kMarkerAbove);
}

// Puts the timed box on the battle layer. With an effect it becomes tappable only when
// onRewardEffectCallback sees the arrival run end, yet its time already counts from here.
void BattleDrops::showRewardByTime() {
    TypeIdNum item{ItemType::TimedBox, 0, 0};
    engine::ui::ImageView* box = PicMake::makePic(item);
    if (!box) return;
    box->ignoreContentAdaptWithSize(false);
    box->setContentSize(kTimedBoxSize);

    Effect* effect = Effect::create(kTimedBoxEffect, false);
    if (effect) {
        effect->setName(kTimedBoxEffectName);
        effect->bind(this, &BattleDrops::onRewardEffectCallback);
        box->addChild(effect);
        effect->setPosition(engine::Vec2(kTimedBoxSize.width * 0.5f, kTimedBoxSize.height * 0.5f));
        effect->start(false, kBoxArrives, 1.2f);
    }

    engine::Vec2 at;
    if (battle()->isGuideBattle()) {
        hud.tools().setThrowing(true);  // no tool drags while the tutorial points at the box
        CellParser::readStringData(iniText("guide_box_pos"), at, 1.0f);
    } else {
        RectData area;
        CellParser::readStringData(iniText("drop_reward_position"), area, 1.0f);
        const int ax = static_cast<int>(area.x);
        const int ay = static_cast<int>(area.y);
        // The area is a corner plus a size, while Random takes two bounds. A corner at x = 100
        // with a width of 300 gives a draw between 100 and 400.
        const int x = BaseFunction::Random(ax, static_cast<int>(area.w) + ax);
        const int y = BaseFunction::Random(ay, static_cast<int>(area.h) + ay);
        at = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
    }
    box->setPosition(at);
    box->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { onTouchDropBox(s, t); });
    BattleLayer::GetSingleton()->addNode(box, BattleLayer::kZFront);

    auto record = std::make_unique<RewardImgData>();
    record->leftTime = iniDouble("drop_reward_leftTime");
    record->type = ItemType::TimedBox;
    record->widget = box;
    box->setUserData(record.get());
    dropIcons.push_back(std::move(record));
    battle()->ending().haveReward(true);

    // Without its animation the box has nothing to wait for: it is there at once.
    if (!effect) {
        box->setTouchEnabled(true);
        markGuideDrop(at);
    }
}

// Moves the box on when one of its effect's runs ends: arrival leads to waiting and makes the box
// tappable, vanishing removes it. The vanishing run is started by dropRewardTick, not here.
void BattleDrops::onRewardEffectCallback(engine::Node* node) {
    auto* effect = dynamic_cast<Effect*>(node);
    if (!effect) return;
    auto* box = dynamic_cast<engine::ui::ImageView*>(effect->getParent());
    if (!box) return;
    if (effect->getAniIndex() == kBoxArrives) {
        if (findRecord(dropIcons, box) == dropIcons.end()) return;  // its time ran out on the way
        box->setTouchEnabled(true);
        effect->start(true, kBoxWaits, 2.0f);
        markGuideDrop(box->getPosition());
    } else if (effect->getAniIndex() == kBoxVanishes) {
        removeDropIconEnd(box);
    }
}

// ---------------------------------------------------------------------------------------------
// Ageing, the counter, the hold-back

void BattleDrops::dropRewardTick(float dt) {
    for (auto it = dropIcons.begin(); it != dropIcons.end();) {
        RewardImgData* record = it->get();
        record->leftTime -= dt;
        // The remaining time may go below zero: 0.01 left and a dt of 0.016 give -0.006, and the
        // drop expires in this tick.
        if (record->leftTime > 0) {
            ++it;
            continue;
        }
        engine::ui::ImageView* widget = record->widget;
        if (record->type == ItemType::TimedBox) {
            // The box vanishes and is removed at the end of that run.
            if (Effect* effect = boxEffect(widget)) {
                effect->start(false, kBoxVanishes, 1.2f);
            } else if (widget) {
                widget->runAction(engine::Sequence::create(
                    engine::FadeOut::create(1.0f),
                    engine::CallFuncN::create([this](engine::Node* n) { removeDropIconEnd(n); })));
            }
        } else if (widget) {
            widget->runAction(engine::Sequence::create(
                engine::FadeOut::create(1.0f),
                engine::CallFuncN::create([this](engine::Node* n) { removeDropIconEnd(n); })));
            // The picture is reached through the holder's user data, so this has to happen before
            // dropRecord clears that link.
            fadeAway(static_cast<engine::Node*>(widget->getUserData()), 0);
            fadeAway(findChild<engine::ui::TextBMFont>(widget, "num"), 0);
        }
        // The record goes at once while the node is still fading. From here on the drop can no
        // longer be collected and no longer holds back the end of the battle.
        it = dropRecord(dropIcons, it);
    }
}

void BattleDrops::addCoinNumTick() {
    if (shownCoins >= targetCoins) return;
    // Each tick closes a twentieth of the gap, so the count starts fast and slows down: from 100
    // towards 300 it goes to 110, then 119. Below a gap of 20 the division gives 0, and the
    // minimum step of 1 keeps it moving.
    int step = (targetCoins - shownCoins) / 20;
    if (step < 1) step = 1;
    shownCoins += step;
    if (shownCoins > targetCoins) shownCoins = targetCoins;
    coinNumber->setString(std::to_string(shownCoins));
}

void BattleDrops::checkRewardNum() {
    battle()->ending().haveReward(!dropIcons.empty());
}

// ---------------------------------------------------------------------------------------------
// Collecting a drop

void BattleDrops::onTouchDropIcon(engine::Ref* sender, TouchEventType type) {
    auto* holder = dynamic_cast<engine::Node*>(sender);
    // The record is taken from the live list, never from the widget: one that has expired or
    // was collected is gone and the tap does nothing.
    auto it = findRecord(dropIcons, holder);
    if (it == dropIcons.end() || (*it)->leftTime <= 0) return;
    if (!CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    clickDropIconEnd(it->get());
    // Searched again instead of reusing the iterator, which would be stale if handling the click
    // had changed the list. The record goes last because clickDropIconEnd reads it.
    dropRecord(dropIcons, findRecord(dropIcons, holder));
}

// Starts the flight of a collected drop to its place on the HUD; the reward itself is given on
// arrival, in dropIconMoveEnd.
void BattleDrops::clickDropIconEnd(RewardImgData* record) {
    if (!record || !record->widget) return;
    if (battle()->isGuideBattle()) {
        if (guideMarker) {
            battle()->pauseBattle(false);
            if (guideDropsLeft < 1) {
                guideMarker->removeFromParent();
                guideMarker = nullptr;
            } else {
                guideMarker->setPosition(kMarkerAway);
            }
        }
        // Once the last marked reward is in, the tools are the player's again.
        if (guideDropsLeft < 1) hud.tools().setThrowing(false);
    }

    engine::ui::ImageView* holder = record->widget;
    const engine::Vec2 target = flightTarget(record->type, record->id);
    fadeAway(static_cast<engine::Node*>(holder->getUserData()), 0.5f);
    fadeAway(findChild<engine::ui::TextBMFont>(holder, "num"), 0.5f);
    // Stops a bounce still under way, which would otherwise pull against the flight.
    holder->stopAllActions();
    holder->setTouchEnabled(false);
    // The record leaves the list right after this call, so the list no longer speaks for this
    // reward. This flag is raised for the flight and lowered in dropIconMoveEnd.
    battle()->ending().haveFlyReward(true);
    // Copied out because the record is released before the flight's callback runs.
    const int type = record->type;
    const int id = record->id;
    const int num = record->num;
    holder->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, target), engine::FadeOut::create(0.5f),
        engine::CallFuncN::create([this, type, id, num](engine::Node* n) { dropIconMoveEnd(n, type, id, num); })));
}

// The layer's origin is the answer whenever there is no target: an unlisted type, a missing node,
// or a tool or weapon without a button on the HUD.
engine::Vec2 BattleDrops::flightTarget(int type, int id) const {
    // A spot of the HUD in the reward layer's space (both layers cover the screen).
    auto onLayer = [this](const engine::Node* node) {
        if (!node || !node->getParent()) return engine::Vec2(0, 0);
        return hud.getRewardLayer()->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
    };
    // The flag selects the type the buttons' user data is cast to, so it must fit the list passed
    // in. A button without data counts as -1.
    auto buttonOf = [id](const engine::Vector<engine::ui::ImageView*>& buttons, bool tools) -> engine::Node* {
        for (engine::ui::ImageView* b : buttons) {
            const int owned = tools ? (b->getUserData() ? static_cast<ToolData*>(b->getUserData())->id : -1)
                                    : (b->getUserData() ? static_cast<WeaponData*>(b->getUserData())->id : -1);
            if (owned == id) return b;
        }
        return nullptr;
    };
    switch (type) {
        case ItemType::Coin:
            return onLayer(coinBox);
        case ItemType::Tool:
            if (engine::Node* b = buttonOf(hud.tools().getToolButtons(), true)) return onLayer(b);
            break;
        case ItemType::HealthDrop:
            return onLayer(hud.getHeroHpBox());
        case ItemType::Rage:
            return onLayer(hud.rage().getBox());
        case ItemType::Ammo:
            if (engine::Node* b = buttonOf(hud.guns().getGunButtons(), false)) return onLayer(b);
            break;
        default:
            break;
    }
    return engine::Vec2(0, 0);
}

void BattleDrops::dropIconMoveEnd(engine::Node* node, int type, int id, int num) {
    if (node) node->removeFromParent();
    // The grant comes before the switch, so the HUD parts refreshed below already show the new
    // amount.
    if (type != ItemType::Coin) ItemGrant::grant(type, id, num, true, kSourceBattleDrop);
    switch (type) {
        case ItemType::Coin:
            // The battle counts its pick-ups; they reach the player with the level's result.
            setPropNum(num);
            break;
        case ItemType::Tool:
            hud.tools().initToolsBtn(false);
            break;
        case ItemType::HealthDrop:
            // Negative damage heals; a battle without a hero heals no one.
            if (battle::Role* hero = battle()->getRole()) hero->beenHit(-num, 0);
            break;
        case ItemType::Rage:
            hud.rage().updateAnger(true);
            if (battle()->isGuideBattle())
                GuideManager::GetSingleton()->checkWinGuide(WindowId::Battle, kGuideRageCollected, 0);
            break;
        case ItemType::Ammo:
            hud.guns().updateAllButtons();
            break;
        default:
            break;
    }
    battle()->ending().haveFlyReward(false);
}

// ---------------------------------------------------------------------------------------------
// Opening the timed box

void BattleDrops::onTouchDropBox(engine::Ref* sender, TouchEventType type) {
    auto* box = dynamic_cast<engine::Node*>(sender);
    auto it = findRecord(dropIcons, box);
    if (it == dropIcons.end() || (*it)->leftTime <= 0) return;
    if (!CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    // The first iterator is not trusted across onTouchBtn; if the record has gone meanwhile, the
    // box is not opened.
    it = findRecord(dropIcons, box);
    if (it == dropIcons.end()) return;
    // The box goes in clickDropBoxEnd: its record leaves the list first.
    RewardImgData opened = **it;
    dropRecord(dropIcons, it);
    clickDropBoxEnd(&opened);
}

// Works on the caller's copy of the record, since the real one is already released. The box node
// is still on its layer, and its position is read before it is removed.
void BattleDrops::clickDropBoxEnd(RewardImgData* record) {
    if (!record || !record->widget) return;
    engine::ui::ImageView* box = record->widget;
    // The drop comes back as event 31 and lies where the box was.
    battle()->rewards().checkDropReward(box->getPosition(), false);
    removeDropIconEnd(box);
}

// The common end of expired drops, vanished boxes and opened ones. It handles nodes only and
// expects the record to have left the list already.
void BattleDrops::removeDropIconEnd(engine::Node* node) {
    if (!node) return;
    node->removeAllChildren();
    node->removeFromParent();
}

}  // namespace ui::window
