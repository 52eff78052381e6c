#include "ui/common/energy_fly_out.h"

#include <string>

#include "battle/battle_manager.h"
#include "battle/effect.h"
#include "core/common_config.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/player_manager.h"
#include "services/sound_manager.h"
#include "ui/common/common_func.h"

namespace ui::window {

namespace {

using Widget = engine::ui::Widget;
using engine::Vec2;
using engine::ui::findWidget;

constexpr int kSoundEnergy = 1016;
constexpr int kEnergyEffect = 27;
// The fly-out starts a little right of and above the button's icon.
const Vec2 kFlyOutOffset(20, 5);
constexpr float kFlyOutRise = 70;
constexpr int kFlyOutZ = 10000;

}  // namespace

bool flyOutEnergyCost(Widget* root, Widget* flyTemplate, int tag, engine::ui::ImageView* button, int level,
                      std::function<void()> start) {
    Effect* effect = Effect::create(kEnergyEffect, false);
    Widget* icon = findWidget(button, "icon");
    const Vec2 from = (icon ? CommonFunc::getWorldPosByNode(icon, nullptr)
                            : (button ? button->getWorldPosition() : Vec2::ZERO)) +
                      kFlyOutOffset;

    TableRow* row = CommonConfig::GetSingleton()->gameTable.FindRowById(level);
    const int cost = row ? row->Get("energy").toInt() : 0;
    if (!PlayerManager::GetSingleton()->checkProp(ItemType::Energy, cost)) {
        battle::BattleManager::GetSingleton()->prepareGame(level);
        return false;
    }
    SoundManager::GetSingleton()->playEffectSoundById(kSoundEnergy, false);
    Widget* flyOut = flyTemplate ? flyTemplate->clone() : nullptr;
    if (!root || !flyOut) {
        // Nothing to fly: the level starts at once.
        start();
        return true;
    }
    flyOut->setTag(tag);
    flyOut->setPosition(root->convertToNodeSpace(from));
    root->addChild(flyOut, kFlyOutZ);
    // Without its frames the fly-out still runs, only the sparkle is missing. The sparkle
    // stays beneath the icon and its "-cost", so the cost reads over it.
    if (effect) flyOut->addChild(effect, -1);
    Widget* flyIcon = findWidget(flyOut, "icon");
    auto* num = findWidget<engine::ui::TextBMFont>(flyIcon, "num");
    if (num) {
        num->setOpacity(0);
        // Built in place: GCC 12 at -O3 warns on a literal added to a number's text.
        std::string text = "-";
        text += std::to_string(cost);
        num->setString(text);
        num->runAction(engine::Sequence::create(
            {engine::FadeIn::create(0.2f), engine::DelayTime::create(0.4f), engine::FadeTo::create(0.4f, 150)}));
    }
    auto finish = [flyOut, start = std::move(start)]() {
        // Held here: removing the fly-out may free the action that holds this call.
        std::function<void()> next = start;
        flyOut->removeFromParent();
        next();
    };
    if (flyIcon) {
        flyIcon->setOpacity(0);
        flyIcon->runAction(engine::Spawn::create(
            {engine::Sequence::create({engine::FadeIn::create(0.2f), engine::DelayTime::create(0.4f),
                                       engine::MoveBy::create(0.4f, Vec2(0, kFlyOutRise)),
                                       engine::CallFunc::create(finish)}),
             engine::Sequence::create({engine::DelayTime::create(0.6f), engine::FadeTo::create(0.4f, 150)})}));
    } else {
        flyOut->runAction(engine::Sequence::create({engine::DelayTime::create(1.0f), engine::CallFunc::create(finish)}));
    }
    if (effect) effect->start(false, 0, 0.0f);
    return true;
}

}  // namespace ui::window
