/*
 * Leads the player through a chain of guide rows, one step at a time. updateGuideInfo copies the
 * current row into the members; window events and checkWinGuide then ask openOverlay to show the
 * step once its window and button are ready. A finished step goes through dealGuideDone, which
 * stores the next id and loads its row. Windows register the buttons that steps point at, and the
 * registry holds a reference on each. A null curRow means that no step is active.
 */
#include "guidemgr.h"

#include "core/commonconfig.h"
#include "core/eventcenter.h"
#include "core/eventids.h"
#include "core/eventsdispatcher.h"
#include "engine/base/log.h"
#include "engine/ui/widget.h"
#include "playermgr.h"
#include "pvemgr.h"
#include "uiport.h"

namespace {

CTableFile& guideTable() {
    return CSingleton<CCommonConfig>::GetSingleton()->guideTable;
}

int cellInt(RecoderItem* row, const char* col) {
    // A null row reads as 0, so tests such as "at least 1" fail quietly for it.
    return row ? (int)(*row)[col] : 0;
}

CPlayerManager* player() {
    return CSingleton<CPlayerManager>::GetSingleton();
}

// The registry holds a reference on every registered widget, so a widget that its window
// drops while registered is never left dangling.
void retainWidget(engine::ui::Widget* widget) {
    if (widget) widget->retain();
}
void releaseWidget(engine::ui::Widget* widget) {
    if (widget) widget->release();
}
// A widget the overlay may copy: still on the screen.
bool widgetAlive(const engine::ui::Widget* widget) {
    return widget && widget->isRunning();
}

// The widget's own touch listener, as a touch of that phase would call it.
void replayTouch(engine::ui::Widget* widget, int phase) {
    engine::ui::Widget::TouchCallback callback = widget->getTouchEventListener();
    if (callback) callback(widget, (engine::ui::Widget::TouchEventType)phase);
}

}  // namespace

CGuideManager::CGuideManager() = default;

CGuideManager::~CGuideManager() {
    if (listening) {
        CSingleton<CEventCenter>::GetSingleton()->removeEventListener(this, nullptr);
        CSingleton<CEventsDispatcher>::GetSingleton()->UnRegistEventProc(this);
    }
    for (auto& [window, buttons] : widgets) {
        for (auto& [index, widget] : buttons) releaseWidget(widget);
    }
}

bool CGuideManager::Init() {
    // Listeners are added once however often Init runs, while the step below is worked out on each
    // call.
    if (!listening) {
        listening = true;
        CEventCenter* center = CSingleton<CEventCenter>::GetSingleton();
        center->addEventListener("OPEN_WINDOW_EVENT", this, [this](int window) { onOpenWindow(window); });
        center->addEventListener("CLOSE_WINDOW_EVENT", this, [this](int window) { onCloseWindow(window); });
        CEventsDispatcher* events = CSingleton<CEventsDispatcher>::GetSingleton();
        CCallBackItem* item = CallBackItemMaker(this, &CGuideManager::onWindowReady);
        if (!events->RegistEventProc(GameEvent::WindowReady, item)) ReleaseCallBackItem(item);
    }

    int cur = player()->getGuide();
    int nextId = player()->getGuideNext();
    if (cur >= 1) {
        if (RecoderItem* row = guideTable().FindRecoderById(cur)) {
            bool restart = true;
            // A step of condition 2 is kept as it was saved while the player's level is not above
            // the row's value; past that, the chain restarts like any other.
            if (cellInt(row, "cond") == 2) {
                nextId = 0;
                if (CSingleton<CPveManager>::GetSingleton()->getCurLevel() <= cellInt(row, "value"))
                    restart = false;
            }
            if (restart) {
                cur = cellInt(row, "startid");
                RecoderItem* start = guideTable().FindRecoderById(cur);
                // The start row may ask for another step to be played before it. If saved step 12
                // has startid 10 and row 10 has addid 50, the guide resumes at 50 with 10 as the
                // next step.
                if (start && cellInt(start, "addid") >= 1) {
                    nextId = cur;
                    cur = cellInt(start, "addid");
                }
            }
        }
    }
    player()->setGuide(cur, false);
    player()->setGuideNext(nextId);
    updateGuideInfo(cur);
    return true;
}

void CGuideManager::updateGuideInfo(int id) {
    curId = id;
    RecoderItem* row = guideTable().FindRecoderById(id);
    curRow = row;
    // With no such row the other members keep their old values, which is why the handlers test
    // curRow before they use them.
    if (!row) return;
    type = cellInt(row, "type");
    next = cellInt(row, "next");
    bindwin = cellInt(row, "bindwin");
    bindbtn = cellInt(row, "bindbtn");
    value = cellInt(row, "value");
    cond = cellInt(row, "cond");
}

void CGuideManager::clearStep() {
    curId = -1;
    type = 0;
    next = -1;
    bindwin = -1;
    bindbtn = -1;
    value = -1;
    cond = 0;
    curRow = nullptr;
}

// ---- button registry ----

void CGuideManager::registerWinBtn(int window, int index, Widget* widget, int flag) {
    Widget*& slot = widgets[window][index];
    // Registering the same widget again takes no further reference. A new one is retained before
    // the old one is released, and the flag is updated in both cases.
    if (slot != widget) {
        retainWidget(widget);
        releaseWidget(slot);
        slot = widget;
    }
    flags[window][index] = flag;
}

void CGuideManager::setBtnFlag(int window, int index, int flag) {
    flags[window][index] = flag;
}

int CGuideManager::getBtnFlag(int window, int index) const {
    // Looked up with find, as indexing would add an empty entry for each window asked about.
    auto w = flags.find(window);
    if (w == flags.end()) return 0;
    auto b = w->second.find(index);
    return b == w->second.end() ? 0 : b->second;
}

CGuideManager::Widget* CGuideManager::getBtn(int window, int index) const {
    auto w = widgets.find(window);
    if (w == widgets.end()) return nullptr;
    auto b = w->second.find(index);
    return b == w->second.end() ? nullptr : b->second;
}

void CGuideManager::unRegisterWinBtn(int window) {
    auto w = widgets.find(window);
    if (w == widgets.end()) return;
    // The references are given back before the entries go. The window's flags stay, but isReady
    // also needs the widget, so the step waits until it is registered again.
    for (auto& [index, widget] : w->second) releaseWidget(widget);
    widgets.erase(w);
}

bool CGuideManager::widgetUsable(int window, int index) const {
    Widget* widget = getBtn(window, index);
    return widget && widgetAlive(widget);
}

// ---- showing ----

bool CGuideManager::isReady() const {
    switch (type) {
        case 1:
        case 3:
            // The overlay copies the registered widget: a step whose widget is gone (its window
            // left, or the widget was removed) waits until the window registers it again.
            return getBtnFlag(bindwin, bindbtn) > 0 && widgetUsable(bindwin, bindbtn);
        case 2:
            return true;
        default:
            return false;
    }
}

void CGuideManager::openOverlay() {
    if (isReady()) CUiPort::get().openGuide(curId);
}

void CGuideManager::onOpenWindow(int window) {
    if (!curRow) return;
    onWinOpenById(window);
}

void CGuideManager::onCloseWindow(int) {
    if (!curRow) return;
    // Whichever window closed, the step's own window may now be uncovered and can show its guide.
    if (CUiPort::get().isTopWin(bindwin)) onWinOpenById(bindwin);
}

void CGuideManager::onWindowReady(int window) {
    onWinOpenById(window);
}

void CGuideManager::onWinOpenById(int window) {
    if (!curRow || window != bindwin) return;
    CUiPort& ui = CUiPort::get();
    if (ui.isOpen(kGuideWindow)) return;
    if (!ui.hasWindow(window)) return;
    // Type 4 has no overlay and completes by itself, so it is handled before the loading and
    // condition tests.
    if (type == 4) {
        onGuideOpenWin();
        return;
    }
    if (ui.isWaitLoading(window)) return;
    // A step with a condition is not shown just because its window opened; it waits for
    // checkWinGuide to report the condition met.
    if (cond >= 1) return;
    openOverlay();
}

void CGuideManager::onGuideOpenWin() {
    // Copied first, because dealGuideDone loads the next step and overwrites value.
    int target = value;
    dealGuideDone();
    if (target == kShopWindow) CUiPort::get().open(kShopWindow);
}

bool CGuideManager::checkWinGuide(int window, int condition, int val) {
    if (!curRow || window != bindwin) return false;
    if (CUiPort::get().isOpen(kGuideWindow)) return false;
    // Without a condition the arguments are ignored. With cond 2 and value 5, the call must bring
    // exactly 2 and 5.
    if (cond > 0 && (val != value || condition != cond)) return false;
    openOverlay();
    return false;
}

void CGuideManager::updateGuideShow() {
    CUiPort& ui = CUiPort::get();
    if (ui.isOpen(kGuideWindow)) ui.updateGuide();
}

// ---- completing ----

void CGuideManager::onTouchBtn(int window, int index, int phase) {
    if (!curRow || phase != kTouchEnded) return;
    Widget* widget = getBtn(window, index);
    if (!widget) return;
    // Keep the widget alive across the step change: completing may make windows drop it.
    retainWidget(widget);
    // The step advances before the button's own listener runs, so a window opened by that listener
    // already meets the next step.
    dealGuideDone();
    replayTouch(widget, phase);
    releaseWidget(widget);
}

void CGuideManager::onTouchChat() {
    dealGuideDone();
}

void CGuideManager::dealGuideDone() {
    if (!curRow) return;
    int n = player()->getGuideNext();
    // A stored next id above 0 goes before the row's own. next must be read here, since clearStep
    // sets it to -1.
    if (n <= 0) n = next;
    clearStep();
    curId = n;
    player()->setGuide(n, true);
    updateGuideInfo(n);
}
