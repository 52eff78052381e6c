#pragma once

#include <functional>
#include <new>

#include "engine/base/ref.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widget.h"
#include "ui/common/ui_layout_ex.h"

namespace engine::ui {
class ScrollView;
}

namespace ui::window::Private {

// Member functions that windows call back on their opener (the target object).
// A member of a class derived from engine::Ref converts to these with
// static_cast; the window manager's open does that for its callers.
using SEL_CallFunc = void (engine::Ref::*)();
using SEL_CallFuncB = void (engine::Ref::*)(bool);
using SEL_CallFuncII = void (engine::Ref::*)(int, int);

// What doBgAction does with the window's "bg" panel.
enum WindowAction { WindowShow = 0, WindowHide = 1 };

// The base of every window: binds the window to the root layout of its layout
// file, hears the layout entering and leaving the scene (onEnter, onExit), and
// pops its "bg" panel in and out.
class BaseWindow : public engine::Ref {
public:
    using Widget = engine::ui::Widget;
    using TouchEventType = engine::ui::Widget::TouchEventType;

    // Tells the window of `windowId` that its root entered or left the scene.
    class Listener : public BaseListener {
    public:
        static Listener* create(int id);
        bool init(int id);
        void onWidgetEnter(Widget* widget) override;
        void onWidgetExit(Widget* widget) override;
        int getWindowId() const { return windowId; }

    private:
        int windowId = -1;
    };

    ~BaseWindow() override;

    // Takes the root layout (retained), sizes it to the game size, tags it with the
    // window id, registers the listener, finds "bg" and joins the manager's list of
    // windows. False for a null layout.
    virtual bool init(UILayoutEx* layout, bool canTouch);
    // The argument-less post: true.
    virtual bool post() { return true; }
    // Shows again what the window shows, for what it shows has changed (the tutorial overlay
    // follows the current step); nothing by default.
    virtual void refresh() {}
    // Closes this window through the window manager.
    virtual void close();
    virtual int getTag() const = 0;
    // The window's picture hides the whole screen: the window manager does not draw the
    // windows under it.
    virtual bool coversScreen() const { return false; }
    // Installs the root layout's touch callback (onTouchRoot); the window listens to taps again
    // (isClosing false).
    virtual void onEnter();
    // Drops the window's named-event listeners, its root touch callback and its
    // tutorial buttons.
    virtual void onExit();
    virtual void onTouchRoot(engine::Ref* sender, TouchEventType type) { (void)sender, (void)type; }
    // Show: from scale 0.01 to 1.05, 0.97 and 1 (0.1, 0.12, 0.1 s). Hide: to 0.01 in
    // 0.1 s from the current scale. Stops whatever "bg" ran before (and so its
    // callback); the callback runs when the steps end. Nothing without "bg".
    virtual void doBgAction(WindowAction action, std::function<void()> callback);
    // The closing shrink of "bg" (doBgAction hide), then the callback, started once per
    // opening: taps that come while it runs are ignored, for a restart would hold the
    // closing up and could change the answer. False when the window is closing already.
    bool hideOnce(std::function<void()> callback);
    // The closing shrink has started (till the next onEnter).
    bool isClosing() const { return closing; }
    virtual bool isWaitLoading() { return waitLoading; }
    // With a view: its inertial scrolling is on exactly when not waiting.
    virtual void setLoadingStatus(bool waiting, engine::ui::ScrollView* view = nullptr);

    // Animation callbacks: the end of the shrink closes the window.
    void onScaleEnd() { close(); }
    void onEnterEnd() {}

    UILayoutEx* getLayout() const { return layout; }
    Widget* getBg() const { return bg; }
    bool getCanTouch() const { return canTouch; }

protected:
    BaseWindow() = default;

    bool waitLoading = false;
    UILayoutEx* layout = nullptr;
    bool canTouch = false;
    Widget* bg = nullptr;
    Listener* listener = nullptr;
    bool closing = false;
};

// The typed posts: a window of arity N overrides post(A1..AN); the shorter posts
// return true.
template <class A1>
class BaseWindow_1 : public BaseWindow {
public:
    using BaseWindow::post;
    virtual bool post(A1 a1) = 0;
};

template <class A1, class A2>
class BaseWindow_2 : public BaseWindow_1<A1> {
public:
    using BaseWindow_1<A1>::post;
    bool post(A1) override { return true; }
    virtual bool post(A1 a1, A2 a2) = 0;
};

template <class A1, class A2, class A3>
class BaseWindow_3 : public BaseWindow_2<A1, A2> {
public:
    using BaseWindow_2<A1, A2>::post;
    bool post(A1, A2) override { return true; }
    virtual bool post(A1 a1, A2 a2, A3 a3) = 0;
};

template <class A1, class A2, class A3, class A4>
class BaseWindow_4 : public BaseWindow_3<A1, A2, A3> {
public:
    using BaseWindow_3<A1, A2, A3>::post;
    bool post(A1, A2, A3) override { return true; }
    virtual bool post(A1 a1, A2 a2, A3 a3, A4 a4) = 0;
};

template <class A1, class A2, class A3, class A4, class A5>
class BaseWindow_5 : public BaseWindow_4<A1, A2, A3, A4> {
public:
    using BaseWindow_4<A1, A2, A3, A4>::post;
    bool post(A1, A2, A3, A4) override { return true; }
    virtual bool post(A1 a1, A2 a2, A3 a3, A4 a4, A5 a5) = 0;
};

// Takes a window that was half made (its init failed) out of the manager's list
// and frees it.
void discardWindow(BaseWindow* window);

// The body of every window class's static create(): loads the layout file with a
// UILayoutEx root, makes the window and runs its init(layout); the window is handed to
// the engine's reference counting (the window manager keeps the one it shows for an id).
// Null when the file is missing or malformed or init fails.
template <class W>
W* createWindow(const char* layoutFile) {
    engine::ui::Widget* root = engine::ui::LayoutReader::load(
        layoutFile, []() -> engine::ui::Layout* { return UILayoutEx::create(); });
    auto* layout = dynamic_cast<UILayoutEx*>(root);
    if (!layout) return nullptr;
    W* window = new (std::nothrow) W();
    if (!window) return nullptr;
    if (!window->init(layout)) {
        discardWindow(window);
        return nullptr;
    }
    window->autorelease();
    return window;
}

// What every window class would otherwise write out: its id, its static create()
// (the layout file W::kLayoutFile through createWindow) and its tag. A window derives
// from Window<itself, its id, the base of its posts> and keeps its own init, posts and
// its onEnter and onExit where it has them:
//   class About : public Private::Window<About, WindowId::About> { ... };
template <class W, int Id, class Base = BaseWindow>
class Window : public Base {
public:
    static constexpr int WINDOW_ID = Id;

    static W* create() { return createWindow<W>(W::kLayoutFile); }
    int getTag() const override { return Id; }
};

}  // namespace ui::window::Private
