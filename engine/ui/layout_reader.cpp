/*
 * Turns a layout file or a text in memory into a tree of widgets. load reads the file and passes
 * its text to loadFromText, which parses it into a LayoutSpec, logs the unknown keys and hands the
 * spec to build. build makes the root, through the factory if one is given, and a Builder then
 * fills it depth first: what a widget shows, then its common properties, then its children. The
 * first failure unwinds the whole recursion, and build logs it and returns null.
 */
#include "engine/ui/layout_reader.h"

#include "engine/base/log.h"
#include "engine/ui/art_catalog.h"
#include "engine/ui/asset_files.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"

namespace engine::ui {

namespace {

// place is the node's path in the file with the key appended, such as "root.children[2].image", so
// build errors point into the file the same way parse errors do.
struct BuildError {
    std::string place;
    std::string what;
};

Vec2 vec(const SpecPair& p) {
    return Vec2(p.x, p.y);
}
Size size(const SpecPair& p) {
    return Size(p.x, p.y);
}
Color3B color(const SpecColor& c) {
    return Color3B(c.r, c.g, c.b);
}

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// without a case. The null at the end is for a value outside the enum, and both callers test for
// it.
Widget* createWidget(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::Widget:
            return Widget::create();
        case WidgetKind::Layout:
            return Layout::create();
        case WidgetKind::ImageView:
            return ImageView::create();
        case WidgetKind::Button:
            return Button::create();
        case WidgetKind::Text:
            return Text::create();
        case WidgetKind::TextBMFont:
            return TextBMFont::create();
        case WidgetKind::TextAtlas:
            return TextAtlas::create();
        case WidgetKind::LoadingBar:
            return LoadingBar::create();
        case WidgetKind::ScrollView:
            return ScrollView::create();
        case WidgetKind::TextField:
            return TextField::create();
    }
    return nullptr;
}

// One Builder serves one tree. Each false return goes straight up to build, so error still holds
// the first failure when it is logged.
class Builder {
public:
    // Fills `w` from `spec` and builds its children. False with `error` set.
    bool fill(Widget* w, const NodeSpec& spec) {
        // Content comes before common, so an explicit size is applied after the picture or text
        // has been set and has the last word.
        if (!content(w, spec)) return false;
        common(w, spec);
        for (const NodeSpec& childSpec : spec.children) {
            Widget* child = createWidget(childSpec.kind);
            if (!child) {
                error = BuildError{childSpec.path, "could not create the widget"};
                return false;
            }
            // The order is set before attaching, so the child already carries it when addChild
            // runs; common sets the same value again.
            if (childSpec.z) child->setLocalZOrder(*childSpec.z);
            // The child is attached before it is filled, and its parent already has its own size
            // by then. If filling fails, the half-built child simply stays in the tree under the
            // root that build gives up.
            w->addChild(child);
            if (!fill(child, childSpec)) return false;
        }
        return true;
    }

    BuildError error;

private:
    // An absent or empty name counts as success and loads nothing, so the widget keeps its default
    // look. On failure the key becomes part of the place: path "root.children[0]" and key
    // "pressedImage" give "root.children[0].pressedImage".
    bool picture(const NodeSpec& spec, const std::optional<std::string>& file, const char* key,
                 const std::function<bool(const std::string&, TextureResType)>& load) {
        if (!file || file->empty()) return true;
        if (load(*file, TextureResType::LOCAL)) return true;
        error = BuildError{spec.path + "." + key, "picture \"" + *file + "\" could not be loaded"};
        return false;
    }

    // What the widget shows, which can decide its size.
    bool content(Widget* w, const NodeSpec& s) {
        switch (s.kind) {
            case WidgetKind::ImageView:
            case WidgetKind::Button: {
                // Buttons share this branch, so the cast holds only while Button derives from
                // ImageView.
                auto* image = static_cast<ImageView*>(w);
                auto loadImage = [image](const std::string& f, TextureResType t) {
                    return image->loadTexture(f, t);
                };
                if (!picture(s, s.image, "image", loadImage)) return false;
                // A frame is loaded by its sprite frame name (PLIST), not as a file (LOCAL). It
                // comes after image, so when a node has both, the frame is the later load.
                if (s.frame && !s.frame->empty() && !image->loadTexture(*s.frame, TextureResType::PLIST)) {
                    error = BuildError{s.path + ".frame",
                                       "sprite frame \"" + *s.frame + "\" could not be loaded"};
                    return false;
                }
                if (s.flipX) image->setFlippedX(*s.flipX);
                if (s.flipY) image->setFlippedY(*s.flipY);
                if (s.kind == WidgetKind::Button) {
                    auto* b = static_cast<Button*>(w);
                    if (!picture(s, s.pressedImage, "pressedImage",
                                 [b](const std::string& f, TextureResType t) {
                                     return b->loadTexturePressed(f, t);
                                 }))
                        return false;
                    if (!picture(s, s.disabledImage, "disabledImage",
                                 [b](const std::string& f, TextureResType t) {
                                     return b->loadTextureDisabled(f, t);
                                 }))
                        return false;
                    if (s.text) b->setTitleText(*s.text);
                    if (s.font) b->setTitleFontName(*s.font);
                    if (s.fontSize) b->setTitleFontSize(*s.fontSize);
                }
                break;
            }
            case WidgetKind::Text: {
                auto* t = static_cast<Text*>(w);
                if (s.font) t->setFontName(*s.font);
                if (s.fontSize) t->setFontSize(*s.fontSize);
                if (s.text) t->setString(*s.text);
                break;
            }
            case WidgetKind::TextBMFont: {
                auto* t = static_cast<TextBMFont*>(w);
                if (s.font) t->setFntFile(*s.font);
                if (s.text) t->setString(*s.text);
                break;
            }
            case WidgetKind::TextAtlas: {
                auto* t = static_cast<TextAtlas*>(w);
                // Dereferenced without a test: the parser refuses a TextAtlas that has no atlas. A
                // spec made by hand and given to build must keep the same rule.
                const SpecAtlas& a = *s.atlas;
                ArtInfo unused;
                // describe is called for its result alone. It lets a missing picture fail the
                // build here, since setProperty below reports nothing back to this code.
                if (!ArtCatalog::instance().describe(a.image, &unused)) {
                    error = BuildError{s.path + ".atlas.image",
                                       "picture \"" + a.image + "\" could not be loaded"};
                    return false;
                }
                t->setProperty(s.text.value_or(""), a.image, a.itemWidth, a.itemHeight, a.startChar);
                break;
            }
            case WidgetKind::LoadingBar: {
                auto* bar = static_cast<LoadingBar*>(w);
                auto loadBar = [bar](const std::string& f, TextureResType t) {
                    return bar->loadTexture(f, t);
                };
                if (!picture(s, s.image, "image", loadBar)) return false;
                // The parser stores the index of the word in its list, 0 for "left" and 1 for
                // "right", so the Direction enum must keep that numbering.
                if (s.barDirection) bar->setDirection(static_cast<LoadingBar::Direction>(*s.barDirection));
                if (s.percent) bar->setPercent(*s.percent);
                break;
            }
            case WidgetKind::TextField: {
                auto* f = static_cast<TextField*>(w);
                if (s.font) f->setFontName(*s.font);
                if (s.fontSize) f->setFontSize(*s.fontSize);
                if (s.placeholder) f->setPlaceHolder(*s.placeholder);
                // The limit is set before the text, so it is already in force when setString runs.
                if (s.maxLength) f->setMaxLength(*s.maxLength);
                if (s.text) f->setString(*s.text);
                if (s.touchArea) {
                    f->setTouchSize(size(*s.touchArea));
                    f->setTouchAreaEnabled(true);
                }
                break;
            }
            // Nothing to load for these kinds; the keys of Layout and ScrollView are applied in
            // common.
            case WidgetKind::Widget:
            case WidgetKind::Layout:
            case WidgetKind::ScrollView:
                break;
        }
        return true;
    }

    // Applies the keys that do not depend on loading. An absent optional leaves the widget's own
    // default alone, which also keeps what a factory-made root set up for itself.
    void common(Widget* w, const NodeSpec& s) {
        w->setName(s.name);
        if (s.tag) w->setTag(*s.tag);
        if (s.z) w->setLocalZOrder(*s.z);
        if (s.anchor) w->setAnchorPoint(vec(*s.anchor));
        if (s.size) {
            // A size alone, say [200, 50], turns content adaptation off first so that the given
            // size holds. With adaptToContent true as well, the mode is left as the widget was
            // created and the size is still passed on.
            if (!s.adaptToContent.value_or(false)) w->ignoreContentAdaptWithSize(false);
            w->setContentSize(size(*s.size));
        } else if (s.adaptToContent) {
            w->ignoreContentAdaptWithSize(*s.adaptToContent);
        }
        if (s.position) w->setPosition(vec(*s.position));
        // A node with both kinds of position ends in percent mode, because this block runs second
        // and changes the position type.
        if (s.percentPosition) {
            w->setPositionType(Widget::PositionType::PERCENT);
            w->setPositionPercent(vec(*s.percentPosition));
        }
        if (s.scale) {
            w->setScaleX(s.scale->x);
            w->setScaleY(s.scale->y);
        }
        if (s.rotation) w->setRotation(*s.rotation);
        if (s.visible) w->setVisible(*s.visible);
        if (s.cascadeOpacity) w->setCascadeOpacityEnabled(*s.cascadeOpacity);
        if (s.cascadeColor) w->setCascadeColorEnabled(*s.cascadeColor);
        // The parser limits opacity to 0..255, so the narrowing cast loses nothing. The cascade
        // flags are set first and are in force when opacity and colour arrive.
        if (s.opacity) w->setOpacity(static_cast<uint8_t>(*s.opacity));
        if (s.color) w->setColor(color(*s.color));
        if (s.swallow) w->setSwallowTouches(*s.swallow);
        if (s.enabled) w->setEnabled(*s.enabled);
        if (s.touch) w->setTouchEnabled(*s.touch);
        // Tests the object's real type instead of s.kind, so any class derived from Layout is
        // matched, including the one a root factory returns.
        if (auto* layout = dynamic_cast<Layout*>(w)) {
            if (s.clip) layout->setClippingEnabled(*s.clip);
            if (s.backgroundColor) {
                layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
                layout->setBackGroundColor(color(*s.backgroundColor));
            }
            // Opacity alone does not turn the background on: a Layout starts as NONE, and only a
            // backgroundColor switches it to SOLID.
            if (s.backgroundOpacity)
                layout->setBackGroundColorOpacity(static_cast<uint8_t>(*s.backgroundOpacity));
        }
        if (auto* view = dynamic_cast<ScrollView*>(w)) {
            if (s.scrollDirection) view->setDirection(static_cast<ScrollView::Direction>(*s.scrollDirection));
            // Without innerSize the inner container takes the view's own size, so a view of [300,
            // 400] gets an inner area of 300 by 400. This has to stay after setContentSize above,
            // or the fallback would read the size from before the file's value.
            view->setInnerContainerSize(s.innerSize ? size(*s.innerSize) : view->getContentSize());
            if (s.inertia) view->setInertiaScrollEnabled(*s.inertia);
            if (s.bounce) view->setBounceEnabled(*s.bounce);
        }
    }
};

void logError(const std::string& label, const std::string& place, const std::string& what) {
    logf(LogLevel::Error, "layout %s: %s: %s", label.c_str(), place.c_str(), what.c_str());
}

}  // namespace

Widget* LayoutReader::build(const LayoutSpec& spec, const std::string& label,
                            const RootFactory& rootFactory) {
    Widget* root = nullptr;
    if (rootFactory) {
        // Builder casts by the kind in the spec, so a factory's Layout may only be filled from a
        // "Layout" node; an "ImageView" root would be cast to the wrong class. Testing first also
        // means no window root is created for a refused file.
        if (spec.root.kind != WidgetKind::Layout) {
            logError(label, spec.root.path + ".type", "a window root must be a \"Layout\"");
            return nullptr;
        }
        root = rootFactory();
        if (!root) {
            logError(label, spec.root.path, "the window's root layout could not be created");
            return nullptr;
        }
    } else {
        root = createWidget(spec.root.kind);
        if (!root) {
            logError(label, spec.root.path, "could not create the widget");
            return nullptr;
        }
    }
    // The root is autoreleased (create()); a failed build leaves it to the pool.
    root->retain();
    Builder builder;
    if (spec.root.z) root->setLocalZOrder(*spec.root.z);
    bool ok = builder.fill(root, spec.root);
    if (!ok) {
        logError(label, builder.error.place, builder.error.what);
        root->release();
        return nullptr;
    }
    // Drops the reference taken above and leaves the root to the autorelease pool. The caller has
    // to attach or retain it before the pool is drained.
    root->release();
    return root;
}

// Warnings are logged only after a successful parse; a refused text gives its single error line
// and nothing else.
Widget* LayoutReader::loadFromText(std::string_view text, const std::string& label,
                                   const RootFactory& rootFactory) {
    LayoutSpec spec;
    SpecError error;
    std::vector<SpecWarning> warnings;
    if (!parseLayoutSpec(text, &spec, &error, &warnings)) {
        logError(label, error.place, error.what);
        return nullptr;
    }
    for (const SpecWarning& w : warnings) {
        logf(LogLevel::Warning, "layout %s: %s: unknown key \"%s\" skipped", label.c_str(), w.place.c_str(),
             w.key.c_str());
    }
    return build(spec, label, rootFactory);
}

Widget* LayoutReader::load(const std::string& file, const RootFactory& rootFactory) {
    std::string text;
    // Checked before reading, so a refused name never reaches readAsset.
    if (!isSafeAssetName(file)) {
        logError(file, "(file)", "name refused (must stay inside the search paths)");
        return nullptr;
    }
    if (!readAsset(file, &text)) {
        logError(file, "(file)", "not found in the search paths");
        return nullptr;
    }
    return loadFromText(text, file, rootFactory);
}

}  // namespace engine::ui
