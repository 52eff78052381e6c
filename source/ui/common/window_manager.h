#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>

#include "core/singleton.h"
#include "engine/base/vector.h"
#include "ui/common/base_window.h"
#include "ui/common/window_post.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine
namespace engine::ui {
class Layout;
}

namespace ui {

namespace detail {

// How open() hands its arguments to a window's post: enumerations and other
// integers become int, pointers to engine objects become engine::Ref*, member
// functions of engine objects become members of engine::Ref, and a std::string
// is passed as its text (valid for the call; posts copy what they keep).
template <class T, class = void>
struct PostArg {
    using type = T;
    static T pass(T value) { return value; }
};
template <class T>
struct PostArg<T,
               std::enable_if_t<std::is_enum_v<T> || (std::is_integral_v<T> && !std::is_same_v<T, bool>)>> {
    using type = int;
    static int pass(T value) { return static_cast<int>(value); }
};
template <class T>
struct PostArg<T*, std::enable_if_t<std::is_base_of_v<engine::Ref, T>>> {
    using type = engine::Ref*;
    static engine::Ref* pass(T* value) { return value; }
};
template <>
struct PostArg<std::nullptr_t> {
    using type = engine::Ref*;
    static engine::Ref* pass(std::nullptr_t) { return nullptr; }
};
template <>
struct PostArg<char*> {
    using type = const char*;
    static const char* pass(char* value) { return value; }
};
template <>
struct PostArg<std::string> {
    using type = const char*;
    static const char* pass(const std::string& value) { return value.c_str(); }
};
template <class C, class R, class... P>
struct PostArg<R (C::*)(P...), std::enable_if_t<std::is_base_of_v<engine::Ref, C>>> {
    using type = R (engine::Ref::*)(P...);
    static type pass(R (C::*value)(P...)) { return static_cast<type>(value); }
};

template <class... A>
struct TypedWindow;
template <class A1>
struct TypedWindow<A1> {
    using type = window::Private::BaseWindow_1<A1>;
};
template <class A1, class A2>
struct TypedWindow<A1, A2> {
    using type = window::Private::BaseWindow_2<A1, A2>;
};
template <class A1, class A2, class A3>
struct TypedWindow<A1, A2, A3> {
    using type = window::Private::BaseWindow_3<A1, A2, A3>;
};
template <class A1, class A2, class A3, class A4>
struct TypedWindow<A1, A2, A3, A4> {
    using type = window::Private::BaseWindow_4<A1, A2, A3, A4>;
};
template <class A1, class A2, class A3, class A4, class A5>
struct TypedWindow<A1, A2, A3, A4, A5> {
    using type = window::Private::BaseWindow_5<A1, A2, A3, A4, A5>;
};

// Whether the window of a listed id (window_post.h) takes these arguments through its post of
// the same arity, as open(id, args...) would find when it runs; false for an unlisted id.
template <int Id, class... A>
constexpr bool postTakes() {
    using Post = typename WindowPost<Id>::type;
    if constexpr (std::is_void_v<Post> || sizeof...(A) < 1 || sizeof...(A) > 5) {
        return false;
    } else {
        return std::is_base_of_v<typename TypedWindow<typename PostArg<A>::type...>::type, Post>;
    }
}

}  // namespace detail

// Every screen is a window named by its identifier. The manager builds windows
// on first use and owns them (they go with it, or with cleanup), shows them on one window layer above the rest
// of the scene in the order they were opened, and posts "OPEN_WINDOW_EVENT" and
// "CLOSE_WINDOW_EVENT" with the identifier for every opening and every single
// closing. The window's onEnter runs before its open event, its onExit before its
// close event. Main thread only.
class WindowManager : public Singleton<WindowManager> {
public:
    using BaseWindow = window::Private::BaseWindow;
    using Creator = std::function<BaseWindow*()>;

    WindowManager() = default;
    ~WindowManager();

    // Once, by the main scene when it enters: fills the identifier table, puts the
    // window layer on `root` at z-order 2 and the (untouchable) mask on the layer, and has
    // the battle port make the battle layer under `root`.
    bool initialize(engine::Node* root);

    // Opens a window through its argument-less post (the argument-taking posts of
    // the window are not called). False when the id is unknown, the window cannot be
    // built, its post refuses or there is no window layer: the window is then closed,
    // and no open event comes.
    bool open(int id);
    // Opens a window with the arguments of its post of the same arity (by value).
    // A window that is already open is closed first (its close event is posted).
    // False as above, and when the window takes other arguments.
    template <class... A>
    bool open(int id, A... args);
    // The same for a window listed in window_post.h, whose arguments are checked when the call
    // compiles: open<WindowId::Alert>(title, text, this, &Opener::onAnswer).
    template <int Id, class... A>
    bool open(A... args) {
        static_assert(
            !std::is_void_v<typename WindowPost<Id>::type>,
            "open<Id> needs the window's post in ui/WindowPosts.h; open(id, ...) checks when it runs");
        static_assert(detail::postTakes<Id, A...>(), "the window's post does not take these arguments");
        return open(Id, args...);
    }
    // Puts a window that accepted its arguments on top of the layer.
    bool openWindow(BaseWindow* w);
    // Closes the window if it is open (builds it when it was never built).
    void close(int id);
    // Takes every window (and the mask) off the layer at once: no close events, but
    // every window's onExit runs.
    void closeAll();
    // The window of that id, built on first use; null for an unknown id or when
    // building fails (the next call tries again).
    BaseWindow* getWindow(int id);
    // The window built for that id, never building one; null when there is none.
    BaseWindow* findWindow(int id) const;
    template <class W>
    W* findWindow() const {
        return dynamic_cast<W*>(findWindow(W::WINDOW_ID));
    }
    bool isOpen(int id);
    bool isTopWin(int id);
    BaseWindow* getTopWindow() const;
    int getWindowOpenNum() const { return static_cast<int>(openStack.size()); }
    // The mask over every window: while on, it swallows every touch on the game (the game
    // size when the manager was initialised: 1280 x 960 on a 4:3 screen).
    void addMask(bool on);
    // Takes the window layer down and lets the windows go.
    void cleanup();

    // Enters (or replaces) a window class in the identifier table; a window built for the id
    // before is no longer the id's (the next getWindow builds one of the new class).
    void setCreator(int id, Creator creator);
    template <class W>
    void registerWindow() {
        using Post = typename WindowPost<W::WINDOW_ID>::type;
        static_assert(std::is_void_v<Post> || std::is_base_of_v<Post, W>,
                      "the window class does not take the post window_post.h gives its id");
        setCreator(W::WINDOW_ID, []() -> BaseWindow* { return W::create(); });
    }
    bool hasCreator(int id) const { return creators.count(id) != 0; }

    // The base window's init and discard keep the list of built windows (which holds a
    // reference to each).
    void addWindow(BaseWindow* w);
    void removeWindow(BaseWindow* w);

    engine::Layer* getWindowLayer() const { return windowLayer; }
    engine::ui::Layout* getMask() const { return mask; }
    engine::Node* getRoot() const { return root; }

private:
    // The table of the windows that exist (window_table.cpp).
    void fillCreators();
    // Asks the battle port to make the battle layer under root; logs an error when there is
    // none (start-up goes on).
    void initBattleLayer();
    // Reports a window opened with arguments its post does not take.
    static void logWrongArguments(int id, int count);
    // Hides the open windows that one opened over them covers the screen with, shows the rest.
    void updateCovered();

    // How many rounds closeAll takes down windows that others opened while they left.
    static constexpr int kCloseAllPasses = 8;

    std::map<int, Creator> creators;
    engine::Vector<BaseWindow*> allWindows;
    // The window each id was built as (held by allWindows).
    std::map<int, BaseWindow*> built;
    engine::Node* root = nullptr;
    engine::Layer* windowLayer = nullptr;
    engine::ui::Layout* mask = nullptr;
    engine::Vector<BaseWindow*> openStack;
};

template <class... A>
bool WindowManager::open(int id, A... args) {
    static_assert(sizeof...(A) >= 1 && sizeof...(A) <= 5, "windows take one to five arguments");
    using Typed = typename detail::TypedWindow<typename detail::PostArg<A>::type...>::type;
    close(id);
    BaseWindow* w = getWindow(id);
    if (!w) return false;
    auto* typed = dynamic_cast<Typed*>(w);
    if (!typed) {
        logWrongArguments(id, static_cast<int>(sizeof...(A)));
        return false;
    }
    if (!typed->post(detail::PostArg<A>::pass(args)...)) return false;
    return openWindow(w);
}

}  // namespace ui
