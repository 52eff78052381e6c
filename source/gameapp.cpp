/*
 * Brings the application up and passes pause and resume on to analytics and the director.
 * Launching goes in a fixed order: the GL view must be with the director before CGameManager works
 * out the game size, and that size must be known before the main scene is made.
 * designResolutionSize hands out one shared Size that launching changes, so its value differs
 * before and after.
 */
#include "gameapp.h"

#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "gamemgr.h"
#include "mainscene.h"
#include "sdkanalyze.h"

engine::Size& designResolutionSize() {
    static engine::Size size(CGameManager::kDesignWidth, CGameManager::kDesignHeight);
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
    CSdkAnalyze* analyze = CSdkAnalyze::GetSingleton();
    analyze->tjStart(true);
    analyze->tjDoSDKinit(CSdkAnalyze::applicationKey().c_str(), CSdkAnalyze::kChannel);

    engine::Director* director = engine::Director::getInstance();
    engine::Size& design = designResolutionSize();
    engine::GLView* view = director->getOpenGLView();
    if (view == nullptr) {
        view = engine::GLView::createWithRect(kTitle, engine::Rect(0, 0, design.width, design.height), 1.0f);
        if (view == nullptr) return false;
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    // Changes design through its reference: the width stays and the height follows the frame's
    // shape. The resolution policy below therefore gets the adjusted size.
    CGameManager::GetSingleton()->setGameSize(design);
    director->setAnimationInterval(1.0 / 60.0);
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);

    MainScene* scene = MainScene::createScene();
    // False tells the caller that launching failed, as it does when no view could be created.
    if (scene == nullptr) return false;
    director->runWithScene(scene);
    return true;
}

void GameApp::applicationDidEnterBackground() {
    CSdkAnalyze::GetSingleton()->tjApplicationDidEnterBackground();
    engine::Director::getInstance()->stopAnimation();
}

void GameApp::applicationWillEnterForeground() {
    CSdkAnalyze::GetSingleton()->tjApplicationWillEnterForeground();
    engine::Director::getInstance()->startAnimation();
}
