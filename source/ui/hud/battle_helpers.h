#pragma once

// Small helpers shared by the battle HUD's source files (battle*.cpp) and its tests.

#include <string>

#include "core/common_config.h"
#include "core/data_table.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/widget.h"
#include "widgets/rolling_bar.h"

namespace ui::window::battlehud {

// A cell of a row as a number or a text; 0 and "" without a row.
inline int cellInt(TableRow* row, const char* column) {
    return row ? row->Get(column).toInt() : 0;
}
inline float cellFloat(TableRow* row, const char* column) {
    return row ? row->Get(column).toFloat() : 0.0f;
}
inline std::string cellText(TableRow* row, const char* column) {
    return row ? row->Get(column).str() : std::string();
}

// An INI value of "gameconfig.ini" as a number or a text (0 and "" when missing).
inline int iniInt(const char* key) {
    return static_cast<int>(CommonConfig::GetSingleton()->ini[key]);
}
inline double iniDouble(const char* key) {
    return static_cast<double>(CommonConfig::GetSingleton()->ini[key]);
}
inline std::string iniText(const char* key) {
    return std::string(static_cast<const char*>(CommonConfig::GetSingleton()->ini[key]));
}

// A slot-machine battle: the level row's "isboss" is -1.
inline bool isRandomBattle(TableRow* levelRow) {
    return cellInt(levelRow, "isboss") == -1;
}

// The widget of that name under the parent: a direct child first (names repeat in a layout),
// else the first match among the descendants; null when absent or of another type.
template <class T>
T* findChild(const engine::Node* parent, const char* name) {
    if (!parent) return nullptr;
    if (auto* direct = dynamic_cast<T*>(parent->getChildByName(name))) return direct;
    return engine::ui::findWidget<T>(parent, name);
}

// Looks widgets up for a window's init and names every one that is missing, once, with the
// layout file; ok() says whether all were there.
class Finder {
public:
    explicit Finder(const char* file) : file(file) {}
    template <class T>
    T* get(const engine::Node* parent, const char* name) {
        T* found = findChild<T>(parent, name);
        if (!found) {
            engine::logf(engine::LogLevel::Error, "layout %s: no widget \"%s\" of the kind the screen needs",
                         file, name);
            missing = true;
        }
        return found;
    }
    bool ok() const { return !missing; }

private:
    const char* file;
    bool missing = false;
};

// A progress bar made in place of a layout template: the template's picture slot, size,
// position and fill direction, the bar's own picture; the template is hidden.
inline RollingBar* makeBar(engine::ui::Widget* box, const char* picture) {
    constexpr int kBarZ = 10;
    auto* model = findChild<engine::ui::LoadingBar>(box, "bar");
    RollingBar* bar = RollingBar::create();
    if (!bar || !model) return nullptr;
    model->setVisible(false);
    box->addChild(bar, kBarZ);
    bar->loadTexture(picture);
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(model->getContentSize());
    bar->setAnchorPoint(model->getAnchorPoint());
    bar->setDirection(model->getDirection());
    bar->setPosition(model->getPosition());
    return bar;
}

// A slow blink from full to faint and back, for ever.
inline engine::Action* foreverBlink() {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1.0f, 100), engine::FadeTo::create(1.0f, 255)));
}

}  // namespace ui::window::battlehud
