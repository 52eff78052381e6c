#pragma once

#include "engine/input/event.h"
#include "engine/scene/scene.h"
#include "window_ids.h"

// The one scene of the game: everything is shown on it, and entering it runs the
// start-up order of the managers and schedules the game loop.
class MainScene : public engine::Scene {
public:
    // The scene, made on the first call and kept for the whole run (null when it
    // could not be made).
    static MainScene* createScene();
    // The scene made by createScene, or null.
    static MainScene* getInstance() { return instance; }
    // Lets the kept scene go (the director drops its own reference when it resets), so the
    // next createScene makes a fresh one: the game torn down between tests.
    static void releaseInstance();

    MainScene() = default;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The back key starts the quit flow; other keys do nothing.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    // Scheduled every 0.016 s: one fixed step of the game, whatever dt says.
    void gameLoop(float dt);

    // The window opened at start: 18 (intro comic) on tutorial step 1, else 12.
    static int firstWindowFor(int guideStep) { return guideStep == 1 ? WindowId::Video : WindowId::Login; }

private:
    static MainScene* instance;
};
