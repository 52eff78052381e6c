#pragma once

#include "engine/base/color.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A container widget: an optional solid background and optional clipping of
// its children. Its onEnter and onExit may be overridden: the game builds each
// window root as its own Layout subclass (see LayoutReader's root factory) so
// that entering and leaving the scene reach the window.
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { backgroundType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return backgroundType_; }
    // The colour alone; it shows when the type is SOLID.
    void setBackGroundColor(const Color3B& color) { backgroundColor_ = color; }
    const Color3B& getBackGroundColor() const { return backgroundColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { backgroundOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }

    // Children are drawn and touched only inside the layout's box.
    virtual void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    bool clipsChildren() const override { return clipping_; }

    bool isLayoutContainer() const override { return true; }

    // Public for createObject; use create().
    Layout() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    BackGroundColorType backgroundType_ = BackGroundColorType::NONE;
    Color3B backgroundColor_ = Color3B::WHITE;
    uint8_t backgroundOpacity_ = 255;
    bool clipping_ = false;
};

}  // namespace engine::ui
