#include "ui/overlays/description.h"

#include "core/common_config.h"
#include "engine/base/log.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/player_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "ui/common/common_func.h"

namespace ui::window {

namespace {

using engine::ui::TextBMFont;

void setLabel(TextBMFont* label, const std::string& text) {
    if (label) label->setString(text);
}

// Shows the text in lines no wider than maxWidth (in the label's own font), broken between
// words; the text's own line breaks stay. A single word wider than that keeps a line of its own.
void setWrapped(TextBMFont* label, const std::string& text, float maxWidth) {
    if (!label) return;
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line;
        std::size_t pos = start;
        while (pos < end) {
            std::size_t space = text.find(' ', pos);
            if (space == std::string::npos || space > end) space = end;
            const std::string word = text.substr(pos, space - pos);
            const std::string wider = line.empty() ? word : line + " " + word;
            label->setString(wider);
            if (!line.empty() && label->getContentSize().width > maxWidth) {
                out += line + "\n";
                line = word;
            } else {
                line = wider;
            }
            pos = space + 1;
        }
        out += line;
        if (end >= text.size()) break;
        out += "\n";
        start = end + 1;
    }
    label->setString(out);
}

}  // namespace

bool Description::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    // The panel is what pops in, shrinks away and holds every text.
    if (!bg) return false;
    iconBox = dynamic_cast<Widget*>(bg->getChildByName("icon_bg"));
    if (iconBox) {
        titleText = engine::ui::findWidget<TextBMFont>(iconBox, "title");
        iconImage = engine::ui::findWidget<engine::ui::ImageView>(iconBox, "icon");
        desText = engine::ui::findWidget<TextBMFont>(iconBox, "txt_des");
    }
    atkText = dynamic_cast<TextBMFont*>(bg->getChildByName("atk_des"));
    panelBack = dynamic_cast<Widget*>(bg->getChildByName("img_bg"));
    line = dynamic_cast<Widget*>(bg->getChildByName("line"));
    // The panel's background is resized per item, whatever its picture's own size.
    if (panelBack) panelBack->ignoreContentAdaptWithSize(false);
    return true;
}

bool Description::post(int type, int id) {
    engine::logf(engine::LogLevel::Debug, "type=========================%d,id===========================%d", type,
                 id);
    // Every opening starts from the full panel, so nothing of the last item remains.
    std::string attack;
    if (panelBack) panelBack->setContentSize(engine::Size(kPanelWidth, kPanelHeight));
    if (line) line->setVisible(true);

    CommonConfig* config = CommonConfig::GetSingleton();
    TableRow* row = nullptr;
    switch (type) {
        case ItemType::Tool:
            row = config->toolTable.FindRowById(id);
            if (row) attack = ToolManager::GetSingleton()->getToolAtkDes(id);
            break;
        case ItemType::Gun:
            row = config->weaponTable.FindRowById(id);
            if (row) attack = WeaponManager::GetSingleton()->getWeaponAtkDes(id);
            break;
        case ItemType::NewMonster:
            row = config->monsterTable.FindRowById(id);
            if (!row) break;
            if (row->Get("isAlly").toInt() < 1) {
                // An enemy says nothing of its attack: the panel is shorter and has no rule.
                if (panelBack) panelBack->setContentSize(engine::Size(kPanelWidth, kEnemyPanelHeight));
                if (line) line->setVisible(false);
            } else {
                attack = PlayerManager::GetSingleton()->getAllyAtkDes(id);
            }
            break;
        default:
            break;
    }
    if (!row) return false;

    setLabel(titleText, CommonFunc::tableText(row->Get("name").str()));
    const std::string icon = CommonFunc::tableText(row->Get("icon").str());
    if (iconImage && !icon.empty()) iconImage->loadTexture(icon);
    setWrapped(desText, config->getMsgString(row->Get("des").str()), kTextWidth);
    setWrapped(atkText, attack, kTextWidth);
    return true;
}

void Description::onEnter() {
    BaseWindow::onEnter();
    CommonFunc::onEnterAction(bg, this, &Description::onEnterEnd);
}

void Description::onTouchRoot(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchLayer(sender, type)) return;
    onAllEnd();
}

void Description::onAllEnd() {
    hideOnce([this]() { onScaleEnd(); });
}

}  // namespace ui::window
