/*
 * Drives the tutorial as a chain of table rows, with one current step cached in the fields and
 * curRow null when no step is active. Window events arrive at onWinOpenById, which decides whether
 * the step is due and either opens the overlay or, for type 4, completes the step on the spot.
 * Touches end in dealGuideDone, which saves the next step id through PlayerManager and loads its
 * row. A loaded step is not shown at once: it waits for the next window event or a checkWinGuide
 * call. PlayerManager must be loaded before Init, since Init reads the saved step from it and
 * writes it back.
 */
#include "guide_manager.h"

#include "core/common_config.h"
#include "core/event_center.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/base/log.h"
#include "engine/ui/widget.h"
#include "player_manager.h"
#include "pve_manager.h"
#include "ui_port.h"

namespace {

DataTable& guideTable() {
    return Singleton<CommonConfig>::GetSingleton()->guideTable;
}

int cellInt(TableRow* row, const char* col) {
    return row ? (int)(*row)[col] : 0;
}

PlayerManager* player() {
    return Singleton<PlayerManager>::GetSingleton();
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

GuideManager::GuideManager() = default;

GuideManager::~GuideManager() {
    // The listeners capture this, so they are removed before the object goes. Without a prior Init
    // there is nothing to remove.
    if (listening) {
        Singleton<EventCenter>::GetSingleton()->removeEventListener(this, nullptr);
        Singleton<EventsDispatcher>::GetSingleton()->UnregisterEventProc(this);
    }
    for (auto& [window, buttons] : widgets) {
        for (auto& [index, widget] : buttons) releaseWidget(widget);
    }
}

bool GuideManager::Init() {
    // A second Init reloads the step but does not register the listeners again, which would handle
    // each window event twice.
    if (!listening) {
        listening = true;
        EventCenter* center = Singleton<EventCenter>::GetSingleton();
        center->addEventListener("OPEN_WINDOW_EVENT", this, [this](int window) { onOpenWindow(window); });
        center->addEventListener("CLOSE_WINDOW_EVENT", this, [this](int window) { onCloseWindow(window); });
        EventsDispatcher* events = Singleton<EventsDispatcher>::GetSingleton();
        CallbackItem* item = CallBackItemMaker(this, &GuideManager::onWindowReady);
        // A refused registration leaves the item with this method, so it is released here.
        if (!events->RegisterEventProc(GameEvent::WindowReady, item)) ReleaseCallBackItem(item);
    }

    int cur = player()->getGuide();
    int nextId = player()->getGuideNext();
    if (cur >= 1) {
        if (TableRow* row = guideTable().FindRowById(cur)) {
            bool restart = true;
            // A step with cond 2 waits for a level and survives a restart while that level is not
            // yet passed. With value 5, current level 5 keeps the step, while level 6 sends the
            // player back to startid.
            if (cellInt(row, "cond") == 2) {
                nextId = 0;
                if (Singleton<PveManager>::GetSingleton()->getCurLevel() <= cellInt(row, "value"))
                    restart = false;
            }
            if (restart) {
                cur = cellInt(row, "startid");
                TableRow* start = guideTable().FindRowById(cur);
                // An addid puts an extra step in front of the restarted chain. With startid 10 and
                // addid 50, step 50 is shown first and 10 is parked as the saved next id, which
                // dealGuideDone prefers to the row's own next.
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

void GuideManager::updateGuideInfo(int id) {
    curId = id;
    TableRow* row = guideTable().FindRowById(id);
    // An id without a row ends the tutorial: curRow becomes null and the other fields keep what
    // they held, which is why dealGuideDone calls clearStep first.
    curRow = row;
    if (!row) return;
    type = cellInt(row, "type");
    next = cellInt(row, "next");
    bindwin = cellInt(row, "bindwin");
    bindbtn = cellInt(row, "bindbtn");
    value = cellInt(row, "value");
    cond = cellInt(row, "cond");
}

void GuideManager::clearStep() {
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

void GuideManager::registerWinBtn(int window, int index, Widget* widget, int flag) {
    // The slot is a reference into the map, created as null on first use. Registering the same
    // widget again changes just its flag, so the reference count stays at one per slot.
    Widget*& slot = widgets[window][index];
    if (slot != widget) {
        retainWidget(widget);
        releaseWidget(slot);
        slot = widget;
    }
    flags[window][index] = flag;
}

void GuideManager::setBtnFlag(int window, int index, int flag) {
    flags[window][index] = flag;
}

int GuideManager::getBtnFlag(int window, int index) const {
    // Looks up with find, since operator[] would add empty entries. An unknown window or button
    // reads as 0, not ready.
    auto w = flags.find(window);
    if (w == flags.end()) return 0;
    auto b = w->second.find(index);
    return b == w->second.end() ? 0 : b->second;
}

GuideManager::Widget* GuideManager::getBtn(int window, int index) const {
    auto w = widgets.find(window);
    if (w == widgets.end()) return nullptr;
    auto b = w->second.find(index);
    return b == w->second.end() ? nullptr : b->second;
}

void GuideManager::unRegisterWinBtn(int window) {
    auto w = widgets.find(window);
    if (w == widgets.end()) return;
    // The references go back before the entry is erased, because erasing the raw pointers alone
    // would leak them.
    for (auto& [index, widget] : w->second) releaseWidget(widget);
    widgets.erase(w);
}

bool GuideManager::widgetUsable(int window, int index) const {
    Widget* widget = getBtn(window, index);
    return widget && widgetAlive(widget);
}

// ---- showing ----

bool GuideManager::isReady() const {
    // Types 1 and 3 point at a button and need it both flagged and on screen. Type 2 needs no
    // button. Type 4 has no overlay and is handled in onWinOpenById before this is asked.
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

void GuideManager::openOverlay() {
    if (isReady()) UiPort::get().openGuide(curId);
}

void GuideManager::onOpenWindow(int window) {
    if (!curRow) return;
    onWinOpenById(window);
}

void GuideManager::onCloseWindow(int) {
    if (!curRow) return;
    // The closed window itself does not matter. What counts is whether closing it brought the
    // step's window to the top.
    if (UiPort::get().isTopWin(bindwin)) onWinOpenById(bindwin);
}

void GuideManager::onWindowReady(int window) {
    onWinOpenById(window);
}

void GuideManager::onWinOpenById(int window) {
    if (!curRow || window != bindwin) return;
    UiPort& ui = UiPort::get();
    if (ui.isOpen(kGuideWindow)) return;
    if (!ui.hasWindow(window)) return;
    // A type 4 step is done as soon as its window opens, so it is taken before the loading and
    // cond tests.
    if (type == 4) {
        onGuideOpenWin();
        return;
    }
    // A window still loading is skipped here; its WindowReady event runs these checks again.
    if (ui.isWaitLoading(window)) return;
    // Steps with a condition wait for checkWinGuide to report that condition.
    if (cond >= 1) return;
    openOverlay();
}

void GuideManager::onGuideOpenWin() {
    // The value is read first because dealGuideDone replaces it with the next step's.
    int target = value;
    dealGuideDone();
    if (target == kShopWindow) UiPort::get().open(kShopWindow);
}

bool GuideManager::checkWinGuide(int window, int condition, int val) {
    if (!curRow || window != bindwin) return false;
    if (UiPort::get().isOpen(kGuideWindow)) return false;
    // With cond 2 and value 5, just the pair (2, 5) lets the overlay open. With cond 0 both
    // arguments are ignored.
    if (cond > 0 && (val != value || condition != cond)) return false;
    openOverlay();
    return false;
}

void GuideManager::updateGuideShow() {
    UiPort& ui = UiPort::get();
    if (ui.isOpen(kGuideWindow)) ui.updateGuide();
}

// ---- completing ----

void GuideManager::onTouchBtn(int window, int index, int phase) {
    if (!curRow || phase != kTouchEnded) return;
    Widget* widget = getBtn(window, index);
    if (!widget) return;
    // Keep the widget alive across the step change: completing may make windows drop it.
    retainWidget(widget);
    // The step advances before the button's own listener runs, so a window opened by that listener
    // is already checked against the new step.
    dealGuideDone();
    replayTouch(widget, phase);
    releaseWidget(widget);
}

void GuideManager::onTouchChat() {
    dealGuideDone();
}

void GuideManager::dealGuideDone() {
    if (!curRow) return;
    // The parked id from Init wins over the row's next. setGuide with true then clears it, so it
    // is used once and the chain continues from the rows.
    int n = player()->getGuideNext();
    if (n <= 0) n = next;
    clearStep();
    curId = n;
    player()->setGuide(n, true);
    updateGuideInfo(n);
}
