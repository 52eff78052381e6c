#pragma once

// The ground of the tests of the ally, boat and role cards, the card buttons, the pop-ups and the
// pack windows: the shop fixture with rows of the test's own added to the shipped tables, INI
// values changed, cards brought into the list's view and tapped through the dispatcher, and
// readers of what a card shows, of the toast and of the pop-ups.

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/data_table.h"
#include "shop_fixture.h"
#include "ui/common/alert_result.h"
#include "widgets/rolling_bar.h"
#include "ui/shop/shop_card.h"

namespace shoptest {

using ui::window::ShopCard;
using Cells = std::map<std::string, std::string>;

// The shipped table name with rows appended, each given by its cells (the other columns empty).
inline std::string shippedWith(const std::string& name, const std::vector<Cells>& rows) {
    std::ifstream in(std::string(ZAVEL_SOURCE_DIR) + "/assert/datas/" + name);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    if (!text.empty() && text.back() != '\n') text += '\n';
    // The header is the second line.
    const size_t first = text.find('\n');
    const size_t second = text.find('\n', first + 1);
    std::string header = text.substr(first + 1, second - first - 1);
    if (!header.empty() && header.back() == '\r') header.pop_back();
    std::vector<std::string> columns;
    std::stringstream h(header);
    for (std::string c; std::getline(h, c, '\t');) columns.push_back(c);
    for (const Cells& row : rows) {
        std::string line;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i) line += '\t';
            auto it = row.find(columns[i]);
            if (it != row.end()) line += it->second;
        }
        text += line + "\n";
    }
    return text;
}

// The cells of the shipped row of that id (the first column), to be changed into a row of a
// test's own.
inline Cells shippedRow(const std::string& name, const std::string& id) {
    std::ifstream in(std::string(ZAVEL_SOURCE_DIR) + "/assert/datas/" + name);
    std::string line;
    std::getline(in, line);  // the title
    std::getline(in, line);
    auto split = [](std::string text) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t tab = text.find('\t'); tab != std::string::npos; tab = text.find('\t', start)) {
            out.push_back(text.substr(start, tab - start));
            start = tab + 1;
        }
        out.push_back(text.substr(start));
        return out;
    };
    const std::vector<std::string> columns = split(line);
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = split(line);
        if (cells.empty() || cells[0] != id) continue;
        Cells row;
        for (size_t i = 0; i < columns.size() && i < cells.size(); ++i) row[columns[i]] = cells[i];
        return row;
    }
    return {};
}
// A shipped row with some of its cells changed.
inline Cells changedRow(const std::string& name, const std::string& id, const Cells& changes) {
    Cells row = shippedRow(name, id);
    for (const auto& [column, value] : changes) row[column] = value;
    return row;
}

inline std::string colourText(const engine::Color3B& c) {
    std::ostringstream out;
    out << int(c.r) << "," << int(c.g) << "," << int(c.b);
    return out.str();
}

inline const char* actionName(ShopButton b) {
    switch (b) {
        case ShopButton::None:
            return "none";
        case ShopButton::Info:
            return "info";
        case ShopButton::Unlock:
            return "unlock";
        case ShopButton::Equip:
            return "equip";
        case ShopButton::Unequip:
            return "unequip";
        case ShopButton::Buy:
            return "buy";
        case ShopButton::Upgrade:
            return "upgrade";
    }
    return "?";
}

using Look = std::map<std::string, std::string>;

// What the children of a card show and bind, by "child.property" ("bg2/num.text" for a plate's
// child): shown, touch, color, action, data (row, record, other or none), pic, text, scale.
inline Look describeCard(ImageView* card, const void* record, const std::vector<std::string>& paths) {
    Look look;
    look["tint"] = colourText(card->getColor());
    for (const std::string& path : paths) {
        const engine::Node* parent = card;
        std::string name = path;
        const size_t slash = path.find('/');
        if (slash != std::string::npos) {
            parent = engine::ui::findWidget(card, path.substr(0, slash));
            name = path.substr(slash + 1);
        }
        Widget* w = parent ? engine::ui::findWidget(parent, name) : nullptr;
        if (!w) {
            look[path + ".missing"] = "1";
            continue;
        }
        look[path + ".shown"] = w->isVisible() ? "1" : "0";
        look[path + ".touch"] = w->isTouchEnabled() ? "1" : "0";
        look[path + ".color"] = colourText(w->getColor());
        look[path + ".action"] = actionName(Shop::getBoundAction(w));
        const void* data = w->getUserData();
        look[path + ".data"] = !data                           ? "none"
                               : data == card->getUserData()   ? "row"
                               : record && data == record      ? "record"
                                                               : "other";
        std::ostringstream scale;
        scale << w->getScale();
        look[path + ".scale"] = scale.str();
        look[path + ".pulse"] = w->getNumberOfRunningActions() > 0 ? "1" : "0";
        if (auto* image = dynamic_cast<ImageView*>(w)) look[path + ".pic"] = image->getTextureFile();
        if (auto* text = dynamic_cast<engine::ui::TextBMFont*>(w)) look[path + ".text"] = text->getString();
    }
    return look;
}

// The keys of want that look shows otherwise, one line each.
inline std::string lookDifferences(const Look& look, const Look& want) {
    std::string out;
    for (const auto& [key, value] : want) {
        auto it = look.find(key);
        const std::string got = it == look.end() ? "<absent>" : it->second;
        if (got != value) out += "  " + key + ": " + got + " (want " + value + ")\n";
    }
    return out;
}

const std::string kCoinColour = "253,229,119";
const std::string kGoldColour = "126,210,255";
const std::string kShortColour = "255,99,71";
const std::string kGreyTint = "100,100,100";
const std::string kWhiteTint = "255,255,255";

class ShopActionTest : public ShopTest {
protected:
    static void setIni(const char* key, const std::string& value) {
        config()->ini[key];  // makes the section current
        config()->ini.current()->AddItem(key, value);
    }
    static std::string msg(const char* key) { return config()->getMsgString(key); }

    // Moves the list so that the card stands in the middle of the view (or as near as it goes).
    static void bringIntoView(ImageView* card) {
        engine::ui::ScrollView* s = shop()->getScroll();
        const float view = s->getContentSize().height;
        const float inner = s->getInnerContainerSize().height;
        float y = view / 2 - card->getPositionY();
        if (y > 0) y = 0;
        if (y < view - inner) y = view - inner;
        s->jumpToPosition(Vec2(0, y));
    }
    ImageView* card(int id) {
        ImageView* c = shop()->findCard(id);
        EXPECT_NE(c, nullptr) << "no card of " << id;
        return c;
    }
    // Taps the child of the card of row id through the dispatcher.
    void tapOnCard(int id, const char* childName) {
        ImageView* c = card(id);
        ASSERT_NE(c, nullptr);
        bringIntoView(c);
        Widget* w = child(c, childName);
        ASSERT_NE(w, nullptr) << childName;
        tapWidget(w);
    }

    // The toast (window 4) as it stands.
    struct Toast {
        bool open = false;
        int kind = -1;
        std::string text;
        float hold = 0;
    };
    Toast toast() const {
        Toast t;
        auto* w = ui::WindowManager::GetSingleton()->findWindow<ui::window::AlertResult>();
        t.open = windows->isOpen(WindowId::AlertResult);
        if (!w || !t.open) return t;
        t.kind = w->getKind();
        t.hold = w->holdTime();
        if (auto* text = child<engine::ui::Text>(w->getLayout(), "txt_context")) t.text = text->getString();
        return t;
    }
    void closeToast() { windows->close(WindowId::AlertResult); }
    // Lets the sounds heard so far end: the sound table caps how many of one play at once.
    void quiet() {
        runner.advance(0.35);
        clearSounds();
    }

    // The level bar of every card of the list, by row id: a card drawn again has a new one.
    static std::map<int, RollingBar*> bars() {
        std::map<int, RollingBar*> out;
        for (ImageView* c : shop()->getCards()) {
            Widget* holder = child(c, "level_bar");
            out[ShopCard::rowId(ShopCard::cardRow(c))] =
                holder ? dynamic_cast<RollingBar*>(holder->getChildByTag(ShopCard::kLevelBarTag)) : nullptr;
        }
        return out;
    }
    // The level bars of the cards and the slots of the row at one moment, each held so that a
    // new one never takes the place of one that went: a card drawn again has a new bar, a row
    // built again new slots.
    class Snapshot {
    public:
        Snapshot() : bars_(bars()), slots_(shop()->getSlotItems()) {
            for (auto& [id, bar] : bars_)
                if (bar) bar->retain();
            for (ImageView* slot : slots_) slot->retain();
        }
        ~Snapshot() {
            for (auto& [id, bar] : bars_)
                if (bar) bar->release();
            for (ImageView* slot : slots_) slot->release();
        }
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        // The ids of the cards drawn again since.
        std::set<int> redrawn() const {
            std::set<int> ids;
            for (const auto& [id, bar] : bars()) {
                auto it = bars_.find(id);
                if (it == bars_.end() || it->second != bar) ids.insert(id);
            }
            return ids;
        }
        bool slotsRebuilt() const { return shop()->getSlotItems() != slots_; }

    private:
        std::map<int, RollingBar*> bars_;
        std::vector<ImageView*> slots_;
    };
    static std::set<int> allCardIds() {
        std::set<int> ids;
        for (ImageView* c : shop()->getCards()) ids.insert(ShopCard::rowId(ShopCard::cardRow(c)));
        return ids;
    }
    // The coin pop-ups rising on "ui_panel".
    static std::vector<ImageView*> coinPopups() {
        std::vector<ImageView*> out;
        for (engine::Node* n : shop()->getUiPanel()->getChildren())
            if (auto* image = dynamic_cast<ImageView*>(n)) out.push_back(image);
        return out;
    }
    // Where a widget's own position is on the screen (the place the pop-ups start from).
    static Vec2 worldOf(const Widget* w) { return w->getParent()->convertToWorldSpace(w->getPosition()); }
};

}  // namespace shoptest

