#include "ui/common/ui_layout_ex.h"

#include <cstdint>

namespace {

unsigned long keyOf(const engine::ui::Widget* layout) {
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(layout));
}

}  // namespace

void ListerMgr::SetListener(const engine::ui::Widget* layout, BaseListener* listener) {
    listeners[keyOf(layout)] = listener;
}

BaseListener* ListerMgr::GetListener(const engine::ui::Widget* layout) const {
    auto it = listeners.find(keyOf(layout));
    return it == listeners.end() ? nullptr : it->second;
}

UILayoutEx* UILayoutEx::create() {
    return engine::createObject<UILayoutEx>();
}

void UILayoutEx::setEventListener(BaseListener* listener) {
    ListerMgr::GetSingleton()->SetListener(this, listener);
}

void UILayoutEx::onEnter() {
    Layout::onEnter();
    if (BaseListener* listener = ListerMgr::GetSingleton()->GetListener(this)) listener->onWidgetEnter(this);
}

void UILayoutEx::onExit() {
    if (BaseListener* listener = ListerMgr::GetSingleton()->GetListener(this)) listener->onWidgetExit(this);
    Layout::onExit();
}
