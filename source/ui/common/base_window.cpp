/*
 * Ties a window's life to its root layout. init joins the two and enters the window in the
 * manager's list; from then on the listener turns the layout's entering and leaving the scene into
 * onEnter and onExit. The closing flag lets one closing shrink start per showing, and onEnter
 * clears it again.
 */
#include "ui/common/base_window.h"

#include "core/event_center.h"
#include "core/screen_size.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/ui/scroll_view.h"
#include "progression/guide_manager.h"
#include "ui/common/window_manager.h"

namespace ui::window::Private {

// ---- Listener -------------------------------------------------------------------------

BaseWindow::Listener* BaseWindow::Listener::create(int id) {
    auto* made = new (std::nothrow) Listener();
    if (!made) return nullptr;
    if (!made->init(id)) {
        delete made;
        return nullptr;
    }
    made->autorelease();
    return made;
}

bool BaseWindow::Listener::init(int id) {
    windowId = id;
    return true;
}

// The listener keeps an id, not a pointer, and asks the manager each time. If the manager has no
// window for the id, the event is dropped.
void BaseWindow::Listener::onWidgetEnter(Widget* widget) {
    (void)widget;
    if (BaseWindow* window = WindowManager::GetSingleton()->getWindow(windowId)) window->onEnter();
}

void BaseWindow::Listener::onWidgetExit(Widget* widget) {
    (void)widget;
    if (BaseWindow* window = WindowManager::GetSingleton()->getWindow(windowId)) window->onExit();
}

// ---- BaseWindow -----------------------------------------------------------------------

BaseWindow::~BaseWindow() {
    // The listener is detached from the layout before either reference is given up.
    if (layout) ListerMgr::GetSingleton()->SetListener(layout, nullptr);
    engine::safeRelease(layout);
    engine::safeRelease(listener);
}

bool BaseWindow::init(UILayoutEx* root, bool touch) {
    if (!root) return false;
    // getTag is pure virtual here, so this has to run in init, once the derived object is
    // complete, and not in the constructor. create returns an autoreleased listener; the retain
    // keeps it until the destructor.
    listener = Listener::create(getTag());
    if (listener) listener->retain();
    layout = root;
    // 1280 wide, the height adapted to the screen.
    layout->setContentSize(ScreenSize::GetSingleton()->getGameSize());
    layout->retain();
    layout->setTag(getTag());
    layout->setEventListener(listener);
    bg = dynamic_cast<Widget*>(layout->getChildByName("bg"));
    canTouch = touch;
    WindowManager::GetSingleton()->addWindow(this);
    return true;
}

void BaseWindow::close() {
    WindowManager::GetSingleton()->close(getTag());
}

void BaseWindow::onEnter() {
    closing = false;
    if (!layout) return;
    layout->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { onTouchRoot(sender, type); });
}

void BaseWindow::onExit() {
    EventCenter::GetSingleton()->removeEventListener(this, nullptr);
    if (layout) layout->addTouchEventListener(nullptr);
    GuideManager::GetSingleton()->unRegisterWinBtn(getTag());
}

void BaseWindow::doBgAction(WindowAction action, std::function<void()> callback) {
    if (!bg) return;
    engine::FiniteTimeAction* done = callback ? engine::CallFunc::create(std::move(callback)) : nullptr;
    switch (action) {
        case WindowShow:
            bg->stopAllActions();
            bg->setScale(0.01f);
            bg->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.05f),
                                                    engine::ScaleTo::create(0.12f, 0.97f),
                                                    engine::ScaleTo::create(0.1f, 1.0f), done}));
            break;
        case WindowHide:
            bg->stopAllActions();
            // No starting scale is set, so a window closed halfway through its pop-in shrinks from
            // the size it has then.
            bg->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 0.01f), done}));
            break;
    }
}

bool BaseWindow::hideOnce(std::function<void()> callback) {
    if (closing) return false;
    // Set before the shrink starts. A second call 0.05 s later returns false, and the first
    // callback still runs at 0.1 s.
    closing = true;
    doBgAction(WindowHide, std::move(callback));
    return true;
}

void BaseWindow::setLoadingStatus(bool waiting, engine::ui::ScrollView* view) {
    waitLoading = waiting;
    if (view) view->setInertiaScrollEnabled(!waiting);
}

// A derived init can fail after BaseWindow::init has already put the window in the manager's list,
// so the entry goes first and the list keeps no pointer to a freed window. The release gives up
// the reference that new created.
void discardWindow(BaseWindow* window) {
    if (!window) return;
    WindowManager::GetSingleton()->removeWindow(window);
    window->release();
}

}  // namespace ui::window::Private
