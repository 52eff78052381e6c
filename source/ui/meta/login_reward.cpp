/*
 * Runs a daily sign-in: one day box can be picked per opening, and once enough days have been
 * counted a big box is offered as well. A tap draws the reward by weight from the config, grants
 * it and then advances the day counters in PlayerManager, from which the labels, the bar and the
 * big box are refreshed. The flags canPick and canClose steer the visit: post allows one pick and
 * bars the close, and opening boxes turns that round. While the big box is offered, a scheduler
 * tick lets stars rise from it.
 */
#include "ui/meta/login_reward.h"

#include "core/base_function.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scheduler/scheduler.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/item_grant.h"
#include "progression/player_manager.h"
#include "progression/tool_manager.h"
#include "services/sdk_analytics.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"
#include "widgets/rolling_bar.h"

namespace ui::window {

namespace {

using engine::ui::ImageView;
using engine::ui::Widget;

// The tag of the stars over the big box.
constexpr int kStarTag = 808;

CommonConfig* config() {
    return CommonConfig::GetSingleton();
}

PlayerManager* player() {
    return PlayerManager::GetSingleton();
}

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

Widget* childOf(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<Widget*>(parent->getChildByName(name)) : nullptr;
}

void setVisible(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// A box's look: closed shows its "icon", opened its "box_down".
void showOpened(engine::Node* box, bool opened) {
    setVisible(childOf(box, "icon"), !opened);
    setVisible(childOf(box, "box_down"), opened);
}

// Grants what a box gave; a reward of type 0 is nothing to grant.
void grant(const TypeIdNum& reward, int source) {
    if (reward.type < ItemType::Coin) return;
    ItemGrant::grant(reward.type, reward.id, reward.num, false, source);
}

}  // namespace

bool LoginReward::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    panel = dynamic_cast<ImageView*>(layout->getChildByName("img_bg"));
    if (!panel) return false;
    for (int i = 0; i < kDayBoxes; ++i) {
        dayBoxes[i] = engine::ui::findWidget<ImageView>(panel, "icon_box_" + std::to_string(i));
        if (!dayBoxes[i]) return false;
        // The picture from the layout is kept because opening a box replaces it with kGrayBack,
        // and onEnter has to put it back.
        dayBoxBack[i] = dayBoxes[i]->getTextureFile();
    }
    bigBox = engine::ui::findWidget<ImageView>(panel, "reward_box");
    if (!bigBox) return false;
    bigBoxIcon = dynamic_cast<ImageView*>(childOf(bigBox, "icon"));
    daysNum = engine::ui::findWidget<engine::ui::TextBMFont>(panel, "days_num");
    daysDes = engine::ui::findWidget(panel, "days_des");
    daysDes1 = engine::ui::findWidget(panel, "days_des1");
    canGet = engine::ui::findWidget<ImageView>(panel, "img_txt_canget");
    barFrame = engine::ui::findWidget<ImageView>(panel, "img_loadingBg");
    if (!barFrame) return false;

    daysBar = RollingBar::createInPlaceOf(barFrame, kBarTexture, 10);
    return daysBar != nullptr;
}

bool LoginReward::post() {
    daysBar->stopRoll();
    daysBar->setPercent(0, false);
    onLoadingUpdate();
    // onTouchRoot ignores taps until a box has been opened, and canPick lets just one day box
    // through after each post.
    canClose = false;
    canPick = true;
    return true;
}

void LoginReward::onEnter() {
    BaseWindow::onEnter();
    CommonFunc::onEnterAction(panel);
    for (int i = 0; i < kDayBoxes; ++i) {
        ImageView* box = dayBoxes[i];
        box->setTouchEnabled(true);
        box->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchOpenBox(sender, type); });
        // Yesterday's opened box is face down again.
        if (!dayBoxBack[i].empty()) box->loadTexture(dayBoxBack[i]);
        showOpened(box, false);
        if (Widget* icon = childOf(box, "icon")) {
            icon->stopAllActions();
            icon->setRotation(0);
            CommonFunc::shakeMsgIcon(icon, BaseFunction::Random(100, 250) * 0.01f);
        }
    }
    // The big box opened last time is closed again until it is offered.
    showOpened(bigBox, false);
    updateDaysNum();
}

void LoginReward::onLoadingUpdate() {
    const int days = player()->getTotalDaysNum();
    if (days < 1) return;
    // Whole-number division: if kDaysToBigBox is 7, three days give 300 / 7 = 42 percent.
    // Multiplying first matters, as 3 / 7 alone would be 0.
    daysBar->setPercent(days * 100 / kDaysToBigBox, true);
}

// Shows either the countdown or the offer of the big box, going by the stored day count. Callers
// must change the count first, since nothing is passed in.
void LoginReward::updateDaysNum() {
    const int days = player()->getTotalDaysNum();
    if (days < kDaysToBigBox) {
        setVisible(daysNum, true);
        setVisible(daysDes, true);
        setVisible(daysDes1, true);
        setVisible(canGet, false);
        bigBox->setTouchEnabled(false);
        bigBox->loadTexture(kGrayBack);
    } else {
        // Opening the box does not stop this tick; onExit does. In between, setAngerStarPlist
        // looks at the box itself and makes no star while the box takes no touches.
        scheduler()->schedule(&LoginReward::tick, this, kTickSeconds);
        setVisible(daysNum, false);
        setVisible(daysDes, false);
        setVisible(daysDes1, false);
        setVisible(canGet, true);
        bigBox->loadTexture(kYellowBack);
        bigBox->setTouchEnabled(true);
        bigBox->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { onTouchOpenRewardBox(sender, type); });
        showOpened(bigBox, false);
        if (bigBoxIcon) {
            bigBoxIcon->stopAllActions();
            CommonFunc::shakeMsgIcon(bigBoxIcon, 2.0f);
        }
    }
    if (daysNum) {
        int left = kDaysToBigBox - days;
        if (left < 0) left = 0;
        if (left > kDaysToBigBox) left = kDaysToBigBox;
        daysNum->setColor(engine::Color3B(253, 229, 119));
        daysNum->setString(std::to_string(left));
    }
}

void LoginReward::onTouchOpenBox(engine::Ref* sender, TouchEventType type) {
    if (!canPick) return;
    if (!CommonFunc::onTouchBtn(sender, type, kClickSound)) return;
    // The tapped box decides just which picture opens; the reward comes from the day index,
    // whichever box it was.
    auto* box = dynamic_cast<ImageView*>(sender);
    if (!box) return;
    box->setTouchEnabled(false);
    box->loadTexture(kGrayBack);
    showOpened(box, true);

    // Drawn before the counters move: after addTotalDaysIndex below, the draw would use the index
    // of the next day.
    const TypeIdNum reward = getRewardIdNum();
    for (ImageView* each : dayBoxes) {
        if (Widget* icon = childOf(each, "icon")) {
            icon->stopAllActions();
            icon->setRotation(0);
        }
    }
    grant(reward, kSourceDayBox);
    WindowManager::GetSingleton()->open<WindowId::RewardBox>(std::vector<TypeIdNum>{reward}, true);

    PlayerManager* profile = player();
    profile->updateLastSignTime();
    profile->addTotalDaysNum();
    profile->addTotalDaysIndex();
    updateDaysNum();
    onLoadingUpdate();
    canPick = false;
    // On the seventh day the window stays until the big box has been opened.
    canClose = profile->getTotalDaysNum() != kDaysToBigBox;
}

void LoginReward::onTouchOpenRewardBox(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchBtn(sender, type, kClickSound)) return;
    if (player()->getTotalDaysNum() < kDaysToBigBox) return;
    showOpened(bigBox, true);
    bigBox->setTouchEnabled(false);
    bigBox->loadTexture(kGrayBack);

    // The count is updated before updateDaysNum reads it, because that call settles whether the
    // box is offered or shut off.
    player()->updateTotalDaysNum();
    const std::vector<TypeIdNum> rewards = getBigBoxIdNum();
    updateDaysNum();
    for (const TypeIdNum& reward : rewards) grant(reward, kSourceSignIn);
    WindowManager::GetSingleton()->open<WindowId::RewardBox>(rewards, true);

    canClose = true;
    player()->updateLastSignTime();
    daysBar->setPercent(0, true);
}

// Draws today's reward: the day index picks a table row, the weights pick an entry, and a second
// draw picks the count. It also reports the gain to analytics, so it must run once per pick and
// not as a preview. A default TypeIdNum stands for nothing to give.
TypeIdNum LoginReward::getRewardIdNum() {
    TypeIdNum result;
    // The index wraps, so the rows repeat: with kDaysToBigBox at 7, index 9 gives k = 2 and row 3.
    // A negative index would leave a negative remainder, hence the floor of 0.
    int k = player()->getTotalDaysIndex() % kDaysToBigBox;
    if (k < 0) k = 0;
    TableRow* row = config()->loginRewardTable.GetRow(k + 1);
    std::vector<RectData> entries;
    if (row) CellParser::readStringData(row->Get("reward").str(), entries, 1.0f);
    // A day without entries gives nothing.
    if (entries.empty()) {
        engine::logf(engine::LogLevel::Warning, "sign-in: datas/login_reward.txt has no reward in row %d; the day gives nothing",
                     k + 1);
        return result;
    }

    int total = 0;
    // In an entry, x is the type, y the weight, and w to h the range of the count. The sum is cut
    // to a whole number at each step, and the loop below cuts likewise, so both reach the same
    // total: 2.5 and 2.5 give 4.
    for (const RectData& e : entries) total = static_cast<int>(e.y + total);
    const int r = BaseFunction::Random(0, total);
    // The first entry whose running sum reaches the draw; with weights below 0 the sum may
    // never get there, and the last entry is taken.
    size_t chosen = entries.size() - 1;
    // Weights of 50, 30 and 20 with a draw of 60: the sums run 50, 80, so the second entry is
    // chosen. A draw equal to a sum stays with that entry, so 50 still takes the first.
    int sum = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        sum = static_cast<int>(entries[i].y + sum);
        if (sum >= r) {
            chosen = i;
            break;
        }
    }
    const RectData& entry = entries[chosen];
    result.type = static_cast<int>(entry.x);
    result.num = BaseFunction::Random(static_cast<int>(entry.w), static_cast<int>(entry.h));
    if (result.type == ItemType::Tool) {
        const int toolId = getToolId();
        // Only an owned tool can be given: without one there is nothing to give.
        if (toolId <= 0) return TypeIdNum();
        result.id = toolId;
        result.num = toolCount(toolId);
    }
    if (result.type < ItemType::Coin) return TypeIdNum();
    SdkAnalytics* analytics = SdkAnalytics::GetSingleton();
    if (result.type == ItemType::Coin) {
        analytics->gainCoin(result.num, kSourceSignIn);
    } else {
        analytics->gainProp(result.type, 0, result.num, kSourceSignIn);
    }
    return result;
}

// Picks one of the owned tools by its tool_lottery weight; 0 means that none is owned. A tool
// without a row adds no weight. With weights of 10 and 30, a draw of 10 gives the first tool and
// 11 the second.
int LoginReward::getToolId() {
    const ToolManager::ToolList& tools = ToolManager::GetSingleton()->getToolList();
    if (tools.empty()) return 0;
    int total = 0;
    for (const auto& tool : tools) {
        if (tool->toolRow) total += static_cast<int>(tool->toolRow->Get("tool_lottery"));
    }
    const int r = BaseFunction::Random(0, total);
    int sum = 0;
    for (const auto& tool : tools) {
        if (tool->toolRow) sum += static_cast<int>(tool->toolRow->Get("tool_lottery"));
        if (sum >= r) return tool->id;
    }
    return tools.back()->id;  // only weights below 0 get here
}

// The owned tool's own row is preferred, and the table is the fallback. The cell is read into an
// IdNum, whose id and num serve here as the lower and upper bound, not as an id and a count.
int LoginReward::toolCount(int toolId) {
    ToolData* tool = ToolManager::GetSingleton()->getToolData(toolId);
    TableRow* row = tool && tool->toolRow ? tool->toolRow : config()->toolTable.FindRowById(toolId);
    IdNum range;
    if (row) CellParser::readStringData(row->Get("login_reward").str(), range);
    return BaseFunction::Random(range.id, range.num);
}

std::vector<TypeIdNum> LoginReward::getBigBoxIdNum() {
    std::vector<TypeMinMax> pool;
    CellParser::readStringData(static_cast<const char*>(config()->ini["login_big_box"]), pool);
    const int picks = static_cast<int>(config()->ini["login_big_boxNum"]);
    std::vector<TypeIdNum> rewards;
    // Each pick leaves the pool, so the picks are distinct and at most the pool's size.
    for (int n = 0; n < picks && !pool.empty(); ++n) {
        const int size = static_cast<int>(pool.size());
        int c = BaseFunction::Random(0, size);
        // A draw equal to size would lie past the end: with five entries, a 5 becomes 4.
        if (c >= size) c = size - 1;
        const TypeMinMax entry = pool[static_cast<size_t>(c)];
        pool.erase(pool.begin() + c);
        TypeIdNum reward;
        reward.type = entry.type;
        reward.num = BaseFunction::Random(entry.min, entry.max);
        if (reward.type == ItemType::Tool) {
            // Two tool entries in the pool can still give the same tool, since what leaves the
            // pool is the entry, not the tool.
            reward.id = getToolId();
            if (reward.id <= 0) continue;  // no tool owned: this pick gives nothing
            reward.num = toolCount(reward.id);
        }
        rewards.push_back(reward);
    }
    return rewards;
}

void LoginReward::tick(float dt) {
    setAngerStarPlist(dt);
}

void LoginReward::setAngerStarPlist(float dt) {
    starTimer -= dt;
    if (starTimer > 0) return;
    // No star rises without an offered box. The timer is left at 0, so the first star comes with
    // the first tick after the offer.
    if (!bigBox->isTouchEnabled() || !bigBoxIcon) {
        starTimer = 0;
        return;
    }
    ImageView* star = ImageView::create(kStarPicture);
    if (!star) return;
    star->setTag(kStarTag);
    star->setScale(BaseFunction::Random(1, 8) / 10.0f);
    const int x = BaseFunction::Random(0, 100);
    const int y = BaseFunction::Random(0, 50);
    star->setPosition(static_cast<float>(x), static_cast<float>(y));
    bigBoxIcon->addChild(star);
    const int rise = BaseFunction::Random(100, 130);
    const float seconds = BaseFunction::Random(8, 10) / 10.0f;
    // Rise and fade share one duration, so the star is removed just as it reaches opacity 100.
    // CallFuncN hands the star itself to the callback.
    star->runAction(engine::Spawn::create(
        {engine::Sequence::create({engine::MoveBy::create(seconds, engine::Vec2(0, static_cast<float>(rise))),
                                   engine::CallFuncN::create([this](engine::Node* n) { removeDropIconEnd(n); })}),
         engine::FadeTo::create(seconds, 100)}));
    starTimer = kStarSeconds;
}

void LoginReward::removeDropIconEnd(engine::Node* star) {
    if (star) star->removeFromParent();
}

void LoginReward::onTouchRoot(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchLayer(sender, type)) return;
    if (!canClose) return;
    WindowManager::GetSingleton()->close(WINDOW_ID);
}

void LoginReward::onExit() {
    daysBar->setCallback({});
    // The Director's scheduler would otherwise go on calling tick for a closed window.
    scheduler()->unschedule(&LoginReward::tick, this);
    for (ImageView* box : dayBoxes) {
        box->setTouchEnabled(false);
        box->addTouchEventListener(nullptr);
    }
    bigBox->setTouchEnabled(false);
    bigBox->addTouchEventListener(nullptr);
    // Stars stopped in mid-rise by the close would hang there at the next opening.
    if (bigBoxIcon) {
        while (engine::Node* star = bigBoxIcon->getChildByTag(kStarTag)) star->removeFromParent();
    }
    BaseWindow::onExit();
}

}  // namespace ui::window
