/*
 * Plays the game frame by frame: run launches it, then repeats decide, frame and watch until a
 * goal, a failure, a quit or the director's end. decide reads the open windows and the battle
 * state and queues touches in pending and nextFrame; frame hands them to the director and steps
 * the game. Window events open and close the record of each battle, which is printed and kept for
 * the totals. The counter wait, in frames, spaces the taps out. Touch 0 is the firing finger, 1
 * the taps and 2 the thrown tools, so that they can overlap.
 */
#include "player.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>

#include "app/game_app.h"
#include "app/game_manager.h"
#include "app/quit_flow.h"
#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/monster.h"
#include "battle/role.h"
#include "battle/shot_gun.h"
#include "core/common_config.h"
#include "core/event_center.h"
#include "core/game_random.h"
#include "engine/anim/armature.h"
#include "engine/anim/armature_animation.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/input/event_dispatcher.h"
#include "engine/platform/audio.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/save_writer.h"
#include "engine/scene/scene.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "item_types.h"
#include "progression/guide_manager.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "progression/weapon_manager.h"
#include "services/resource_manager.h"
#include "ui/battle/battle_result.h"
#include "ui/common/window_manager.h"
#include "ui/hud/battle.h"
#include "ui/hud/battle_box.h"
#include "ui/hud/battle_drops.h"
#include "ui/hud/battle_tools.h"
#include "ui/menus/main_ui.h"
#include "ui/overlays/guide.h"
#include "ui/shop/shop.h"
#include "ui/shop/shop_card.h"
#include "window_ids.h"

namespace play {

namespace {

using engine::Vec2;
using engine::ui::Widget;

// Each step counts as this much game time, however long it really took. The values given to wait
// are such steps: 30 is half a second.
constexpr double kFrame = 1.0 / 60.0;
// The longest a screen may stay the same before the player calls it stuck, in game seconds.
constexpr double kStuckSeconds = 120.0;
// The longest one battle may last, in game seconds.
constexpr double kBattleSeconds = 900.0;
// Where taps that only need to land somewhere go: the middle of the screen.
const Vec2 kMiddle(640, 360);

ui::WindowManager* windows() {
    return ui::WindowManager::GetSingleton();
}
battle::BattleManager* battle() {
    return battle::BattleManager::GetSingleton();
}
PlayerManager* profile() {
    return PlayerManager::GetSingleton();
}

const char* windowName(int id) {
    switch (id) {
        case WindowId::MainUI: return "map";
        case WindowId::Loading: return "loading";
        case WindowId::Battle: return "battle";
        case WindowId::Alert: return "confirm";
        case WindowId::AlertResult: return "toast";
        case WindowId::BattleResult: return "result";
        case WindowId::Shop: return "shop";
        case WindowId::ReviveOffer: return "revive";
        case WindowId::LoginReward: return "sign-in";
        case WindowId::PreBattleBuff: return "buffs";
        case WindowId::Guide: return "tutorial";
        case WindowId::Login: return "title";
        case WindowId::RewardBox: return "reward";
        case WindowId::Dialogue: return "dialogue";
        case WindowId::BattleOver: return "banner";
        case WindowId::Pause: return "pause";
        case WindowId::FillBullet: return "refill";
        case WindowId::Video: return "comic";
        case WindowId::CodeExchange: return "gift-code";
        case WindowId::SlotMachines: return "slot";
        case WindowId::Description: return "description";
        case WindowId::PackOffer: return "pack";
        case WindowId::BuySuccess: return "pack-got";
        case WindowId::About: return "about";
        default: return "?";
    }
}

}  // namespace

namespace {
// The memory lines of this process's status ("VmRSS", "RssAnon", ...), in kB, in their order.
std::vector<std::pair<std::string, long>> memoryStatus() {
    // Linux's view of this process. Where the file cannot be opened the loop reads nothing and the
    // list comes back empty.
    std::ifstream in("/proc/self/status");
    std::vector<std::pair<std::string, long>> out;
    std::string line;
    while (std::getline(in, line)) {
        // In a line such as "VmRSS:   51234 kB" the name is what stands before the colon; atol
        // then skips the blanks after it and stops at the unit, giving 51234.
        const size_t colon = line.find(':');
        // Only the lines that end in kB are sizes. For a line under two characters the start stays
        // at 0, since size() - 2 is unsigned and would wrap round to a huge position.
        if (colon != std::string::npos && line.compare(line.size() < 2 ? 0 : line.size() - 2, 2, "kB") == 0)
            out.emplace_back(line.substr(0, colon), std::atol(line.c_str() + colon + 1));
    }
    return out;
}

// The anonymous and file-backed parts of the resident memory, and the heap in use, for the trace.
std::string memoryDetail() {
    std::string out;
    for (const auto& [name, kb] : memoryStatus())
        if (name == "RssAnon" || name == "RssFile") out += "  " + name + " " + std::to_string(kb) + " kB";
    // Both figures leave out the blocks malloc gets straight from mmap, so large buffers show in
    // the resident size but not here.
    struct mallinfo2 mi = mallinfo2();
    out += "  heap in use " + std::to_string(mi.uordblks / 1024) + " kB of " + std::to_string(mi.arena / 1024) + " kB";
    return out;
}
}  // namespace

// Gives 0 when there is no VmRSS line, so a 0 in the report means not known.
long residentKb() {
    for (const auto& [name, kb] : memoryStatus())
        if (name == "VmRSS") return kb;
    return 0;
}

Player::Player(Options options) : opt(std::move(options)) {}

// The window listeners added in run capture this, so they must not be called once the player is
// gone.
Player::~Player() {
    EventCenter::GetSingleton()->removeEventListener(this, nullptr);
}

// ---- frames and input ---------------------------------------------------------------------------

void Player::frame() {
    engine::Director* d = engine::Director::getInstance();
    // The queued inputs go out before the step, so what decide chose for this frame is in the
    // game's hands when the frame runs.
    for (auto& input : pending) d->postInput(input);
    pending.clear();
    // After the clear, the swap makes the next frame's inputs the pending ones and leaves
    // nextFrame empty. A tap queued before frame 100 goes down in frame 100 and up in frame 101,
    // ahead of whatever decide adds for 101.
    pending.swap(nextFrame);
    runner->step();
    ++frames;
    gameSeconds += kFrame;
    // The wall clock goes with the game: energy comes back as the player plays.
    engine::Clock::advance(kFrame);
}

// The point and the id are copied into the lambda, because it runs in frame, after the caller's
// variables are gone. The same holds for the move and the lift.
void Player::postDown(const Vec2& p, int id) {
    pending.push_back([p, id] { engine::Director::getInstance()->getEventDispatcher()->touchBegan(id, p); });
}
void Player::postMove(const Vec2& p, int id) {
    pending.push_back([p, id] { engine::Director::getInstance()->getEventDispatcher()->touchMoved(id, p); });
}
void Player::postUp(const Vec2& p, int id) {
    pending.push_back([p, id] { engine::Director::getInstance()->getEventDispatcher()->touchEnded(id, p); });
}

namespace {
// The touchable widgets under a point, for the trace.
void widgetsAt(const engine::Node* node, const Vec2& p, std::string& out) {
    // An invisible node hides its whole subtree, so the walk stops there.
    if (!node || !node->isVisible()) return;
    if (auto* w = dynamic_cast<const Widget*>(node); w && w->isTouchEnabled() && w->hitTest(p))
        out += " " + w->getName() + "(z" + std::to_string(w->getLocalZOrder()) + ")";
    for (const engine::Node* c : node->getChildren()) widgetsAt(c, p, out);
}
}  // namespace

void Player::tap(const Vec2& p) {
    if (opt.trace) {
        std::string under;
        widgetsAt(engine::Director::getInstance()->getRunningScene(), p, under);
        std::fprintf(stderr, "  tap %.0f,%.0f on %s:%s\n", p.x, p.y, windowName(topWindow()), under.c_str());
    }
    // The press goes out in this frame and the lift in the next, so the game runs one step with
    // the finger down.
    postDown(p, 1);
    nextFrame.push_back([p] { engine::Director::getInstance()->getEventDispatcher()->touchEnded(1, p); });
}

// Takes null so that a lookup can be passed straight in; nothing is queued then.
void Player::tapWidget(Widget* w) {
    if (w) tap(centre(w));
}

// True means that a tap was queued, not that the game reacted to it. Callers use false to try
// another button or to come back in a later frame.
bool Player::tapNamed(int windowId, const char* name) {
    Widget* w = widget(windowId, name);
    if (!w || !shown(w) || !w->isTouchEnabled()) return false;
    const Vec2 at = centre(w);
    const engine::Size& game = GameManager::GetSingleton()->getGameSize();
    if (at.x < 0 || at.y < 0 || at.x > game.width || at.y > game.height) return false;  // still flying in
    tap(at);
    return true;
}

// May be called at any time: without a finger down it does nothing, so each press gets a single
// lift. The lift goes to firePos, the last place the finger was sent to, and is only queued until
// the next frame.
void Player::releaseFire() {
    if (!fireDown) return;
    postUp(firePos, 0);
    fireDown = false;
}

// ---- what the screen shows ----------------------------------------------------------------------

bool Player::shown(const engine::Node* node) {
    // The node's own flag is not enough, since a hidden ancestor hides it too; hence the walk up
    // to the root. A node outside the running scene counts as not shown.
    if (!node || !node->isRunning()) return false;
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Half the content size is a point in the node's own space: a 100 by 40 node gives 50,20. Turned
// into world space it can be used as a touch position as it is.
Vec2 Player::centre(const engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

// Null for a closed window, for one without a layout and for a name that is not found, so callers
// have to check. The window is asked for only once it is known to be open.
Widget* Player::widget(int windowId, const char* name) const {
    if (!windows()->isOpen(windowId)) return nullptr;
    ui::WindowManager::BaseWindow* w = windows()->getWindow(windowId);
    return w && w->getLayout() ? engine::ui::findWidget(w->getLayout(), name) : nullptr;
}

// With no window open the tag is -1, for which windowName gives "?".
int Player::topWindow() const {
    ui::WindowManager::BaseWindow* w = windows()->getTopWindow();
    return w ? w->getTag() : -1;
}

std::string Player::openWindows() const {
    std::string out;
    // Ids without a creator are skipped before isOpen is asked. The resulting text doubles as the
    // screen's signature in watch, so a window with an id above 30 would not count as a change
    // there.
    for (int id = 0; id <= 30; ++id) {
        if (!windows()->hasCreator(id) || !windows()->isOpen(id)) continue;
        if (!out.empty()) out += ", ";
        out += windowName(id);
    }
    return out.empty() ? "no window" : out;
}

// ---- run ----------------------------------------------------------------------------------------

int Player::run() {
    startWall = std::chrono::steady_clock::now();
    // Folders, clock, seed and sound are set before the game object exists, so that launch already
    // runs with them.
    engine::files::setWritableFolder(opt.dataDir);
    ResourceManager::setAssetsFolder(opt.assets);
    // Game time starts from an option and is moved on by frame and rest, so a run does not depend
    // on the day it is made.
    engine::Clock::set(opt.startClock);
    GameRandom::fixSeed(opt.seed);
    engine::audio::setBackend(std::make_unique<engine::audio::QuietAudio>());
    runner = std::make_unique<engine::headless::Runner>();
    app = std::make_unique<GameApp>();
    if (!app->launch()) {
        std::fprintf(stderr, "playthrough: the game did not start\n");
        return 1;
    }
    // The first frame enters the main scene, which sets the named window events up.
    frame();
    // Windows that open during the first frame send nothing to these listeners. The menus do not
    // need it, as decide asks for the top window each time; the events matter for the battle
    // records, the revive answer and the trace.
    EventCenter::GetSingleton()->addEventListener(
        EventCenter::kOpenWindow, this, EventCenter::WindowCallback([this](int id) { onWindowEvent(true, id); }));
    EventCenter::GetSingleton()->addEventListener(
        EventCenter::kCloseWindow, this, EventCenter::WindowCallback([this](int id) { onWindowEvent(false, id); }));

    engine::Director* director = engine::Director::getInstance();
    while (!director->hasEnded()) {
        // Checked before decide, so that no new input is queued once the goal is reached or the
        // run has failed.
        if (goalReached() || !failed.empty() || quitAsked) break;
        // Only the wish is noted here; the quit itself is done after the loop, by the same path as
        // a normal end. quitAsked then makes the exit code 0.
        if (opt.quitSignal && *opt.quitSignal) {
            if (opt.trace) std::fprintf(stderr, "  quitting on a signal\n");
            releaseFire();
            quitAsked = true;
            break;
        }
        decide();
        frame();
        watch();
    }
    // The lift is only queued here. The frames run for the quit below deliver it.
    releaseFire();
    // Printed before the quit, so the frames spent on quitting are not in the totals.
    printTotals();
    if (!director->hasEnded()) {
        // Quits as the player's confirmed quit does: the windows close, the four files are saved.
        QuitFlow::GetSingleton()->logOutSureCallback(true);
        // Ten frames are the limit for the director to end; after that the run finishes without
        // it.
        for (int i = 0; i < 10 && !director->hasEnded(); ++i) frame();
    }
    // Has to come before the return, since main may delete the folder right after.
    engine::files::drainSaves();
    if (!failed.empty()) {
        std::fprintf(stderr, "playthrough: %s\n", failed.c_str());
        return 1;
    }
    // A game that ended by itself, with no goal reached and no quit asked for, counts as a
    // failure.
    return goalReached() || quitAsked ? 0 : 1;
}

bool Player::goalReached() const {
    // Lost battles count as well; lines grows by one for each battle that came to its result.
    if (opt.battles > 0 && static_cast<int>(lines.size()) >= opt.battles) return true;
    // The first N levels are won once the level after them is the current one (a folder that
    // is already there needs no battle); the run ends on the result screen of the last win.
    if (opt.levels > 0 && GameManager::GetSingleton()->isStarted() &&
        PveManager::GetSingleton()->getCurLevel() > opt.levels && !inBattle)
        return true;
    return false;
}

// ---- decisions ----------------------------------------------------------------------------------

void Player::decide() {
    const int top = topWindow();
    if (top != lastTop) {
        lastTop = top;
        // The larger value is kept, so a window that opens while the 60 frames after a tap are
        // running does not cut them down to 6.
        wait = std::max(wait, 6);  // a new screen settles first
    }
    // Comes before the check of wait, so aiming goes on in each frame while the taps are held
    // back. The parts of onBattle that tap look at wait themselves.
    if (inBattle) onBattle();  // fire and throw whatever window is over the field
    if (wait > 0) {
        --wait;
        return;
    }
    switch (top) {
        case WindowId::Video:
            tapNamed(WindowId::Video, "btn_over");
            wait = 20;
            break;
        case WindowId::Login:
            // A start button that is missing, hidden or still off the screen is replaced by a tap
            // in the middle.
            if (!tapNamed(WindowId::Login, "btn_start")) tap(kMiddle);
            wait = 30;
            break;
        case WindowId::Guide:
            onGuide();
            break;
        case WindowId::MainUI:
            onMenu();
            break;
        case WindowId::Description:
        case WindowId::Dialogue:
        case WindowId::RewardBox:
            tap(kMiddle);
            wait = 30;
            break;
        case WindowId::ReviveOffer:
            onRevive();
            break;
        case WindowId::FillBullet:
            tapNamed(WindowId::FillBullet, "btn_ok");
            wait = 30;
            break;
        case WindowId::BattleResult:
            onResult();
            break;
        case WindowId::Pause:
            tapNamed(WindowId::Pause, "btn_continue");
            wait = 30;
            break;
        case WindowId::LoginReward:
            onSignIn();
            break;
        case WindowId::Shop:
            onShop();
            break;
        case WindowId::Alert:
            // A confirm window is answered with its cancel button. The name is matched letter by
            // letter, so its spelling here must stay that of the layout.
            tapNamed(WindowId::Alert, "btn_cancle");
            wait = 30;
            break;
        default:
            break;  // the loading screen, the banner, the battle itself, a toast: they go on alone
    }
}

void Player::onGuide() {
    // getWindow gives the base type, so the cast is right only while the id and the class belong
    // together. The same goes for the other window casts in this class.
    auto* overlay = static_cast<ui::window::Guide*>(windows()->getWindow(WindowId::Guide));
    if (!overlay) return;
    Widget* copy = overlay->getCopyBtn();
    // Only a step of type 1 with its copied button on show needs a tap on that button; the others
    // go on with a tap in the middle.
    if (copy && shown(copy) && overlay->getStepType() == 1) {
        tap(centre(copy));
    } else {
        tap(kMiddle);
    }
    wait = 30;
}

void Player::onMenu() {
    // Leaves wait at 0, so the map is looked at again in the very next frame.
    if (!windows()->isTopWin(WindowId::MainUI)) return;
    auto* menu = static_cast<ui::window::MainUI*>(windows()->getWindow(WindowId::MainUI));
    if (!menu) return;
    // The current level; once the whole map is passed, its last level again.
    const int cur = std::min(PveManager::GetSingleton()->getCurLevel(), static_cast<int>(menu->getLevelBtns().size()));
    // Too little energy for the level: the player waits for it to come back.
    TableRow* row = CommonConfig::GetSingleton()->gameTable.FindRowById(cur);
    // A level without a row in the table costs nothing.
    const int cost = row ? row->Get("energy").toInt() : 0;
    // Comes before the shop, so a player short of energy first waits and then shops.
    if (profile()->getProp(ItemType::Energy) < cost) {
        rest();
        return;
    }
    // onResult sets wantShop after a battle and the shop visit clears it. If the shop button is
    // not on show, the player goes on to the level and the wish stays.
    if (wantShop == 1 && opt.shop) {
        Widget* shopButton = widget(WindowId::MainUI, "btn_shop");
        if (shopButton && shown(shopButton)) {
            if (opt.trace) std::fprintf(stderr, "  to the shop\n");
            // Each visit counts its steps from zero; onShop ends it at eight.
            shopStep = 0;
            tapWidget(shopButton);
            wait = 60;
            return;
        }
    }
    engine::ui::ImageView* button = nullptr;
    for (engine::ui::ImageView* b : menu->getLevelBtns()) {
        // The button is found by the number written on it, so the order of the buttons does not
        // matter.
        auto* label = engine::ui::findWidget<engine::ui::TextAtlas>(b, "txt");
        if (label && label->getString() == std::to_string(cur)) button = b;
    }
    if (!button) {
        fail("the map shows no button for level " + std::to_string(cur));
        return;
    }
    engine::ui::ScrollView* scroll = menu->getScroll();
    const Vec2 at = centre(button);
    const Vec2 origin = scroll->convertToWorldSpace(Vec2(0, 0));
    const engine::Size& view = scroll->getContentSize();
    // The button's centre must lie 60 inside the view to be tapped. With the view starting at 0
    // and 1280 wide, 1200 will do and 1230 will not, as the limit is 1220.
    if (at.x < origin.x + 60 || at.x > origin.x + view.width - 60) {
        // Off the visible part of the map: drag the map towards it.
        const float dx = at.x < origin.x + 60 ? 400.0f : -400.0f;
        const Vec2 from(640, origin.y + view.height / 2);
        postDown(from, 1);
        nextFrame.push_back([from, dx] {
            engine::Director::getInstance()->getEventDispatcher()->touchMoved(1, from + Vec2(dx / 2, 0));
        });
        wait = 40;
        return;
    }
    if (opt.trace) std::fprintf(stderr, "  level %d on the map\n", cur);
    tap(at);
    wait = 60;
}

void Player::rest() {
    // Five minutes of waiting a frame, until the level's energy is back.
    engine::Clock::advance(300.0);
    // Counted apart: the rest moves the clock but not gameSeconds, so it adds nothing to the game
    // time in the totals.
    restSeconds += 300.0;
}

void Player::onRevive() {
    // Once answered, the offer is left to end on its own (the bread flies off first).
    if (reviveAnswered) return;
    const int cost = static_cast<int>(CommonConfig::GetSingleton()->ini["ui_reborn_breadnum"]);
    const bool afford = opt.revive && profile()->getProp(ItemType::Bread) >= cost;
    // Noted even when no button can be tapped yet, because printLine needs it to tell a refused
    // offer from none.
    current.reviveOffered = true;
    // reviveAnswered is set only when a tap was really queued. If neither button can be tapped
    // yet, the offer is tried again after the wait.
    if (afford && tapNamed(WindowId::ReviveOffer, "btn")) {
        ++current.revives;
        reviveAnswered = true;
    } else if (tapNamed(WindowId::ReviveOffer, "btn_close")) {
        reviveAnswered = true;
    }
    wait = 30;
}

void Player::onResult() {
    auto* result = static_cast<ui::window::BattleResult*>(windows()->getWindow(WindowId::BattleResult));
    if (!result) return;
    const int level = result->getGameId();
    // The count was raised when the battle started, so with 3 tries the third loss finds 3 here
    // and ends the run.
    if (!result->isWon() && triesOf[level] >= opt.tries) {
        fail("level " + std::to_string(level) + " lost " + std::to_string(triesOf[level]) + " times");
        return;
    }
    // The energy compared is that of the level to be played next: after winning level 4 that of
    // level 5, after losing it that of level 4 again.
    TableRow* next = CommonConfig::GetSingleton()->gameTable.FindRowById(result->isWon() ? level + 1 : level);
    const int cost = next ? next->Get("energy").toInt() : 0;
    // Between two battles, won or lost, the player looks for an upgrade in the shop.
    if (opt.shop) wantShop = 1;
    if (profile()->getProp(ItemType::Energy) < cost) {
        // Too little energy to go on: back to the map, to wait for it there.
        tapNamed(WindowId::BattleResult, "btn_map");
        wait = 60;
        return;
    }
    if (result->isWon()) {
        if (wantShop == 1) {
            // The shop is reached from the map. wait is set only if the tap went out; otherwise
            // the button is tried again in the next frame, while it may still be moving in.
            if (tapNamed(WindowId::BattleResult, "btn_map")) wait = 60;
            return;
        }
        // When the next button cannot be tapped, the map is the way on.
        if (!tapNamed(WindowId::BattleResult, "btn_next")) tapNamed(WindowId::BattleResult, "btn_map");
    } else if (wantShop == 1) {
        tapNamed(WindowId::BattleResult, "btn_map");
    } else if (triesOf[level] < opt.tries) {
        tapNamed(WindowId::BattleResult, "btn_again");
    } else {
        fail("level " + std::to_string(level) + " lost " + std::to_string(triesOf[level]) + " times");
    }
    wait = 60;
}

void Player::onSignIn() {
    // The big box when it is offered, else one face-down box of the day; once a box lies open,
    // a tap beside the panel closes the window.
    if (tapNamed(WindowId::LoginReward, "reward_box")) {
        wait = 60;
        return;
    }
    bool opened = false;
    for (const char* name : {"icon_box_0", "icon_box_1", "icon_box_2", "icon_box_3"}) {
        Widget* box = widget(WindowId::LoginReward, name);
        Widget* down = box ? engine::ui::findWidget(box, "box_down") : nullptr;
        // One box with its open side on show is enough; later boxes cannot turn the flag back.
        opened = opened || (down && shown(down));
    }
    // The first box that can be tapped is taken. If none can, the code falls through to the tap
    // that closes the window.
    if (!opened) {
        for (const char* name : {"icon_box_0", "icon_box_1", "icon_box_2", "icon_box_3"})
            if (tapNamed(WindowId::LoginReward, name)) {
                wait = 60;
                return;
            }
    }
    tap(Vec2(40, 40));
    wait = 60;
}

void Player::onShop() {
    auto* shop = static_cast<ui::window::Shop*>(windows()->getWindow(WindowId::Shop));
    if (!shop) return;
    // The tutorial leads its own visit; otherwise the player shops only when it came to.
    if (shop->isWaitLoading()) return;
    // Clearing wantShop is what sends onMenu on to the level instead of back in here.
    auto leave = [this, shop] {
        if (opt.trace) std::fprintf(stderr, "  leaving the shop\n");
        tapWidget(shop->getCloseButton());
        wantShop = 0;
        shopStep = 0;
        wait = 60;
    };
    // The limit of eight steps ends a visit even if taps have no effect. A shop opened without
    // wantShop is closed at once.
    if (wantShop == 0 || !opt.shop || shopStep >= 8) {
        leave();
        return;
    }
    if (shop->getCurTab() != ShopTab::Guns) {
        tapWidget(shop->getTabBtn(ShopTab::Guns));
        wait = 30;
        ++shopStep;
        return;
    }
    // The coins spent by the last tap tell whether it bought something.
    const int coins = profile()->getProp(ItemType::Coin);
    if (shopStep > 0 && coins >= shopCoins) {
        leave();
        return;
    }
    // The cheapest upgrade of an equipped gun that the coins pay for, by the prices on the
    // cards' upgrade plates.
    engine::ui::ImageView* best = nullptr;
    Widget* bestPlate = nullptr;
    int bestPrice = 0;
    for (engine::ui::ImageView* card : shop->getCards()) {
        TableRow* row = ui::window::ShopCard::cardRow(card);
        if (!row) continue;
        WeaponData* gun = WeaponManager::GetSingleton()->getWeaponData(row->Get("id").toInt());
        // Guns that are not equipped and prices in something other than coins are left out.
        if (!gun || !gun->isUse || row->Get("cost_type").toInt() != ItemType::Coin) continue;
        Widget* plate = engine::ui::findWidget(card, "bg2");
        auto* price = plate ? engine::ui::findWidget<engine::ui::TextBMFont>(plate, "num") : nullptr;
        if (!price || !price->isVisible()) continue;
        // atoi gives 0 for a text that is no number, so such a plate fails the test for at least 1
        // below.
        const int value = std::atoi(price->getString().c_str());
        if (value < 1 || value > coins) continue;  // "MAX", or too dear
        // Only a strictly lower price replaces the choice, so of two equal prices the earlier card
        // wins.
        if (!best || value < bestPrice) {
            best = card;
            bestPlate = plate;
            bestPrice = value;
        }
    }
    if (!best) {
        leave();
        return;
    }
    engine::ui::ScrollView* list = shop->getScroll();
    const Vec2 at = centre(bestPlate);
    const Vec2 origin = list->convertToWorldSpace(Vec2(0, 0));
    const engine::Size& view = list->getContentSize();
    // The plate's centre must be 20 inside the list's upper and lower edges, or the tap could land
    // outside the list.
    if (at.y < origin.y + 20 || at.y > origin.y + view.height - 20) {
        // Below or above the visible part of the list: drag the list towards it.
        const float dy = at.y < origin.y + 20 ? 200.0f : -200.0f;
        const Vec2 from(origin.x + view.width / 2, origin.y + view.height / 2);
        postDown(from, 1);
        nextFrame.push_back([from, dy] {
            engine::EventDispatcher* d = engine::Director::getInstance()->getEventDispatcher();
            d->touchMoved(1, from + Vec2(0, dy / 2));
            d->touchMoved(1, from + Vec2(0, dy));
            d->touchEnded(1, from + Vec2(0, dy));
        });
        wait = 60;
        ++shopStep;
        return;
    }
    if (opt.trace) std::fprintf(stderr, "  upgrade of gun %s for %d coins\n", best->getName().c_str(), bestPrice);
    // Noted before the tap, because a purchase lowers the count: from 500 coins an upgrade for 200
    // leaves 300, and the next call sees by 300 < 500 that it worked.
    shopCoins = coins;
    tap(at);
    ++shopStep;
    wait = 45;
}

// ---- the battle ---------------------------------------------------------------------------------

void Player::onBattle() {
    auto* hud = static_cast<ui::window::Battle*>(windows()->getWindow(WindowId::Battle));
    if (!hud || !windows()->isOpen(WindowId::Battle)) return;
    battle::BattleManager* b = battle();
    // False while paused, after the win and while the box is on show, so firing and throwing stop
    // in all three.
    const bool running = b->isBattleStart() && !b->isBattlePause() && !b->getGameIsWin() && !b->isBoxShow();
    // The age is taken in game seconds since battleStarted, so the quit does not depend on the
    // speed of the machine.
    if (opt.quitInBattle > 0 && running && gameSeconds - battleGame >= opt.quitInBattle) {
        // What the host does on SIGTERM: a confirmed quit at the next frame.
        if (opt.trace) std::fprintf(stderr, "  quitting in the middle of the battle\n");
        releaseFire();
        QuitFlow::GetSingleton()->logOutSureCallback(true);
        quitAsked = true;
        return;
    }
    // Reported once per battle; battleStarted clears the flag.
    if (!saucerSeen && b->getUFO() && PveManager::GetSingleton()->isGoodsTaken()) {
        saucerSeen = true;
        // What the tests wait for before they stop the battle: the saucer has the goods.
        if (opt.trace) std::fprintf(stderr, "  the saucer took the goods\n");
    }
    // With --no-fire all that follows is skipped, the boss box and the drops included, while the
    // quit and the saucer above still work.
    if (!opt.fire) return;
    // The tutorial's hand shows a tool dragged from its button onto the field: the player
    // watches where it goes, then does the same.
    auto* hand = dynamic_cast<Widget*>(hud->getLayout()->getChildByName("img_hand"));
    if (hand && shown(hand) && windows()->isTopWin(WindowId::Battle)) {
        const Vec2 at = centre(hand);
        handPath.push_back(at);
        // One position is stored per frame, so more than 90 is about a second and a half of the
        // hand's movement.
        if (handPath.size() > 90 && !hud->tools().isThrowing()) {
            Vec2 far = handPath.front();
            // The drag's goal is taken to be the point farthest from where the watching began. For
            // a path 200,600 to 500,450 to 800,300 that is 800,300.
            for (const Vec2& p : handPath)
                if (p.distance(handPath.front()) > far.distance(handPath.front())) far = p;
            engine::ui::ImageView* button = nullptr;
            // The tool is the button on show that lies nearest to the start of the path.
            for (engine::ui::ImageView* b : hud->tools().getToolButtons())
                if (shown(b) && (!button || centre(b).distance(handPath.front()) < centre(button).distance(handPath.front())))
                    button = b;
            if (button) {
                if (opt.trace) std::fprintf(stderr, "  the tutorial's drag: a tool thrown at %.0f,%.0f\n", far.x, far.y);
                dragTool(button, far);
            }
            // Cleared whether or not a button was found, so the next throw rests on a newly
            // watched path.
            handPath.clear();
        }
        // While the hand is on show there is no aiming and no throwing by choice.
        return;
    }
    handPath.clear();
    // There is a third case: a running battle with another window on top enters neither branch, so
    // a finger that is down stays down.
    if (running && windows()->isTopWin(WindowId::Battle)) {
        aimAndFire();
        if (throwCooldown > 0) {
            throwCooldown -= kFrame;
        } else if (throwTool()) {
            // Falls by one frame's time in each frame of this branch, so 120 frames pass between
            // throws. A try that threw nothing leaves it at 0 and is repeated in the next frame.
            throwCooldown = 2.0;
        }
        collectDrops();
    } else if (!running) {
        releaseFire();
        // The boss box of a won battle, then what comes out of it.
        if (wait == 0 && windows()->isTopWin(WindowId::Battle)) {
            engine::ui::ImageView* box = hud->box().getBossBox();
            Widget* reward = nullptr;
            for (const auto& r : hud->box().getBoxIcons())
                if (r->widget && shown(r->widget) && r->widget->isTouchEnabled()) reward = r->widget;
            // What came out of the box goes first, then the box itself, then the drops on the
            // field. Of several rewards the last in the list is tapped, as each match replaces the
            // one before.
            if (reward) {
                tap(centre(reward));
                wait = 20;
            } else if (box && shown(box) && box->isTouchEnabled()) {
                tap(centre(box));
                wait = 30;
            } else {
                collectDrops();
            }
        }
    }
}

// Points the firing finger at the nearest monster that can be hit. With no monster on the screen
// the finger is lifted, with none that can be hit it stays, otherwise it is pressed down or slid
// to the target.
void Player::aimAndFire() {
    battle::BattleManager* b = battle();
    BattleLayer* layer = BattleLayer::GetSingleton();
    battle::Role* hero = b->getRole();
    if (!hero) return;
    // Hero, monsters and finger are all compared in world space, so the distances hold wherever
    // the layer stands.
    const Vec2 heroAt = layer->convertToWorldSpace(hero->getPos());
    const battle::Monster* best = nullptr;
    float bestDistance = 0;
    bool anyOnScreen = false;
    for (battle::Monster* m : b->getMonsters()) {
        if (!m || m->isDead() || !m->isUsing()) continue;
        const Vec2 at = layer->convertToWorldSpace(m->getMustHitPoint());
        if (at.x < 0 || at.x > 1280 || at.y < 0 || at.y > 720) continue;
        // Set before canBeHit is asked, so a monster that is only bent low keeps the finger down
        // instead of having it lifted and pressed again.
        anyOnScreen = true;
        // A dasher bent low in its run is not worth a bullet: the player waits for it to rise.
        if (!m->canBeHit()) continue;
        const float d = at.distance(heroAt);
        if (!best || d < bestDistance) {
            best = m;
            bestDistance = d;
        }
    }
    if (!anyOnScreen) {
        releaseFire();
        return;
    }
    if (!best) return;  // the finger stays where it is until something can be hit
    const Vec2 target = layer->convertToWorldSpace(const_cast<battle::Monster*>(best)->getMustHitPoint());
    if (!fireDown) {
        // The finger goes down on the target when it stands in the open field; over the HUD's
        // bars and buttons it goes down in the middle of the field and slides onto it.
        const bool open = target.x > 300 && target.x < 1180 && target.y > 120 && target.y < 600;
        // A target at 200,300 is not in the open field, as x must be over 300, so the finger goes
        // down at 800,360 and a later call moves it to the target.
        const Vec2 start = open ? target : Vec2(800, 360);
        postDown(start, 0);
        fireDown = true;
        // Gives the game time to take the touch: the counter goes 3, 2, 1, 0 over the next calls
        // that have a target, and only the third asks the layer whether it is being touched.
        fireCheck = 3;
        firePos = start;
        return;
    }
    if (fireCheck > 0 && --fireCheck == 0 && !layer->isTouching()) {
        // The hero does not fire: the touch went elsewhere. The finger is lifted to try again.
        releaseFire();
        return;
    }
    // Movements of up to 2 are not sent, so a target that hardly moves causes no touch events.
    if (target.distance(firePos) > 2) {
        postMove(target, 0);
        firePos = target;
    }
}

// True only when a drag was queued, which is what starts the pause between throws in onBattle.
bool Player::throwTool() {
    auto* hud = static_cast<ui::window::Battle*>(windows()->getWindow(WindowId::Battle));
    if (!hud || hud->tools().isThrowing()) return false;
    engine::ui::ImageView* button = nullptr;
    for (engine::ui::ImageView* b : hud->tools().getToolButtons()) {
        auto* count = engine::ui::findWidget<engine::ui::TextBMFont>(b, "num");
        if (!count || !count->isVisible() || !shown(b)) continue;
        // The first button with a count above zero is taken, so the order of the buttons decides
        // which tool is used first.
        if (std::atoi(count->getString().c_str()) > 0) {
            button = b;
            break;
        }
    }
    if (!button) return false;
    // The densest group: the monster with the most others within a throw's reach.
    BattleLayer* layer = BattleLayer::GetSingleton();
    std::vector<Vec2> points;
    for (battle::Monster* m : battle()->getMonsters())
        if (m && !m->isDead() && m->isUsing()) points.push_back(layer->convertToWorldSpace(m->getMustHitPoint()));
    int bestCount = 0;
    Vec2 best;
    for (const Vec2& p : points) {
        // A monster outside this part of the field cannot be the target, but it is still in points
        // and counts towards the group of one that is inside.
        if (p.x < 340 || p.x > 1270 || p.y < 70 || p.y > 610) continue;
        int n = 0;
        // Each monster counts itself too, at distance 0. With three in a row at x 600, 700 and 790
        // the outer ones reach 2 and the middle one 3, so the throw goes to 700.
        for (const Vec2& q : points) n += p.distance(q) < 120 ? 1 : 0;
        if (n > bestCount) {
            bestCount = n;
            best = p;
        }
    }
    // A count of 1 is a monster alone, which is not worth a tool.
    if (bestCount < 2) return false;
    if (opt.trace) std::fprintf(stderr, "  tool thrown at %.0f,%.0f (%d monsters)\n", best.x, best.y, bestCount);
    dragTool(button, best);
    return true;
}

void Player::dragTool(engine::ui::ImageView* button, const Vec2& to) {
    // Touch 2: down on the button, then moved off it and let go over the target.
    const Vec2 from = centre(button);
    postDown(from, 2);
    nextFrame.push_back([from, to] {
        engine::EventDispatcher* d = engine::Director::getInstance()->getEventDispatcher();
        // The halfway point comes first, so the game sees the finger travel and not only arrive:
        // from 100,700 to 900,300 it passes 500,500.
        d->touchMoved(2, (from + to) * 0.5f);
        d->touchMoved(2, to);
        d->touchEnded(2, to);
    });
}

void Player::collectDrops() {
    auto* hud = static_cast<ui::window::Battle*>(windows()->getWindow(WindowId::Battle));
    // Shares wait with the menus, so drops are tapped at most once in ten frames, and a tap on a
    // drop also holds back the next menu tap.
    if (!hud || wait > 0) return;
    for (const auto& r : hud->drops().getDropIcons()) {
        if (r->widget && shown(r->widget) && r->widget->isTouchEnabled()) {
            tap(centre(r->widget));
            wait = 10;
            return;
        }
    }
}

// ---- watching -----------------------------------------------------------------------------------

void Player::onWindowEvent(bool open, int id) {
    if (opt.trace)
        std::fprintf(stderr, "%8.2f s  %s %s\n", gameSeconds, open ? "open " : "close", windowName(id));
    if (open && id == WindowId::Battle) battleStarted();
    // Cleared on opening and on closing alike, so a second offer in the same battle is answered
    // afresh.
    if (id == WindowId::ReviveOffer) reviveAnswered = false;
    if (open && id == WindowId::BattleResult) {
        // The outcome is read from the result window itself; without one the battle counts as
        // lost.
        auto* result = static_cast<ui::window::BattleResult*>(windows()->getWindow(WindowId::BattleResult));
        battleEnded(result && result->isWon());
    }
}

void Player::battleStarted() {
    inBattle = true;
    current = BattleLine();
    current.level = battle()->getGameId();
    // A level not met before starts at 0 in the map, so its first battle is try 1.
    current.tryNo = ++triesOf[current.level];
    battleWall = std::chrono::steady_clock::now();
    battleGame = gameSeconds;
    throwCooldown = 0;
    saucerSeen = false;
}

void Player::battleEnded(bool won) {
    // Guards against a second result event, which would add the same battle to the lines twice.
    if (!inBattle) return;
    inBattle = false;
    releaseFire();
    current.won = won;
    current.gameSeconds = gameSeconds - battleGame;
    current.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - battleWall).count();
    current.coins = profile()->getProp(ItemType::Coin);
    current.gold = profile()->getProp(ItemType::Gold);
    // Lists the guns in use as id:level with blanks between them: gun 1 at level 3 and gun 4 at
    // level 2 give "1:3 4:2".
    for (const auto& gun : WeaponManager::GetSingleton()->getWeaponList())
        if (gun && gun->isUse)
            current.guns += (current.guns.empty() ? "" : " ") + std::to_string(gun->id) + ":" + std::to_string(gun->level);
    // A won level starts its count of tries again (the soak replays the last level).
    if (won) triesOf[current.level] = 0;
    // Stored before the memory is read, so a size of 1 means that this was the first battle.
    lines.push_back(current);
    printLine(current);
    if (opt.memory && lines.size() == 1) firstRssKb = residentKb();
    if (opt.memory) lastRssKb = residentKb();
    if (opt.memory && opt.trace && lines.size() % 50 == 0)
        std::fprintf(stderr, "  after %zu battles: rss %ld kB%s\n", lines.size(), lastRssKb, memoryDetail().c_str());
}

void Player::watch() {
    // The same screen for too long: something does not go on.
    std::string signature = openWindows();
    // A battle shows the same windows for a long time, so the stuck test does not apply to it; it
    // has a time limit of its own.
    if (inBattle) {
        // The state is traced every 300 frames, or 5 game seconds, and every third frame between
        // seconds 100 and 102 of the whole run, not of the battle.
        if (opt.trace && frames % (gameSeconds > 100 && gameSeconds < 102 ? 3 : 300) == 0) {
            battle::BattleManager* b = battle();
            std::fprintf(stderr, "%8.2f s  battle: started %d paused %d won %d box %d monsters %d killed %d/%d wave %d fire %d at %.0f,%.0f hp %.0f%%\n",
                         gameSeconds, b->isBattleStart(), b->isBattlePause(), b->getGameIsWin(), b->isBoxShow(),
                         static_cast<int>(b->getMonsters().size()), b->getKillNum(), b->getMonsterTotal(),
                         b->spawning().getWaveIndex(), fireDown, firePos.x, firePos.y, b->getRoleHpPercent());
            if (battle::Role* hero = b->getRole()) {
                battle::ShotGun* gun = hero->getWeapon();
                WeaponData* d = gun ? gun->getWeaponData() : nullptr;
                engine::anim::ArmatureAnimation* a = hero->getArmature() ? hero->getArmature()->getAnimation() : nullptr;
                std::fprintf(stderr, "            hero ani %d gun %d clip %d amm %d real %d canFire %d move %s frame %d speed %.2f playing %d complete %d freeze %.1f\n", hero->getAniIndex(),
                             d ? d->id : 0, d ? d->clip : 0, d ? d->amm : 0, d ? d->realAmm : 0, gun ? gun->canFire() : 0,
                             a ? a->getCurrentMovementID().c_str() : "-", a ? a->getCurrentFrameIndex() : -1, a ? a->getSpeedScale() : 0.f,
                             a ? a->isPlaying() : 0, a ? a->isComplete() : 0, hero->getBuffProp(0));
            }
            for (battle::Monster* m : b->getMonsters()) {
                const Vec2 at = m->getMustHitPoint();
                std::fprintf(stderr, "            monster %d at %.0f,%.0f hit %.0f,%.0f hp %d shield %d ani %d run %d move %d using %d\n",
                             m->getConfig() ? m->getConfig()->Get("id").toInt() : 0, m->getPos().x, m->getPos().y,
                             at.x, at.y, m->getHp(), m->getShieldHp(), m->getAniIndex(), m->getRunIndex(), m->getMoveType(), m->isUsing());
            }
        }
        if (opt.trace && frames % (gameSeconds > 100 && gameSeconds < 102 ? 3 : 300) == 0) std::fprintf(stderr, "            layer touching %d at %.0f,%.0f\n", BattleLayer::GetSingleton()->isTouching(), BattleLayer::GetSingleton()->getTouchPos().x, BattleLayer::GetSingleton()->getTouchPos().y);
        // Measured from the battle's start; the 900 seconds are 54000 frames.
        if (gameSeconds - battleGame > kBattleSeconds) {
            fail("the battle of level " + std::to_string(current.level) + " did not end in " +
                 std::to_string(static_cast<int>(kBattleSeconds)) + " s (" + signature + ")");
        }
        return;
    }
    if (signature == lastSignature) {
        // 120 s at 60 frames a second make about 7200 frames with the same windows open. Frames
        // are counted, not clock time, so resting for energy, five minutes in one frame, hardly
        // adds to it.
        if (++stuckFrames > static_cast<int>(kStuckSeconds / kFrame))
            fail("stuck for " + std::to_string(static_cast<int>(kStuckSeconds)) + " s on: " + signature);
    } else {
        lastSignature = signature;
        stuckFrames = 0;
    }
}

void Player::fail(const std::string& why) {
    // The first reason is kept, since later ones may only follow from it. A text in failed is also
    // what ends the loop in run.
    if (!failed.empty()) return;
    failed = why;
    const GuideManager* guide = GuideManager::GetSingleton();
    failed += "; tutorial step " + std::to_string(guide->getCurGuideId()) + ", level " +
              std::to_string(PveManager::GetSingleton()->getCurLevel()) + ", " + std::to_string(gameSeconds) +
              " s into the run";
}

void Player::printLine(const BattleLine& l) const {
    std::string revive;
    if (l.revives > 0) revive = "  revived " + std::to_string(l.revives);
    if (l.reviveOffered && !l.won && l.revives == 0) revive = "  revive refused";
    // Adds to the text set above: a battle revived once and then lost gives "revived 1, then
    // refused".
    if (l.reviveOffered && !l.won && l.revives > 0) revive += ", then refused";
    std::printf("level %2d  try %d  %-4s  %6.1f s  %7.0f ms  coins %6d  gold %4d  guns %s%s\n", l.level, l.tryNo,
                l.won ? "won" : "lost", l.gameSeconds, l.wallMs, l.coins, l.gold, l.guns.c_str(), revive.c_str());
    // Flushed at once, so that each battle can be followed when the output goes to a pipe or a
    // file.
    std::fflush(stdout);
}

void Player::printTotals() const {
    int won = 0;
    double game = 0, wall = 0;
    for (const BattleLine& l : lines) {
        won += l.won ? 1 : 0;
        game += l.gameSeconds;
        wall += l.wallMs;
    }
    // Runs from the start of run, so it takes in the launch and the menus that the sum over the
    // battles leaves out.
    const double all =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startWall).count();
    // The current level is the first one not yet passed, hence the minus one: at level 4 three are
    // passed.
    std::printf("total  battles %zu  won %d  lost %zu  levels passed %d  game %.1f s  battles wall %.0f ms  "
                "run wall %.0f ms  rested %.0f s  coins %d  gold %d",
                lines.size(), won, lines.size() - won, PveManager::GetSingleton()->getCurLevel() - 1, gameSeconds,
                wall, all, restSeconds, profile()->getProp(ItemType::Coin), profile()->getProp(ItemType::Gold));
    if (opt.memory) std::printf("  rss first %ld kB  last %ld kB", firstRssKb, lastRssKb);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace play
