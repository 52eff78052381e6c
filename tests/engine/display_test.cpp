/*
 * Checks how a design resolution maps onto a window frame, and how an application or a scene runs
 * without a display. The first tests build a GLView from a frame rectangle, set a design size and
 * a policy, then read back the scale, the viewport and converted points. The later ones drive the
 * engine through the headless runner and count frames with timers set on the scene. Both of those
 * end by resetting the Director, a shared instance whose state would otherwise carry over into the
 * next test.
 */
#include <gtest/gtest.h>

#include "engine/director/application.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/headless/runner.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// The game's launch: design width 1280, height adapted to the frame, show-all.
TEST(Display, ShowAllKeepsTheWholeDesignAreaVisible) {
    struct Case {
        Size frame, design;
        float scale;
        Rect viewport;
    };
    // The scale is the smaller of the two frame-to-design ratios, and the space left over is split
    // evenly. For 2340x1080 the ratios are about 1.83 and 1.5, so the design covers 1280 * 1.5 =
    // 1920 px and (2340 - 1920) / 2 = 210 px stay free on each side.
    const Case cases[] = {
        {{1920, 1080}, {1280, 720}, 1.5f, {0, 0, 1920, 1080}},
        {{1024, 768}, {1280, 960}, 0.8f, {0, 0, 1024, 768}},
        {{1280, 800}, {1280, 720}, 1.0f, {0, 40, 1280, 720}},     // borders above and below
        {{2340, 1080}, {1280, 720}, 1.5f, {210, 0, 1920, 1080}},  // borders left and right
    };
    for (const Case& c : cases) {
        GLView* v = GLView::createWithRect("t", Rect(Vec2::ZERO, c.frame));
        v->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::SHOW_ALL);
        EXPECT_FLOAT_EQ(v->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(v->getScaleY(), c.scale);
        EXPECT_TRUE(v->getViewportRect().equals(c.viewport)) << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(v->getVisibleSize(), c.design);
        EXPECT_EQ(v->getVisibleOrigin(), Vec2::ZERO);
    }
}

TEST(Display, WindowPointsMapToDesignPoints) {
    GLView* v = GLView::createWithRect("t", Rect(0, 0, 1280, 800));
    v->setDesignResolutionSize(1280, 720, ResolutionPolicy::SHOW_ALL);
    // Window y grows downwards; the design area starts 40 px below the top.
    Vec2 topLeft = v->convertWindowToDesign(Vec2(0, 40));
    // Design y grows upwards, so the top edge of the design area is y = 720 and not 0.
    EXPECT_NEAR(topLeft.x, 0, 1e-4);
    EXPECT_NEAR(topLeft.y, 720, 1e-4);
    Vec2 bottomRight = v->convertWindowToDesign(Vec2(1280, 760));
    EXPECT_NEAR(bottomRight.x, 1280, 1e-4);
    EXPECT_NEAR(bottomRight.y, 0, 1e-4);
    Vec2 round = v->convertDesignToWindow(v->convertWindowToDesign(Vec2(300, 500)));
    EXPECT_NEAR(round.x, 300, 1e-3);
    EXPECT_NEAR(round.y, 500, 1e-3);
    // A resized frame keeps the policy.
    v->setFrameSize(2560, 1600);
    // The scale is now min(2560 / 1280, 1600 / 720) = 2 with borders of 80 px, so the frame's
    // centre lands on 1280 / 2 = 640 and (1600 - 80 - 800) / 2 = 360.
    Vec2 mid = v->convertWindowToDesign(Vec2(1280, 800));
    EXPECT_NEAR(mid.x, 640, 1e-3);
    EXPECT_NEAR(mid.y, 360, 1e-3);
}

TEST(Display, OtherPolicies) {
    GLView* v = GLView::createWithRect("t", Rect(0, 0, 1024, 768));
    v->setDesignResolutionSize(1280, 720, ResolutionPolicy::FIXED_WIDTH);
    // The width sets the scale, 1024 / 1280 = 0.8, and the design height is recomputed as 768 /
    // 0.8 = 960; the 720 passed in is not kept.
    EXPECT_FLOAT_EQ(v->getDesignResolutionSize().height, 960);
    v->setDesignResolutionSize(1280, 720, ResolutionPolicy::NO_BORDER);
    EXPECT_FLOAT_EQ(v->getScaleX(), 768.0f / 720);  // fills the height, cuts the sides
    // At this scale 1024 px show only 960 design units, so 160 are cut from each side and the
    // visible origin moves right of zero.
    EXPECT_LT(v->getVisibleSize().width, 1280);
    EXPECT_GT(v->getVisibleOrigin().x, 0);
}

// Counts its lifecycle callbacks and the ticks of one scene timer, so that a test can compare them
// with the frames it asked for.
class TestApp : public Application {
public:
    int launched = 0, background = 0, foreground = 0;
    void initGLContextAttrs() override {
        GLContextAttrs a;
        a.depthBits = 24;
        a.stencilBits = 8;
        GLView::setGLContextAttrs(a);
    }
    bool applicationDidFinishLaunching() override {
        ++launched;
        Director* d = Director::getInstance();
        // A view that is already installed is kept, so the launch also works when the host has
        // made one first.
        if (!d->getOpenGLView())
            d->setOpenGLView(GLView::createWithRect("Zavel", Rect(0, 0, 1280, 720), 1.0f));
        d->setDisplayStats(false);
        d->setAnimationInterval(1.0 / 60);
        d->getOpenGLView()->setDesignResolutionSize(1280, 720, ResolutionPolicy::SHOW_ALL);
        d->setProjection(Director::Projection::_2D);
        Scene* s = Scene::create();
        s->schedule([this](float) { ++ticks; }, 0.016f, "loop");
        d->runWithScene(s);
        return true;
    }
    void applicationDidEnterBackground() override {
        ++background;
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foreground;
        Director::getInstance()->startAnimation();
    }
    int ticks = 0;
};

TEST(Application, RunsHeadlessForNFramesWithTheFourCallbacks) {
    TestApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_EQ(headless::runApplication(app, 600), 0);
    EXPECT_EQ(app.launched, 1);
    EXPECT_EQ(app.ticks, 600);  // 1/60 s frames reach the 0.016 s interval every frame
    EXPECT_EQ(GLView::getGLContextAttrs().stencilBits, 8);
    Director* d = Director::getInstance();
    EXPECT_EQ(d->getProjection(), Director::Projection::_2D);
    EXPECT_FALSE(d->isDisplayStats());
    EXPECT_EQ(d->getWinSize(), Size(1280, 720));
    Scene* s = d->getRunningScene();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(1280, 720));
    // The public call ends in the protected-style override, which stops the animation; the
    // director's flag shows that the callback really ran.
    app.enterBackground();
    EXPECT_FALSE(d->isAnimating());
    app.enterForeground();
    EXPECT_TRUE(d->isAnimating());
    EXPECT_EQ(app.background + app.foreground, 2);
    // Layers fill the design size.
    EXPECT_EQ(LayerColor::create(Color4B(0, 0, 0, 128))->getContentSize(), Size(1280, 720));
    // The scene's timer captures the app, a local of this test, so the director is reset before
    // the app goes out of scope.
    d->reset();
}

TEST(Runner, AdvanceAndRunUntilCountFrames) {
    headless::Runner runner;
    Director::getInstance()->runWithScene(Scene::create());
    EXPECT_EQ(runner.advance(1.0), 60);
    EXPECT_EQ(runner.frames(), 60u);
    int n = 0;
    Director::getInstance()->getRunningScene()->schedule([&](float) { ++n; }, "count");
    EXPECT_TRUE(runner.runUntil([&] { return n >= 5; }, 100));
    // A timer without an interval fires once a frame, and runUntil stops at the first frame that
    // satisfies the predicate: 5 of the 100 allowed.
    EXPECT_EQ(n, 5);
    // A predicate that never holds uses up its 3 frames and reports false; those frames still
    // count in the elapsed time below.
    EXPECT_FALSE(runner.runUntil([] { return false; }, 3));
    runner.step(0.5f);
    EXPECT_NEAR(runner.elapsed(), 60 / 60.0 + 5 / 60.0 + 3 / 60.0 + 0.5, 1e-4);
    Director::getInstance()->reset();
}

}  // namespace
