// The shop's result pop-ups: the rising price of a purchase or an unlock (a clone of
// "coin_alter" each time, any number at once) and the upgrade's panel ("info_alter" itself,
// restarted by every upgrade).
#include <string>

#include "core/basefunction.h"
#include "core/commonconfig.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "gamemgr.h"
#include "ui/CommonFunc.h"
#include "ui/window/Shop.h"

namespace _ui::window {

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

// The currency's icon on icon and the amount on label, whatever kind of label it is.
void showMoney(ImageView* icon, Widget* label, int type, int amount) {
    if (auto* bm = dynamic_cast<engine::ui::TextBMFont*>(label)) {
        CommonFunc::setMoneyIcon(icon, bm, type, amount, false);
    } else if (auto* plain = dynamic_cast<engine::ui::Text*>(label)) {
        CommonFunc::setMoneyIcon(icon, plain, type, amount, false);
    } else if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(label)) {
        CommonFunc::setMoneyIcon(icon, atlas, type, amount, false);
    } else {
        CommonFunc::setMoneyIcon(icon, static_cast<engine::ui::TextBMFont*>(nullptr), type, amount, false);
    }
}

void setText(Widget* label, const std::string& text) {
    if (auto* bm = dynamic_cast<engine::ui::TextBMFont*>(label)) {
        bm->setString(text);
    } else if (auto* plain = dynamic_cast<engine::ui::Text*>(label)) {
        plain->setString(text);
    } else if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(label)) {
        atlas->setString(text);
    }
}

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
    showMoney(popup, num, costType, -cost);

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
    Widget* price = coin ? findWidget(coin, "num") : nullptr;

    showMoney(coin, price, costType, -cost);
    if (nameLabel) nameLabel->setColor(kUpgradeColor);
    if (textLabel) textLabel->setColor(kUpgradeColor);
    if (picture) picture->loadTexture(icon, engine::ui::TextureResType::LOCAL);
    // A name that does not convert shows as it is stored.
    CStrConv conv(name);
    setText(nameLabel, conv.ToUtf8());
    setText(textLabel, text);

    const engine::Size& game = CGameManager::GetSingleton()->getGameSize();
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

}  // namespace _ui::window
