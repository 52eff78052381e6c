#pragma once

#include "engine/base/geometry.h"
#include "engine/director/application.h"

// The size the layouts are made for: 1280 x 720 until launch, then the game size
// adapted to the screen (the same width, the screen's aspect ratio).
engine::Size& designResolutionSize();

// What the engine calls at launch, when the app goes to the background and when it
// comes back.
class GameApp : public engine::Application {
public:
    // The game's names as the engine uses them: the window title, and the writable folder,
    // the screenshots and the ZAVEL_FONT and ZAVEL_ANALYTICS_KEY variables.
    static constexpr const char* kTitle = "Zavel";
    static constexpr const char* kName = "zavel";
    // Gives the engine those names. The constructor does it; the host does it first thing,
    // as it works out the writable folder before it makes the app.
    static void nameTheGame() { engine::Application::setGameName(kTitle, kName); }

    GameApp() { nameTheGame(); }
    ~GameApp() override = default;

    // 8 bits of red, green, blue and alpha, 24 of depth, 8 of stencil.
    void initGLContextAttrs() override;
    // Starts analytics, makes the view when the engine has none, adapts the game
    // size, sets the frame interval and the design resolution, and runs MainScene.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
