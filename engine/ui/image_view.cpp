/*
 * Resolves a picture name to a texture reference and keeps the widget's size in step with it.
 * Loads go through setTextureRef, which stores the reference before asking the widget to update
 * its size.
 */
#include "engine/ui/image_view.h"

namespace engine::ui {

ImageView* ImageView::create() {
    return createObject<ImageView>();
}

ImageView* ImageView::create(const std::string& file, TextureResType type) {
    ImageView* view = create();
    if (view) view->loadTexture(file, type);
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    // Makes the size follow the picture from the start, before create() loads one.
    ignoreContentAdaptWithSize(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool ImageView::loadTexture(const std::string& file, TextureResType type) {
    if (file.empty()) return false;
    // Resolving into a local keeps the current picture intact when the name cannot be resolved.
    TextureRef ref;
    if (!resolveTexture(file, type, &ref)) return false;
    setTextureRef(ref);
    return true;
}

void ImageView::setTextureRef(const TextureRef& ref) {
    texture_ = ref;
    // Must come after the assignment, because getVirtualRendererSize reports the stored texture's
    // size.
    updateContentSizeFromRenderer();
}

Widget* ImageView::createCloneInstance() const {
    return ImageView::create();
}

void ImageView::copySpecialProperties(const Widget* model) {
    Widget::copySpecialProperties(model);
    auto* m = dynamic_cast<const ImageView*>(model);
    if (!m) return;
    texture_ = m->texture_;
    flippedX_ = m->flippedX_;
    flippedY_ = m->flippedY_;
}

}  // namespace engine::ui
