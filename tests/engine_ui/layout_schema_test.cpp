/*
 * Checks the step that turns layout text into a LayoutSpec, without a scene, widgets or files on
 * disk. A good text fills a tree of nodes, each with its path and the values the text gave. A bad
 * one returns false and names the place and the reason in the SpecError, while unknown keys go to
 * a separate list of warnings and do not stop the parse.
 */
#include "engine/ui/layout_schema.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine::ui;

namespace {

// Leaving out the warnings passes null, which suits the tests that look only at errors.
bool parse(const std::string& text, LayoutSpec* spec, SpecError* err,
           std::vector<SpecWarning>* warnings = nullptr) {
    return parseLayoutSpec(text, spec, err, warnings);
}

}  // namespace

TEST(LayoutSpec, ParsesEveryCommonKeyAndNestedChildren) {
    const std::string text = R"({
      "version": 1,
      // hand-written files may carry comments
      "root": {"type": "Layout", "name": "root", "size": [1280, 720], "touch": true, "swallow": false,
               "backgroundColor": [0, 0, 0], "backgroundOpacity": 120, "clip": true,
        "children": [
          {"type": "ImageView", "name": "bg", "image": "gui/bg.png", "position": [640, 360],
           "anchor": [0, 1], "scale": 0.5, "rotation": 90, "z": 3, "tag": 7, "visible": false,
           "opacity": 100, "color": [10, 20, 30], "flipX": true, "cascadeOpacity": true,
           "children": [{"type": "TextAtlas", "name": "num", "text": "123",
                         "atlas": {"image": "gui/num.png", "itemWidth": 20, "itemHeight": 28}}]},
          {"type": "ScrollView", "name": "scroll", "direction": "horizontal", "innerSize": [3000, 400],
           "bounce": true, "inertia": false},
          {"type": "LoadingBar", "name": "bar", "direction": "right", "percent": 40, "percentPosition": [0.5, 0.25]},
          {"type": "TextField", "name": "input", "maxLength": 28, "placeholder": "code", "touchArea": [300, 60]}
        ]}
    })";
    LayoutSpec spec;
    SpecError err;
    std::vector<SpecWarning> warnings;
    ASSERT_TRUE(parse(text, &spec, &err, &warnings)) << err.place << ": " << err.what;
    EXPECT_TRUE(warnings.empty());
    const NodeSpec& root = spec.root;
    EXPECT_EQ(root.kind, WidgetKind::Layout);
    EXPECT_EQ(root.path, "root");
    EXPECT_EQ(root.size->x, 1280);
    EXPECT_TRUE(*root.touch);
    EXPECT_FALSE(*root.swallow);
    EXPECT_EQ(*root.backgroundOpacity, 120);
    EXPECT_TRUE(*root.clip);
    ASSERT_EQ(root.children.size(), 4u);

    const NodeSpec& bg = root.children[0];
    EXPECT_EQ(bg.path, "root.children[0]");
    EXPECT_EQ(bg.name, "bg");
    EXPECT_EQ(*bg.image, "gui/bg.png");
    // A single number for "scale" sets both axes.
    EXPECT_EQ(bg.scale->x, 0.5f);
    EXPECT_EQ(bg.scale->y, 0.5f);
    EXPECT_EQ(*bg.z, 3);
    EXPECT_EQ(*bg.tag, 7);
    EXPECT_FALSE(*bg.visible);
    EXPECT_EQ(bg.color->g, 20);
    EXPECT_TRUE(*bg.flipX);
    EXPECT_TRUE(*bg.cascadeOpacity);
    ASSERT_EQ(bg.children.size(), 1u);
    EXPECT_EQ(bg.children[0].atlas->itemHeight, 28);
    // The text gives no start character, so this is the default.
    EXPECT_EQ(bg.children[0].atlas->startChar, "0");

    // The same key "direction" fills a different field for each type: "horizontal" on a scroll
    // view becomes 2 here, and "right" on a loading bar becomes 1 in barDirection.
    EXPECT_EQ(*root.children[1].scrollDirection, 2);
    EXPECT_EQ(root.children[1].innerSize->x, 3000);
    EXPECT_EQ(*root.children[2].barDirection, 1);
    EXPECT_EQ(root.children[2].percentPosition->y, 0.25f);
    EXPECT_EQ(*root.children[3].maxLength, 28);
}

TEST(LayoutSpec, UnknownKeysAreWarnedOncePerFileAndSkipped) {
    // "percent" is valid on a LoadingBar but unknown on a Text, so it is warned about and not
    // stored. "colour" occurs twice but is reported only at its first place, the root.
    const std::string text = R"({"root": {"type": "Layout", "colour": [1, 2, 3],
      "children": [{"type": "Text", "colour": 5, "text": "hi"},
                   {"type": "Text", "percent": 50, "text": "a key of another type"}]}})";
    LayoutSpec spec;
    SpecError err;
    std::vector<SpecWarning> warnings;
    ASSERT_TRUE(parse(text, &spec, &err, &warnings)) << err.what;
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].key, "colour");
    EXPECT_EQ(warnings[0].place, "root");
    EXPECT_EQ(warnings[1].key, "percent");
    EXPECT_EQ(warnings[1].place, "root.children[1]");
    EXPECT_EQ(*spec.root.children[0].text, "hi");
    EXPECT_FALSE(spec.root.children[1].percent.has_value());
}

TEST(LayoutSpec, MalformedFilesNameThePlace) {
    struct Case {
        const char* text;
        const char* place;
    };
    // Syntax errors are placed by line and column, both counted from 1; errors of meaning are
    // placed by the path to the key. In the first case the second line is a space, "name" in
    // quotes, a colon, a space and then the brace, at column 10. For a repeated key the column is
    // where the second one starts, 42. An element that is out of range adds its index, as in
    // root.color[2], but an array of the wrong length names only the key.
    const Case cases[] = {
        {"{\"root\": {\"type\": \"Layout\",\n \"name\": }}", "line 2, column 10"},
        {"", "line 1, column 1"},
        {"{\"root\": {\"type\": \"Layout\"}} trailing", "line 1, column 30"},
        {"{\"root\": {\"type\": \"Layout\", \"name\": \"a\", \"name\": \"b\"}}", "line 1, column 42"},
        {"[1, 2]", "(top)"},
        {"{}", "(top)"},
        {"{\"version\": 2, \"root\": {\"type\": \"Layout\"}}", "version"},
        {"{\"root\": {\"name\": \"x\"}}", "root"},
        {"{\"root\": {\"type\": \"Sprite\"}}", "root.type"},
        {"{\"root\": {\"type\": 3}}", "root.type"},
        {"{\"root\": {\"type\": \"Layout\", \"children\": [{\"type\": \"Text\", \"position\": \"x\"}]}}",
         "root.children[0].position"},
        {"{\"root\": {\"type\": \"Layout\", \"children\": [{\"type\": \"Text\", \"position\": [1]}]}}",
         "root.children[0].position"},
        {"{\"root\": {\"type\": \"Layout\", \"opacity\": 256}}", "root.opacity"},
        {"{\"root\": {\"type\": \"Layout\", \"opacity\": 2.5}}", "root.opacity"},
        {"{\"root\": {\"type\": \"Layout\", \"color\": [1, 2, 300]}}", "root.color[2]"},
        {"{\"root\": {\"type\": \"Layout\", \"visible\": 1}}", "root.visible"},
        {"{\"root\": {\"type\": \"Layout\", \"size\": [-1, 5]}}", "root.size[0]"},
        {"{\"root\": {\"type\": \"Layout\", \"children\": {}}}", "root.children"},
        {"{\"root\": {\"type\": \"Layout\", \"children\": [5]}}", "root.children[0]"},
        {"{\"root\": {\"type\": \"TextAtlas\"}}", "root"},
        {"{\"root\": {\"type\": \"TextAtlas\", \"atlas\": {\"image\": \"a.png\"}}}", "root.atlas"},
        {"{\"root\": {\"type\": \"LoadingBar\", \"direction\": \"up\"}}", "root.direction"},
        {"{\"root\": {\"type\": \"LoadingBar\", \"percent\": 101}}", "root.percent"},
        {"{\"root\": {\"type\": \"Layout\", \"tag\": 1e12}}", "root.tag"},
    };
    for (const Case& c : cases) {
        // New objects for each case keep an earlier place or reason from passing for this one's.
        LayoutSpec spec;
        SpecError err;
        EXPECT_FALSE(parse(c.text, &spec, &err)) << c.text;
        EXPECT_EQ(err.place, c.place) << c.text << " -> " << err.what;
        EXPECT_FALSE(err.what.empty()) << c.text;
    }
}

TEST(LayoutSpec, DeepAndHugeFilesAreRefusedWithoutCrashing) {
    std::string deep = "{\"root\": ";
    // The brackets are closed again below, so this is well-formed JSON and must be refused for its
    // 200 levels alone.
    for (int i = 0; i < 200; ++i) deep += "{\"type\": \"Layout\", \"children\": [";
    deep += "{\"type\": \"Layout\"}";
    for (int i = 0; i < 200; ++i) deep += "]}";
    deep += "}";
    LayoutSpec spec;
    SpecError err;
    EXPECT_FALSE(parse(deep, &spec, &err));
    EXPECT_FALSE(err.what.empty());

    // Nesting this deep could exhaust the stack of a recursive reader that sets no limit.
    std::string arrays(100000, '[');
    EXPECT_FALSE(parse(arrays, &spec, &err));

    // One byte over the limit. The place "(file)" shows that the size check answered, since blank
    // text would otherwise be an error at a line and column.
    std::string huge(kMaxLayoutBytes + 1, ' ');
    EXPECT_FALSE(parse(huge, &spec, &err));
    EXPECT_EQ(err.place, "(file)");
}
