/*
 * Flattens a scene tree into a list of quads in drawing order, and offers text and colour helpers
 * for that list. buildDrawList() runs one Walker over the tree: visit() carries the transform,
 * clip and armature flag downwards, emit() turns a node into zero or more items, and the push
 * functions append them with a sort key and a running sequence number. Items are collected in tree
 * order first and sorted by global z afterwards, so the sequence number is what keeps tree order
 * among equal keys. A global z scope redirects the pushes into a list of its own, which is sorted
 * and then joined to the outer list as one block. dumpDrawList() prints a finished list, while
 * parseScreenshotSpec() and placeholderColor() work from their arguments alone.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/anim/armature.h"
#include "engine/anim/bone.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"

namespace engine::render {

namespace {

// Multiplies two channels as fractions of 255, rounded to nearest. 255 is neutral: mul8(a, 255)
// gives back a exactly, and mul8(128, 128) is (16384 + 127) / 255 = 64.
uint8_t mul8(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

// The displayed colour and opacity come from the node; own is the item's colour before them, so
// white yields the displayed values unchanged.
Color4B tint(const Node* n, const Color4B& own) {
    const Color3B& c = n->getDisplayedColor();
    return Color4B(mul8(own.r, c.r), mul8(own.g, c.g), mul8(own.b, c.b),
                   mul8(own.a, n->getDisplayedOpacity()));
}

// "gui/btn.png" gives "btn.png"; a path without a slash comes back whole.
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whatever is neither CENTER nor RIGHT falls to Start, so left is the default.
Align fromH(TextHAlignment a) {
    return a == TextHAlignment::CENTER  ? Align::Center
           : a == TextHAlignment::RIGHT ? Align::End
                                        : Align::Start;
}
// Design space has y up, so "top" is the far end of the quad.
Align fromV(TextVAlignment a) {
    return a == TextVAlignment::CENTER   ? Align::Center
           : a == TextVAlignment::BOTTOM ? Align::Start
                                         : Align::End;
}
Align fromH(ui::TextHAlignment a) {
    return a == ui::TextHAlignment::CENTER  ? Align::Center
           : a == ui::TextHAlignment::RIGHT ? Align::End
                                            : Align::Start;
}
Align fromV(ui::TextVAlignment a) {
    return a == ui::TextVAlignment::CENTER   ? Align::Center
           : a == ui::TextVAlignment::BOTTOM ? Align::Start
                                             : Align::End;
}

// scopeItems starts out pointing at this object's own items, so a copied Walker would still push
// into the original's list. Use one in place, as buildDrawList() does.
struct Walker {
    uint64_t sequence = 0;

    // An item waiting to be sorted. The key is kept apart from item.globalZ because the two differ
    // for a scope's owner and for items that joined an outer scope as part of a block.
    struct Keyed {
        float globalZ;  // the key among the items of its global z scope
        uint64_t seq;
        DrawItem item;
    };
    std::vector<Keyed> items;
    // The items of the scope being walked, and the node that opened it (its own items sort
    // at 0 inside it).
    std::vector<Keyed>* scopeItems = &items;
    // Null outside any scope. visit() also compares against it to tell whether a scope node has
    // already been opened.
    const Node* scopeOwner = nullptr;

    // The common start of an item: the full content box and the displayed colour. Callers then
    // narrow local, or replace color by tinting a colour of their own, which must go through
    // tint() again to keep the inherited opacity.
    DrawItem base(const Node* n, const AffineTransform& t, bool clipped, const Rect& clip) {
        DrawItem d;
        d.local = Rect(Vec2::ZERO, n->getContentSize());
        d.toDesign = t;
        d.color = tint(n, Color4B::WHITE);
        d.clipped = clipped;
        d.clip = clip;
        d.globalZ = n->getGlobalZOrder();
        d.label = n->getName();
        d.node = n;
        return d;
    }

    // Takes the next sequence number, so of two items with equal keys the one pushed first is
    // drawn first and lies underneath.
    void push(DrawItem d) {
        if (d.label.empty() && !d.art.empty()) d.label = baseName(d.art);
        // The owner's global z places the whole block in the outer scope, so inside its own scope
        // the owner counts as 0. Otherwise an owner at 5 would cover its own children at 3.
        float key = d.node == scopeOwner ? 0.0f : d.globalZ;
        scopeItems->push_back({key, sequence++, std::move(d)});
    }

    // A picture that comes through a widget's texture name and type.
    void pushPicture(DrawItem d, const std::string& name, ui::TextureResType type, bool placeholder) {
        d.kind = DrawKind::Image;
        d.artMissing = placeholder;
        if (type == ui::TextureResType::PLIST) {
            // For a PLIST type the name is a sprite frame, not a file: the art becomes the path of
            // the frame's texture and source its rectangle there. When the frame is not in the
            // cache the frame name itself is kept as art and marked missing, so the item still has
            // a name to show.
            SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
            if (f && f->getTexture()) {
                d.art = f->getTexture()->getPath();
                d.source = f->getRect();
            } else {
                d.art = name;
                d.artMissing = true;
            }
        } else {
            d.art = name;
        }
        push(std::move(d));
    }

    void pushText(DrawItem d, const std::string& text, float size, Align h, Align v) {
        // Empty text makes no item at all, so callers need not check for it.
        if (text.empty()) return;
        d.kind = DrawKind::Text;
        d.text = text;
        // Zero or negative sizes become 1, so painters get a positive font size.
        d.fontSize = size > 0 ? size : 1;
        d.hAlign = h;
        d.vAlign = v;
        push(std::move(d));
    }

    static void setAtlas(DrawItem& d, const std::string& picture, int itemWidth, int itemHeight, int startChar) {
        // Without a picture and a cell size above zero, atlas stays empty and the item remains
        // ordinary text.
        if (picture.empty() || itemWidth <= 0 || itemHeight <= 0) return;
        d.atlas = picture;
        d.atlasCell = Size(static_cast<float>(itemWidth), static_cast<float>(itemHeight));
        d.atlasStart = startChar;
    }

    // A bitmap-font text: one item per line, each a band of the font's line height (less
    // when the label's box is too short for all of them), the bands stacked and centred in
    // the box both ways, as the label centres its text.
    void pushBitmapLines(const ui::TextBMFont* bm, const DrawItem& d) {
        const std::string& text = bm->getString();
        if (text.empty()) return;
        std::vector<std::string> lines;
        // Splits at each newline and keeps empty lines: "a\n\nb" gives three. The empty ones make
        // no item, as pushText() drops them, but they still count towards the height and so keep
        // their gap.
        for (size_t start = 0;;) {
            size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        const Size& box = d.local.size;
        const float count = static_cast<float>(lines.size());
        float lineHeight = bm->getLineHeight();
        // Two lines of 30 in a box 40 high shrink to 20 each. A box without height sets no limit.
        if (box.height > 0 && lineHeight * count > box.height) lineHeight = box.height / count;
        if (lineHeight <= 0) lineHeight = 30;
        // Bands are laid downwards from top, as y points up. With a box 100 high and two lines of
        // 30, top is 50 + 30 = 80, the first line covers 50 to 80 and the second 20 to 50.
        const float top = d.local.getMidY() + lineHeight * count / 2;
        for (size_t i = 0; i < lines.size(); ++i) {
            DrawItem line = d;
            line.local =
                Rect(d.local.getMinX(), top - lineHeight * static_cast<float>(i + 1), box.width, lineHeight);
            line.font = bm->getFntFile();
            pushText(line, lines[i], lineHeight * 0.8f, Align::Center, Align::Center);
        }
    }

    // Whether some visible picture under an armature comes from a real art file.
    static bool showsBoneArt(const Node* n) {
        // Searches depth first and stops at the first hit. An invisible node rules out its whole
        // subtree, just as visit() would not draw it. A sprite on a placeholder texture does not
        // count itself, but its children are still searched.
        for (const Node* c : n->getChildren()) {
            if (!c->isVisible()) continue;
            if (auto* s = dynamic_cast<const Sprite*>(c)) {
                const Texture2D* tex = s->getTexture();
                if (tex && !tex->isPlaceholder()) return true;
            }
            if (showsBoneArt(c)) return true;
        }
        return false;
    }

    // What the node itself shows. inArmature: bone pictures draw only when their
    // art exists (the armature's own box stands in for the rest).
    void emit(const Node* n, const AffineTransform& t, bool clipped, const Rect& clip, bool inArmature) {
        // The first cast that matches decides, and its branch returns even when it pushed nothing.
        // A class that derives from another one tested here must therefore be tested before it. A
        // node matching no branch adds no item, though visit() still walks its children.
        if (auto* arm = dynamic_cast<const anim::Armature*>(n)) {
            DrawItem d = base(n, t, clipped, clip);
            d.kind = DrawKind::Armature;
            d.color = tint(n, Color4B(255, 255, 255, 255));
            std::string movement;
            int frame = 0;
            if (auto* a = arm->getAnimation()) {
                movement = a->getCurrentMovementID();
                frame = a->getCurrentFrameIndex();
            }
            d.art = arm->getArmatureName();
            d.label = arm->getArmatureName();
            // The box stands in for the figure only while no bone shows a real picture.
            d.artMissing = !showsBoneArt(n);
            // Reads like "walk 12", or "- 0" when there is no animation.
            d.text = (movement.empty() ? std::string("-") : movement) + " " + std::to_string(frame);
            push(std::move(d));
            return;
        }
        if (auto* btn = dynamic_cast<const ui::Button*>(n)) {
            DrawItem d = base(n, t, clipped, clip);
            const std::string& shown = btn->getShownTextureFile();
            if (!shown.empty()) {
                // The placeholder flag is only consulted when the normal texture is shown; for
                // another state's picture the item is passed on as not missing.
                bool normal = shown == btn->getTextureFile();
                pushPicture(d, shown, btn->getTextureResType(), normal ? btn->isPlaceholderTexture() : false);
            }
            if (!btn->getTitleText().empty()) {
                // The title is a second item from the same node, pushed after the picture so that
                // it lies on top. It starts from base() again so that nothing of the picture
                // carries over.
                DrawItem title = base(n, t, clipped, clip);
                title.color = tint(n, Color4B(btn->getTitleColor(), 255));
                pushText(title, btn->getTitleText(), btn->getTitleFontSize(), Align::Center, Align::Center);
            }
            return;
        }
        if (auto* bar = dynamic_cast<const ui::LoadingBar*>(n)) {
            if (bar->getTextureFile().empty() || bar->getPercent() <= 0) return;
            DrawItem d = base(n, t, clipped, clip);
            d.local = bar->getFillRect();
            float w = n->getContentSize().width;
            if (w > 0) {
                // The picture is cut along with the bar rather than squeezed into it: a fill from
                // x 150 to 200 in a node 200 wide shows the share 0.75 to 1. With no width the
                // defaults 0 to 1 stay.
                d.sourceShareX0 = std::clamp(d.local.getMinX() / w, 0.0f, 1.0f);
                d.sourceShareX1 = std::clamp(d.local.getMaxX() / w, 0.0f, 1.0f);
            }
            pushPicture(d, bar->getTextureFile(), ui::TextureResType::LOCAL, bar->isPlaceholderTexture());
            return;
        }
        if (auto* img = dynamic_cast<const ui::ImageView*>(n)) {
            if (!img->hasTexture()) return;
            DrawItem d = base(n, t, clipped, clip);
            d.flipX = img->isFlippedX();
            d.flipY = img->isFlippedY();
            // Placeholder pictures of bones are left out, since the armature's item already stands
            // for the figure.
            if (inArmature && img->isPlaceholderTexture()) return;
            pushPicture(d, img->getTextureFile(), img->getTextureResType(), img->isPlaceholderTexture());
            return;
        }
        if (auto* field = dynamic_cast<const ui::TextField*>(n)) {
            DrawItem d = base(n, t, clipped, clip);
            bool empty = field->getString().empty();
            Color4B c = field->getTextColor();
            // The prompt of an empty field is drawn at half the text's opacity (255 becomes 127),
            // before the node's own opacity is applied.
            if (empty) c.a = static_cast<uint8_t>(c.a / 2);
            d.color = tint(n, c);
            pushText(d, empty ? field->getPlaceHolder() : field->getString(), field->getFontSize(),
                     Align::Start, Align::Center);
            return;
        }
        if (auto* text = dynamic_cast<const ui::Text*>(n)) {
            DrawItem d = base(n, t, clipped, clip);
            d.color = tint(n, text->getTextColor());
            pushText(d, text->getString(), text->getFontSize(), fromH(text->getTextHorizontalAlignment()),
                     fromV(text->getTextVerticalAlignment()));
            return;
        }
        if (auto* bm = dynamic_cast<const ui::TextBMFont*>(n)) {
            pushBitmapLines(bm, base(n, t, clipped, clip));
            return;
        }
        if (auto* atlas = dynamic_cast<const ui::TextAtlas*>(n)) {
            DrawItem d = base(n, t, clipped, clip);
            float h = static_cast<float>(atlas->getItemHeight());
            // The cast through unsigned char keeps atlasStart within 0 to 255. The cell height
            // doubles as the font size, with 24 when there is none.
            setAtlas(d, atlas->getCharMapFile(), atlas->getItemWidth(), atlas->getItemHeight(),
                     static_cast<unsigned char>(atlas->getStartChar()));
            pushText(d, atlas->getString(), h > 0 ? h : 24, Align::Start, Align::Center);
            return;
        }
        if (auto* layout = dynamic_cast<const ui::Layout*>(n)) {
            // Other background types add no item of their own; the children are drawn all the
            // same.
            if (layout->getBackGroundColorType() != ui::Layout::BackGroundColorType::SOLID) return;
            DrawItem d = base(n, t, clipped, clip);
            d.kind = DrawKind::Box;
            d.color = tint(n, Color4B(layout->getBackGroundColor(), layout->getBackGroundColorOpacity()));
            push(std::move(d));
            return;
        }
        if (auto* lc = dynamic_cast<const LayerColor*>(n)) {
            // No colour is set here because base() has already filled in the displayed colour and
            // opacity, which is the layer's fill.
            DrawItem d = base(lc, t, clipped, clip);
            d.kind = DrawKind::Box;
            push(std::move(d));
            return;
        }
        if (auto* sprite = dynamic_cast<const Sprite*>(n)) {
            DrawItem d = base(n, t, clipped, clip);
            d.kind = DrawKind::Image;
            d.flipX = sprite->isFlippedX();
            d.flipY = sprite->isFlippedY();
            Texture2D* tex = sprite->getTexture();
            if (tex) {
                d.art = tex->getPath();
                d.source = sprite->getTextureRect();
                d.artMissing = tex->isPlaceholder();
            } else {
                // Without a texture the requested name is kept, so that a placeholder can still be
                // coloured and labelled by it.
                d.art = sprite->getRequestedArt();
                d.artMissing = true;
            }
            // A sprite with neither art nor width has nothing to show. With only one of them it
            // still makes an item.
            if (d.art.empty() && n->getContentSize().width <= 0) return;
            if (inArmature && d.artMissing) return;
            push(std::move(d));
            return;
        }
        if (auto* label = dynamic_cast<const Label*>(n)) {
            DrawItem d = base(n, t, clipped, clip);
            d.color = tint(n, label->getTextColor());
            // For other font kinds font stays empty, which leaves the text to the ordinary face.
            if (label->getFontKind() == Label::FontKind::BMFONT) d.font = label->getBMFontFilePath();
            pushText(d, label->getString(), label->getFontSize(), fromH(label->getHorizontalAlignment()),
                     fromV(label->getVerticalAlignment()));
            return;
        }
        if (auto* la = dynamic_cast<const LabelAtlas*>(n)) {
            DrawItem d = base(n, t, clipped, clip);
            float h = static_cast<float>(la->getItemHeight());
            setAtlas(d, la->getCharMapFile(), la->getItemWidth(), la->getItemHeight(), la->getStartChar());
            pushText(d, la->getString(), h > 0 ? h : 24, Align::Start, Align::Center);
            return;
        }
    }

    // Sequence numbers are unique within a Walker, so the order is total and the same tree gives
    // the same list each time.
    static void sortScope(std::vector<Keyed>& v) {
        std::stable_sort(v.begin(), v.end(), [](const Keyed& a, const Keyed& b) {
            if (a.globalZ != b.globalZ) return a.globalZ < b.globalZ;
            return a.seq < b.seq;
        });
    }

    // Adds the subtree of n to the current scope. parent maps the parent's space to design space;
    // clipped and clip are what the ancestors impose, and clip means nothing while clipped is
    // false.
    void visit(Node* n, const AffineTransform& parent, bool clipped, Rect clip, bool inArmature) {
        if (!n->isVisible()) return;
        // The second test ends the recursion: the visit() call below enters the same node again,
        // now as scopeOwner, and takes the normal path.
        if (n->isGlobalZScope() && n != scopeOwner) {
            // The subtree's items, ordered among themselves, join the outer scope as one block
            // at the node's own global z-order.
            std::vector<Keyed> block;
            std::vector<Keyed>* outer = scopeItems;
            const Node* outerOwner = scopeOwner;
            scopeItems = &block;
            scopeOwner = n;
            visit(n, parent, clipped, clip, inArmature);
            // Both are restored before block goes out of scope, or later pushes would go to a
            // destroyed vector. Scopes can nest, as each call keeps its own outer pair.
            scopeItems = outer;
            scopeOwner = outerOwner;
            sortScope(block);
            // Fresh sequence numbers in sorted order keep the block together under one key. A
            // scope at z 5 with inner keys 3, 0 and -1 joins as -1, 0, 3, all at 5, so an outer
            // item at 4 stays below the whole block and one at 6 above it.
            for (Keyed& k : block) outer->push_back({n->getGlobalZOrder(), sequence++, std::move(k.item)});
            return;
        }
        AffineTransform t = parent.concat(n->getNodeToParentTransform());
        // Sorts a copy, so building a list leaves the node's own child order alone.
        std::vector<Node*> kids(n->getChildren().begin(), n->getChildren().end());
        std::stable_sort(kids.begin(), kids.end(), [](const Node* a, const Node* b) {
            if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
            return a->getOrderOfArrival() < b->getOrderOfArrival();
        });
        // The node's own item keeps the inherited clip; a clipping widget only restricts its
        // descendants.
        bool childClipped = clipped;
        Rect childClip = clip;
        if (auto* w = dynamic_cast<const ui::Widget*>(n); w && w->clipsChildren()) {
            Rect box = t.applyToRect(Rect(Vec2::ZERO, n->getContentSize()));
            if (clipped) {
                // Intersects with the inherited clip, so a nested widget can only narrow it. A box
                // from x 80 to 150 in a clip from 0 to 100 leaves 80 to 100. Boxes that do not
                // meet give zero size instead of a negative one, and the descendants are still
                // listed with that empty clip.
                float x0 = std::max(box.getMinX(), clip.getMinX()),
                      y0 = std::max(box.getMinY(), clip.getMinY());
                float x1 = std::min(box.getMaxX(), clip.getMaxX()),
                      y1 = std::min(box.getMaxY(), clip.getMaxY());
                box = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
            }
            childClipped = true;
            childClip = box;
        }
        // Once set, the flag holds for all descendants, however deep.
        bool childInArmature = inArmature || dynamic_cast<const anim::Armature*>(n) != nullptr;
        size_t i = 0;
        // Relies on the sort above: negative local z comes first, and i carries over, so the
        // second loop goes on where this one stopped and no child is visited twice.
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
            visit(kids[i], t, childClipped, childClip, childInArmature);
        emit(n, t, clipped, clip, inArmature);
        for (; i < kids.size(); ++i) visit(kids[i], t, childClipped, childClip, childInArmature);
    }
};

const char* kindName(DrawKind k) {
    switch (k) {
        case DrawKind::Box:
            return "box";
        case DrawKind::Image:
            return "image";
        case DrawKind::Text:
            return "text";
        case DrawKind::Armature:
            return "armature";
    }
    return "?";
}

}  // namespace

// A null root gives an empty list that still carries the design size.
DrawList buildDrawList(Node* root, const Size& designSize) {
    DrawList list;
    list.designSize = designSize;
    if (!root) return list;
    Walker w;
    w.visit(root, AffineTransform::IDENTITY, false, Rect(), false);
    // The outermost scope has no enclosing block to sort it, so it is sorted here, after the whole
    // walk and before the keys are dropped.
    Walker::sortScope(w.items);
    list.items.reserve(w.items.size());
    for (auto& k : w.items) list.items.push_back(std::move(k.item));
    return list;
}

DrawList buildRunningSceneList() {
    Director* d = Director::getInstance();
    return buildDrawList(d->getRunningScene(), d->getWinSize());
}

bool parseScreenshotSpec(const std::string& spec, std::string* file, long* frame) {
    std::string f = spec;
    long n = 0;
    size_t at = spec.rfind('@');
    if (at != std::string::npos) {
        std::string num = spec.substr(at + 1);
        // strtol would accept leading spaces and a sign; requiring a digit first rules these out.
        if (num.empty() || num[0] < '0' || num[0] > '9') return false;
        // strtol reports overflow through errno and never clears it, so an old error would make a
        // good number fail.
        errno = 0;
        char* end = nullptr;
        long v = std::strtol(num.c_str(), &end, 10);
        if (errno != 0 || *end != '\0' || v < 1 || v > INT_MAX) return false;
        n = v;
        f = spec.substr(0, at);
    }
    if (f.empty()) return false;
    if (file) *file = f;
    if (frame) *frame = n;
    return true;
}

// The colour depends on the bytes of the name alone, so a name keeps its colour from run to run.
Color4B placeholderColor(const std::string& art) {
    uint32_t h = 2166136261u;
    // Reads unsigned chars so that bytes above 127 hash the same whether or not plain char is
    // signed. The product wraps at 32 bits by design of unsigned arithmetic.
    for (unsigned char c : art) h = (h ^ c) * 16777619u;
    // A hue from the hash, at a fixed, fairly strong saturation and middle value.
    float hue = static_cast<float>(h % 360u);
    float s = 0.55f, v = 0.80f;
    float c = v * s;
    float hp = hue / 60.0f;
    // The usual HSV to RGB conversion: hp picks one of six sectors, c is the strongest channel and
    // x the middle one, both before m is added. Hue 90 gives hp 1.5 and x = c / 2, so sector 1
    // yields about (147, 204, 91).
    float x =
        c * (1 - std::abs(static_cast<float>(static_cast<int>(hp) % 2) + (hp - static_cast<int>(hp)) - 1));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hp)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        // Sector 5; hue is at most 359, so hp stays below 6.
        default:
            r = c, b = x;
            break;
    }
    float m = v - c;
    auto to8 = [m](float f) { return static_cast<uint8_t>(std::clamp((f + m) * 255.0f, 0.0f, 255.0f)); };
    return Color4B(to8(r), to8(g), to8(b), 255);
}

// Only numbers and the short kind name go through the fixed buffer. Art, text and names can be of
// any length and are appended to the string directly, so they are not cut off.
std::string dumpDrawList(const DrawList& list) {
    std::string out;
    char buf[160];
    std::snprintf(buf, sizeof buf, "drawlist %gx%g items=%zu\n", static_cast<double>(list.designSize.width),
                  static_cast<double>(list.designSize.height), list.items.size());
    out += buf;
    for (const DrawItem& d : list.items) {
        // The position and size printed are in design space, after the transform, not those of
        // local.
        Rect box = d.toDesign.applyToRect(d.local);
        std::snprintf(buf, sizeof buf, "%-8s pos=(%g,%g) size=(%gx%g) color=%02x%02x%02x%02x",
                      kindName(d.kind), static_cast<double>(box.origin.x), static_cast<double>(box.origin.y),
                      static_cast<double>(box.size.width), static_cast<double>(box.size.height), d.color.r,
                      d.color.g, d.color.b, d.color.a);
        out += buf;
        // Optional fields appear only when they differ from the default, so an item without global
        // z or clip has a shorter line.
        if (d.globalZ != 0) {
            std::snprintf(buf, sizeof buf, " z=%g", static_cast<double>(d.globalZ));
            out += buf;
        }
        if (d.clipped) {
            std::snprintf(buf, sizeof buf, " clip=(%g,%g %gx%g)", static_cast<double>(d.clip.origin.x),
                          static_cast<double>(d.clip.origin.y), static_cast<double>(d.clip.size.width),
                          static_cast<double>(d.clip.size.height));
            out += buf;
        }
        if (!d.art.empty()) out += " art=" + d.art + (d.artMissing ? " missing" : "");
        if (!d.text.empty()) out += " text=\"" + d.text + "\"";
        if (!d.label.empty()) out += " name=" + d.label;
        out += '\n';
    }
    return out;
}

}  // namespace engine::render
