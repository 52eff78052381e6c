/*
 * Lays a design resolution over a frame measured in pixels. The requested size and policy go into
 * updateDesignResolution, which derives the scales, the effective design size and the viewport
 * that the visible-area and conversion methods read. Changing the frame or the design size runs it
 * again.
 */
#include "engine/director/gl_view.h"

#include <algorithm>

namespace engine {

namespace {
GLView::Factory& factory() {
    static GLView::Factory* f = new GLView::Factory();
    return *f;
}
GLContextAttrs g_attrs;
}  // namespace

GLView* GLView::create(const std::string& name) {
    return createWithRect(name, Rect(0, 0, 1280, 720), 1.0f);
}

GLView* GLView::createWithRect(const std::string& name, const Rect& rect, float frameZoom) {
    if (factory()) {
        // A factory that returns null falls through to the headless view.
        if (GLView* v = factory()(name, rect, frameZoom)) return v;
    }
    auto* v = new GLView();
    v->name_ = name;
    v->frameZoom_ = frameZoom;
    v->setFrameSize(rect.size.width, rect.size.height);
    // The caller gets no reference of its own and must retain the view to keep it past a pool
    // drain, as Director::setOpenGLView does.
    v->autorelease();
    return v;
}

void GLView::setFactory(Factory f) {
    factory() = std::move(f);
}
void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_attrs = attrs;
}
GLContextAttrs GLView::getGLContextAttrs() {
    return g_attrs;
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    // Until a design size is set, the viewport simply covers the whole frame.
    if (designSize_.width <= 0 || designSize_.height <= 0) {
        viewport_ = Rect(0, 0, width, height);
        return;
    }
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    requestedDesign_ = Size(width, height);
    policy_ = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    if (requestedDesign_.width <= 0 || frameSize_.width <= 0 || frameSize_.height <= 0) return;
    // Starts again from the requested size, because the fixed policies below alter one side and
    // repeated resizes would otherwise build on each other.
    designSize_ = requestedDesign_;
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    // For a 1920 x 1080 frame and a 1280 x 960 design, sx is 1.5 and sy 1.125. NO_BORDER takes 1.5
    // and SHOW_ALL 1.125; FIXED_HEIGHT widens the design to about 1706.7, and FIXED_WIDTH lowers
    // it to 720.
    switch (policy_) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::NO_BORDER:
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::SHOW_ALL:
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            sx = sy;
            designSize_.width = frameSize_.width / sx;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            sy = sx;
            designSize_.height = frameSize_.height / sy;
            break;
        case ResolutionPolicy::UNKNOWN:
            sx = sy = 1;
            break;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    float vw = designSize_.width * sx, vh = designSize_.height * sy;
    // Centres the viewport. In that example SHOW_ALL leaves 240 pixels on each side, while
    // NO_BORDER gives a y origin of -180, outside the frame.
    viewport_ = Rect((frameSize_.width - vw) / 2, (frameSize_.height - vh) / 2, vw, vh);
}

Size GLView::getVisibleSize() const {
    if (designSize_.width <= 0) return frameSize_;
    if (policy_ == ResolutionPolicy::NO_BORDER)
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return designSize_;
}

Vec2 GLView::getVisibleOrigin() const {
    if (designSize_.width <= 0 || policy_ != ResolutionPolicy::NO_BORDER) return Vec2::ZERO;
    Size v = getVisibleSize();
    // With NO_BORDER in the same example, 1280 x 720 of the design shows, starting at (0, 120).
    return Vec2((designSize_.width - v.width) / 2, (designSize_.height - v.height) / 2);
}

Vec2 GLView::convertWindowToDesign(const Vec2& p) const {
    // Flips y before the viewport offset is removed, since the viewport is measured from the
    // bottom. convertDesignToWindow undoes these steps in reverse order.
    float fromBottom = frameSize_.height - p.y;
    return Vec2((p.x - viewport_.origin.x) / scaleX_, (fromBottom - viewport_.origin.y) / scaleY_);
}

Vec2 GLView::convertDesignToWindow(const Vec2& p) const {
    float fromBottom = p.y * scaleY_ + viewport_.origin.y;
    return Vec2(p.x * scaleX_ + viewport_.origin.x, frameSize_.height - fromBottom);
}

}  // namespace engine
