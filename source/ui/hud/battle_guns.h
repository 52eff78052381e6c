#pragma once

#include "engine/base/vector.h"
#include "engine/ui/image_view.h"
#include "engine/ui/widget.h"

struct WeaponData;

namespace ui::window {

class Battle;
namespace battlehud {
class Finder;
}

// The battle HUD's guns: a button for every gun the hero carries (a tap hands the gun to the
// hero), the clip of the chosen gun and the ammunition refill offer of a dry one. It owns the
// buttons and the clip's widgets; the HUD composes it.
class BattleGuns {
public:
    explicit BattleGuns(Battle& hud) : hud(hud) {}
    BattleGuns(const BattleGuns&) = delete;
    BattleGuns& operator=(const BattleGuns&) = delete;

    void find(battlehud::Finder& find);
    void build();
    void post();
    // The buttons go with the battle.
    void clear();

    // A button for every gun in use (the slot machine's lent guns in its battles); the first
    // one is chosen.
    void initGunBtn();
    // The count of a button's gun; `full` also puts its picture and whether it counts at all.
    void updateGunBtn(engine::ui::ImageView* button, bool full);
    // Every button in full (the saucer took or gave back the ammunition, some was collected).
    void updateAllButtons();
    void onTouchGunBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void updateClip();
    void updateBullet();
    // Offers an ammunition refill for a dry gun when the player owns one.
    void checkAddBullet(WeaponData* gun);

    engine::ui::ImageView* getCurrentGunButton() const { return currentGunButton; }
    const engine::Vector<engine::ui::ImageView*>& getGunButtons() const { return gunButtons; }
    const engine::Vector<engine::ui::ImageView*>& getClipIcons() const { return clipIcons; }
    int getClipType() const { return clipType; }
    // The layout's gun button, the model of the buttons and of the saucer's flying icons.
    engine::ui::ImageView* getButtonModel() const { return gunButtonBox; }

private:
    Battle& hud;
    engine::ui::ImageView* gunButtonBox = nullptr;
    engine::ui::ImageView* clipBack1 = nullptr;
    engine::ui::ImageView* clipBack2 = nullptr;
    engine::ui::Widget* clipMax = nullptr;
    engine::ui::ImageView* clipBulletTemplate = nullptr;
    engine::ui::Widget* clipPanel = nullptr;
    engine::ui::ImageView* currentGunButton = nullptr;  // not owned
    engine::Vector<engine::ui::ImageView*> clipIcons;   // right-most first
    engine::Vector<engine::ui::ImageView*> gunButtons;
    int clipType = -1;
};

}  // namespace ui::window
