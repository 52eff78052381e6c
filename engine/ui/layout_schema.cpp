/*
 * Parses layout JSON into a tree of NodeSpec values, checking types and ranges on the way.
 * parseLayoutSpec limits the text size, lets jsoncpp build a Json::Value and gives that to a
 * Parser, which walks it from the root down. The first bad value throws a Bad, which
 * parseLayoutSpec turns into the caller's SpecError, so no exception leaves it. Keys that are
 * unknown, or that the widget's type does not use, become warnings and parsing goes on. The table
 * of kind names serves the lookups in both directions, and bit masks of kinds say which types may
 * use a key.
 */
#include "engine/ui/layout_schema.h"

#include <json/json.h>

#include <cmath>
#include <exception>
#include <memory>
#include <set>
#include <sstream>

namespace engine::ui {

namespace {

struct KindName {
    WidgetKind kind;
    const char* name;
};

// A new WidgetKind needs a row here, or its name is refused as an unknown type. It also needs a
// case in the layout reader's createWidget and content.
constexpr KindName kKindNames[] = {
    {WidgetKind::Widget, "Widget"},
    {WidgetKind::Layout, "Layout"},
    {WidgetKind::ImageView, "ImageView"},
    {WidgetKind::Button, "Button"},
    {WidgetKind::Text, "Text"},
    {WidgetKind::TextBMFont, "TextBMFont"},
    {WidgetKind::TextAtlas, "TextAtlas"},
    {WidgetKind::LoadingBar, "LoadingBar"},
    {WidgetKind::ScrollView, "ScrollView"},
    {WidgetKind::TextField, "TextField"},
};

// Bit per kind, to say which types a key belongs to.
constexpr unsigned bit(WidgetKind k) {
    // Button has the value 3, so its bit is 1 << 3 = 8. The enum values must stay below the bit
    // width of unsigned.
    return 1u << static_cast<unsigned>(k);
}
// A mask must agree with what the layout reader applies: a key allowed here for a kind the reader
// does not handle would be accepted and then do nothing, without a warning.
constexpr unsigned kContainers = bit(WidgetKind::Layout) | bit(WidgetKind::ScrollView);
constexpr unsigned kPictures =
    bit(WidgetKind::ImageView) | bit(WidgetKind::Button) | bit(WidgetKind::LoadingBar);
constexpr unsigned kTexts = bit(WidgetKind::Text) | bit(WidgetKind::TextBMFont) | bit(WidgetKind::TextAtlas) |
                            bit(WidgetKind::TextField) | bit(WidgetKind::Button);
// TextAtlas is left out because its characters come from the atlas picture, not from a font.
constexpr unsigned kFonts = bit(WidgetKind::Text) | bit(WidgetKind::TextBMFont) | bit(WidgetKind::TextField) |
                            bit(WidgetKind::Button);
// TextBMFont is left out: it takes a font file, and the reader sets no size on it.
constexpr unsigned kFontSized = bit(WidgetKind::Text) | bit(WidgetKind::TextField) | bit(WidgetKind::Button);

// Float steps are still 1/16 just below this bound, so coordinates inside it keep sub-pixel
// precision.
constexpr double kMaxCoordinate = 1.0e6;

// Thrown only inside this file, caught by parseLayoutSpec.
struct Bad {
    std::string place;
    std::string what;
};

// Walks one file, so a new Parser is needed for each text: the node count and the set of keys
// already warned about run across the whole tree. The static helpers each check one value and
// throw Bad with the place they were given.
class Parser {
public:
    explicit Parser(std::vector<SpecWarning>* warnings) : warnings_(warnings) {}

    void parseFile(const Json::Value& top, LayoutSpec* out) {
        // Tested first because jsoncpp's getMemberNames raises an error of its own on an array or
        // a number.
        if (!top.isObject()) throw Bad{"(top)", "expected an object with \"root\""};
        for (const auto& key : top.getMemberNames()) {
            const Json::Value& v = top[key];
            if (key == "version") {
                // The key is optional; without it the spec keeps its default version of 1.
                if (!v.isInt() || v.asInt() != 1)
                    throw Bad{"version", "unsupported version (this reader knows 1)"};
                out->version = 1;
            } else if (key == "root") {
                // handled below
            } else if (key == "comment") {
                // free text for the people who edit the file
            } else {
                warn("(top)", key);
            }
        }
        // The root is parsed after the loop, so an unsupported version is reported before any
        // problem inside the tree.
        if (!top.isMember("root")) throw Bad{"(top)", "missing \"root\""};
        parseNode(top["root"], "root", 0, &out->root);
    }

private:
    void warn(const std::string& place, const std::string& key) {
        if (!warnings_) return;
        // Keyed by the name alone, not the place: the same misspelt key in root.children[0] and
        // root.children[5] gives one warning, at the first of the two.
        if (!warned_.insert(key).second) return;
        warnings_->push_back(SpecWarning{place, key});
    }

    static std::string member(const std::string& path, const std::string& key) { return path + "." + key; }

    // Both bounds are inclusive and are compared as double, before the value is narrowed to float.
    // isBool is tested as well so that true cannot pass as 1, however isNumeric treats it.
    static float number(const Json::Value& v, const std::string& place, double lo, double hi) {
        if (!v.isNumeric() || v.isBool()) throw Bad{place, "expected a number"};
        double d = v.asDouble();
        // NaN compares false with both bounds, so isfinite is what stops it.
        if (!std::isfinite(d) || d < lo || d > hi) throw Bad{place, "number out of range"};
        return static_cast<float>(d);
    }

    // jsoncpp counts a real without a fraction as an int, so 3.0 passes and 3.5 does not. Bounds
    // are inclusive.
    static int integer(const Json::Value& v, const std::string& place, int lo, int hi) {
        if (!v.isInt() || v.isBool()) throw Bad{place, "expected an integer"};
        int i = v.asInt();
        if (i < lo || i > hi) throw Bad{place, "integer out of range"};
        return i;
    }

    static bool boolean(const Json::Value& v, const std::string& place) {
        if (!v.isBool()) throw Bad{place, "expected true or false"};
        return v.asBool();
    }

    static std::string text(const Json::Value& v, const std::string& place) {
        if (!v.isString()) throw Bad{place, "expected a string"};
        return v.asString();
    }

    static SpecPair pair(const Json::Value& v, const std::string& place, double lo, double hi) {
        if (!v.isArray() || v.size() != 2) throw Bad{place, "expected [x, y]"};
        // The index goes into the place, so a negative height in the root's size is reported at
        // "root.size[1]".
        return SpecPair{number(v[0u], place + "[0]", lo, hi), number(v[1u], place + "[1]", lo, hi)};
    }

    // A scale is one number (both axes) or [x, y].
    static SpecPair scalePair(const Json::Value& v, const std::string& place) {
        // 1.5 becomes (1.5, 1.5). Negative factors are within the range. Anything that is not a
        // number goes on to pair, so a string here gets the "expected [x, y]" message.
        if (v.isNumeric() && !v.isBool()) {
            float s = number(v, place, -1000.0, 1000.0);
            return SpecPair{s, s};
        }
        return pair(v, place, -1000.0, 1000.0);
    }

    // Exactly three integers of 0..255, which is why the casts lose nothing. A fourth number is
    // refused; opacity has keys of its own.
    static SpecColor color(const Json::Value& v, const std::string& place) {
        if (!v.isArray() || v.size() != 3) throw Bad{place, "expected [r, g, b]"};
        SpecColor c;
        c.r = static_cast<uint8_t>(integer(v[0u], place + "[0]", 0, 255));
        c.g = static_cast<uint8_t>(integer(v[1u], place + "[1]", 0, 255));
        c.b = static_cast<uint8_t>(integer(v[2u], place + "[2]", 0, 255));
        return c;
    }

    // Returns the position of the word in names, matched exactly, including case. The layout
    // reader casts that index to an enum, so the order of a caller's list is part of the format
    // and cannot be rearranged freely.
    static int choice(const Json::Value& v, const std::string& place,
                      std::initializer_list<const char*> names) {
        if (!v.isString()) throw Bad{place, "expected a string"};
        std::string s = v.asString();
        int i = 0;
        for (const char* n : names) {
            if (s == n) return i;
            ++i;
        }
        std::string what = "expected one of";
        for (const char* n : names) what += std::string(" \"") + n + "\"";
        throw Bad{place, what};
    }

    // Stricter than a widget node: an unknown key here is an error, not a warning.
    static SpecAtlas atlas(const Json::Value& v, const std::string& place) {
        if (!v.isObject()) throw Bad{place, "expected an object"};
        SpecAtlas a;
        bool haveImage = false;
        for (const auto& key : v.getMemberNames()) {
            const Json::Value& f = v[key];
            std::string at = member(place, key);
            if (key == "image") {
                a.image = text(f, at);
                haveImage = true;
            } else if (key == "itemWidth") {
                a.itemWidth = integer(f, at, 1, 4096);
            } else if (key == "itemHeight") {
                a.itemHeight = integer(f, at, 1, 4096);
            } else if (key == "startChar") {
                a.startChar = text(f, at);
                // size() counts bytes, so a character that takes several bytes in UTF-8 is refused
                // as well.
                if (a.startChar.size() != 1) throw Bad{at, "expected one character"};
            } else {
                throw Bad{at, "unknown atlas key"};
            }
        }
        // 0 can only mean that the key was absent, since integer refuses anything below 1.
        // startChar may be left out and is then "0".
        if (!haveImage || a.itemWidth == 0 || a.itemHeight == 0)
            throw Bad{place, "an atlas needs \"image\", \"itemWidth\" and \"itemHeight\""};
        return a;
    }

    // Reads one node and then its children. out must stay where it is during the call, because the
    // recursion writes into its children vector.
    void parseNode(const Json::Value& v, const std::string& path, int depth, NodeSpec* out) {
        // The root has depth 0, so depth 48 is the deepest accepted level. The node limit on the
        // next line is inclusive too: the 20000th node passes and the next one throws.
        if (depth > kMaxLayoutDepth) throw Bad{path, "nested too deeply"};
        if (++nodes_ > kMaxLayoutNodes) throw Bad{path, "too many nodes"};
        if (!v.isObject()) throw Bad{path, "expected a widget object"};
        out->path = path;
        if (!v.isMember("type")) throw Bad{path, "missing \"type\""};
        const Json::Value& type = v["type"];
        if (!type.isString()) throw Bad{member(path, "type"), "expected a string"};
        // The type is settled before the other keys because the masks need it, and getMemberNames
        // returns keys in sorted order, not in the order of the file.
        auto kind = widgetKindFromName(type.asString());
        if (!kind) throw Bad{member(path, "type"), "unknown widget type \"" + type.asString() + "\""};
        out->kind = *kind;
        const unsigned self = bit(*kind);

        for (const auto& key : v.getMemberNames()) {
            const Json::Value& f = v[key];
            const std::string at = member(path, key);
            // When the type does not use the key, this warns and the caller skips the value
            // unread. A "percent" of "half" is therefore only a warning on a Button, but an error
            // on a LoadingBar.
            auto allowed = [&](unsigned mask) {
                if (mask & self) return true;
                warn(path, key);
                return false;
            };
            if (key == "type") continue;
            if (key == "comment") continue;
            if (key == "name") {
                out->name = text(f, at);
            } else if (key == "tag") {
                out->tag = integer(f, at, -2147483647, 2147483647);
            } else if (key == "z") {
                out->z = integer(f, at, -1000000000, 1000000000);
            } else if (key == "position") {
                out->position = pair(f, at, -kMaxCoordinate, kMaxCoordinate);
            } else if (key == "percentPosition") {
                out->percentPosition = pair(f, at, -100.0, 100.0);
            } else if (key == "anchor") {
                out->anchor = pair(f, at, -100.0, 100.0);
            } else if (key == "size") {
                out->size = pair(f, at, 0.0, kMaxCoordinate);
            } else if (key == "scale") {
                out->scale = scalePair(f, at);
            } else if (key == "rotation") {
                out->rotation = number(f, at, -1.0e5, 1.0e5);
            } else if (key == "visible") {
                out->visible = boolean(f, at);
            } else if (key == "opacity") {
                out->opacity = integer(f, at, 0, 255);
            } else if (key == "color") {
                out->color = color(f, at);
            } else if (key == "touch") {
                out->touch = boolean(f, at);
            } else if (key == "swallow") {
                out->swallow = boolean(f, at);
            } else if (key == "enabled") {
                out->enabled = boolean(f, at);
            } else if (key == "flipX") {
                // Limited to the two kinds for which the reader's content step applies flips.
                if (allowed(bit(WidgetKind::ImageView) | bit(WidgetKind::Button)))
                    out->flipX = boolean(f, at);
            } else if (key == "flipY") {
                if (allowed(bit(WidgetKind::ImageView) | bit(WidgetKind::Button)))
                    out->flipY = boolean(f, at);
            } else if (key == "adaptToContent") {
                out->adaptToContent = boolean(f, at);
            } else if (key == "cascadeOpacity") {
                out->cascadeOpacity = boolean(f, at);
            } else if (key == "cascadeColor") {
                out->cascadeColor = boolean(f, at);
            } else if (key == "clip") {
                if (allowed(kContainers)) out->clip = boolean(f, at);
            } else if (key == "backgroundColor") {
                if (allowed(kContainers)) out->backgroundColor = color(f, at);
            } else if (key == "backgroundOpacity") {
                if (allowed(kContainers)) out->backgroundOpacity = integer(f, at, 0, 255);
            } else if (key == "image") {
                if (allowed(kPictures)) out->image = text(f, at);
            } else if (key == "frame") {
                if (allowed(bit(WidgetKind::ImageView) | bit(WidgetKind::Button))) out->frame = text(f, at);
            } else if (key == "pressedImage") {
                if (allowed(bit(WidgetKind::Button))) out->pressedImage = text(f, at);
            } else if (key == "disabledImage") {
                if (allowed(bit(WidgetKind::Button))) out->disabledImage = text(f, at);
            } else if (key == "text") {
                if (allowed(kTexts)) out->text = text(f, at);
            } else if (key == "font") {
                if (allowed(kFonts)) out->font = text(f, at);
            } else if (key == "fontSize") {
                if (allowed(kFontSized)) out->fontSize = number(f, at, 1.0, 1000.0);
            } else if (key == "atlas") {
                if (allowed(bit(WidgetKind::TextAtlas))) out->atlas = atlas(f, at);
            } else if (key == "direction") {
                // One key with two meanings. The lists must keep the order given in NodeSpec:
                // "right" is stored as 1 in barDirection, "both" as 3 in scrollDirection.
                if (self & bit(WidgetKind::LoadingBar)) {
                    out->barDirection = choice(f, at, {"left", "right"});
                } else if (self & bit(WidgetKind::ScrollView)) {
                    out->scrollDirection = choice(f, at, {"none", "vertical", "horizontal", "both"});
                } else {
                    warn(path, key);
                }
            } else if (key == "percent") {
                if (allowed(bit(WidgetKind::LoadingBar))) out->percent = number(f, at, 0.0, 100.0);
            } else if (key == "innerSize") {
                if (allowed(bit(WidgetKind::ScrollView))) out->innerSize = pair(f, at, 0.0, kMaxCoordinate);
            } else if (key == "inertia") {
                if (allowed(bit(WidgetKind::ScrollView))) out->inertia = boolean(f, at);
            } else if (key == "bounce") {
                if (allowed(bit(WidgetKind::ScrollView))) out->bounce = boolean(f, at);
            } else if (key == "maxLength") {
                if (allowed(bit(WidgetKind::TextField))) out->maxLength = integer(f, at, 0, 100000);
            } else if (key == "placeholder") {
                if (allowed(bit(WidgetKind::TextField))) out->placeholder = text(f, at);
            } else if (key == "touchArea") {
                if (allowed(bit(WidgetKind::TextField))) out->touchArea = pair(f, at, 0.0, kMaxCoordinate);
            } else if (key == "children") {
                // below, after the node's own keys
            } else {
                warn(path, key);
            }
        }
        // Can only be decided once all keys have been seen. The reader dereferences atlas for this
        // kind without testing it, so it relies on this throw.
        if (*kind == WidgetKind::TextAtlas && !out->atlas) throw Bad{path, "a TextAtlas needs \"atlas\""};

        // Children come after the node's own keys, so a problem in a parent is reported before one
        // in its children.
        if (v.isMember("children")) {
            const Json::Value& list = v["children"];
            const std::string at = member(path, "children");
            if (!list.isArray()) throw Bad{at, "expected a list of widgets"};
            // Sized once before the recursion, so the addresses passed down stay valid; growing
            // the vector child by child could move nodes already handed out.
            out->children.resize(list.size());
            for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
                // Paths grow with the depth, as in "root.children[1].children[0]", and are stored
                // in each node for later build errors.
                parseNode(list[i], at + "[" + std::to_string(i) + "]", depth + 1, &out->children[i]);
            }
        }
    }

    // Not owned, and may be null when the caller wants no warnings.
    std::vector<SpecWarning>* warnings_;
    std::set<std::string> warned_;
    int nodes_ = 0;
};

// jsoncpp reports "* Line 3, Column 14\n  Missing ',' or '}' in object declaration\n...";
// keep the first error as one line.
SpecError syntaxError(const std::string& errs) {
    SpecError e;
    std::istringstream in(errs);
    std::string line;
    if (std::getline(in, line)) {
        size_t p = line.find("Line ");
        e.place = p == std::string::npos ? line : "line " + line.substr(p + 5);
        size_t c = e.place.find("Column ");
        if (c != std::string::npos) e.place.replace(c, 7, "column ");
    }
    // Takes the first line that is not blank, without its indent, and ignores the rest of the
    // report.
    while (std::getline(in, line)) {
        size_t b = line.find_first_not_of(" \t");
        if (b == std::string::npos) continue;
        e.what = line.substr(b);
        break;
    }
    // Neither field is left empty, so the log line still reads well when jsoncpp gives an empty or
    // unusual report.
    if (e.place.empty()) e.place = "(text)";
    if (e.what.empty()) e.what = "not valid JSON";
    return e;
}

}  // namespace

const char* widgetKindName(WidgetKind kind) {
    for (const auto& k : kKindNames) {
        if (k.kind == kind) return k.name;
    }
    return nullptr;
}

// The match is exact and case-sensitive, so "button" is not a type.
std::optional<WidgetKind> widgetKindFromName(std::string_view name) {
    for (const auto& k : kKindNames) {
        if (name == k.name) return k.kind;
    }
    return std::nullopt;
}

// On failure *out is a default LayoutSpec, never a half-read tree. warnings is cleared at the
// start and may hold entries gathered before the error. error and warnings may be null; a null out
// returns false at once.
bool parseLayoutSpec(std::string_view text, LayoutSpec* out, SpecError* error,
                     std::vector<SpecWarning>* warnings) {
    SpecError scratch;
    SpecError* err = error ? error : &scratch;
    if (!out) return false;
    *out = LayoutSpec{};
    if (warnings) warnings->clear();
    // Checked before jsoncpp sees the text, so an oversized one costs no parsing. Exactly 4194304
    // bytes is still accepted.
    if (text.size() > kMaxLayoutBytes) {
        *err = SpecError{"(file)", "larger than the 4 MiB a layout may have"};
        return false;
    }
    // Bad does not derive from std::exception, so it has its own handler, which keeps the exact
    // place. The other two handlers keep the promise never to throw.
    try {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        builder["allowComments"] = true;
        // Without this a repeated key would silently replace the earlier value. The settings below
        // refuse text after the document and a root that is neither an object nor an array.
        builder["rejectDupKeys"] = true;
        builder["failIfExtra"] = true;
        builder["strictRoot"] = true;
        builder["allowSpecialFloats"] = false;
        // Each widget level nests twice in JSON, its object and the "children" list around it,
        // plus the top object. A widget at depth 49 sits 100 levels deep, under the limit of 2 *
        // 48 + 16 = 112, so parseNode gets to report it with its path; jsoncpp's own limit stops
        // only much deeper nesting.
        builder["stackLimit"] = 2 * kMaxLayoutDepth + 16;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value top;
        std::string errs;
        if (!reader->parse(text.data(), text.data() + text.size(), &top, &errs)) {
            *err = syntaxError(errs);
            return false;
        }
        Parser parser(warnings);
        parser.parseFile(top, out);
        return true;
    } catch (const Bad& bad) {
        *err = SpecError{bad.place, bad.what};
    } catch (const std::exception& e) {
        // jsoncpp throws when its nesting limit is passed.
        *err = SpecError{"(text)", e.what()};
    } catch (...) {
        *err = SpecError{"(text)", "unreadable"};
    }
    *out = LayoutSpec{};
    return false;
}

}  // namespace engine::ui
