#pragma once
// The backend-neutral picture of a frame: the visible scene tree flattened into
// the order things are drawn, each entry a quad in design space with its
// colour, opacity, clipping and what to fill it with. The SDL backend paints
// it in the window or into an off-screen surface; headless runs can dump it as
// text.
//
// Draw order: by global z-order (lower first); within one global z, tree order:
// a node's children below local z 0, then the node, then its other children,
// siblings by local z-order and then arrival. A global z scope (Node::setGlobalZScope)
// is ordered so within itself and drawn as one block in its place.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace engine {
class Node;
namespace render {

enum class DrawKind {
    // A solid colour (a coloured layer, a layout background).
    Box,
    // A picture: `art` is the asset name; the painter draws a placeholder box
    // (coloured from the name, labelled `label`) when the file is missing.
    Image,
    // Text in `text`, laid out in the quad by the alignments.
    Text,
    // A skeletal animation: its box, labelled with its name, movement and frame. Its bones'
    // pictures follow as their own items; `artMissing` says that none of them is a real
    // picture, and only then does the painter draw the box in their place.
    Armature,
};

enum class Align { Start, Center, End };

struct DrawItem {
    DrawKind kind = DrawKind::Box;
    // The quad in the node's own space (usually 0,0 to the content size).
    Rect local;
    // Node space to design space (origin bottom-left, y up).
    AffineTransform toDesign;
    // Colour and opacity after the node's displayed colour and opacity.
    Color4B color = Color4B::WHITE;
    // Axis-aligned clip in design space, when some ancestor clips.
    bool clipped = false;
    Rect clip;
    float globalZ = 0;

    // Image: the asset name, the part of the picture shown (zero size: all of
    // it, or for a partial fill the share given by sourceShare), flips, and
    // whether the scene already knows that no file backs it.
    std::string art;
    Rect source;
    float sourceShareX0 = 0, sourceShareX1 = 1;
    bool flipX = false, flipY = false;
    bool artMissing = false;

    // Text and labels.
    std::string text;
    float fontSize = 20;
    Align hAlign = Align::Start;
    Align vAlign = Align::Start;
    // A bitmap-font text: its .fnt file. When the font names a page picture the painter draws
    // the glyphs from it, else the TrueType face stands in.
    std::string font;
    // A digit-atlas text: the grid picture (cells of atlasCell, left to right, top to bottom,
    // the first showing atlasStart). When the picture is a real file the painter draws the
    // characters from it, else the TrueType face stands in.
    std::string atlas;
    Size atlasCell;
    int atlasStart = 0;
    // Name for placeholders and armatures: the node's name, else the art's file name.
    std::string label;

    // The node it came from; for tools and tests, never dereferenced by painters.
    const Node* node = nullptr;
};

struct DrawList {
    // The design area the list covers.
    Size designSize;
    std::vector<DrawItem> items;
};

// Flattens the visible part of the tree under root (usually the running scene).
DrawList buildDrawList(Node* root, const Size& designSize);
// The running scene's list at the director's design size (empty without a scene).
DrawList buildRunningSceneList();

// One line per item, e.g.
//   image  art=gui/btn.png missing  pos=(100,200) size=(64x64) color=ffffffff name=btn_ok
// Coordinates are the quad's bottom-left corner and size in design space.
std::string dumpDrawList(const DrawList& list);

// Parses a screenshot request "FILE[@FRAME]": the PNG to write and the frame
// after which to write it (0: the last frame). False for an empty file name or a
// frame that is not a whole number above 0.
bool parseScreenshotSpec(const std::string& spec, std::string* file, long* frame);

// A stable, clearly visible colour for a placeholder of that art name.
Color4B placeholderColor(const std::string& art);

}  // namespace render
}  // namespace engine
