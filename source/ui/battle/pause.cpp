/*
 * Fills one window as a battle menu or as a settings panel, and turns taps into sound switches, a
 * way back to the map, a replay or a plain close. post sets the buttons, texts and panel size anew
 * at each opening. The flag canTouch guards the touch handlers: it is off from post until the
 * entry animation ends, and again while the energy fly-out runs. The pause requested in post is
 * lifted in onExit, so the handlers that close the window need not resume the battle themselves.
 */
#include "ui/battle/pause.h"

#include "battle/battle_manager.h"
#include "core/common_config.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "progression/pve_manager.h"
#include "services/sound_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/energy_fly_out.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

using Widget = engine::ui::Widget;
using engine::ui::findWidget;

constexpr int kSoundClick = 1003;

// The text comes from the message table by key; a button without a "name" label is left as it is.
void setName(Widget* button, const char* key) {
    auto* label = findWidget<engine::ui::TextBMFont>(button, "name");
    if (label) label->setString(CommonConfig::GetSingleton()->getMsgString(key));
}

// The cross over a switch shows while it is off.
void showCross(Widget* button, bool off) {
    if (Widget* cross = findWidget(button, "img_cha")) cross->setVisible(off);
}

// Visibility and touch change together, so a hidden button cannot take a tap meant for what lies
// under it.
void enable(Widget* button, bool on) {
    if (!button) return;
    button->setTouchEnabled(on);
    button->setVisible(on);
}

}  // namespace

// The five buttons and the panel are required, which lets the other methods use them unchecked.
// The cost template is looked up from the root layout, not from the panel, and like the frame it
// may be missing without failing the window.
bool Pause::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    panelImage = findWidget<engine::ui::ImageView>(layout, "img_bg");
    if (!panelImage) return false;
    musicButton = findWidget(panelImage, "btn_music");
    soundButton = findWidget(panelImage, "btn_sound");
    mapButton = findWidget(panelImage, "btn_map");
    retryButton = findWidget<engine::ui::ImageView>(panelImage, "btn_retry");
    continueButton = findWidget(panelImage, "btn_continue");
    costTemplate = findWidget(layout, "level_effect");
    panelFrame = findWidget(panelImage, "bg");
    // Without continue the pause menu could not be left but by the background.
    return musicButton && soundButton && mapButton && retryButton && continueButton;
}

// Binds or clears the listeners through one helper that takes a member function pointer, so each
// button differs only in its handler.
void Pause::setHandlers(bool on) {
    using Handler = void (Pause::*)(engine::Ref*, TouchEventType);
    auto bind = [this, on](Widget* button, Handler handler) {
        button->setTouchEnabled(on);
        if (on) {
            button->addTouchEventListener(
                [this, handler](engine::Ref* sender, TouchEventType type) { (this->*handler)(sender, type); });
        } else {
            button->addTouchEventListener(nullptr);
        }
    };
    bind(musicButton, &Pause::onTouchMusic);
    bind(soundButton, &Pause::onTouchSound);
    bind(mapButton, &Pause::onTouchMap);
    bind(continueButton, &Pause::onTouchContinue);
    // Retry is left out when switching on, because post decides by the kind of battle whether it
    // gets a listener. Switching off clears it in both cases.
    if (!on) bind(retryButton, &Pause::onTouchRetry);
}

bool Pause::post(bool inBattle) {
    battle::BattleManager* battle = battle::BattleManager::GetSingleton();
    // The level is remembered at opening; a retry replays this one.
    gameId = battle->getGameId();
    battle->pauseBattle(true);
    canTouch = false;
    setHandlers(true);
    if (battle->isRandBattle()) {
        // A slot-machine battle is not replayed from here.
        retryButton->setTouchEnabled(false);
        // Without a listener a tap on the grey button starts nothing, whatever its touch flag is
        // set to further down.
        retryButton->addTouchEventListener(nullptr);
        retryButton->loadTexture("gui/icon/iconbg_gray.png", engine::ui::TextureResType::LOCAL);
    } else {
        // Listener and yellow picture are both set again, since an earlier opening during a
        // slot-machine battle may have left the button grey and unbound.
        retryButton->setTouchEnabled(true);
        retryButton->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { onTouchRetry(sender, type); });
        retryButton->loadTexture("gui/icon/iconbg_yellow.png", engine::ui::TextureResType::LOCAL);
    }
    SoundManager* sound = SoundManager::GetSingleton();
    // The argument means "off", hence the negation: with music enabled it is false and the cross
    // is hidden.
    showCross(musicButton, !sound->isMusicEnabled());
    showCross(soundButton, !sound->isSoundEnabled());

    // A battle's pause menu, or the title screen's settings: the heading says which.
    Widget* titleBg = findWidget(panelImage, "title_bg");
    if (auto* title = findWidget<engine::ui::TextBMFont>(titleBg, "title"))
        title->setString(CommonConfig::GetSingleton()->getMsgString(inBattle ? "ui_pause_title" : "ui_settings_title"));
    setName(musicButton, "ui_btnname_music");
    setName(soundButton, "ui_btnname_sound");
    setName(mapButton, "ui_btnname_map");
    setName(retryButton, "ui_btnname_retry");
    setName(continueButton, "ui_btnname_continue");

    // These calls come after setHandlers(true), which made map and continue touchable; for the
    // settings panel they are switched off again here, and retry with them.
    enable(mapButton, inBattle);
    enable(continueButton, inBattle);
    enable(retryButton, inBattle);
    if (panelFrame) {
        // The frame must stop following its picture's own size, or the size set next would not
        // hold. It becomes 550 by 400 in a battle and 550 by 300 for the settings.
        panelFrame->ignoreContentAdaptWithSize(false);
        panelFrame->setContentSize(
            engine::Size(kPanelWidth, inBattle ? kPanelHeightBattle : kPanelHeightSettings));
    }
    if (Widget* line = findWidget(panelImage, "line")) line->setVisible(inBattle);
    return true;
}

void Pause::onEnter() {
    BaseWindow::onEnter();
    CommonFunc::onEnterAction(panelImage, this, &Pause::onEnterEnd);
}

// From here on taps count; until now the handlers returned at their first test.
void Pause::onEnterEnd() {
    canTouch = true;
}

void Pause::onExit() {
    battle::BattleManager::GetSingleton()->pauseBattle(false);
    setHandlers(false);
    // A fly-out cut short by the closing leaves nothing behind.
    while (layout->getChildByTag(kFlyOutTag)) layout->removeChildByTag(kFlyOutTag);
    BaseWindow::onExit();
}

void Pause::onTouchMusic(engine::Ref* sender, TouchEventType type) {
    if (!canTouch || !CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    SoundManager* sound = SoundManager::GetSingleton();
    sound->setMusicEnabled(!sound->isMusicEnabled());
    // The state is read back from the sound manager after the change, so the cross follows what
    // the manager holds, not what was asked for.
    showCross(musicButton, !sound->isMusicEnabled());
}

void Pause::onTouchSound(engine::Ref* sender, TouchEventType type) {
    if (!canTouch || !CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    SoundManager* sound = SoundManager::GetSingleton();
    sound->setSoundEnabled(!sound->isSoundEnabled());
    showCross(soundButton, !sound->isSoundEnabled());
}

void Pause::onTouchRetry(engine::Ref* sender, TouchEventType type) {
    if (!canTouch || !CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    // The saucer's goods come back only once the new battle really starts (gameStart): a
    // retry refused for want of energy leaves the running battle as it is.
    showEffect(retryButton, gameId);
}

// No energy is asked for on this way out, so the goods go back at once, whereas a retry waits
// until gameStart.
void Pause::onTouchMap(engine::Ref* sender, TouchEventType type) {
    if (!canTouch || !CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    PveManager::GetSingleton()->returnAllThings();
    WindowManager* windows = WindowManager::GetSingleton();
    windows->close(WindowId::Battle);
    windows->close(WINDOW_ID);
    // A battle started from the command line has no map under it: the map opens now.
    if (!windows->isOpen(WindowId::MainUI)) windows->open(WindowId::MainUI);
}

// Closing is enough to continue, as onExit lifts the pause.
void Pause::onTouchContinue(engine::Ref* sender, TouchEventType type) {
    if (!canTouch || !CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    WindowManager::GetSingleton()->close(WINDOW_ID);
}

void Pause::onTouchRoot(engine::Ref* sender, TouchEventType type) {
    if (!canTouch || !CommonFunc::onTouchLayer(sender, type)) return;
    WindowManager::GetSingleton()->close(WINDOW_ID);
}

void Pause::showEffect(engine::ui::ImageView* button, int level) {
    // The lock is taken before the fly-out starts, so a second tap cannot begin another payment
    // while the first is shown. A refusal gives it back below; on success gameStart does.
    canTouch = false;
    // Without the energy the battle manager tells the player; the menu stays as it was.
    if (!flyOutEnergyCost(layout, costTemplate, kFlyOutTag, button, level, [this, level]() { gameStart(level); }))
        canTouch = true;
}

// Runs as the fly-out's continuation, once the energy step has been accepted. The old battle
// window and this one are closed before prepareGame sets up the level, so that neither close falls
// on the new battle.
void Pause::gameStart(int level) {
    PveManager::GetSingleton()->returnAllThings();
    WindowManager* windows = WindowManager::GetSingleton();
    windows->close(WindowId::Battle);
    windows->close(WINDOW_ID);
    battle::BattleManager::GetSingleton()->prepareGame(level);
    canTouch = true;
}

}  // namespace ui::window
