/*
 * Turns an item's type code and id into an icon path or a name and puts it on an image or label.
 * Coins, energy and the like have fixed paths, while tools, guns, ammunition and allies go through
 * PicMake::itemRow to a table cell. An empty path stands for no icon: makePic then answers null
 * and setIconPic leaves the image alone.
 */
#include "ui/common/pic_make.h"

#include <algorithm>
#include <string>

#include "core/cell_parser.h"
#include "core/common_config.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"

namespace {

// The table that names and pictures items of the type, or null.
DataTable* tableFor(int type) {
    CommonConfig* config = CommonConfig::GetSingleton();
    switch (type) {
        case ItemType::Tool:
            return &config->toolTable;
        // Guns and ammunition share one table, so an ammunition id is looked up as a weapon row.
        case ItemType::Gun:
        case ItemType::Ammo:
            return &config->weaponTable;
        case ItemType::Ally:
            return &config->monsterTable;
        default:
            return nullptr;
    }
}

// A cell of the item's row; "" when the row is missing.
std::string cellOf(int type, int id, const char* column) {
    TableRow* row = PicMake::itemRow(type, id);
    if (!row) return "";
    return static_cast<const char*>(row->Get(column));
}

// The icon path; `boxPicture` picks the timed reward box's picture for type 15.
std::string iconOf(int type, int id, bool boxPicture) {
    switch (type) {
        case ItemType::Coin:
            return "gui/icon/glodcoin.png";
        case ItemType::Gold:
            return "gui/icon/coin_gold.png";
        case ItemType::Energy:
            return "gui/icon/oilbottle.png";
        case ItemType::Bread:
            return "gui/icon/bread.png";
        case ItemType::Rage:
            return "gui/icon/bomb.png";
        case ItemType::HeroProp:
        case ItemType::HealthDrop:
            return "other/addHp.png";
        case ItemType::Tool:
        case ItemType::Gun:
        case ItemType::Ammo:
        case ItemType::Ally:
            return cellOf(type, id, "icon");
        case ItemType::TimedBox:
            // makePic passes false and gets the point picture for a timed box; setIconPic passes
            // true and gets the box.
            return boxPicture ? "other/box.png" : "point.png";
        default:
            return "";
    }
}

void fitInside(engine::Node* node, const engine::Size& content, const engine::Size& size) {
    // A node without size keeps its scale, which also keeps the divisions below from dividing by
    // zero.
    if (!node || content.width <= 0 || content.height <= 0) return;
    // The smaller ratio wins so that both sides fit: content of 100x50 in 50x50 gives min(0.5, 1)
    // = 0.5, shown as 50x25. Small content is enlarged the same way.
    node->setScale(std::min(size.width / content.width, size.height / content.height));
}

}  // namespace

TableRow* PicMake::itemRow(int type, int id) {
    DataTable* table = tableFor(type);
    return table ? table->FindRowById(id) : nullptr;
}

engine::ui::ImageView* PicMake::makePic(TypeIdNum& item) {
    const std::string icon = iconOf(item.type, item.id, false);
    if (icon.empty()) return nullptr;
    return engine::ui::ImageView::create(icon, engine::ui::TextureResType::LOCAL);
}

void PicMake::setIconPic(engine::ui::ImageView* image, int type, int id) {
    if (!image) return;
    const std::string icon = iconOf(type, id, true);
    if (!icon.empty()) image->loadTexture(icon, engine::ui::TextureResType::LOCAL);
}

void PicMake::setIconName(engine::ui::TextBMFont* label, int type, int id) {
    // Types outside the range return before the label is touched; those inside it without a case
    // below, such as Gold, keep an empty name, which clears the label.
    if (!label || type < ItemType::Coin || type > ItemType::TimedBox) return;
    std::string name;
    switch (type) {
        case ItemType::Coin:
            name = CommonConfig::GetSingleton()->getMsgString("coin");
            break;
        case ItemType::Energy:
            name = CommonConfig::GetSingleton()->getMsgString("energy");
            break;
        case ItemType::Bread:
            name = CommonConfig::GetSingleton()->getMsgString("reborn");
            break;
        case ItemType::Tool:
        case ItemType::Gun:
        case ItemType::Ammo:
        case ItemType::Ally:
            name = cellOf(type, id, "name");
            break;
        default:
            break;
    }
    // Text that is UTF-8 already must skip the conversion, which would read it as GB2312 and
    // garble it.
    if (name.empty() || StringConv::IsUtf8(name)) {
        label->setString(name);
        return;
    }
    // A table text in GB2312. One that does not convert either is not shown as
    // broken bytes: the label is emptied.
    StringConv conv(name);
    std::string converted = conv.ToUtf8();
    label->setString(StringConv::IsUtf8(converted) ? converted : std::string());
}

void PicMake::setIconSizeScale(engine::Sprite* sprite, const engine::Size& size) {
    if (sprite) fitInside(sprite, sprite->getContentSize(), size);
}

void PicMake::setIconSizeScale(engine::ui::Widget* widget, const engine::Size& size) {
    if (widget) fitInside(widget, widget->getContentSize(), size);
}
