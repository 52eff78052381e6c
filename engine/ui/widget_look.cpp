/*
 * Turns a widget's current state into one flat WidgetLook that a drawing backend can read.
 * describeWidget starts from default values, lets the first matching branch of a chain of type
 * tests fill in its fields, and copies the result out at the end. Branches that show a picture
 * share one helper for texture, source rectangle and target rectangle. The texture pointer in the
 * result is a plain one that holds no reference, so it is good only while something else keeps the
 * texture alive.
 */
#include "engine/ui/widget_look.h"

#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text_field.h"

namespace engine::ui {

namespace {

// With a sprite frame the source is the frame's rectangle within its texture; a bare texture is
// shown whole. With neither, textureRect keeps its default and placeholder becomes true, even if
// the ref's own flag was not set.
void picture(const TextureRef& ref, const Size& box, WidgetLook* look) {
    look->texture = ref.texture();
    if (SpriteFrame* frame = ref.frame()) {
        look->textureRect = frame->getRect();
    } else if (ref.texture()) {
        look->textureRect = Rect(Vec2::ZERO, ref.texture()->getContentSize());
    }
    look->drawRect = Rect(Vec2::ZERO, box);
    look->placeholder = ref.placeholder || !ref.texture();
}

}  // namespace

bool describeWidget(const Node* node, WidgetLook* out) {
    // The cast gives null for a null node too, so that case also returns false.
    auto* w = dynamic_cast<const Widget*>(node);
    if (!w || !out) return false;
    WidgetLook look;
    const Size& box = w->getContentSize();
    look.drawRect = Rect(Vec2::ZERO, box);
    // Only one branch runs, so a class derived from another one tested here must come before its
    // base, or the base's branch takes it. A widget that matches none stays a Box without
    // background.
    if (auto* layout = dynamic_cast<const Layout*>(w)) {
        look.background = layout->getBackGroundColorType() == Layout::BackGroundColorType::SOLID;
        look.backgroundColor = layout->getBackGroundColor();
        look.backgroundOpacity = layout->getBackGroundColorOpacity();
        look.clipsChildren = layout->isClippingEnabled();
    } else if (auto* button = dynamic_cast<const Button*>(w)) {
        // A button is a Picture that fills the text fields as well, so text can come with this
        // kind.
        look.kind = WidgetLook::Kind::Picture;
        // The picture shown now (pressed or disabled when it has one).
        picture(button->shownTextureRef(), box, &look);
        look.flipX = button->isFlippedX();
        look.flipY = button->isFlippedY();
        look.text = button->getTitleText();
        look.font = button->getTitleFontName();
        look.fontSize = button->getTitleFontSize();
        look.textColor = Color4B(button->getTitleColor(), 255);
        look.hAlign = TextHAlignment::CENTER;
    } else if (auto* image = dynamic_cast<const ImageView*>(w)) {
        look.kind = WidgetLook::Kind::Picture;
        picture(image->textureRef(), box, &look);
        look.flipX = image->isFlippedX();
        look.flipY = image->isFlippedY();
    } else if (auto* bar = dynamic_cast<const LoadingBar*>(w)) {
        look.kind = WidgetLook::Kind::Bar;
        picture(bar->textureRef(), box, &look);
        Rect fill = bar->getFillRect();
        // Replaces the full box that picture() has just set.
        look.drawRect = fill;
        // Show the matching share of the picture.
        if (box.width > 0) {
            // The source is cut in the same proportion as the box, in width only. For a box 200
            // wide with a fill from 50, 100 wide, start is 0.25 and share 0.5; a source at x 10,
            // 80 wide, becomes x 30, 40 wide. A box of zero width skips this, as it would divide
            // by zero.
            float share = fill.size.width / box.width;
            float start = fill.origin.x / box.width;
            Rect t = look.textureRect;
            look.textureRect =
                Rect(t.origin.x + t.size.width * start, t.origin.y, t.size.width * share, t.size.height);
        }
    } else if (auto* text = dynamic_cast<const Text*>(w)) {
        look.kind = WidgetLook::Kind::Text;
        look.text = text->getString();
        look.font = text->getFontName();
        look.fontSize = text->getFontSize();
        look.textColor = text->getTextColor();
        look.hAlign = text->getTextHorizontalAlignment();
    } else if (auto* bm = dynamic_cast<const TextBMFont*>(w)) {
        look.kind = WidgetLook::Kind::BitmapText;
        look.text = bm->getString();
        look.font = bm->getFntFile();
    } else if (auto* atlas = dynamic_cast<const TextAtlas*>(w)) {
        look.kind = WidgetLook::Kind::AtlasText;
        look.text = atlas->getString();
        look.font = atlas->getCharMapFile();
        look.itemWidth = atlas->getItemWidth();
        look.itemHeight = atlas->getItemHeight();
        look.startChar = atlas->getStartChar();
        // Bypasses picture(), so textureRect stays at its default: the cells are found from the
        // item size and start character.
        look.texture = atlas->textureRef().texture();
        look.placeholder = atlas->textureRef().placeholder || !look.texture;
    } else if (auto* field = dynamic_cast<const TextField*>(w)) {
        look.kind = WidgetLook::Kind::Field;
        // Font and colour are the same in both cases, so this flag is what tells a hint from typed
        // text.
        look.showingPlaceholder = field->getString().empty();
        look.text = look.showingPlaceholder ? field->getPlaceHolder() : field->getString();
        look.font = field->getFontName();
        look.fontSize = field->getFontSize();
        look.textColor = field->getTextColor();
    }
    *out = look;
    return true;
}

}  // namespace engine::ui
