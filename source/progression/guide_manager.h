#pragma once

#include <cstdint>
#include <map>

#include "core/singleton.h"
#include "window_ids.h"

class TableRow;
namespace engine::ui {
class Widget;
}

// The tutorial: follows the current guide.txt step, opens the tutorial overlay (window 11)
// over the step's window when the step is due, completes steps and keeps the step reached in
// the player profile. Windows register the buttons that steps may point at.
class GuideManager : public Singleton<GuideManager> {
public:
    using Widget = engine::ui::Widget;

    // Touch phases as the widgets report them.
    static constexpr int kTouchEnded = 2;
    static constexpr int kGuideWindow = WindowId::Guide;
    static constexpr int kShopWindow = WindowId::Shop;

    GuideManager();
    virtual ~GuideManager();

    bool Init();

    int getGuideType() const { return curRow ? type : 0; }
    int getGuideBindWin() const { return curRow ? bindwin : -1; }
    int getCurGuideId() const { return curId; }
    TableRow* getCurGuideConfig() const { return curRow; }

    // Button registry. A window registers a widget it offers as a tutorial target under its
    // own window id and a button index of its choice; the flag 1 marks it ready.
    void registerWinBtn(int window, int index, Widget* widget, int flag = 1);
    void setBtnFlag(int window, int index, int flag);
    int getBtnFlag(int window, int index) const;
    Widget* getBtn(int window, int index) const;
    // Forgets the window's widgets (its ready flags stay).
    void unRegisterWinBtn(int window);

    void onTouchBtn(int window, int index, int phase);
    void onTouchChat();
    void dealGuideDone();
    bool checkWinGuide(int window, int cond, int value);
    void updateGuideShow();

    // What the named window events and event 8 deliver (public so the hosts of those events
    // and tests can drive them directly).
    void onOpenWindow(int window);
    void onCloseWindow(int window);
    void onWindowReady(int window);

private:
    void onWinOpenById(int window);
    void onGuideOpenWin();
    void updateGuideInfo(int id);
    void clearStep();
    bool isReady() const;
    void openOverlay();
    bool widgetUsable(int window, int index) const;

    std::map<int, std::map<int, Widget*>> widgets;
    std::map<int, std::map<int, int32_t>> flags;
    int32_t curId = -1;
    int32_t type = 0;
    int32_t next = -1;
    int32_t bindwin = -1;
    int32_t bindbtn = -1;
    int32_t value = -1;
    int32_t cond = 0;
    TableRow* curRow = nullptr;
    bool listening = false;
};
