/*
 * Holds the single scene of the run and starts the game inside it. createScene makes the scene
 * once, and onEnter brings up windows, events, resources and managers in a set order before it
 * opens the first window. From then on gameLoop drives CGameManager.
 */
#include "mainscene.h"

#include "battle/battlemgr.h"
#include "core/eventcenter.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "gamemgr.h"
#include "playermgr.h"
#include "resourcemgr.h"
#include "sdklogin.h"
#include "ui/WindowManager.h"

MainScene* MainScene::instance = nullptr;

MainScene* MainScene::createScene() {
    if (instance == nullptr) {
        MainScene* scene = new MainScene();
        if (scene->init()) {
            scene->retain();  // kept for the whole run
            scene->autorelease();
            instance = scene;
        } else {
            // instance stays null after a failed init, so a later call tries again.
            delete scene;
        }
    }
    return instance;
}

bool MainScene::init() {
    if (!engine::Scene::init()) return false;
    engine::log("---MainScene::init---");
    engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    engine::Director* director = engine::Director::getInstance();
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    director->setProjection(engine::Director::Projection::_2D);
    CResourceManager::GetSingleton()->Init();
    return true;
}

void MainScene::onEnter() {
    engine::log("---MainScene::onEnter---");
    engine::Scene::onEnter();
    _battle::BattleManager::installPort();  // before the window manager makes the battle layer
    CSingleton<_ui::WindowManager>::GetSingleton()->initialize(this);
    CGameManager* game = CGameManager::GetSingleton();
    // Registers the loading listeners, so it has to run before startLoading can raise their
    // events.
    game->Init();
    CEventCenter::GetSingleton()->init();
    CResourceManager::GetSingleton()->startLoading();
    game->gameStart();
    schedule(&MainScene::gameLoop, CGameManager::kTickSeconds);
    // Read after gameStart, because the guide manager's Init may move the saved step back to the
    // start of its chain.
    int first = firstWindowFor(CPlayerManager::GetSingleton()->getGuide());
    if (!CSingleton<_ui::WindowManager>::GetSingleton()->open(first))
        engine::logf(engine::LogLevel::Warning, "window %d is not available; the game goes on without it",
                     first);
    // Over the first window, so the player sees it.
    CResourceManager::GetSingleton()->tellIfNotSaving();
}

void MainScene::onExit() {
    engine::Scene::onExit();
    engine::log("---MainScene::onExit---");
}

void MainScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) {
    (void)event;
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) CSdkLogin::GetSingleton()->doSdkLogOut();
}

void MainScene::gameLoop(float dt) {
    (void)dt;
    // Passes the fixed step instead of the measured time, so a late frame advances the game by one
    // tick and no more.
    CGameManager::GetSingleton()->Tick(CGameManager::kTickSeconds);
}
