/*
 * Owns the single scene and runs the game's start-up when that scene is entered. createScene makes
 * and keeps the scene, init hooks up the back key and the resources, and onEnter brings up
 * windows, events, loading and managers in a fixed order. From then on gameLoop ticks the
 * GameManager and commits the saves after each step.
 */
#include "main_scene.h"

#include "app/quit_flow.h"
#include "battle/battle_manager.h"
#include "core/event_center.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "game_manager.h"
#include "progression/player_manager.h"
#include "progression/save_file.h"
#include "progression/save_guard.h"
#include "services/resource_manager.h"
#include "ui/common/window_manager.h"

MainScene* MainScene::instance = nullptr;

MainScene* MainScene::createScene() {
    if (instance == nullptr) {
        MainScene* scene = new MainScene();
        if (scene->init()) {
            // The new scene starts with one reference; retain makes two and autorelease later
            // takes one back, leaving the one that instance stands for. A scene whose init fails
            // is never stored, so a later call tries again.
            scene->retain();  // kept for the whole run
            scene->autorelease();
            instance = scene;
        } else {
            delete scene;
        }
    }
    return instance;
}

void MainScene::releaseInstance() {
    MainScene* kept = instance;
    // Cleared before the release, so getInstance gives null and not a dying scene if the release
    // destroys it.
    instance = nullptr;
    if (kept) kept->release();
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
    ResourceManager::GetSingleton()->Init();
    return true;
}

void MainScene::onEnter() {
    engine::log("---MainScene::onEnter---");
    engine::Scene::onEnter();
    battle::BattleManager::installPort();  // before the window manager makes the battle layer
    Singleton<ui::WindowManager>::GetSingleton()->initialize(this);
    GameManager* game = GameManager::GetSingleton();
    // Registers the listeners for the loading events, so it must come before startLoading.
    game->Init();
    EventCenter::GetSingleton()->init();
    ResourceManager::GetSingleton()->startLoading();
    SaveGuard::GetSingleton()->holdUnlessDataComplete();
    // The managers have to be initialised before the player's guide step is read below to choose
    // the first window: step 1 opens the intro comic, any other step the login window.
    game->gameStart();
    schedule(&MainScene::gameLoop, GameManager::kTickSeconds);
    int first = firstWindowFor(PlayerManager::GetSingleton()->getGuide());
    if (!Singleton<ui::WindowManager>::GetSingleton()->open(first))
        engine::logf(engine::LogLevel::Warning, "window %d is not available; the game goes on without it",
                     first);
    // Over the first window, so the player sees it.
    SaveGuard::GetSingleton()->tellIfNotSaving();
}

void MainScene::onExit() {
    engine::Scene::onExit();
    engine::log("---MainScene::onExit---");
}

void MainScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) {
    (void)event;
    // Acts on the release, so one press and release of the key asks to quit once.
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) QuitFlow::GetSingleton()->doSdkLogOut();
}

void MainScene::gameLoop(float dt) {
    (void)dt;
    // Passes the constant and not dt, so a late frame still advances the game by 0.016 s and does
    // not make a longer step.
    GameManager::GetSingleton()->Tick(GameManager::kTickSeconds);
    // What this step and the touches before it saved goes to the disk as one change.
    commitSaves();
}
