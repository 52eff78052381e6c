/*
 * Plays the title screen's entry as a chain of timed actions and routes its buttons to other
 * windows. init records where each moving widget rests; onEnter shifts the widgets away from those
 * places and starts them back. The last monster's arrival calls titleAction, whose end calls
 * btnsAction, so breaking one sequence stops everything after it. The button handlers pass through
 * buttonTapped, which canTouch holds shut from post until onEnterEnd.
 */
#include "ui/menus/login.h"

#include "core/common_config.h"
#include "engine/action/actions_ease.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "services/sdk_login.h"
#include "services/sound_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::Sequence;
using engine::Vec2;

const char* const kButtonNames[] = {"btn_start",  "img_btn_set",    "img_btn_share",
                                    "img_btn_che", "img_btn_shipin", "img_btn_code"};

// Where the bullets wait, hidden, before they snap home (by "img_bulletN").
const Vec2 kBulletOffsets[] = {Vec2(-221, 100), Vec2(-433, 66), Vec2(-510, 254), Vec2(-154, 98)};

// The monsters come in from the lower right.
const Vec2 kMonsterOffset(800, -300);
// The buttons come up from below the screen (all but the gift-code button).
constexpr float kButtonDrop = 500;

}  // namespace

bool Login::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    // Every button, monster and bullet is required, because the entry uses them unchecked. Their
    // positions are stored now, before onEnter displaces them, so a later opening starts from the
    // layout's places and not from wherever the last entry left off.
    for (int i = 0; i < ButtonCount; ++i) {
        buttons[i] = dynamic_cast<Widget*>(layout->getChildByName(kButtonNames[i]));
        if (!buttons[i]) return false;
        buttonHomes[i] = buttons[i]->getPosition();
    }
    for (int i = 0; i < 3; ++i) {
        monsters[i] = dynamic_cast<Widget*>(layout->getChildByName("img_monster" + std::to_string(i + 1)));
        if (!monsters[i]) return false;
        monsterHomes[i] = monsters[i]->getPosition();
    }
    for (int i = 0; i < 4; ++i) {
        bullets[i] = dynamic_cast<Widget*>(layout->getChildByName("img_bullet" + std::to_string(i)));
        if (!bullets[i]) return false;
        bulletHomes[i] = bullets[i]->getPosition();
    }
    title = dynamic_cast<Widget*>(layout->getChildByName("img_title"));
    if (!title) return false;
    titleLight = dynamic_cast<Widget*>(title->getChildByName("light"));
    // The light and the icon are decoration: either may be null, and their users check for that.
    codeIcon = dynamic_cast<Widget*>(buttons[Code]->getChildByName("icon"));
    return true;
}

bool Login::post() {
    canTouch = false;
    if (codeIcon) {
        // A reopened window may still have the icon shaking. Stopping it and zeroing the rotation
        // keeps shakes from piling up or starting from a tilted icon.
        codeIcon->stopAllActions();
        codeIcon->setRotation(0);
        CommonFunc::shakeMsgIcon(codeIcon, 2.0f);
    }
    // More games and about are not offered.
    for (Button hidden : {MoreGames, Share}) {
        buttons[hidden]->setVisible(false);
        buttons[hidden]->setTouchEnabled(false);
    }
    return true;
}

void Login::onEnter() {
    BaseWindow::onEnter();
    // The order has to match the Button enum and kButtonNames, since one index picks the widget,
    // its home and its handler.
    const Handler handlers[ButtonCount] = {&Login::onTouchStart, &Login::onTouchSetting, &Login::onTouchShare,
                                           &Login::onTouchMoreGames,   &Login::onTouchComic,  &Login::onTouchCode};
    for (int i = 0; i < ButtonCount; ++i) {
        // Copied into the lambda by value, because the handlers array is gone once onEnter
        // returns.
        Handler handler = handlers[i];
        buttons[i]->setTouchEnabled(true);
        buttons[i]->addTouchEventListener(
            [this, handler](engine::Ref* sender, TouchEventType type) { (this->*handler)(sender, type); });
    }
    for (int i = 0; i < 3; ++i) monsters[i]->setPosition(monsterHomes[i] + kMonsterOffset);
    // Code is left out, so it stays at its home throughout the entry.
    for (Button dropped : {Start, Setting, MoreGames, Share, Comic})
        buttons[dropped]->setPosition(buttonHomes[dropped] - Vec2(0, kButtonDrop));
    title->setScale(0);
    for (int i = 0; i < 4; ++i) {
        bullets[i]->setPosition(bulletHomes[i] + kBulletOffsets[i]);
        bullets[i]->setVisible(false);
    }

    // The monsters arrive at 0.3 s, 0.8 s and 1.0 s (delay plus move). Only the third carries the
    // callback, so its total sets when the title starts; changing its times shifts the rest of the
    // entry.
    monsters[0]->runAction(
        Sequence::create({DelayTime::create(0.1f), engine::EaseBackOut::create(MoveTo::create(0.2f, monsterHomes[0]))}));
    monsters[1]->runAction(
        Sequence::create({DelayTime::create(0.3f), engine::EaseBackOut::create(MoveTo::create(0.5f, monsterHomes[1]))}));
    monsters[2]->runAction(Sequence::create({DelayTime::create(0.8f), MoveTo::create(0.2f, monsterHomes[2]),
                                             CallFunc::create([this] { titleAction(); })}));
    // Runs beside the entry, not after it: taps are accepted from 0.1 s while the widgets are
    // still moving.
    layout->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([this] { onEnterEnd(); })}));
}

void Login::onEnterEnd() {
    canTouch = true;
}

void Login::titleAction() {
    // The caller is a sequence running on the third monster, so clearing the title's actions does
    // not cut off the chain. It only removes what an earlier opening left on the title.
    title->stopAllActions();
    // From scale 0 the title overshoots to 1.05, dips to 0.97 and settles at 1.0. The steps add up
    // to 0.4 + 0.1 + 0.12 + 0.1 = 0.72 s before the buttons move.
    title->runAction(Sequence::create({DelayTime::create(0.4f), engine::ScaleTo::create(0.1f, 1.05f),
                                       engine::ScaleTo::create(0.12f, 0.97f), engine::ScaleTo::create(0.1f, 1.0f),
                                       CallFunc::create([this] { btnsAction(); })}));
    if (titleLight) {
        // The pulse repeats forever, so an earlier one has to be stopped or a second would run
        // over it.
        titleLight->stopAllActions();
        titleLight->runAction(engine::RepeatForever::create(
            Sequence::create({engine::FadeTo::create(1.0f, 100), engine::FadeTo::create(1.0f, 255)})));
    }
    // The bullets have no delay, so they all start together and are home before the title begins
    // to grow at 0.4 s.
    for (int i : {1, 2, 0, 3}) {
        bullets[i]->setVisible(true);
        bullets[i]->runAction(MoveTo::create(0.05f, bulletHomes[i]));
    }
}

void Login::btnsAction() {
    buttons[Start]->runAction(engine::EaseBackOut::create(MoveTo::create(0.2f, buttonHomes[Start])));
    // These wait out Start's 0.2 s rise, then take 0.2 s of their own, so the entry ends 0.4 s
    // after this call.
    for (Button b : {Setting, MoreGames, Share, Comic}) {
        buttons[b]->runAction(Sequence::create(
            {DelayTime::create(0.2f), engine::EaseOut::create(MoveTo::create(0.2f, buttonHomes[b]), 0.8f)}));
    }
}

void Login::onExit() {
    buttons[Start]->setTouchEnabled(false);
    buttons[Start]->addTouchEventListener(nullptr);
    BaseWindow::onExit();
}

Vec2 Login::homeOf(const Widget* widget) const {
    // The lookup goes by pointer. A widget that the entry does not move, such as the title, which
    // is only scaled, gets its current position; after init, null gives a default Vec2.
    for (int i = 0; i < ButtonCount; ++i)
        if (buttons[i] == widget) return buttonHomes[i];
    for (int i = 0; i < 3; ++i)
        if (monsters[i] == widget) return monsterHomes[i];
    for (int i = 0; i < 4; ++i)
        if (bullets[i] == widget) return bulletHomes[i];
    return widget ? widget->getPosition() : Vec2();
}

// ---- buttons ----------------------------------------------------------------------------------

bool Login::buttonTapped(engine::Ref* sender, TouchEventType type) {
    // Tested first, so a press during the locked time makes no sound either.
    if (!canTouch) return false;
    // Plays the fallback file only on the press and only when the table lacks the click row;
    // onTouchBtn is handed the same sound id below.
    if (type == TouchEventType::BEGAN && !CommonConfig::GetSingleton()->soundTable.FindRowById(kClickSound))
        SoundManager::GetSingleton()->playEffectSound(kClickFile, false);
    return CommonFunc::onTouchBtn(sender, type, kClickSound);
}

void Login::onTouchStart(engine::Ref* sender, TouchEventType type) {
    if (!buttonTapped(sender, type)) return;
    WindowManager* windows = WindowManager::GetSingleton();
    windows->close(WINDOW_ID);
    // The main menu may already be open beneath the title screen; then closing this window is
    // enough.
    if (!windows->isOpen(WindowId::MainUI)) windows->open(WindowId::MainUI);
}

void Login::onTouchSetting(engine::Ref* sender, TouchEventType type) {
    if (!buttonTapped(sender, type)) return;
    WindowManager::GetSingleton()->open(WindowId::Pause, false);
}

void Login::onTouchMoreGames(engine::Ref* sender, TouchEventType type) {
    if (!buttonTapped(sender, type)) return;
    SdkLogin::GetSingleton()->doSdkMoreGame();
}

void Login::onTouchShare(engine::Ref* sender, TouchEventType type) {
    if (!buttonTapped(sender, type)) return;
    // Despite its name, this button leads to the about panel.
    WindowManager::GetSingleton()->open(WindowId::About);
}

void Login::onTouchComic(engine::Ref* sender, TouchEventType type) {
    if (!buttonTapped(sender, type)) return;
    WindowManager::GetSingleton()->open(WindowId::Video);
    // open's result is not looked at, so the music stops whether or not the window came up.
    SoundManager::GetSingleton()->stopMusic();
}

void Login::onTouchCode(engine::Ref* sender, TouchEventType type) {
    if (!buttonTapped(sender, type)) return;
    WindowManager::GetSingleton()->open(WindowId::CodeExchange);
}

}  // namespace ui::window
