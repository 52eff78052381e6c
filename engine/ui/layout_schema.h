#pragma once

// The parsed form of a layout file (see docs/layout-format.md): a plain tree of
// what each widget asks for, checked for types and ranges but not yet built.
// Parsing is separate from building so the whole format can be checked (and
// fuzzed) without a scene.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

enum class WidgetKind {
    Widget,
    Layout,
    ImageView,
    Button,
    Text,
    TextBMFont,
    TextAtlas,
    LoadingBar,
    ScrollView,
    TextField,
};

// "Layout", "ImageView", ... as written in the "type" key; nullptr for an unknown value.
const char* widgetKindName(WidgetKind kind);
std::optional<WidgetKind> widgetKindFromName(std::string_view name);

struct SpecPair {
    float x = 0.0f;
    float y = 0.0f;
};

struct SpecColor {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
};

struct SpecAtlas {
    std::string image;
    int itemWidth = 0;
    int itemHeight = 0;
    std::string startChar = "0";
};

struct NodeSpec {
    WidgetKind kind = WidgetKind::Widget;
    std::string path;  // where the node sits in the file, "root.children[2]"

    // Every kind.
    std::string name;
    std::optional<int> tag;
    std::optional<int> z;
    std::optional<SpecPair> position;
    std::optional<SpecPair> percentPosition;
    std::optional<SpecPair> anchor;
    std::optional<SpecPair> size;
    std::optional<SpecPair> scale;
    std::optional<float> rotation;
    std::optional<bool> visible;
    std::optional<int> opacity;
    std::optional<SpecColor> color;
    std::optional<bool> touch;
    std::optional<bool> swallow;
    std::optional<bool> enabled;
    std::optional<bool> flipX;
    std::optional<bool> flipY;
    std::optional<bool> adaptToContent;
    std::optional<bool> cascadeOpacity;
    std::optional<bool> cascadeColor;

    // Layout and ScrollView.
    std::optional<bool> clip;
    std::optional<SpecColor> backgroundColor;
    std::optional<int> backgroundOpacity;

    // Pictures: ImageView, Button, LoadingBar.
    std::optional<std::string> image;
    std::optional<std::string> frame;
    std::optional<std::string> pressedImage;
    std::optional<std::string> disabledImage;

    // Texts: Text, TextBMFont, TextAtlas, TextField, Button title.
    std::optional<std::string> text;
    std::optional<std::string> font;
    std::optional<float> fontSize;
    std::optional<SpecAtlas> atlas;

    // LoadingBar.
    std::optional<int> barDirection;  // 0 fills from the left, 1 from the right
    std::optional<float> percent;

    // ScrollView.
    std::optional<int> scrollDirection;  // 0 none, 1 vertical, 2 horizontal, 3 both
    std::optional<SpecPair> innerSize;
    std::optional<bool> inertia;
    std::optional<bool> bounce;

    // TextField.
    std::optional<int> maxLength;
    std::optional<std::string> placeholder;
    std::optional<SpecPair> touchArea;

    std::vector<NodeSpec> children;
};

struct LayoutSpec {
    int version = 1;
    NodeSpec root;
};

// The one problem that made a file unusable: where (a "line L, column C" or a
// JSON path such as "root.children[1].position") and what.
struct SpecError {
    std::string place;
    std::string what;
};

// A key that is not part of the format (or not used by the node's type); it is
// skipped. Reported once per distinct key per file.
struct SpecWarning {
    std::string place;
    std::string key;
};

// Limits that keep a hostile file from costing much.
inline constexpr size_t kMaxLayoutBytes = 4u << 20;
inline constexpr int kMaxLayoutDepth = 48;
inline constexpr int kMaxLayoutNodes = 20000;

// Parses a layout text. False with `error` set when the text is not JSON, or
// when a known key holds a value of the wrong type or range, or a node lacks
// its "type". Never throws.
bool parseLayoutSpec(std::string_view text, LayoutSpec* out, SpecError* error,
                     std::vector<SpecWarning>* warnings);

}  // namespace engine::ui
