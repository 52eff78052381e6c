/*
 * Adds pressed and disabled pictures and a title to an image view, whose own texture serves as the
 * normal picture. Loading fills the three pictures independently, and the shown-picture getters
 * choose among them from the widget's current enabled and highlighted state, so nothing needs
 * refreshing when that state changes.
 */
#include "engine/ui/button.h"

namespace engine::ui {

Button* Button::create() {
    return createObject<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* b = create();
    // A picture that fails to load does not fail the creation; the button is returned without it.
    if (b) b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init() {
    if (!ImageView::init()) return false;
    setTouchEnabled(true);
    return true;
}

// Only the normal picture drives the content size; this one is just stored. On failure the
// previous pressed picture stays.
bool Button::loadTexturePressed(const std::string& file, TextureResType type) {
    if (file.empty()) return false;
    TextureRef ref;
    if (!resolveTexture(file, type, &ref)) return false;
    pressed_ = ref;
    return true;
}

bool Button::loadTextureDisabled(const std::string& file, TextureResType type) {
    if (file.empty()) return false;
    TextureRef ref;
    if (!resolveTexture(file, type, &ref)) return false;
    disabled_ = ref;
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    // Each load stands alone, so an empty name leaves that state's earlier picture in place
    // instead of clearing it.
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

const std::string& Button::getShownTextureFile() const {
    if (!isEnabled() && !disabled_.name.empty()) return disabled_.name;
    if (isHighlighted() && !pressed_.name.empty()) return pressed_.name;
    return getTextureFile();
}

// Must test in the same order as getShownTextureFile, or the name and the picture would disagree.
// A disabled button without a disabled picture falls through to the pressed one if highlighted,
// else to the normal one.
const TextureRef& Button::shownTextureRef() const {
    if (!isEnabled() && !disabled_.name.empty()) return disabled_;
    if (isHighlighted() && !pressed_.name.empty()) return pressed_;
    return textureRef();
}

Widget* Button::createCloneInstance() const {
    return Button::create();
}

void Button::copySpecialProperties(const Widget* model) {
    ImageView::copySpecialProperties(model);
    auto* m = dynamic_cast<const Button*>(model);
    if (!m) return;
    pressed_ = m->pressed_;
    disabled_ = m->disabled_;
    title_ = m->title_;
    titleFont_ = m->titleFont_;
    titleFontSize_ = m->titleFontSize_;
    titleColor_ = m->titleColor_;
}

}  // namespace engine::ui
