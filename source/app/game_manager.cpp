/*
 * Starts the progression managers and drives them one step at a time. Init prepares the random
 * source and the events, gameStart initialises the managers, and Tick then delivers events,
 * updates sound, player and levels, and autosaves. The started flag gates all but the event
 * delivery, so Tick can run before gameStart without touching the managers. The music and sound
 * switches and the battle query are passed on to the sound manager and the battle port.
 */
#include "game_manager.h"

#include "battle_port.h"
#include "core/callback_item.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "core/game_random.h"
#include "core/screen_size.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/clock.h"
#include "progression/guide_manager.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "services/sdk_login.h"
#include "services/sound_manager.h"

namespace {

// Registers a member function of self for an event. The dispatcher keeps the item only if
// registration succeeds; a refused item is released here, or it would leak.
template <class F>
void listen(unsigned int id, GameManager* self, F fn) {
    CallbackItem* item = CallBackItemMaker(self, fn);
    if (item == nullptr) return;
    if (!EventsDispatcher::GetSingleton()->RegisterEventProc(id, item)) ReleaseCallBackItem(item);
}

}  // namespace

bool GameManager::Init() {
    GameRandom::seed(static_cast<unsigned int>(engine::Clock::nowWhole()));
    EventsDispatcher::GetSingleton()->Init();
    initEventListen();
    // When the Java method cannot be called, SdkLogin answers at once through setMusic and
    // setSound, turning both on.
    SdkLogin::GetSingleton()->isSdkMusic();
    return true;
}

void GameManager::initEventListen() {
    listen(GameEvent::LoadingFinished, this, &GameManager::onLoadingFinish);
    listen(GameEvent::ConfigLoaded, this, &GameManager::onLoadingRealFinish);
}

// Only records that the event came. MainScene::onEnter calls gameStart without waiting for this
// flag or configLoaded.
void GameManager::onLoadingFinish() {
    loadingFinished = true;
}

void GameManager::onLoadingRealFinish() {
    configLoaded = true;
}

void GameManager::setGameSize(engine::Size& designSize) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // Without a view (or with an empty frame) the design aspect is kept.
    ScreenSize::GetSingleton()->adapt(designSize, view != nullptr ? view->getFrameSize() : designSize);
}

void GameManager::gameStart() {
    if (started) return;
    // Set before the managers are initialised, so a call to gameStart made from inside one of them
    // returns at once.
    started = true;
    engine::log("-----CGameManager::onLoadingFinish-----");
    PlayerManager::GetSingleton()->Init();
    WeaponManager::GetSingleton()->Init();
    ToolManager::GetSingleton()->Init();
    PveManager::GetSingleton()->Init();
    GuideManager::GetSingleton()->Init();
}

void GameManager::Tick(float dt) {
    // Events go out even before gameStart, so the loading events can arrive. The step is passed in
    // whole milliseconds: 0.016 s becomes 16.
    EventsDispatcher::GetSingleton()->ProcessAllEvents(static_cast<long>(static_cast<int>(dt * 1000.0f)));
    if (!started) return;
    SoundManager::GetSingleton()->onUpdate(dt);
    PlayerManager::GetSingleton()->Tick(dt);
    PveManager::GetSingleton()->Tick(dt);
    autosaveTimer += dt;
    // With steps of 0.016 s, 624 of them make 9.984 s and the 625th goes just past 10, so that
    // step saves. The timer restarts from zero and the small excess is dropped.
    if (autosaveTimer > kAutosaveSeconds) {
        autosaveTimer = 0.0;
        autosave();
    }
}

void GameManager::saveAll() {
    // Before the managers have read their files there is nothing of the player's to
    // save, and writing their empty state would replace the saves on disk.
    if (!started) return;
    PlayerManager::GetSingleton()->saveData();
    WeaponManager::GetSingleton()->saveData();
    ToolManager::GetSingleton()->saveData();
    PveManager::GetSingleton()->saveData();
}

void GameManager::autosave() {
    if (!started) return;
    PlayerManager::GetSingleton()->autosave();
    WeaponManager::GetSingleton()->autosave();
    ToolManager::GetSingleton()->autosave();
    PveManager::GetSingleton()->autosave();
}

bool GameManager::isBattle() const {
    return BattlePort::get().isBattle();
}

void GameManager::setMusic(bool on) {
    SoundManager::GetSingleton()->setMusicEnabled(on);
}

bool GameManager::isMusic() const {
    return SoundManager::GetSingleton()->isMusicEnabled();
}

void GameManager::setSound(bool on) {
    SoundManager::GetSingleton()->setSoundEnabled(on);
}

bool GameManager::isSound() const {
    return SoundManager::GetSingleton()->isSoundEnabled();
}
