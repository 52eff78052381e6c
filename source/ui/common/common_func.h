#pragma once

#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/ui/widget.h"
#include "ui/common/base_window.h"

namespace engine {
class Node;
}
namespace engine::ui {
class ImageView;
class ScrollView;
class Text;
class TextAtlas;
class TextBMFont;
}  // namespace engine::ui

// The small UI routines every screen shares: button feedback, panel pop-in and
// wiggles, scroll-list placement, currency icons and colours, and the toast
// shortcuts. All static; no instance is needed.
class CommonFunc : public Singleton<CommonFunc>, public engine::Ref {
public:
    using Widget = engine::ui::Widget;
    using TouchEventType = engine::ui::Widget::TouchEventType;

    // The colour of an amount the player cannot afford.
    static constexpr engine::Color3B kShortageColor{255, 99, 71};

    // -- touch feedback: true only for a completed tap (ended) -----------------------------
    // Sound and grey on press, white on release or cancel.
    static bool onTouchBtn(engine::Ref* sender, TouchEventType phase, int sound);
    // Grey on press; sound and white on release (dragging a list does not click).
    static bool onTouchBtnInScroll(engine::Ref* sender, TouchEventType phase, int sound);
    static bool onTouchLayer(engine::Ref* sender, TouchEventType phase);

    // -- animations -------------------------------------------------------------------------
    // Pop-in of a panel: from 0.01 to 1.05, 0.97 and 1 (0.1, 0.12, 0.1 s), then the
    // callback on the target when both are set.
    static void onEnterAction(engine::Node* panel, engine::Ref* target = nullptr,
                              ui::window::Private::SEL_CallFunc callback = nullptr);
    template <class T>
    static void onEnterAction(engine::Node* panel, T* target, void (T::*callback)()) {
        onEnterAction(panel, static_cast<engine::Ref*>(target),
                      static_cast<ui::window::Private::SEL_CallFunc>(callback));
    }
    // Wiggles until its actions are stopped, resting `pause` seconds between wiggles.
    static void shakeMsgIcon(engine::Node* icon, float pause);
    // One short tremble that ends where it started.
    static void shakeImageItem(engine::Node* image);
    // Three bounces sideways by a random 20 points at most.
    static void dropRewardAction(engine::Node* image);

    // -- positions --------------------------------------------------------------------------
    static engine::Vec2 getWorldPosByNode(Widget* widget);
    // The node's position in the target's space.
    static engine::Vec2 getWorldPosByNode(engine::Node* node, engine::Node* target);

    // -- scroll views -----------------------------------------------------------------------
    static float getScrollItemX(float itemWidth, int index);
    static float getScrollItemY(float innerHeight, float itemHeight, int index);
    // Inner width (height) for `count` items, never below the view's own; returned.
    static float initScrollWidth(engine::ui::ScrollView* view, float itemWidth, int count);
    static float initScrollHeight(engine::ui::ScrollView* view, float itemHeight, int count);
    static void horScrollAddItem(engine::ui::ScrollView* view, Widget* item, float itemWidth);
    // Fills from the top; set the inner height first.
    static void verScrollAddItem(engine::ui::ScrollView* view, Widget* item, float itemHeight);
    static void clearScrollList(engine::ui::ScrollView* view);
    static void clearImageList(engine::Vector<engine::ui::ImageView*>& list);
    static void clearImageList(std::vector<engine::ui::ImageView*>& list);

    // -- currencies -------------------------------------------------------------------------
    // Icon and colour of a currency type (1 coin, 2 gold, 3 energy, 4 bread, 7 vip);
    // "point.png" in white for any other.
    static void getIconColor(int type, engine::Color3B& colour, std::string& icon);
    static void setMoneyIcon(engine::ui::ImageView* icon, engine::ui::TextAtlas* label, int type, int amount,
                             bool check);
    static void setMoneyIcon(engine::ui::ImageView* icon, engine::ui::Text* label, int type, int amount,
                             bool check);
    static void setMoneyIcon(engine::ui::ImageView* icon, engine::ui::TextBMFont* label, int type, int amount,
                             bool check);
    // The same with a label of any of the three kinds; with none of them the icon alone.
    static void setMoneyIcon(engine::ui::ImageView* icon, Widget* label, int type, int amount, bool check);
    static void setMoneyNumColor(engine::ui::TextAtlas* label, int type, int amount, bool check);
    static void setMoneyNumColor(engine::ui::Text* label, int type, int amount, bool check);
    static void setMoneyNumColor(engine::ui::TextBMFont* label, int type, int amount, bool check);

    // -- toasts (window 4) ------------------------------------------------------------------
    // Holds 1.5 s (0.8 s for kind 0).
    static bool showAlertResult(int kind, const char* text);
    // The player lacks currency `type`: holds 0.5 s (0.8 s for kind 0) when type >= 0.
    static bool openNeedBuy(int kind, const char* text, int type);

    // -- table texts ------------------------------------------------------------------------
    // A table text as it is shown (names, speakers, tutorial lines): unchanged when it is UTF-8
    // already, else converted from GB2312; a text that does not convert is shown raw, never as
    // nothing.
    static std::string tableText(const std::string& text);
    // The text of a Text, TextBMFont or TextAtlas; any other widget (or none) is left alone.
    static void setLabelText(Widget* label, const std::string& text);
};
