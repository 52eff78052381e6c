/*
 * Brings the app up and carries it through pauses. Launch starts analytics, gets a view, fits the
 * design size to the screen and runs the main scene. Going to the background stops the animation
 * and commits the saves; coming back starts the animation again. The design size is one shared
 * object changed in place at launch, so later callers see the fitted size.
 */
#include "game_app.h"

#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "game_manager.h"
#include "progression/save_file.h"
#include "main_scene.h"
#include "services/sdk_analytics.h"

// Built on the first call, so it does not depend on the order in which globals of other files are
// initialised.
engine::Size& designResolutionSize() {
    static engine::Size size(GameManager::kDesignWidth, GameManager::kDesignHeight);
    return size;
}

void GameApp::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    engine::GLView::setGLContextAttrs(attrs);
}

bool GameApp::applicationDidFinishLaunching() {
    SdkAnalytics* analyze = SdkAnalytics::GetSingleton();
    analyze->tjStart(true);
    analyze->tjDoSDKinit(SdkAnalytics::applicationKey().c_str(), SdkAnalytics::kChannel);

    engine::Director* director = engine::Director::getInstance();
    engine::Size& design = designResolutionSize();
    engine::GLView* view = director->getOpenGLView();
    if (view == nullptr) {
        view = engine::GLView::createWithRect(kTitle, engine::Rect(0, 0, design.width, design.height), 1.0f);
        if (view == nullptr) return false;
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    // Reads the frame size from the director's view, so the view must be set by now. It overwrites
    // design, and setDesignResolutionSize below needs the new height.
    GameManager::GetSingleton()->setGameSize(design);
    director->setAnimationInterval(1.0 / 60.0);
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);

    MainScene* scene = MainScene::createScene();
    if (scene == nullptr) return false;
    director->runWithScene(scene);
    return true;
}

void GameApp::applicationDidEnterBackground() {
    SdkAnalytics::GetSingleton()->tjApplicationDidEnterBackground();
    engine::Director::getInstance()->stopAnimation();
    // No step runs in the background to hand the last saves over; the system may end the app.
    commitSaves();
}

void GameApp::applicationWillEnterForeground() {
    SdkAnalytics::GetSingleton()->tjApplicationWillEnterForeground();
    engine::Director::getInstance()->startAnimation();
}
