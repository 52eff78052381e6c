/*
 * Plays a scripted comic as a chain of timed engine actions, in which the end of one step starts
 * the next. Entering the window resets the widgets and schedules a tick; the first tick starts the
 * chain, and closeWin ends it, from the last step, the skip button or a tap once the pan is over.
 * Speed is state shared with the rest of the game: a tap raises the time scale of the Director's
 * scheduler, and each step first puts it back to 1.
 */
#include "ui/menus/video.h"

#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/director/director.h"
#include "engine/ui/scroll_view.h"
#include "services/sound_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

constexpr int kClickSound = 1003;
constexpr const char* kTickKey = "Video::Tick";

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeIn;
using engine::FadeOut;
using engine::Sequence;
using engine::Vec2;
using engine::ui::findWidget;

// Opacity 0 and shown: the start of a fade-in.
void fadeFromNothing(engine::Node* node) {
    node->setOpacity(0);
    node->setVisible(true);
}

}  // namespace

bool Video::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    card = findWidget(layout, "img_dec");
    skip = findWidget(layout, "btn_over");
    strip = findWidget<engine::ui::ScrollView>(layout, "scroll");
    if (!card || !skip || !strip) return false;
    // The comic moves the strip itself; taps on it belong to the root.
    strip->setTouchEnabled(false);
    for (int i = 0; i < 5; ++i) {
        const std::string name = "img_pic" + std::to_string(i + 1);
        pics[i] = findWidget(strip->getInnerContainer(), name.c_str());
        if (!pics[i]) return false;
    }
    wide = findWidget(strip->getInnerContainer(), "img_pic_big");
    if (!wide) return false;
    hero = findWidget(pics[0], "img_hero");
    black = findWidget(pics[0], "black");
    girl1 = findWidget(pics[0], "img_gril");
    bag1 = findWidget(girl1, "img_bag");
    eye = findWidget(pics[0], "img_yan");
    item = findWidget(pics[0], "img_item");
    bag2 = findWidget(pics[1], "img_bag");
    item1 = findWidget(pics[1], "img_item1");
    girl4 = findWidget(pics[3], "img_gril");
    paper = findWidget(pics[3], "img_paper");
    for (Widget* w : {hero, black, girl1, bag1, eye, item, bag2, item1, girl4, paper})
        if (!w) return false;
    // Read while the widgets still stand where the layout put them. Later showings move all three,
    // so reading them then would take a displaced spot as home.
    bag2Home = bag2->getPosition();
    paperHome = paper->getPosition();
    blackHome = black->getPosition();

    SoundManager* sound = SoundManager::GetSingleton();
    for (const char* path :
         {kSoundPanel2, kSoundPanel3, kSoundPanel1, kSoundPanel5, kSoundPanel4, kSoundWide})
        sound->preloadEffectSound(path);
    return true;
}

bool Video::post() {
    card->setVisible(true);
    skip->setTouchEnabled(true);
    skip->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchOver(sender, type); });
    return true;
}

void Video::onEnter() {
    BaseWindow::onEnter();
    SoundManager::GetSingleton()->stopMusic();
    strip->getInnerContainer()->stopAllActions();
    strip->getInnerContainer()->setPosition(Vec2(0, 0));
    for (Widget* pic : pics) pic->setVisible(false);
    wide->setVisible(false);
    for (Widget* w : {item, eye, item1, bag2}) w->setVisible(false);
    black->setVisible(true);
    black->setPosition(blackHome);
    // Both start away from home and travel back in their steps: bag2 drops 500 in picAction2, and
    // paper slides in 1500 from the right in picAction4. Working from the saved home keeps the
    // offsets from adding up.
    bag2->setPosition(bag2Home + Vec2(0, 500));
    paper->setPosition(paperHome + Vec2(1500, 0));
    started = false;
    ended = false;
    // At this short interval the tick comes with a scheduler update, not inside onEnter. It goes
    // on firing until onExit unschedules it, and the started flag makes the later ticks do
    // nothing.
    layout->schedule([this](float dt) { Tick(dt); }, 0.001f, kTickKey);
}

void Video::onExit() {
    skip->setTouchEnabled(false);
    skip->addTouchEventListener(nullptr);
    SoundManager* sound = SoundManager::GetSingleton();
    sound->stopMusic();
    sound->playMusic(kMusicAfter, true);
    layout->unschedule(kTickKey);
    // However the comic goes (a close from elsewhere, the windows closed at quit), the game
    // must not be left running 100 times faster.
    setTimeScale(1.0f);
    BaseWindow::onExit();
}

void Video::Tick(float dt) {
    (void)dt;
    if (started) return;
    started = true;
    openImgAction();
}

void Video::setTimeScale(float scale) {
    engine::Director::getInstance()->getScheduler()->setTimeScale(scale);
}

void Video::playSound(const char* path) {
    SoundManager::GetSingleton()->playEffectSound(path, false);
}

void Video::moveStrip(const Vec2& to, float seconds) {
    // The move runs beside the caller's sequence and does not hold it up, so the delay after the
    // call has to cover it: 1.0 second for a move of 0.5, or 1.4 for one of 0.9.
    strip->getInnerContainer()->runAction(engine::MoveTo::create(seconds, to));
}

// ---- the steps ------------------------------------------------------------------------------

void Video::openImgAction() {
    setTimeScale(1.0f);
    // The fade below leaves the card at opacity 0, so a repeat showing needs it made opaque again.
    // The step lasts 3.0 + 0.5 = 3.5 seconds.
    card->setOpacity(255);
    card->runAction(Sequence::create(
        {DelayTime::create(3.0f), FadeOut::create(0.5f), CallFunc::create([this] { picAction1(); })}));
}

void Video::picAction1() {
    setTimeScale(1.0f);
    strip->setVisible(true);
    Widget* pic = pics[0];
    fadeFromNothing(pic);
    pic->runAction(Sequence::create({FadeIn::create(0.5f), CallFunc::create([] { playSound(kSoundPanel1); })}));
    fadeFromNothing(hero);
    hero->runAction(FadeIn::create(0.5f));
    // A relative move: it ends 380 left of wherever black stands, which is why onEnter sets
    // blackHome each time.
    black->runAction(Sequence::create({DelayTime::create(1.5f), engine::MoveBy::create(0.5f, Vec2(-380, 0))}));
    girl1->setOpacity(0);
    girl1->runAction(Sequence::create({DelayTime::create(2.0f), FadeIn::create(1.0f)}));
    fadeFromNothing(bag1);
    bag1->runAction(Sequence::create({DelayTime::create(2.0f), FadeIn::create(1.0f), DelayTime::create(0.5f),
                                      engine::Blink::create(0.8f, 3), engine::Show::create()}));
    eye->runAction(Sequence::create({DelayTime::create(4.3f), engine::Show::create(),
                                     engine::Blink::create(0.5f, 2), engine::Hide::create()}));
    // The strip moves on while the panel's last second runs; the chain goes through the item.
    item->runAction(Sequence::create({DelayTime::create(4.3f), engine::Show::create(), DelayTime::create(1.5f),
                                       CallFunc::create([this] { moveStrip(Vec2(0, 219), 0.5f); }),
                                       DelayTime::create(1.0f), CallFunc::create([this] { picAction2(); })}));
}

void Video::picAction2() {
    setTimeScale(1.0f);
    Widget* pic = pics[1];
    fadeFromNothing(pic);
    pic->runAction(FadeIn::create(0.5f));
    // The chain runs through bag2: 0.5 of waiting, 0.08 of falling, 1.5 until the strip moves and
    // 1.0 more make 3.08 seconds until panel 3.
    bag2->runAction(Sequence::create(
        {DelayTime::create(0.5f), engine::Show::create(), engine::MoveTo::create(0.08f, bag2Home),
         CallFunc::create([] { playSound(kSoundPanel2); }), DelayTime::create(1.5f),
         CallFunc::create([this] { moveStrip(Vec2(0, 360), 0.5f); }), DelayTime::create(1.0f),
         CallFunc::create([this] { picAction3(); })}));
    // 0.58 is the 0.5 wait plus the 0.08 fall, so item1 appears as the bag lands. The two times
    // have to change together.
    item1->runAction(Sequence::create({DelayTime::create(0.58f), engine::Show::create()}));
}

void Video::picAction3() {
    setTimeScale(1.0f);
    Widget* pic = pics[2];
    fadeFromNothing(pic);
    pic->runAction(Sequence::create(
        {FadeIn::create(0.5f), CallFunc::create([] { playSound(kSoundPanel3); }), DelayTime::create(1.0f)}));
    // Two sequences run on the panel side by side. The one above fades and plays the sound; this
    // one carries the chain, with 2.5 + 1.4 = 3.9 seconds until picAction4.
    pic->runAction(Sequence::create({DelayTime::create(2.5f),
                                     CallFunc::create([this] { moveStrip(Vec2(0, 835), 0.9f); }),
                                     DelayTime::create(1.4f), CallFunc::create([this] { picAction4(); })}));
}

void Video::picAction4() {
    setTimeScale(1.0f);
    Widget* pic = pics[3];
    fadeFromNothing(pic);
    pic->runAction(FadeIn::create(0.5f));
    fadeFromNothing(girl4);
    girl4->runAction(FadeIn::create(0.5f));
    // The paper sets off with the sound at 0.5 seconds and is home at 1.0; the strip moves at 2.5
    // and panel 5 starts at 3.5.
    paper->runAction(Sequence::create(
        {DelayTime::create(0.5f), CallFunc::create([] { playSound(kSoundPanel4); }),
         engine::MoveTo::create(0.5f, paperHome), DelayTime::create(1.5f),
         CallFunc::create([this] { moveStrip(Vec2(0, 1275), 0.5f); }), DelayTime::create(1.0f),
         CallFunc::create([this] { picAction5(); })}));
}

void Video::picAction5() {
    setTimeScale(1.0f);
    Widget* pic = pics[4];
    fadeFromNothing(pic);
    pic->runAction(Sequence::create({FadeIn::create(0.5f), CallFunc::create([] { playSound(kSoundPanel5); }),
                                     DelayTime::create(2.3f), CallFunc::create([this] { secScenesAction(); })}));
}

void Video::secScenesAction() {
    setTimeScale(1.0f);
    engine::Node* inner = strip->getInnerContainer();
    // The wide picture lies in the same container as the panels, so the container must be back at
    // the origin, with no leftover move pulling at it, before the pan starts.
    inner->stopAllActions();
    inner->setPosition(Vec2(0, 0));
    for (Widget* pic : pics) pic->setVisible(false);
    fadeFromNothing(wide);
    playSound(kSoundWide);
    wide->runAction(FadeIn::create(0.5f));
    // ended turns true at 2.5 seconds, after the pan, and the close follows by itself at 5.5. In
    // those last 3 seconds a tap closes at once.
    inner->runAction(Sequence::create({DelayTime::create(0.5f), engine::MoveBy::create(2.0f, Vec2(-990, 0)),
                                       CallFunc::create([this] { ended = true; }), DelayTime::create(3.0f),
                                       CallFunc::create([this] { closeWin(); })}));
}

void Video::closeWin() {
    WindowManager* windows = WindowManager::GetSingleton();
    windows->close(WINDOW_ID);
    if (!windows->isOpen(WindowId::Login)) windows->open(WindowId::Login);
    setTimeScale(1.0f);
}

// ---- touches --------------------------------------------------------------------------------

void Video::onTouchRoot(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchBtn(sender, type, kClickSound)) return;
    // Hurrying comes first even when the comic has ended; closeWin then sets the scale back to 1,
    // so the order matters.
    userTouch();
    if (ended) closeWin();
}

void Video::onTouchOver(engine::Ref* sender, TouchEventType type) {
    if (CommonFunc::onTouchBtn(sender, type, kClickSound)) closeWin();
}

void Video::userTouch() {
    // Before the first tick there is no step to hurry, and a tap changes no speed.
    if (started) playNext(1.0f);
}

void Video::playNext(float dt) {
    (void)dt;
    // The raised scale lasts until the next step resets it: the 6.8 seconds of panel 1 pass in
    // about 0.07, and panel 2 plays at normal speed unless tapped again.
    setTimeScale(kHurryScale);
}

}  // namespace ui::window
