// The shop's result pop-ups: the rising price of a purchase or an unlock (a clone of
// "coin_alter" each time, any number at once) and the upgrade's panel ("info_alter" itself,
// restarted by every upgrade).
#include <string>

#include "core/base_function.h"
#include "core/common_config.h"
#include "core/screen_size.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "ui/common/common_func.h"
#include "ui/shop/shop.h"

namespace ui::window {

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;
using engine::ui::Widget;

// The colour of the upgrade's name and text.
constexpr engine::Color3B kUpgradeColor{154, 205, 50};
// How far the coin pop-up strays sideways, either way.
constexpr int kCoinStray = 50;
// The upgrade pop-up stands this far above the tapped button.
constexpr float kInfoAbove = 50;

// Full opacity and no running action, so a pop-up starts afresh.
void restart(engine::Node* node) {
    if (!node) return;
    node->stopAllActions();
    node->setOpacity(255);
}

// Holds its opacity for delay, then dims to the faded opacity over seconds.
void dimLater(engine::Node* node, float delay, float seconds) {
    if (!node) return;
    node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::FadeTo::create(seconds, Shop::kFadedOpacity)}));
}

}  // namespace

void Shop::showCoinAlert(engine::Vec2 position, int costType, int cost) {
    auto* model = dynamic_cast<ImageView*>(coinAlter);
    if (!model || !uiPanel) return;
    auto* popup = dynamic_cast<ImageView*>(model->clone());
    if (!popup) return;
    uiPanel->addChild(popup);
    Widget* num = findWidget(popup, "num");
    CommonFunc::setMoneyIcon(popup, num, costType, -cost, false);

    position.x += static_cast<float>(BaseFunction::Random(0, 2 * kCoinStray) - kCoinStray);
    popup->setPosition(position);
    restart(popup);
    restart(num);
    popup->runAction(engine::Sequence::create(
        {engine::MoveBy::create(kCoinRise, engine::Vec2(0, kRiseBy)),
         engine::CallFunc::create([this, popup]() { coinAlertMoveEnd(popup); })}));
    dimLater(popup, kCoinFadeDelay, kCoinRise - kCoinFadeDelay);
    dimLater(num, kCoinFadeDelay, kCoinRise - kCoinFadeDelay);
}

void Shop::coinAlertMoveEnd(engine::Node* node) {
    if (node && node->getParent()) node->removeFromParent();
}

void Shop::showInfoAlert(engine::Vec2 position, std::string icon, std::string name, std::string text, int costType,
                         int cost) {
    if (!infoAlter) return;
    Widget* nameLabel = findWidget(infoAlter, "name");
    Widget* textLabel = findWidget(infoAlter, "atk");
    auto* picture = findWidget<ImageView>(infoAlter, "icon");
    auto* coin = findWidget<ImageView>(infoAlter, "coin_info");
    Widget* price = findWidget(coin, "num");

    CommonFunc::setMoneyIcon(coin, price, costType, -cost, false);
    if (nameLabel) nameLabel->setColor(kUpgradeColor);
    if (textLabel) textLabel->setColor(kUpgradeColor);
    if (picture) picture->loadTexture(icon, engine::ui::TextureResType::LOCAL);
    // A name that does not convert shows as it is stored.
    StringConv conv(name);
    CommonFunc::setLabelText(nameLabel, conv.ToUtf8());
    CommonFunc::setLabelText(textLabel, text);

    const engine::Size& game = ScreenSize::GetSingleton()->getGameSize();
    infoAlter->setPosition(engine::Vec2(game.width * 0.5f, position.y + kInfoAbove));
    engine::Node* parts[] = {infoAlter, nameLabel, textLabel, coin, price};
    for (engine::Node* part : parts) restart(part);
    infoAlter->runAction(engine::Sequence::create(
        {engine::MoveBy::create(kInfoRise, engine::Vec2(0, kRiseBy)),
         engine::CallFunc::create([this]() { alertMoveEnd(infoAlter); })}));
    for (engine::Node* part : parts) dimLater(part, kInfoFadeDelay, kInfoRise - kInfoFadeDelay);
}

void Shop::alertMoveEnd(engine::Node* node) {
    // Back at rest, off the screen, until the next upgrade.
    if (node) node->setPosition(engine::Vec2(kParkX, kParkY));
}

}  // namespace ui::window
