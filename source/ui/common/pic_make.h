#pragma once

#include "engine/base/geometry.h"

class TableRow;
struct TypeIdNum;
namespace engine {
class Sprite;
}
namespace engine::ui {
class ImageView;
class TextBMFont;
class Widget;
}  // namespace engine::ui

// What screens show of an item given by its type code and id: its icon and its
// name. Icons of tools, guns (and their ammunition) and allies or boats come from
// the "icon" cells of their table rows, names from the "name" cells.
class PicMake {
public:
    // The table row that names and pictures a tool, a gun (or its ammunition) or an ally;
    // null for other types and for a missing row.
    static TableRow* itemRow(int type, int id);
    // A new image of the item's icon (autoreleased, not added anywhere); null when
    // the type has no icon or the row is missing.
    static engine::ui::ImageView* makePic(TypeIdNum& item);
    // Loads the icon into the image; the image keeps its picture when there is none.
    static void setIconPic(engine::ui::ImageView* image, int type, int id);
    // Writes the name (GB2312 table texts converted to UTF-8). Types outside 1..15
    // leave the label as it is.
    static void setIconName(engine::ui::TextBMFont* label, int type, int id);
    // Uniform scale so the node fits inside `size` without distortion.
    static void setIconSizeScale(engine::Sprite* sprite, const engine::Size& size);
    static void setIconSizeScale(engine::ui::Widget* widget, const engine::Size& size);
};
