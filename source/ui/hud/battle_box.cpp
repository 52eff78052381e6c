// The battle HUD: how a won battle is closed. Boss levels, and the first clear of a level that
// has a reward box, end with the boss reward box: it jumps to the middle of the screen, opens on
// a tap into the rewards it rolled (granted at once), and the tap that takes the last reward
// away declares the battle won. Every other level is won at once.
#include "ui/hud/battle_box.h"

#include <string>
#include <vector>

#include "battle/battle_manager.h"
#include "battle/effect.h"
#include "core/base_function.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/screen_size.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/item_grant.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "ui/common/common_func.h"
#include "ui/hud/battle.h"
#include "ui/hud/battle_helpers.h"

namespace ui::window {

using namespace battlehud;

namespace {

// Passed to CommonFunc::onTouchBtn for taps on the box as well as on its rewards.
constexpr int kSoundClick = 1003;
constexpr int kSourceBox = 2;  // where a grant came from, in the player's reports
constexpr int kHolderZ = 10000000;
constexpr int kBoxEffect = 32;
constexpr const char* kBoxEffectName = "eff_box";
constexpr int kBoxEffectZ = 10;
// Animation indices of the box effect: 1 is started when the box appears, 2 on the tap, and 3
// follows once the callback finds 2 current.
constexpr int kBoxWaits = 1;
constexpr int kBoxOpens = 2;
constexpr int kBoxOpen = 3;
// Above kBoxEffectZ, so the stars and the hand are drawn over the effect, which is a child of the
// same box.
constexpr int kDecorationZ = 100;
constexpr int kStars = 3;
// The five reward kinds of "drop_info", in its order, and the item each gives.
enum BoxKind : int { BOX_COIN = 0, BOX_BREAD = 1, BOX_ENERGY = 2, BOX_TOOL = 3, BOX_AMMO = 4, BOX_KINDS = 5 };
// Indexed by BoxKind, so the entries must keep the enum's order; getBoxRewardType reads it last to
// turn the drawn kind into an item type.
constexpr int kBoxKindItem[BOX_KINDS] = {ItemType::Coin, ItemType::Bread, ItemType::Energy, ItemType::Tool,
                                         ItemType::Ammo};
// A tapped reward rises, and the battle is won when the last one's rise ends.
constexpr float kIconRise = 100.0f;
// Also the pause before an empty box closes the battle, so both ways of closing take equally long.
constexpr float kIconRiseSeconds = 0.5f;
constexpr uint8_t kIconFaded = 100;

battle::BattleManager* battle() {
    return battle::BattleManager::GetSingleton();
}

// The twinkle of a star or the tap hint: in, out, a rest, for ever.
engine::Action* twinkle() {
    // One round lasts 2.2 seconds (0.6 + 0.6 + 1.0). Callers set the opacity to 0 first, so the
    // first fade-in starts from invisible.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeIn::create(0.6f), engine::FadeOut::create(0.6f), engine::DelayTime::create(1.0f)));
}

// The amount ranges of "drop_num" by position: a position without a range is missing (its
// kind cannot be given), whatever stands after it.
std::vector<bool> rangesAt(const std::string& text, std::vector<IdNum>& ranges) {
    // Both vectors grow by one for each entry, even a bad one, which keeps index and reward kind
    // aligned. "5_10|x|3_4" gives present {true, false, true}, with a default IdNum in the middle
    // of ranges.
    std::vector<std::string> entries;
    BaseFunction::SplitString(text, "|", entries);
    std::vector<bool> present;
    for (const std::string& entry : entries) {
        std::vector<std::string> fields;
        BaseFunction::SplitString(entry, "_", fields);
        IdNum range;
        const bool ok = fields.size() >= 2;
        if (ok) CellParser::readStringData(entry, range);
        ranges.push_back(range);
        present.push_back(ok);
    }
    return present;
}

// Reads a "low_high" cell, with IdNum's id serving as the low bound and num as the high one: "2_4"
// draws between 2 and 4.
int randomIn(const std::string& range) {
    IdNum r;
    CellParser::readStringData(range, r);
    return BaseFunction::Random(r.id, r.num);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The battle's course

void BattleBox::find(Finder& find) {
    // The layout's widget serves as a template: showBossBox clones it and leaves the original as
    // it is.
    rewardBox = find.get<engine::ui::ImageView>(hud.getLayout(), "reward_box");
}

// Resets the per-battle state. bossBox must be null here, or onAllMonsterDead would take the box
// as already shown and never close the battle.
void BattleBox::post() {
    bossBox = nullptr;
    boxOpened = false;
    boxRewardCount = 0;
}

void BattleBox::clear() {
    boxIcons.clear();
    bossBox = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Deciding the close

void BattleBox::onAllMonsterDead() {
    if (bossBox) return;  // the box is already up
    TableRow* levelRow = hud.getLevelRow();
    const int levelId = hud.getLevelId();
    // The level counts as uncleared while the player's current level has not passed it: with
    // current level 12, level 12 is a first clear and level 11 a replay. Boss levels want the box
    // either way; "drop_box" counts on a first clear.
    const bool first = PveManager::GetSingleton()->getCurLevel() <= levelId;
    const bool wantsBox =
        cellInt(levelRow, "isboss") > 0 || (cellInt(levelRow, "drop_box") > 0 && first);
    // showBossBox returns false before it has changed anything, so falling through to an immediate
    // win is a complete close.
    if (wantsBox && showBossBox()) return;
    declareWin();
}

// The row is keyed by the level's "isboss" value, not by its id, so levels with the same value
// share their rewards. A level that gets its box through "drop_box" with "isboss" 0 looks up index
// "0".
TableRow* BattleBox::bossRewardRow() const {
    TableRow* levelRow = hud.getLevelRow();
    if (!levelRow) return nullptr;
    return CommonConfig::GetSingleton()->bossRewardTable.FindRow("index",
                                                                       std::to_string(cellInt(levelRow, "isboss")));
}

// The single exit of the close: reached at once without a box, after the last reward's rise, or
// after the pause of a box that yielded no icons.
void BattleBox::declareWin() {
    battle()->gameOver(true);
}

bool BattleBox::showBossBox() {
    TableRow* row = bossRewardRow();
    if (!row) {
        // Without its rewards the box would open on nothing: the battle is won at once.
        engine::logf(engine::LogLevel::Warning, "battle screen: boss_reward.txt has no row with index %d (level %d)",
                     cellInt(hud.getLevelRow(), "isboss"), hud.getLevelId());
        return false;
    }
    auto* box = static_cast<engine::ui::ImageView*>(rewardBox->clone());
    if (!box) return false;
    // Worked out while the battle is not yet declared won, since it compares the level with the
    // player's current progress.
    const bool first = PveManager::GetSingleton()->getCurLevel() <= hud.getLevelId();
    box->setPosition(hud.getLastKillPos());

    if (Effect* effect = Effect::create(kBoxEffect, false)) {
        effect->setName(kBoxEffectName);
        const engine::Size& size = box->getContentSize();
        box->addChild(effect, kBoxEffectZ);
        effect->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        effect->bind(this, &BattleBox::onBoxEffectCallback);
        effect->start(true, kBoxWaits, 0);
    }

    // One hop of half a second, 200 high, from the last kill to a point 70 right of and 50 below
    // the centre: on a 1280 x 720 game area that is (710, 310).
    const engine::Size& game = ScreenSize::GetSingleton()->getGameSize();
    box->runAction(engine::JumpTo::create(
        0.5f, engine::Vec2(game.width * 0.5f + 70.0f, game.height * 0.5f - 50.0f), 200.0f, 1));
    box->setTouchEnabled(true);
    box->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { onTouchBossBox(s, t); });
    hud.getRewardLayer()->addChild(box);

    if (auto* rays = findChild<engine::ui::Widget>(box, "light"))
        rays->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 180.0f)));
    auto* stars = findChild<engine::ui::Widget>(box, "img_light");
    auto* hand = findChild<engine::ui::Widget>(box, "img_hand");
    if (stars) {
        stars->setLocalZOrder(kDecorationZ);
        // The stars start 0, 0.2 and 0.4 seconds in, so they twinkle one after another; a star the
        // layout lacks is skipped.
        for (int i = 0; i < kStars; ++i) {
            auto* star = findChild<engine::ui::Widget>(stars, ("light_" + std::to_string(i)).c_str());
            if (!star) continue;
            star->stopAllActions();
            star->setOpacity(0);
            star->runAction(engine::Sequence::create(
                engine::DelayTime::create(static_cast<float>(i) * 0.2f),
                engine::CallFuncN::create([this](engine::Node* n) { startShine(n); })));
        }
    }
    if (hand) {
        hand->setLocalZOrder(kDecorationZ);
        hand->setOpacity(0);
        hand->runAction(twinkle());
    }

    // The number of rolls is fixed when the box appears, not on the tap. It comes from
    // "frist_click" on a first clear and from "second_click" on a replay, each a "low_high" range.
    boxRewardCount = randomIn(cellText(row, first ? "frist_click" : "second_click"));
    // Set last, when the box is complete: from here on onAllMonsterDead ignores repeats and
    // onTouchBossBox accepts the box as sender.
    bossBox = box;
    boxOpened = false;
    battle()->boxIsShow();
    return true;
}

// Runs at the end of a star's start delay. Stopping all actions first leaves the twinkle as the
// only one driving the star's opacity.
void BattleBox::startShine(engine::Node* star) {
    if (!star) return;
    star->stopAllActions();
    star->setOpacity(0);
    star->runAction(twinkle());
}

// Moves from the opening animation to the open one. Callbacks that arrive while another animation
// is current are ignored, so the waiting box does not open by itself.
void BattleBox::onBoxEffectCallback(engine::Node* node) {
    auto* effect = dynamic_cast<Effect*>(node);
    if (effect && effect->getAniIndex() == kBoxOpens) effect->start(true, kBoxOpen, 3.0f);
}

// ---------------------------------------------------------------------------------------------
// Opening the box

void BattleBox::onTouchBossBox(engine::Ref* sender, TouchEventType type) {
    if (!bossBox || sender != bossBox || boxOpened) return;
    if (!CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    // Once: the rewards are granted here and never again.
    boxOpened = true;
    bossBox->setTouchEnabled(false);
    for (const char* name : {"img_hand", "img_light"}) {
        if (auto* part = findChild<engine::ui::Widget>(bossBox, name)) {
            part->stopAllActions();
            part->setVisible(false);
        }
    }
    if (auto* effect = dynamic_cast<Effect*>(bossBox->getChildByName(kBoxEffectName)))
        effect->start(false, kBoxOpens, 0);

    // Read at the tap, so the rewards spring from wherever the box is then, 100 above its
    // position.
    const engine::Vec2 at = bossBox->getPosition();
    for (int i = 0; i < boxRewardCount; ++i) {
        TypeIdNum roll;
        getBoxRewardType(roll);
        // Both fields are tested because coins, bread and energy carry no id: a roll of id 0 and
        // num 50 is valid, while 0 and 0 means getBoxRewardType found nothing.
        if (roll.id <= 0 && roll.num <= 0) break;  // an empty roll ends the rolling
        // Granted before the icon exists, so the player keeps the reward even if its icon is never
        // tapped or could not be made.
        ItemGrant::grant(roll.type, roll.id, roll.num, true, kSourceBox);
        showBoxReward(static_cast<int>(at.x), static_cast<int>(at.y + 100.0f), roll.type, roll.id, roll.num);
    }
    // A box that opened on nothing to take away still closes the battle, as a last tap would.
    if (boxIcons.empty()) {
        bossBox->runAction(engine::Sequence::create(engine::DelayTime::create(kIconRiseSeconds),
                                                    engine::CallFunc::create([this] { declareWin(); })));
    }
}

// Draws one reward by weight. Weights come from "drop_info", and kinds that cannot be given now
// are set to 0 before the draw. Each early return leaves out empty, which the caller takes as the
// end of the rolling.
void BattleBox::getBoxRewardType(TypeIdNum& out) {
    out = TypeIdNum{};
    TableRow* row = bossRewardRow();
    if (!row) return;
    std::vector<int> weights;
    CellParser::readStringData(cellText(row, "drop_info"), weights);
    // Kinds the row leaves out weigh 0: a short "drop_info", a "drop_num" without their range.
    weights.resize(BOX_KINDS, 0);
    std::vector<IdNum> ranges;
    const std::vector<bool> present = rangesAt(cellText(row, "drop_num"), ranges);
    // Just these three take their amount from "drop_num"; tools and ammunition use the
    // "boss_reward" cell of their own row, so they need no range here.
    for (int kind = BOX_COIN; kind <= BOX_ENERGY; ++kind) {
        if (kind >= static_cast<int>(present.size()) || !present[static_cast<std::size_t>(kind)])
            weights[static_cast<std::size_t>(kind)] = 0;
    }
    std::vector<WeaponData*> guns;
    WeaponManager::GetSingleton()->getUseGunList(guns);
    if (guns.empty()) weights[BOX_AMMO] = 0;
    std::vector<ToolData*> tools;
    ToolManager::GetSingleton()->getUseToolList(tools);
    if (tools.empty()) weights[BOX_TOOL] = 0;

    int total = 0;
    for (int& w : weights) {
        // A negative weight would lower the total and distort the running sum, so it counts as 0.
        if (w < 0) w = 0;
        total += w;
    }
    if (total <= 0) return;  // nothing the box can give
    // The first kind whose running sum reaches r wins. With weights 50, 0, 30, 20, 0 the total is
    // 100; r = 60 passes coins (50), skips bread and stops at energy (80).
    const int r = BaseFunction::Random(0, total);
    int kind = -1;
    int running = 0;
    for (int k = 0; k < BOX_KINDS; ++k) {
        if (weights[static_cast<std::size_t>(k)] <= 0) continue;  // a kind of weight 0 is never given
        running += weights[static_cast<std::size_t>(k)];
        if (running >= r) {
            kind = k;
            break;
        }
    }
    if (kind < 0) return;

    CommonConfig* config = CommonConfig::GetSingleton();
    switch (kind) {
        case BOX_COIN:
        case BOX_BREAD:
        case BOX_ENERGY: {
            const IdNum& range = ranges[static_cast<std::size_t>(kind)];
            out.num = BaseFunction::Random(range.id, range.num);
            break;
        }
        case BOX_TOOL: {
            const int id = ToolManager::GetSingleton()->getBoxToolRandomId();
            TableRow* toolRow = config->toolTable.FindRowById(id);
            // Returning before id and num are written keeps the roll empty, so no reward is
            // granted for an id the table lacks.
            if (!toolRow) return;
            out.id = id;
            out.num = randomIn(cellText(toolRow, "boss_reward"));
            break;
        }
        case BOX_AMMO: {
            const int id = WeaponManager::GetSingleton()->getBoxGunRandomId();
            TableRow* gunRow = config->weaponTable.FindRowById(id);
            if (!gunRow) return;
            out.id = id;
            out.num = randomIn(cellText(gunRow, "boss_reward"));
            break;
        }
        default:
            return;
    }
    out.type = kBoxKindItem[kind];
}

void BattleBox::showBoxReward(int x, int y, int type, int id, int num) {
    engine::ui::ImageView* holder = hud.drops().makeRewardHolder(x, y, type, id, num);
    if (!holder) return;
    IdNum rest;
    // The setting is a "low_high" range of landing heights, so the rewards do not all come to rest
    // on one line.
    CellParser::readStringData(iniText("drop_reward_load_position"), rest);
    const int landY = BaseFunction::Random(rest.id, rest.num);
    int dx = BaseFunction::Random(-100, 100);
    // dx is applied by each of the three jumps, so the total drift is three times as large: 50
    // moves the reward 150. Past x = 1260 it is fixed at -20, drifting 60 to the left.
    if (x > 1260) dx = -20;
    const float fx = static_cast<float>(dx);
    // The first jump covers the whole height difference (from y 410 to landY 200 it is -210); the
    // next two are flat bounces, 25 and 10 high. The reward rests after 1.5 seconds.
    holder->runAction(engine::Sequence::create(
        engine::JumpBy::create(0.9f, engine::Vec2(fx, static_cast<float>(landY - y)), 300.0f, 1),
        engine::JumpBy::create(0.3f, engine::Vec2(fx, 0.0f), 25.0f, 1),
        engine::JumpBy::create(0.3f, engine::Vec2(fx, 0.0f), 10.0f, 1)));
    holder->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { onTouchBossBoxIcon(s, t); });
    hud.getRewardLayer()->addChild(holder, kHolderZ);

    auto record = std::make_unique<BattleDrops::RewardImgData>();
    record->leftTime = 0;  // the box's rewards wait for their tap
    record->type = type;
    record->id = id;
    record->num = num;
    record->widget = holder;
    // The holder's user data is its picture node, and the picture's user data is the record. The
    // raw pointer stays valid through the move below, as moving a unique_ptr does not relocate the
    // object it owns.
    static_cast<engine::Node*>(holder->getUserData())->setUserData(record.get());
    boxIcons.push_back(std::move(record));
}

void BattleBox::onTouchBossBoxIcon(engine::Ref* sender, TouchEventType type) {
    auto* holder = dynamic_cast<engine::ui::ImageView*>(sender);
    if (BattleDrops::findRecord(boxIcons, holder) == boxIcons.end()) return;  // already taken
    if (!CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    // Looked up again after the click handling, so that the iterator passed to dropRecord is a
    // current one.
    auto it = BattleDrops::findRecord(boxIcons, holder);
    if (it == boxIcons.end()) return;
    auto* picture = static_cast<engine::Node*>(holder->getUserData());
    // Dropped at the tap, not at the end of the rise, so a second tap on a rising icon finds no
    // record and does nothing.
    BattleDrops::dropRecord(boxIcons, it);
    // Counted after the drop and captured by value: three icons give 2, 1 and 0 in the order of
    // their taps. Even when the rises overlap, exactly one of them ends with 0 and declares the
    // win.
    const int left = static_cast<int>(boxIcons.size());
    holder->runAction(engine::Sequence::create(
        engine::MoveBy::create(kIconRiseSeconds, engine::Vec2(0.0f, kIconRise)),
        engine::CallFuncN::create([this, left](engine::Node* n) { onBossBoxIconEnd(n, left); })));
    holder->runAction(engine::FadeTo::create(kIconRiseSeconds, kIconFaded));
    // The picture, icon and number each get a fade of their own beside the holder's, down to
    // opacity 100 of 255; parts that are missing are skipped.
    for (engine::Node* part : {picture, static_cast<engine::Node*>(findChild<engine::ui::Widget>(holder, "icon")),
                               static_cast<engine::Node*>(findChild<engine::ui::TextBMFont>(holder, "num"))}) {
        if (part) part->runAction(engine::FadeTo::create(kIconRiseSeconds, kIconFaded));
    }
}

// left is the count at the time of this icon's tap, not the present size of boxIcons, which may
// have shrunk during the rise.
void BattleBox::onBossBoxIconEnd(engine::Node* node, int left) {
    if (node) node->removeFromParent();
    if (left < 1) declareWin();
}

}  // namespace ui::window
