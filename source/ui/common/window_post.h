#pragma once

#include <vector>

#include "core/cell_parser.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

namespace ui {

// What the typed post of a window takes, by the window's id, for windows that are opened with
// arguments from code that does not include the window class. WindowManager::open<Id>(...)
// checks its arguments against this when it compiles, and the window table checks that the
// window class takes it. A window not listed here is opened with open(id, ...), which checks
// its arguments when it runs. One line per window.
template <int Id>
struct WindowPost {
    using type = void;
};

template <>
struct WindowPost<WindowId::Alert> {
    using type =
        window::Private::BaseWindow_4<const char*, const char*, engine::Ref*, window::Private::SEL_CallFuncB>;
};
template <>
struct WindowPost<WindowId::AlertResult> {
    using type = window::Private::BaseWindow_3<int, const char*, int>;
};
template <>
struct WindowPost<WindowId::BattleResult> {
    using type = window::Private::BaseWindow_1<int>;
};
template <>
struct WindowPost<WindowId::BattleOver> {
    using type = window::Private::BaseWindow_1<int>;
};
template <>
struct WindowPost<WindowId::Pause> {
    using type = window::Private::BaseWindow_1<bool>;
};
template <>
struct WindowPost<WindowId::FillBullet> {
    using type = window::Private::BaseWindow_5<int, int, int, engine::Ref*, window::Private::SEL_CallFuncII>;
};
template <>
struct WindowPost<WindowId::Battle> {
    using type = window::Private::BaseWindow_1<int>;
};

template <>
struct WindowPost<WindowId::RewardBox> {
    using type = window::Private::BaseWindow_2<std::vector<TypeIdNum>, bool>;
};
template <>
struct WindowPost<WindowId::PreBattleBuff> {
    using type = window::Private::BaseWindow_1<int>;
};
template <>
struct WindowPost<WindowId::Guide> {
    using type = window::Private::BaseWindow_1<int>;
};
template <>
struct WindowPost<WindowId::Dialogue> {
    using type = window::Private::BaseWindow_4<int, int, engine::Ref*, window::Private::SEL_CallFunc>;
};
template <>
struct WindowPost<WindowId::Description> {
    using type = window::Private::BaseWindow_2<int, int>;
};
template <>
struct WindowPost<WindowId::Loading> {
    using type = window::Private::BaseWindow_3<int, int, int>;
};

}  // namespace ui
