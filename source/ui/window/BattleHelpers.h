#pragma once

// Small helpers shared by the battle HUD's source files (Battle*.cpp); nothing else includes it.

#include <string>

#include "core/tablefile.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/ui/widget.h"

namespace _ui::window::battlehud {

// A cell of a row as a number or a text; 0 and "" without a row.
inline int cellInt(RecoderItem* row, const char* column) {
    return row ? row->Get(column).toInt() : 0;
}
inline float cellFloat(RecoderItem* row, const char* column) {
    return row ? row->Get(column).toFloat() : 0.0f;
}
inline std::string cellText(RecoderItem* row, const char* column) {
    return row ? row->Get(column).str() : std::string();
}

// A slot-machine battle: the level row's "isboss" is -1.
inline bool isRandomBattle(RecoderItem* levelRow) {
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

}  // namespace _ui::window::battlehud
