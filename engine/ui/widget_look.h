#pragma once

// What a renderer draws for a widget, in one place, so a drawing backend needs
// no knowledge of each widget class. Coordinates are in the widget's own space
// (its content box from (0, 0)); the node's transform, colour and opacity apply
// as for any node.

#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/ui/text.h"

namespace engine {
class Node;
class Texture2D;
}  // namespace engine

namespace engine::ui {

struct WidgetLook {
    enum class Kind { Box, Picture, Text, BitmapText, AtlasText, Bar, Field };
    Kind kind = Kind::Box;

    // Layouts and scroll views: an optional solid background over the content box,
    // and whether children are cut to that box.
    bool background = false;
    Color3B backgroundColor;
    uint8_t backgroundOpacity = 255;
    bool clipsChildren = false;

    // Pictures and bars: the texture (null without one), the part of it to show
    // (texture pixels) and where it goes (the whole box, or the bar's filled part).
    Texture2D* texture = nullptr;
    Rect textureRect;
    Rect drawRect;
    bool flipX = false;
    bool flipY = false;
    bool placeholder = false;  // no art behind the picture: draw a stand-in

    // Texts and fields (a field shows its placeholder text while empty).
    std::string text;
    std::string font;
    float fontSize = 0;
    Color4B textColor = Color4B::WHITE;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    bool showingPlaceholder = false;
    // Atlas texts: cell size and the character of the first cell.
    int itemWidth = 0;
    int itemHeight = 0;
    char startChar = '0';
};

// False (and *out untouched) when the node is not a widget.
bool describeWidget(const Node* node, WidgetLook* out);

}  // namespace engine::ui
