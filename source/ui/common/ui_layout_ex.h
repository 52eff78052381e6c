#pragma once

#include <map>

#include "core/singleton.h"
#include "engine/base/ref.h"
#include "engine/ui/layout.h"

namespace engine::ui {
class Widget;
}

// Hears a window root entering and leaving the running scene.
class BaseListener : public engine::Ref {
public:
    ~BaseListener() override = default;
    virtual void onWidgetEnter(engine::ui::Widget* widget) = 0;
    virtual void onWidgetExit(engine::ui::Widget* widget) = 0;
};

// Which listener belongs to which window root. The roots keep no data of their
// own; the entries are plain pointers (the windows own their listeners).
class ListerMgr : public Singleton<ListerMgr> {
public:
    // Inserts or overwrites; a null listener is kept as a null entry.
    void SetListener(const engine::ui::Widget* layout, BaseListener* listener);
    // The stored listener, or null when the layout has none.
    BaseListener* GetListener(const engine::ui::Widget* layout) const;

private:
    std::map<unsigned long, BaseListener*> listeners;
};

// The root layout of every window. Entering the scene first enters the layout
// itself and then tells its listener; leaving tells the listener first and then
// leaves.
class UILayoutEx : public engine::ui::Layout {
public:
    static UILayoutEx* create();

    void setEventListener(BaseListener* listener);

    void onEnter() override;
    void onExit() override;

    // Public for createObject; use create().
    UILayoutEx() = default;
};
