#pragma once

#include <functional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

// How the design resolution maps onto the frame (the window or screen).
enum class ResolutionPolicy {
    // Stretch to fill the frame; the aspect ratio may change.
    EXACT_FIT,
    // Fill the frame at the design aspect ratio; parts of the design area may be cut.
    NO_BORDER,
    // The whole design area stays visible at its aspect ratio, with borders.
    SHOW_ALL,
    // Keep the design height; the width follows the frame.
    FIXED_HEIGHT,
    // Keep the design width; the height follows the frame.
    FIXED_WIDTH,
    UNKNOWN,
};

// Bits requested for the GL context; recorded for the window backend.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

// The display: frame size in pixels and the design resolution laid over it.
// The base class is the headless display; a window backend installs a factory
// so createWithRect makes its own subclass.
class GLView : public Ref {
public:
    using Factory = std::function<GLView*(const std::string& name, const Rect& rect, float frameZoom)>;

    // A headless view (or the factory's) with a 1280 x 720 frame.
    static GLView* create(const std::string& name);
    static GLView* createWithRect(const std::string& name, const Rect& rect, float frameZoom = 1.0f);
    // Empty restores headless views. The factory returns an autoreleased view.
    static void setFactory(Factory factory);
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return name_; }
    void setViewName(const std::string& name) { name_ = name; }
    virtual void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    float getFrameZoomFactor() const { return frameZoom_; }
    void setFrameZoomFactor(float z) { frameZoom_ = z; }

    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy (fixed-width and fixed-height adapt one side).
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The part of the design area that is on screen, and where it starts.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design area lies in the frame, in pixels from the bottom-left corner.
    const Rect& getViewportRect() const { return viewport_; }
    // Window pixels (origin top-left, y down) to design coordinates (origin
    // bottom-left of the design area, y up), and back.
    Vec2 convertWindowToDesign(const Vec2& windowPoint) const;
    Vec2 convertDesignToWindow(const Vec2& designPoint) const;

    virtual bool isOpenGLReady() { return true; }
    virtual bool isHeadless() const { return true; }
    virtual void end() { closed_ = true; }
    virtual bool windowShouldClose() { return closed_; }
    virtual void pollEvents() {}
    virtual void swapBuffers() {}

protected:
    GLView() = default;
    void updateDesignResolution();

private:
    std::string name_;
    Size frameSize_{1280, 720};
    float frameZoom_ = 1.0f;
    Size requestedDesign_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::UNKNOWN;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_;
    bool closed_ = false;
};

}  // namespace engine
