/*
 * Turns an item's type and id into an icon or a display name and scales nodes to fit a given
 * space. Some types have a fixed picture; types 8 to 11 read theirs from a row of the tool, weapon
 * or monster table. An unknown type or missing row comes through the helpers as an empty string,
 * and each public method handles that in its own way: no image, the old picture kept, or an
 * emptied label.
 */
#include "ui/PicMake.h"

#include <algorithm>
#include <string>

#include "core/commonconfig.h"
#include "core/strparse.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"

namespace {

// The table that names and pictures items of the type, or null.
CTableFile* tableFor(int type) {
    CCommonConfig* config = CCommonConfig::GetSingleton();
    switch (type) {
        case 8:
            return &config->toolTable;
        case 9:
        case 10:
            // Types 9 and 10 share this table, so the same id gives both the same name and icon.
            return &config->weaponTable;
        case 11:
            return &config->monsterTable;
        default:
            return nullptr;
    }
}

// A cell of the item's row; "" when the row is missing.
std::string cellOf(int type, int id, const char* column) {
    CTableFile* table = tableFor(type);
    if (!table) return "";
    RecoderItem* row = table->FindRecoderById(id);
    if (!row) return "";
    return static_cast<const char*>(row->Get(column));
}

// The icon path; `boxPicture` picks the timed reward box's picture for type 15.
std::string iconOf(int type, int id, bool boxPicture) {
    // The id matters only for types 8 to 11. Types without a case, such as 6 or 13, give an empty
    // path.
    switch (type) {
        case 1:
            return "gui/icon/glodcoin.png";
        case 2:
            return "gui/icon/coin_gold.png";
        case 3:
            return "gui/icon/oilbottle.png";
        case 4:
            return "gui/icon/bread.png";
        case 5:
            return "gui/icon/bomb.png";
        case 7:
        case 12:
            return "other/addHp.png";
        case 8:
        case 9:
        case 10:
        case 11:
            return cellOf(type, id, "icon");
        case 15:
            // makePic passes false and gets "point.png"; setIconPic passes true and gets
            // "other/box.png".
            return boxPicture ? "other/box.png" : "point.png";
        default:
            return "";
    }
}

void fitInside(engine::Node* node, const engine::Size& content, const engine::Size& size) {
    // An empty content size would make the divisions below divide by zero, so the scale is left as
    // it is.
    if (!node || content.width <= 0 || content.height <= 0) return;
    // The smaller ratio keeps the proportions and fits both sides. Content of 200x100 in 100x80
    // gives 0.5 and 0.8, so 0.5 is used and it shows as 100x50. Smaller content is enlarged: 50x50
    // in 100x80 gets 1.6.
    node->setScale(std::min(size.width / content.width, size.height / content.height));
}

}  // namespace

engine::ui::ImageView* PicMake::makePic(TypeIdNum& item) {
    const std::string icon = iconOf(item.type, item.id, false);
    // Callers must expect null for an item that has no picture.
    if (icon.empty()) return nullptr;
    return engine::ui::ImageView::create(icon, engine::ui::TextureResType::LOCAL);
}

void PicMake::setIconPic(engine::ui::ImageView* image, int type, int id) {
    if (!image) return;
    const std::string icon = iconOf(type, id, true);
    // With no icon found the image keeps its previous picture, which matters when a widget is
    // reused for another item.
    if (!icon.empty()) image->loadTexture(icon, engine::ui::TextureResType::LOCAL);
}

void PicMake::setIconName(engine::ui::TextBMFont* label, int type, int id) {
    // Types outside 1 to 15 leave the label's text alone, while a type in range without a name,
    // such as 2, falls to the default case and empties it.
    if (!label || type <= 0 || type >= 16) return;
    std::string name;
    switch (type) {
        case 1:
            name = CCommonConfig::GetSingleton()->getMsgString("coin");
            break;
        case 3:
            name = CCommonConfig::GetSingleton()->getMsgString("energy");
            break;
        case 4:
            name = CCommonConfig::GetSingleton()->getMsgString("reborn");
            break;
        case 8:
        case 9:
        case 10:
        case 11:
            name = cellOf(type, id, "name");
            break;
        default:
            break;
    }
    // Text that is already UTF-8 must not be converted again, so it is shown as it is.
    if (name.empty() || CStrConv::IsUtf8(name)) {
        label->setString(name);
        return;
    }
    // A table text in GB2312. One that does not convert either is not shown as
    // broken bytes: the label is emptied.
    CStrConv conv(name);
    std::string converted = conv.ToUtf8();
    // The result is checked again because the conversion can fail on text that was not GB2312
    // either.
    label->setString(CStrConv::IsUtf8(converted) ? converted : std::string());
}

void PicMake::setIconSizeScale(engine::Sprite* sprite, const engine::Size& size) {
    if (sprite) fitInside(sprite, sprite->getContentSize(), size);
}

void PicMake::setIconSizeScale(engine::ui::Widget* widget, const engine::Size& size) {
    if (widget) fitInside(widget, widget->getContentSize(), size);
}
