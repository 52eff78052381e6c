/*
 * Holds the helpers that windows share: button feedback, small animations, world positions, scroll
 * list layout, currency icons and amounts, toasts and label texts. The functions keep no state
 * between calls; they work on the nodes passed in, and many of them return quietly when given
 * null. Currency display runs through getIconColor, which maps a type to its icon and colour, and
 * amountColour, which may replace that colour after asking the player manager. Scroll lists depend
 * on order: size the inner container first, then add the items.
 */
#include "ui/common/common_func.h"

#include "core/base_function.h"
#include "core/common_config.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/player_manager.h"
#include "services/sound_manager.h"
#include "ui/common/window_manager.h"

namespace {

using engine::Color3B;
using engine::Vec2;

void tint(engine::Ref* sender, const Color3B& colour) {
    if (auto* node = dynamic_cast<engine::Node*>(sender)) node->setColor(colour);
}

void playSound(int sound) {
    SoundManager::GetSingleton()->playEffectSoundById(sound, false);
}

// The colour an amount is shown in.
Color3B amountColour(int type, int amount, bool check) {
    // getIconColor fills both values, and the icon is not needed here. The shortage colour
    // replaces the currency's own only when check is set and checkProp refuses the amount; with
    // check off the player manager is not asked at all.
    Color3B colour;
    std::string icon;
    CommonFunc::getIconColor(type, colour, icon);
    if (check && !PlayerManager::GetSingleton()->checkProp(type, amount))
        colour = CommonFunc::kShortageColor;
    return colour;
}

void loadIcon(engine::ui::ImageView* image, int type) {
    if (!image) return;
    Color3B colour;
    std::string icon;
    CommonFunc::getIconColor(type, colour, icon);
    image->loadTexture(icon, engine::ui::TextureResType::LOCAL);
}

// A template because the three label classes are handled alike: all this needs is setString and
// setColor.
template <class Label>
void showAmount(Label* label, int type, int amount, bool check) {
    if (!label) return;
    label->setString(std::to_string(amount));
    label->setColor(amountColour(type, amount, check));
}

}  // namespace

// ---- touch feedback ---------------------------------------------------------------------

bool CommonFunc::onTouchBtn(engine::Ref* sender, TouchEventType phase, int sound) {
    // True comes back only for ENDED, so callers can treat it as "the button was tapped". The grey
    // from BEGAN is undone by both ENDED and CANCELED; without the second, a press that is dragged
    // off would leave the button grey.
    switch (phase) {
        case TouchEventType::BEGAN:
            playSound(sound);
            tint(sender, Color3B::GRAY);
            return false;
        case TouchEventType::MOVED:
            return false;
        case TouchEventType::ENDED:
            tint(sender, Color3B::WHITE);
            return true;
        case TouchEventType::CANCELED:
            tint(sender, Color3B::WHITE);
            return false;
    }
    return false;
}

bool CommonFunc::onTouchBtnInScroll(engine::Ref* sender, TouchEventType phase, int sound) {
    switch (phase) {
        case TouchEventType::BEGAN:
            tint(sender, Color3B::GRAY);
            return false;
        case TouchEventType::MOVED:
            return false;
        case TouchEventType::ENDED:
            // The sound waits for the release, unlike in onTouchBtn, so a press that ends as
            // CANCELED, such as one that turns into a scroll, stays silent.
            playSound(sound);
            tint(sender, Color3B::WHITE);
            return true;
        case TouchEventType::CANCELED:
            tint(sender, Color3B::WHITE);
            return false;
    }
    return false;
}

bool CommonFunc::onTouchLayer(engine::Ref* sender, TouchEventType phase) {
    (void)sender;
    // A layer gets no tint and no sound; only the release counts.
    return phase == TouchEventType::ENDED;
}

// ---- animations ---------------------------------------------------------------------------

void CommonFunc::onEnterAction(engine::Node* panel, engine::Ref* target,
                               ui::window::Private::SEL_CallFunc callback) {
    if (!panel) return;
    // Stopping the old actions also drops the callback of a pop-in that has not finished, so a
    // restart reports its end once.
    panel->stopAllActions();
    panel->setScale(0.01f);
    engine::FiniteTimeAction* done = nullptr;
    // The action holds target as a bare pointer and does not retain it. The target must outlive
    // the 0.32 s of the pop-in or stop the panel's actions before it goes.
    if (target && callback) done = engine::CallFunc::create([target, callback]() { (target->*callback)(); });
    panel->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.05f), engine::ScaleTo::create(0.12f, 0.97f),
                                  engine::ScaleTo::create(0.1f, 1.0f), done}));
}

void CommonFunc::shakeMsgIcon(engine::Node* icon, float pause) {
    if (!icon) return;
    // RotateTo angles are absolute, so each round ends upright at 0 whatever the icon's angle was
    // at the start. The swing takes 0.5 s; with a pause of 2 a round lasts 2.5 s. It repeats until
    // the icon's actions are stopped, and this function does not stop earlier ones.
    auto* wiggle =
        engine::Sequence::create({engine::RotateTo::create(0.1f, 15), engine::RotateTo::create(0.1f, -15),
                                  engine::RotateTo::create(0.1f, 8), engine::RotateTo::create(0.1f, -8),
                                  engine::RotateTo::create(0.1f, 0), engine::DelayTime::create(pause)});
    icon->runAction(engine::RepeatForever::create(wiggle));
}

void CommonFunc::shakeImageItem(engine::Node* image) {
    if (!image) return;
    // The eight offsets add up to zero on both axes, so the image is back where it started after
    // 0.4 s. Keep that sum when changing a step, or each shake will shift the image for good.
    static const Vec2 steps[] = {Vec2(4, 4),   Vec2(-4, -4), Vec2(4, -4), Vec2(-4, 4),
                                 Vec2(-4, -4), Vec2(4, 4),   Vec2(4, -4), Vec2(-4, 4)};
    engine::Vector<engine::FiniteTimeAction*> moves;
    for (const Vec2& step : steps) moves.pushBack(engine::MoveBy::create(0.05f, step));
    image->runAction(engine::Sequence::create(moves));
}

void CommonFunc::dropRewardAction(engine::Node* image) {
    if (!image) return;
    // Drawn once and used by all three hops, so the image keeps one direction: with dx 10 it lands
    // 30 to the right after 0.9 s. The hops get lower, 40, 25 and 10, and each ends at the height
    // it began.
    const float dx = static_cast<float>(BaseFunction::Random(-20, 20));
    image->runAction(engine::Sequence::create({engine::JumpBy::create(0.3f, Vec2(dx, 0), 40, 1),
                                               engine::JumpBy::create(0.3f, Vec2(dx, 0), 25, 1),
                                               engine::JumpBy::create(0.3f, Vec2(dx, 0), 10, 1)}));
}

// ---- positions ----------------------------------------------------------------------------

Vec2 CommonFunc::getWorldPosByNode(Widget* widget) {
    if (!widget) return Vec2::ZERO;
    Vec2 pos = widget->getPosition();
    engine::Node* parent = widget->getParent();
    if (!parent) return pos;
    auto* parentWidget = dynamic_cast<Widget*>(parent);
    // Under a layout container the widget's own world position is used as it is; the sum below is
    // for other parents.
    if (parentWidget && parentWidget->isLayoutContainer()) return widget->getWorldPosition();
    Vec2 parentWorld =
        parentWidget ? parentWidget->getWorldPosition() : parent->convertToWorldSpaceAR(Vec2::ZERO);
    engine::Size size = parentWidget ? parentWidget->getCustomSize() : parent->getContentSize();
    const Vec2& anchor = parent->getAnchorPoint();
    // The position counts from the parent's lower left corner, while parentWorld is the parent's
    // anchor point, so the anchor's share of the size is taken off. With pos (10, 20), parentWorld
    // (100, 100), anchor (0.5, 0.5) and size 200 by 100 the result is (10, 70). This is plain
    // addition: the parent's scale and rotation do not enter.
    return Vec2(pos.x + parentWorld.x - anchor.x * size.width,
                pos.y + parentWorld.y - anchor.y * size.height);
}

Vec2 CommonFunc::getWorldPosByNode(engine::Node* node, engine::Node* target) {
    if (!node) return Vec2::ZERO;
    engine::Node* parent = node->getParent();
    if (!parent) return node->getPosition();
    // A node's position is given in its parent's space, so the parent does the conversion. With a
    // target the result is in the target's space, without one it is in world space.
    Vec2 world = parent->convertToWorldSpace(node->getPosition());
    return target ? target->convertToNodeSpace(world) : world;
}

// ---- scroll views -------------------------------------------------------------------------

float CommonFunc::getScrollItemX(float itemWidth, int index) {
    // Gives the centre of the item's slot: with width 100, index 0 is at 50 and index 2 at 250.
    return static_cast<float>(index) * itemWidth + itemWidth / 2;
}

float CommonFunc::getScrollItemY(float innerHeight, float itemHeight, int index) {
    // The y axis points up, so index 0 sits at the top. With an inner height of 600 and items 100
    // high, index 0 is at 550 and index 5 at 50.
    return innerHeight - static_cast<float>(index + 1) * itemHeight + itemHeight / 2;
}

float CommonFunc::initScrollWidth(engine::ui::ScrollView* view, float itemWidth, int count) {
    if (!view) return 0;
    float width = itemWidth * static_cast<float>(count);
    const engine::Size& own = view->getContentSize();
    // The inner container is never narrower than the view: in a view 640 wide, 3 items of 100 give
    // 640 and 10 items give 1000.
    if (width < own.width) width = own.width;
    view->setInnerContainerSize(engine::Size(width, own.height));
    return width;
}

float CommonFunc::initScrollHeight(engine::ui::ScrollView* view, float itemHeight, int count) {
    if (!view) return 0;
    float height = itemHeight * static_cast<float>(count);
    const engine::Size& own = view->getContentSize();
    // The height returned may be more than the items need. Since getScrollItemY counts down from
    // it, a short list still starts at the top of the view.
    if (height < own.height) height = own.height;
    view->setInnerContainerSize(engine::Size(own.width, height));
    return height;
}

void CommonFunc::horScrollAddItem(engine::ui::ScrollView* view, Widget* item, float itemWidth) {
    if (!view || !item) return;
    // The number of children already in the view serves as the index of the new item. The view
    // should therefore hold list items only, and the count has to be read before addChild.
    const int index = static_cast<int>(view->getChildrenCount());
    item->setPosition(Vec2(getScrollItemX(itemWidth, index), view->getContentSize().height / 2));
    view->addChild(item);
}

void CommonFunc::verScrollAddItem(engine::ui::ScrollView* view, Widget* item, float itemHeight) {
    if (!view || !item) return;
    const int index = static_cast<int>(view->getChildrenCount());
    item->setPosition(Vec2(view->getContentSize().width / 2,
                           getScrollItemY(view->getInnerContainerSize().height, itemHeight, index)));
    view->addChild(item);
}

void CommonFunc::clearScrollList(engine::ui::ScrollView* view) {
    if (!view) return;
    for (engine::Node* child : view->getChildren()) child->removeAllChildren();
    view->removeAllChildren();
}

void CommonFunc::clearImageList(engine::Vector<engine::ui::ImageView*>& list) {
    for (engine::ui::ImageView* image : list) {
        image->removeAllChildren();
        if (image->getParent()) image->removeFromParent();
    }
    list.clear();
}

void CommonFunc::clearImageList(std::vector<engine::ui::ImageView*>& list) {
    for (engine::ui::ImageView* image : list) {
        if (!image) continue;
        // Removing the image from its parent may free it, so its children go first and it is not
        // touched afterwards.
        image->removeAllChildren();
        if (image->getParent()) image->removeFromParent();
    }
    // A std::vector of pointers keeps no references, so the entries may be dangling by now and
    // must not stay in the list. For the same reason the images have to be alive when this is
    // called.
    list.clear();
}

// ---- currencies ---------------------------------------------------------------------------

void CommonFunc::getIconColor(int type, Color3B& colour, std::string& icon) {
    // Both outputs are reset first, so nothing from the caller's variables survives. An unknown
    // type ends up white with the point.png icon.
    colour = Color3B::WHITE;
    icon.clear();
    switch (type) {
        case ItemType::Coin:
            icon = "gui/icon/glodcoin.png";
            colour = Color3B{253, 229, 119};
            break;
        case ItemType::Gold:
            icon = "gui/icon/coin_gold.png";
            colour = Color3B{126, 210, 255};
            break;
        case ItemType::Energy:
            icon = "gui/icon/oilbottle.png";
            colour = Color3B{254, 254, 254};
            break;
        case ItemType::Bread:
            icon = "gui/icon/bread.png";
            colour = Color3B{254, 168, 215};
            break;
        case ItemType::HeroProp:
            icon = "gui/icon/icon_vip.png";
            colour = Color3B{126, 210, 255};
            break;
        default:
            icon = "point.png";
            break;
    }
}

void CommonFunc::setMoneyIcon(engine::ui::ImageView* icon, engine::ui::TextAtlas* label, int type, int amount,
                              bool check) {
    loadIcon(icon, type);
    showAmount(label, type, amount, check);
}

void CommonFunc::setMoneyIcon(engine::ui::ImageView* icon, engine::ui::Text* label, int type, int amount,
                              bool check) {
    loadIcon(icon, type);
    showAmount(label, type, amount, check);
}

void CommonFunc::setMoneyIcon(engine::ui::ImageView* icon, engine::ui::TextBMFont* label, int type,
                              int amount, bool check) {
    loadIcon(icon, type);
    showAmount(label, type, amount, check);
}

void CommonFunc::setMoneyIcon(engine::ui::ImageView* icon, Widget* label, int type, int amount, bool check) {
    // The label's real class decides which overload runs. A null label, or one of another class,
    // fails all three casts, and then only the icon is set.
    if (auto* bm = dynamic_cast<engine::ui::TextBMFont*>(label)) {
        setMoneyIcon(icon, bm, type, amount, check);
    } else if (auto* plain = dynamic_cast<engine::ui::Text*>(label)) {
        setMoneyIcon(icon, plain, type, amount, check);
    } else if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(label)) {
        setMoneyIcon(icon, atlas, type, amount, check);
    } else {
        loadIcon(icon, type);
    }
}

// Writes the number as well as its colour; unlike setMoneyIcon it leaves the icon alone.
void CommonFunc::setMoneyNumColor(engine::ui::TextAtlas* label, int type, int amount, bool check) {
    showAmount(label, type, amount, check);
}

void CommonFunc::setMoneyNumColor(engine::ui::Text* label, int type, int amount, bool check) {
    showAmount(label, type, amount, check);
}

void CommonFunc::setMoneyNumColor(engine::ui::TextBMFont* label, int type, int amount, bool check) {
    showAmount(label, type, amount, check);
}

// ---- toasts -------------------------------------------------------------------------------

bool CommonFunc::showAlertResult(int kind, const char* text) {
    // The -1 stands for no currency, which gives the toast its longer hold unless kind is 0. Null
    // text becomes an empty string.
    return ui::WindowManager::GetSingleton()->open<WindowId::AlertResult>(kind, text ? text : "", -1);
}

bool CommonFunc::openNeedBuy(int kind, const char* text, int type) {
    // Passes the currency type on, so a type of 0 or more shortens the hold to 0.5 s, except for
    // kind 0, which keeps 0.8 s.
    return ui::WindowManager::GetSingleton()->open<WindowId::AlertResult>(kind, text ? text : "", type);
}

// ---- table texts --------------------------------------------------------------------------

std::string CommonFunc::tableText(const std::string& text) {
    // Text that is UTF-8 already must not be converted a second time, so it returns unchanged.
    if (text.empty() || StringConv::IsUtf8(text)) return text;
    StringConv conv(text);
    std::string converted = conv.ToUtf8();
    // An empty result means the conversion gave nothing usable; the original bytes are returned
    // rather than losing the text.
    return converted.empty() ? text : converted;
}

void CommonFunc::setLabelText(Widget* label, const std::string& text) {
    // The label's class is found at run time because callers hold it as a plain Widget. Null or
    // any other class is left alone without a report.
    if (auto* bm = dynamic_cast<engine::ui::TextBMFont*>(label)) {
        bm->setString(text);
    } else if (auto* plain = dynamic_cast<engine::ui::Text*>(label)) {
        plain->setString(text);
    } else if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(label)) {
        atlas->setString(text);
    }
}
