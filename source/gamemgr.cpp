/*
 * Owns the game's start, its tick and its saving. Init prepares events and sound switches,
 * gameStart lets the managers load, and Tick then drives them and saves at intervals. The started
 * flag separates the phases: before gameStart, Tick handles events alone and saveAll does nothing.
 */
#include "gamemgr.h"

#include "battleport.h"
#include "core/callbackitem.h"
#include "core/eventids.h"
#include "core/eventsdispatcher.h"
#include "core/gamerandom.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/clock.h"
#include "guidemgr.h"
#include "playermgr.h"
#include "pvemgr.h"
#include "sdklogin.h"
#include "soundmgr.h"
#include "toolmgr.h"
#include "weaponmgr.h"

namespace {

template <class F>
void listen(unsigned int id, CGameManager* self, F fn) {
    // The dispatcher keeps the item when registration succeeds; when it refuses, the item is still
    // ours and is released here.
    CCallBackItem* item = CallBackItemMaker(self, fn);
    if (item == nullptr) return;
    if (!CEventsDispatcher::GetSingleton()->RegistEventProc(id, item)) ReleaseCallBackItem(item);
}

}  // namespace

bool CGameManager::Init() {
    GameRandom::seed(static_cast<unsigned int>(engine::Clock::nowWhole()));
    // Must come before initEventListen, which registers with this dispatcher.
    CEventsDispatcher::GetSingleton()->Init();
    initEventListen();
    CSoundManager::GetSingleton()->setSwitches([] { return CGameManager::GetSingleton()->isMusic(); },
                                               [] { return CGameManager::GetSingleton()->isSound(); });
    CSdkLogin::GetSingleton()->isSdkMusic();
    return true;
}

void CGameManager::initEventListen() {
    listen(GameEvent::LoadingFinished, this, &CGameManager::onLoadingFinish);
    listen(GameEvent::ConfigLoaded, this, &CGameManager::onLoadingRealFinish);
}

void CGameManager::onLoadingFinish() {
    loadingFinished = true;
}

void CGameManager::onLoadingRealFinish() {
    configLoaded = true;
}

// designSize is both input and output. A width of 1000 on a 2000 by 1000 frame gives a height of
// 1000 / 2 = 500, and the caller's size becomes 1000 by 500.
void CGameManager::setGameSize(engine::Size& designSize) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // Without a view (or with an empty frame) the design aspect is kept.
    engine::Size frame = view != nullptr ? view->getFrameSize() : designSize;
    if (frame.width <= 0 || frame.height <= 0) frame = designSize;
    frameSize = frame;
    float width = designSize.width;
    float height = width / (frame.width / frame.height);
    gameSize = engine::Size(width, height);
    heightScale = height / kDesignHeight;
    designSize = gameSize;
}

void CGameManager::gameStart() {
    // A second call must not run the Init methods again.
    if (started) return;
    started = true;
    engine::log("-----CGameManager::onLoadingFinish-----");
    CPlayerManager::GetSingleton()->Init();
    CWeaponManager::GetSingleton()->Init();
    CToolManager::GetSingleton()->Init();
    CPveManager::GetSingleton()->Init();
    CGuideManager::GetSingleton()->Init();
}

void CGameManager::Tick(float dt) {
    // The dispatcher takes whole milliseconds and the fraction is dropped: 0.0167 s becomes 16.
    // Events run even before gameStart, so early loading events are delivered.
    CEventsDispatcher::GetSingleton()->ProcessAllEvents(static_cast<long>(static_cast<int>(dt * 1000.0f)));
    if (!started) return;
    CSoundManager::GetSingleton()->onUpdate(dt);
    CPlayerManager::GetSingleton()->Tick(dt);
    CPveManager::GetSingleton()->Tick(dt);
    autosaveTimer += dt;
    if (autosaveTimer > kAutosaveSeconds) {
        autosaveTimer = 0.0;
        saveAll();
    }
}

void CGameManager::saveAll() {
    // Before the managers have read their files there is nothing of the player's to
    // save, and writing their empty state would replace the saves on disk.
    if (!started) return;
    CPlayerManager::GetSingleton()->saveData();
    CWeaponManager::GetSingleton()->saveData();
    CToolManager::GetSingleton()->saveData();
    CPveManager::GetSingleton()->saveData();
}

bool CGameManager::isBattle() const {
    return CBattlePort::get().isBattle();
}

void CGameManager::setMusic(bool on) {
    music = on;
    CSoundManager* sound = CSoundManager::GetSingleton();
    if (on) {
        if (sound->getBgmId() <= 0) {
            // No track has been chosen yet, so one is picked by place: 1002 in battle, 1001
            // elsewhere.
            sound->playMusicById(1001 + (isBattle() ? 1 : 0), true);
        } else {
            sound->resumeMusic();
        }
    } else if (sound->isMusicPlaying()) {
        // Paused, not stopped, so that switching music on again can resume the same track.
        sound->pauseMusic();
    } else {
        sound->stopMusic();
    }
}
