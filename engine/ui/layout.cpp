/*
 * Creates layout widgets and copies their background and clipping settings from a model.
 */
#include "engine/ui/layout.h"

namespace engine::ui {

Layout* Layout::create() {
    return createObject<Layout>();
}

bool Layout::init() {
    return Widget::init();
}

Widget* Layout::createCloneInstance() const {
    return Layout::create();
}

void Layout::copySpecialProperties(const Widget* model) {
    Widget::copySpecialProperties(model);
    auto* m = dynamic_cast<const Layout*>(model);
    // A model of another widget type still passes on the base properties copied above.
    if (!m) return;
    backgroundType_ = m->backgroundType_;
    backgroundColor_ = m->backgroundColor_;
    backgroundOpacity_ = m->backgroundOpacity_;
    // Uses the setter, not a plain assignment, so its effects also apply to the copy.
    setClippingEnabled(m->clipping_);
}

}  // namespace engine::ui
