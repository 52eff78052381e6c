#pragma once

#include <functional>
#include <string>

// What the progression managers need of the window manager and the common UI helpers.
// The window framework installs an implementation that forwards to ui::WindowManager and
// CommonFunc; until one is installed every question answers "no" and nothing opens, which is
// also what headless tests that do not care about windows get. Tests install a recording
// port to observe the calls.
class UiPort {
public:
    virtual ~UiPort() = default;

    // ui::WindowManager::getWindow(id) != nullptr
    virtual bool hasWindow(int id) { return (void)id, false; }
    // ui::WindowManager::isOpen(id)
    virtual bool isOpen(int id) { return (void)id, false; }
    // ui::WindowManager::isTopWin(id)
    virtual bool isTopWin(int id) { return (void)id, false; }
    // getWindow(id)->isWaitLoading(); false when there is no such window
    virtual bool isWaitLoading(int id) { return (void)id, false; }
    // ui::WindowManager::open(id)
    virtual bool open(int id) { return (void)id, false; }
    // ui::WindowManager::open(11, stepId): the tutorial overlay for a step
    virtual bool openGuide(int stepId) { return (void)stepId, false; }
    // ui::window::Guide::updateGuide() on the open overlay
    virtual void updateGuide() {}
    // CommonFunc::showAlertResult(kind, text): the toast (window 4)
    virtual void showAlertResult(int kind, const std::string& text) { (void)kind, (void)text; }
    // ui::WindowManager::close(id)
    virtual void close(int id) { (void)id; }
    // ui::WindowManager::open(1, kind, a, b): the loading screen (LoadingType kind)
    virtual bool openLoading(int kind, int a, int b) { return (void)kind, (void)a, (void)b, false; }
    // CommonFunc::openNeedBuy(kind, text, itemType): the toast offering what is short
    virtual void openNeedBuy(int kind, const std::string& text, int itemType) {
        (void)kind, (void)text, (void)itemType;
    }
    // ui::WindowManager::open(14, level, phase, ...): the level's dialogue of that phase;
    // onClose runs when it closes. False when it did not open (onClose does not run then).
    virtual bool openDialogue(int level, int phase, std::function<void()> onClose) {
        return (void)level, (void)phase, (void)onClose, false;
    }
    // ui::WindowManager::open(15, result): the battle-over banner (1 won, 0 lost)
    virtual bool openBattleOver(int result) { return (void)result, false; }

    // The installed port (never null). The caller keeps ownership; pass nullptr to go back to
    // the inert default.
    static UiPort& get();
    static void install(UiPort* port);

    // Shorthand for get().showAlertResult.
    static void alert(int kind, const std::string& text) { get().showAlertResult(kind, text); }
};
