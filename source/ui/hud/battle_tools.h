#pragma once

#include "engine/base/geometry.h"
#include "engine/base/vector.h"
#include "engine/ui/image_view.h"
#include "engine/ui/widget.h"

class TableRow;
struct ToolData;

namespace ui::window {

class Battle;
namespace battlehud {
class Finder;
}

// The battle HUD's tools: a button for every tool the player carries, dragging a tool off its
// button and throwing it where it is let go, the tool refill offer and the tutorial's drag
// hint. It owns the buttons and the hint; the HUD composes it.
class BattleTools {
public:
    explicit BattleTools(Battle& hud) : hud(hud) {}
    BattleTools(const BattleTools&) = delete;
    BattleTools& operator=(const BattleTools&) = delete;

    void find(battlehud::Finder& find);
    void build();
    void post();
    // The buttons go with the battle.
    void clear();

    // `create`: a button for every tool in use (the slot machine's lent tools in its battles);
    // else the buttons' counts are brought up to date.
    void initToolsBtn(bool create);
    // A tool is dragged off its button and thrown where it is let go inside the throw area.
    void onTouchToolBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The hero throws the tool after "tool_throw_wait", or it falls at once from above.
    void throwTool(engine::Vec2 to, TableRow* row, int level);
    void throwToolStart();
    // Hands the last throw released (throwFrom, throwTo, throwToolRow, throwToolLevel) to the
    // battle layer.
    void throwToolEnd();
    // Offers a refill of an empty tool when the player owns one.
    void checkAddTool(ToolData* tool);
    // The tutorial's hint: a hand that drags from the buttons onto the field.
    void showGuideDropTool();
    // While set, no tool is dragged (a throw is on its way, the tutorial points at a reward).
    void setThrowing(bool on) { throwing = on; }

    engine::ui::ImageView* getCurrentToolButton() const { return currentToolButton; }
    const engine::Vector<engine::ui::ImageView*>& getToolButtons() const { return toolButtons; }
    bool isThrowing() const { return throwing; }
    engine::Vec2 getThrowFrom() const { return throwFrom; }
    engine::Vec2 getThrowTo() const { return throwTo; }

private:
    // One hero throw on its way: each keeps its own tool and target, whatever is released
    // while it waits.
    struct PendingThrow {
        engine::Vec2 from, to;
        TableRow* row = nullptr;
        int level = 0;
    };

    void throwToolEnd(const PendingThrow& pending);
    // The drag's copy hidden and the button at rest.
    void endToolDrag(engine::ui::ImageView* button);
    // The release away from the button: a throw when inside the throw area.
    void releaseTool(engine::ui::ImageView* button, ToolData* tool);

    Battle& hud;
    engine::ui::ImageView* toolButtonBox = nullptr;
    engine::ui::Widget* guideHand = nullptr;
    engine::ui::ImageView* currentToolButton = nullptr;  // not owned
    engine::Vector<engine::ui::ImageView*> toolButtons;
    engine::Vec2 throwFrom, throwTo;
    TableRow* throwToolRow = nullptr;
    int throwToolLevel = 0;
    bool throwing = false;
};

}  // namespace ui::window
