// The window manager: opening order, events, z-orders, refusals and closing all.

#include <algorithm>

#include "app/game_manager.h"
#include "engine/director/gl_view.h"
#include "engine/scene/layer.h"
#include "engine/ui/layout.h"
#include "support/recording_battle_port.h"
#include "window_ids.h"
#include "window_test_support.h"

using namespace wintest;
using Strings = std::vector<std::string>;

namespace {

class WindowManagerTest : public WindowTest {};

int zOf(ui::WindowManager* m, int id) {
    return m->getWindow(id)->getLayout()->getLocalZOrder();
}

}  // namespace

TEST_F(WindowManagerTest, ReopeningPutsTheWindowOnTopWithFreshEvents) {
    ASSERT_TRUE(manager->open(WinA::WINDOW_ID, 1));
    EXPECT_EQ(zOf(manager, 91), 3);  // mask + window + 1
    ASSERT_TRUE(manager->open(WinB::WINDOW_ID, 1));
    EXPECT_EQ(zOf(manager, 92), 4);
    ASSERT_TRUE(manager->open(WinA::WINDOW_ID, 2));
    EXPECT_EQ(zOf(manager, 91), 4);

    EXPECT_EQ(only({"OPEN", "CLOSE"}), (Strings{"OPEN 91", "OPEN 92", "CLOSE 91", "OPEN 91"}));
    EXPECT_EQ(manager->getWindowOpenNum(), 2);
    EXPECT_EQ(manager->getTopWindow(), manager->getWindow(91));
    EXPECT_TRUE(manager->isTopWin(91));
    EXPECT_FALSE(manager->isTopWin(92));
    EXPECT_TRUE(manager->isOpen(92));

    // A drawn above B although both have z-order 4: it was added last.
    engine::Layer* layer = manager->getWindowLayer();
    layer->sortAllChildren();
    const auto& children = layer->getChildren();
    long a = children.getIndex(manager->getWindow(91)->getLayout());
    long b = children.getIndex(manager->getWindow(92)->getLayout());
    EXPECT_GT(a, b);
    EXPECT_EQ(children.back(), manager->getMask());  // the mask stays above every window
}

TEST_F(WindowManagerTest, RootsGetTheGameSizeAndTheWindowTag) {
    ui::WindowManager::BaseWindow* a = manager->getWindow(91);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getLayout()->getContentSize(), GameManager::GetSingleton()->getGameSize());
    EXPECT_EQ(a->getLayout()->getTag(), 91);
    EXPECT_EQ(manager->getWindowLayer()->getParent(), scene);
    EXPECT_EQ(manager->getWindowLayer()->getLocalZOrder(), 2);
    EXPECT_EQ(manager->getMask()->getLocalZOrder(), 10000);
    EXPECT_FALSE(manager->getMask()->isTouchEnabled());
    // The shipped windows are in the table; an id no window has is not.
    EXPECT_TRUE(manager->hasCreator(3));
    EXPECT_TRUE(manager->hasCreator(4));
    EXPECT_TRUE(manager->hasCreator(0));
    EXPECT_FALSE(manager->hasCreator(9));
}

TEST_F(WindowManagerTest, EnterRunsBeforeOpenAndExitBeforeClose) {
    ASSERT_TRUE(manager->open(91, 5));
    manager->close(91);
    EXPECT_EQ(journal(), (Strings{"post 91 5", "enter 91", "OPEN 91", "exit 91", "CLOSE 91"}));
    EXPECT_FALSE(manager->isOpen(91));
    EXPECT_EQ(manager->getWindowOpenNum(), 0);
    EXPECT_EQ(manager->getTopWindow(), nullptr);
}

TEST_F(WindowManagerTest, ArgumentLessOpenSkipsTheTypedPost) {
    ASSERT_TRUE(manager->open(91));
    EXPECT_EQ(journal(), (Strings{"enter 91", "OPEN 91"}));
}

TEST_F(WindowManagerTest, RefusedPostKeepsTheWindowClosed) {
    EXPECT_FALSE(manager->open(91, 0));
    EXPECT_FALSE(manager->isOpen(91));
    EXPECT_EQ(journal(), (Strings{"post 91 0"}));  // no open event for a caller to wait on

    // Open before: its close event has been posted, and it stays closed.
    ASSERT_TRUE(manager->open(91, 1));
    journal().clear();
    EXPECT_FALSE(manager->open(91, 0));
    EXPECT_EQ(journal(), (Strings{"exit 91", "CLOSE 91", "post 91 0"}));
    EXPECT_FALSE(manager->isOpen(91));
    EXPECT_EQ(manager->getWindowOpenNum(), 0);
}

TEST_F(WindowManagerTest, UnknownIdsMissingLayoutsAndWrongArguments) {
    EXPECT_FALSE(manager->open(77));
    EXPECT_FALSE(manager->open(77, 1));
    manager->close(77);
    EXPECT_EQ(manager->getWindow(77), nullptr);
    EXPECT_FALSE(manager->isOpen(77));
    EXPECT_FALSE(manager->isTopWin(77));

    // A missing layout file: the window is treated as unknown, and tried again next time.
    EXPECT_FALSE(manager->open(93, 1));
    EXPECT_FALSE(manager->open(93));
    EXPECT_EQ(manager->getWindow(93), nullptr);
    EXPECT_EQ(manager->findWindow<WinMissing>(), nullptr);

    // Arguments the window's posts do not take: refused, nothing posted.
    EXPECT_FALSE(manager->open(91, "text", 2));
    EXPECT_FALSE(manager->isOpen(91));
    EXPECT_TRUE(only({"OPEN", "CLOSE", "post"}).empty());
}

TEST_F(WindowManagerTest, CloseOfAClosedWindowPostsNothingButBuildsIt) {
    EXPECT_EQ(manager->findWindow<WinB>(), nullptr);
    manager->close(92);
    EXPECT_NE(manager->findWindow<WinB>(), nullptr);
    EXPECT_TRUE(journal().empty());
}

TEST_F(WindowManagerTest, CloseAllPostsNothingRunsExitsAndDropsTheMask) {
    ASSERT_TRUE(manager->open(91, 1));
    ASSERT_TRUE(manager->open(92, 1));
    journal().clear();
    manager->closeAll();
    EXPECT_EQ(only({"OPEN", "CLOSE"}), Strings{});
    EXPECT_EQ(only({"exit"}).size(), 2u);
    EXPECT_FALSE(manager->isOpen(91));
    EXPECT_FALSE(manager->isOpen(92));
    EXPECT_EQ(manager->getWindowOpenNum(), 0);
    EXPECT_EQ(manager->getMask(), nullptr);
    EXPECT_EQ(manager->getWindowLayer()->getChildrenCount(), 0u);
    manager->addMask(true);  // safe: the manager forgot the mask
    runner->step();
    // Windows still open afterwards.
    EXPECT_TRUE(manager->open(91, 1));
}

TEST_F(WindowManagerTest, MaskSwallowsTouchesOnlyWhenOn) {
    ASSERT_TRUE(manager->open(91, 1));
    journal().clear();
    EXPECT_TRUE(tap(100, 100));  // the window's root takes it
    EXPECT_EQ(journal(), (Strings{"root 91 0", "root 91 2"}));

    journal().clear();
    manager->addMask(true);
    EXPECT_TRUE(tap(100, 100));
    EXPECT_TRUE(journal().empty());
    manager->addMask(false);
    EXPECT_TRUE(tap(100, 100));
    EXPECT_EQ(journal().size(), 2u);
}

TEST_F(WindowManagerTest, ReopeningReinstallsTheRootTouchAndClosingDropsListeners) {
    ASSERT_TRUE(manager->open(91, 1));
    ui::WindowManager::BaseWindow* a = manager->getWindow(91);
    // A listener registered by the window for another purpose goes when it closes.
    EventCenter::GetSingleton()->addEventListener("SOMETHING", a, EventCenter::WindowCallback([](int) {}));
    size_t targets = EventCenter::GetSingleton()->targetCount();
    manager->close(91);
    EXPECT_EQ(EventCenter::GetSingleton()->targetCount(), targets - 1);
    EXPECT_FALSE(a->getLayout()->getTouchEventListener());

    ASSERT_TRUE(manager->open(91, 1));
    ASSERT_TRUE(manager->open(91, 1));
    EXPECT_TRUE(a->getLayout()->getTouchEventListener());
    journal().clear();
    tap(100, 100);
    EXPECT_EQ(journal(), (Strings{"root 91 0", "root 91 2"}));
}

TEST_F(WindowManagerTest, ListenerThatReopensInsideTheEvent) {
    // A close listener that opens B while A is closing sees a consistent manager.
    struct Opener {
    } opener;
    EventCenter::GetSingleton()->addEventListener(EventCenter::kCloseWindow, &opener,
                                                   EventCenter::WindowCallback([this](int id) {
                                                       if (id == 91) manager->open(92, 1);
                                                   }));
    ASSERT_TRUE(manager->open(91, 1));
    manager->close(91);
    EXPECT_TRUE(manager->isTopWin(92));
    EXPECT_EQ(manager->getWindowOpenNum(), 1);
    EventCenter::GetSingleton()->removeEventListener(&opener, nullptr);
}

TEST_F(WindowManagerTest, OpenBeforeInitializeFails) {
    // A fresh manager without a layer (not the singleton) refuses to show windows.
    ui::WindowManager fresh;
    fresh.registerWindow<WinA>();
    EXPECT_FALSE(fresh.open(91, 1));
    EXPECT_FALSE(fresh.isOpen(91));
}

TEST_F(WindowManagerTest, TheTypedOpenAgreesWithTheRunTimeCheck) {
    // open<Id> refuses to compile where open(id, ...) would refuse when it runs.
    struct Opener : engine::Ref {
        void answer(bool) {}
    };
    using Answer = void (Opener::*)(bool);
    static_assert(ui::detail::postTakes<WindowId::Alert, const char*, std::string, Opener*, Answer>());
    static_assert(!ui::detail::postTakes<WindowId::Alert, int, const char*, Opener*, Answer>());
    static_assert(ui::detail::postTakes<WindowId::AlertResult, int, const char*, int>());
    static_assert(!ui::detail::postTakes<WindowId::AlertResult, const char*>());
    static_assert(!ui::detail::postTakes<WinA::WINDOW_ID, int>());  // not listed: checked at run time

    EXPECT_FALSE(manager->open(WindowId::AlertResult, "text"));
    EXPECT_FALSE(manager->isOpen(WindowId::AlertResult));
    EXPECT_TRUE(manager->open<WindowId::AlertResult>(1, "text", -1));
    EXPECT_TRUE(manager->isTopWin(WindowId::AlertResult));
}

TEST_F(WindowManagerTest, InitializeHasTheBattlePortMakeTheBattleLayer) {
    auto noLayerLines = [this] {
        return std::count_if(logLines.begin(), logLines.end(), [](const std::string& l) {
            return l.find("there is no battle layer") != std::string::npos;
        });
    };
    // The fixture's start-up had no battle: one error line, and the windows work all the same.
    EXPECT_EQ(noLayerLines(), 1);
    EXPECT_TRUE(manager->open(WinA::WINDOW_ID, 1));

    RecordingBattlePort battle;
    logLines.clear();
    manager->initialize(scene);
    EXPECT_EQ(battle.layerRoots, std::vector<engine::Node*>{scene});
    EXPECT_EQ(noLayerLines(), 1);

    battle.hasLayer = true;
    logLines.clear();
    manager->initialize(scene);
    EXPECT_EQ(battle.layerRoots.size(), 2u);
    EXPECT_EQ(noLayerLines(), 0);
}

namespace {

// The windows of a game on a 4:3 screen: 1280 x 960.
class TallScreenTest : public WindowTest {
protected:
    void SetUp() override {
        engine::GLView* view = engine::GLView::createWithRect("test", engine::Rect(0, 0, 1024, 768));
        engine::Director::getInstance()->setOpenGLView(view);
        engine::Size design(1280, 720);
        GameManager::GetSingleton()->setGameSize(design);
        view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);
        WindowTest::SetUp();
    }
};

}  // namespace

TEST_F(TallScreenTest, TheMaskCoversTheTopOfTheGameToo) {
    EXPECT_EQ(manager->getMask()->getContentSize(), engine::Size(1280, 960));
    ASSERT_TRUE(manager->open(WinA::WINDOW_ID, 1));
    journal().clear();
    EXPECT_TRUE(tap(640, 900));  // above 720: the window's root takes it
    EXPECT_EQ(journal().size(), 2u);
    journal().clear();
    manager->addMask(true);
    EXPECT_TRUE(tap(640, 900));
    EXPECT_TRUE(journal().empty());
}
