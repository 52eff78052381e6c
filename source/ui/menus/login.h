#pragma once

#include "engine/base/geometry.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

namespace ui::window {

// The title screen (window 12). Each opening plays its entry: three monsters slide in, four
// bullets snap into place, the title pops in with a pulsing light and the buttons come up from
// below. Start leads to the main menu; the others to the settings panel, the intro comic and
// the gift-code window (more games and about stay hidden). Taps are ignored until 0.1 s after
// the entry. The title screen plays no music of its own.
class Login : public Private::Window<Login, WindowId::Login> {
public:
    static constexpr const char* kLayoutFile = "gui/Login.json";

    static constexpr int kClickSound = 1003;
    // Played on a press when the sound table has no click row.
    static constexpr const char* kClickFile = "sounds/click.wav";

    using BaseWindow::init;
    bool init(UILayoutEx* layout);
    bool post() override;
    void onEnter() override;
    void onExit() override;

    // The entry, step by step (at 0.1 s, 1.0 s and 1.72 s).
    void onEnterEnd();
    void titleAction();
    void btnsAction();

    void onTouchStart(engine::Ref* sender, TouchEventType type);
    void onTouchSetting(engine::Ref* sender, TouchEventType type);
    void onTouchMoreGames(engine::Ref* sender, TouchEventType type);
    void onTouchShare(engine::Ref* sender, TouchEventType type);
    void onTouchComic(engine::Ref* sender, TouchEventType type);
    void onTouchCode(engine::Ref* sender, TouchEventType type);

    // Where a widget of the layout sits when the entry is over.
    engine::Vec2 homeOf(const Widget* widget) const;

private:
    enum Button { Start, Setting, Share, MoreGames, Comic, Code, ButtonCount };
    using Handler = void (Login::*)(engine::Ref*, TouchEventType);

    // The gate every button shares: false when the tap goes no further.
    bool buttonTapped(engine::Ref* sender, TouchEventType type);

    Widget* buttons[ButtonCount] = {};
    engine::Vec2 buttonHomes[ButtonCount];
    Widget* monsters[3] = {};
    engine::Vec2 monsterHomes[3];
    Widget* bullets[4] = {};  // "img_bullet0" .. "img_bullet3"
    engine::Vec2 bulletHomes[4];
    Widget* title = nullptr;
    Widget* titleLight = nullptr;
    Widget* codeIcon = nullptr;
};

}  // namespace ui::window
