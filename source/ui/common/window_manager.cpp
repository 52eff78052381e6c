#include "ui/common/window_manager.h"

#include <iterator>
#include <new>

#include "battle_port.h"
#include "core/event_center.h"
#include "core/screen_size.h"
#include "engine/base/log.h"
#include "engine/scene/layer.h"
#include "engine/ui/layout.h"
#include "ui/common/common_func.h"
#include "ui_port.h"
#include "window_ids.h"

namespace ui {

namespace {

// The dialogue calls its opener back through a member function of an engine object; the battle
// hands the port a function instead. One of these holds it for one showing (the dialogue keeps
// it alive while it shows) and runs it at most once.
class DialogueCloser : public engine::Ref {
public:
    static DialogueCloser* create(std::function<void()> onClose) {
        auto* made = new (std::nothrow) DialogueCloser();
        if (!made) return nullptr;
        made->onClose = std::move(onClose);
        made->autorelease();
        return made;
    }
    void done() {
        std::function<void()> run = std::move(onClose);
        onClose = nullptr;
        if (run) run();
    }

private:
    std::function<void()> onClose;
};

// What the progression managers ask of the windows, answered by the window manager.
class WindowPort : public UiPort {
public:
    bool hasWindow(int id) override { return manager()->getWindow(id) != nullptr; }
    bool isOpen(int id) override { return manager()->isOpen(id); }
    bool isTopWin(int id) override { return manager()->isTopWin(id); }
    bool isWaitLoading(int id) override {
        WindowManager::BaseWindow* w = manager()->getWindow(id);
        return w && w->isWaitLoading();
    }
    bool open(int id) override { return manager()->open(id); }
    bool openGuide(int stepId) override { return manager()->open(WindowId::Guide, stepId); }
    void updateGuide() override {
        if (!manager()->isOpen(WindowId::Guide)) return;
        if (WindowManager::BaseWindow* guide = manager()->getWindow(WindowId::Guide)) guide->refresh();
    }
    void showAlertResult(int kind, const std::string& text) override {
        CommonFunc::showAlertResult(kind, text.c_str());
    }
    void close(int id) override { manager()->close(id); }
    bool openLoading(int kind, int a, int b) override { return manager()->open(WindowId::Loading, kind, a, b); }
    void openNeedBuy(int kind, const std::string& text, int itemType) override {
        manager()->open(WindowId::AlertResult, kind, text, itemType);
    }
    bool openDialogue(int level, int phase, std::function<void()> onClose) override {
        DialogueCloser* closer = DialogueCloser::create(std::move(onClose));
        if (!closer) return false;
        return manager()->open<WindowId::Dialogue>(level, phase, closer, &DialogueCloser::done);
    }
    bool openBattleOver(int result) override { return manager()->open(WindowId::BattleOver, result); }

private:
    static WindowManager* manager() { return WindowManager::GetSingleton(); }
};

}  // namespace

WindowManager::~WindowManager() {
    cleanup();
}

bool WindowManager::initialize(engine::Node* node) {
    root = node;
    fillCreators();
    if (!windowLayer) {
        windowLayer = engine::Layer::create();
        if (windowLayer && root) root->addChild(windowLayer, 2);
    }
    if (!mask && windowLayer) {
        mask = engine::ui::Layout::create();
        if (mask) {
            mask->setTouchEnabled(false);
            mask->setContentSize(ScreenSize::GetSingleton()->getGameSize());
            mask->setLocalZOrder(10000);
            windowLayer->addChild(mask);
        }
    }
    initBattleLayer();
    static WindowPort port;
    UiPort::install(&port);
    return true;
}

void WindowManager::initBattleLayer() {
    // The battle makes its layer through its port; without one the windows still work, but
    // no battle can be shown.
    if (!BattlePort::get().initBattleLayer(root))
        engine::logf(engine::LogLevel::Error,
                     "window manager: there is no battle layer; battles cannot be shown");
}

void WindowManager::setCreator(int id, Creator creator) {
    built.erase(id);
    if (creator) {
        creators[id] = std::move(creator);
    } else {
        creators.erase(id);
    }
}

void WindowManager::addWindow(BaseWindow* w) {
    if (w && !allWindows.contains(w)) allWindows.pushBack(w);
}

void WindowManager::removeWindow(BaseWindow* w) {
    if (!w) return;
    openStack.eraseObject(w);
    for (auto it = built.begin(); it != built.end();) {
        it = it->second == w ? built.erase(it) : std::next(it);
    }
    allWindows.eraseObject(w);
}

WindowManager::BaseWindow* WindowManager::getWindow(int id) {
    if (BaseWindow* w = findWindow(id)) return w;
    auto it = creators.find(id);
    if (it == creators.end() || !it->second) return nullptr;
    BaseWindow* w = it->second();
    // A creator that hands back a window it did not build through init is kept as well.
    if (w) {
        addWindow(w);
        built[id] = w;
    }
    return w;
}

WindowManager::BaseWindow* WindowManager::findWindow(int id) const {
    auto it = built.find(id);
    return it == built.end() ? nullptr : it->second;
}

bool WindowManager::open(int id) {
    close(id);
    BaseWindow* w = getWindow(id);
    if (!w) return false;
    if (!w->post()) return false;
    return openWindow(w);
}

bool WindowManager::openWindow(BaseWindow* w) {
    if (!windowLayer || !w || !w->getLayout()) return false;
    UILayoutEx* layout = w->getLayout();
    if (layout->getParent() == windowLayer) return false;  // open already: close it first
    // Keep the window alive through the event: a listener may close it again.
    w->retain();
    openStack.eraseObject(w);
    // A window is drawn as one block: what it lifts with a global z-order (the battle
    // screen's health bar) rises above its own picture only, never above the windows
    // opened over it.
    layout->setGlobalZScope(true);
    windowLayer->addChild(layout);  // enters the scene: the window's onEnter runs here
    layout->setLocalZOrder(static_cast<int>(windowLayer->getChildrenCount()) + 1);
    openStack.pushBack(w);
    updateCovered();
    EventCenter::GetSingleton()->postWindowEvent(EventCenter::kOpenWindow, w->getTag());
    w->release();
    return true;
}

void WindowManager::close(int id) {
    BaseWindow* w = getWindow(id);
    if (!w || !windowLayer) return;
    UILayoutEx* layout = w->getLayout();
    if (!layout || layout->getParent() != windowLayer) return;
    w->retain();
    openStack.eraseObject(w);
    windowLayer->removeChild(layout, true);  // leaves the scene: the window's onExit runs here
    layout->setVisible(true);                // a covered window that closes is drawn when it comes back
    updateCovered();
    EventCenter::GetSingleton()->postWindowEvent(EventCenter::kCloseWindow, w->getTag());
    w->release();
}

void WindowManager::closeAll() {
    // A window that leaves may open another one on its way out (a dialogue's opener goes on
    // when it closes): take those down too, so that nothing stays open.
    for (int pass = 0; pass < kCloseAllPasses; ++pass) {
        openStack.clear();
        if (!windowLayer || windowLayer->getChildrenCount() == 0) break;
        windowLayer->removeAllChildrenWithCleanup(true);
    }
    openStack.clear();
    // The mask went with the rest; a later addMask must not reach for it.
    mask = nullptr;
}

bool WindowManager::isOpen(int id) {
    BaseWindow* w = getWindow(id);
    return w && w->getLayout() && windowLayer && w->getLayout()->getParent() == windowLayer;
}

bool WindowManager::isTopWin(int id) {
    BaseWindow* w = getWindow(id);
    return w && w->getLayout() && windowLayer && w->getLayout()->getParent() == windowLayer &&
           openStack.back() == w;
}

WindowManager::BaseWindow* WindowManager::getTopWindow() const {
    return openStack.back();
}

void WindowManager::updateCovered() {
    // From the top down: below a window that covers the screen nothing is drawn (nor touched).
    bool covered = false;
    for (std::size_t i = openStack.size(); i-- > 0;) {
        BaseWindow* w = openStack.at(i);
        if (UILayoutEx* layout = w->getLayout()) layout->setVisible(!covered);
        covered = covered || w->coversScreen();
    }
}

void WindowManager::addMask(bool on) {
    if (mask) mask->setTouchEnabled(on);
}

void WindowManager::cleanup() {
    if (windowLayer) {
        if (mask) windowLayer->removeChild(mask, true);
        windowLayer->removeFromParentAndCleanup(true);
    }
    mask = nullptr;
    windowLayer = nullptr;
    openStack.clear();
    built.clear();
    // The last reference to every window: they go here.
    allWindows.clear();
}

void WindowManager::logWrongArguments(int id, int count) {
    engine::logf(engine::LogLevel::Error, "window %d does not take these %d arguments", id, count);
}

}  // namespace ui
