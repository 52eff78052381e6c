#pragma once

// The play-through player: the whole game run in this process on the headless runner, played
// the way a simple player plays it, through touches only. It reads what is on the screen (the
// open windows, where their widgets are, where the monsters stand) and answers with touches at
// those places: it skips the comic, starts on the title, follows the tutorial's pointer, taps
// the current level on the map, holds fire on the nearest monster and throws its tools at the
// densest group, takes a revive it can afford, and goes on from the result screen. Between
// levels it may buy the cheapest upgrade of an equipped gun in the shop.
//
// Whatever stops it (a window that never opens, a battle that never ends, a tutorial step it
// cannot complete) is reported as a failure with what the screen showed.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace engine {
class Node;
namespace headless {
class Runner;
}
namespace ui {
class ImageView;
class Widget;
}  // namespace ui
}  // namespace engine
class GameApp;

namespace play {

struct Options {
    std::string dataDir;  // the writable folder (made when missing)
    std::string assets;   // the shipped data folder
    int levels = 0;       // the goal: the first N map levels won (0: no such goal)
    int battles = 0;      // the goal: N battles played, won or lost (0: no such goal)
    int tries = 3;        // tries of one level before the run gives up
    bool fire = true;     // false: the player never touches the battle field nor throws a tool
    bool shop = true;     // buy the cheapest upgrade of an equipped gun between levels
    bool revive = true;   // take a revive it can afford
    bool trace = false;   // one line per window opened and closed, and per decision
    bool memory = false;  // report the resident memory after the first and the last battle
    // Quit as the host does on SIGTERM (once the battle is this many game seconds old, when
    // above 0): tests stop a battle in the middle.
    double quitInBattle = 0;
    unsigned seed = 1;  // the seed of the game's random draws, so a run plays the same every time
    double startClock = 1800000000.0;  // the wall clock the run starts at (frozen, moved by play)
    // Set from a signal handler (SIGTERM, SIGINT, SIGHUP): the player quits at the next frame
    // the way the host does, with a confirmed quit that saves the four files.
    const volatile std::sig_atomic_t* quitSignal = nullptr;
};

// One battle, as its line prints it.
struct BattleLine {
    int level = 0;
    int tryNo = 0;
    bool won = false;
    int revives = 0;
    bool reviveOffered = false;
    double gameSeconds = 0;
    double wallMs = 0;
    int coins = 0;
    int gold = 0;
    std::string guns;  // the equipped guns' levels after the battle, "id:level"
};

class Player {
public:
    explicit Player(Options options);
    ~Player();

    // Plays until the goal is reached or something stops it; the exit code: 0 when the goal
    // was reached, 1 when the game stopped the player (the reason is on stderr).
    int run();

    const std::vector<BattleLine>& battles() const { return lines; }
    const std::string& failure() const { return failed; }

private:
    enum class Phase { Start, Menu, Battle, Done };

    // ---- frames and input ----
    void frame();
    void postDown(const engine::Vec2& p, int id);
    void postMove(const engine::Vec2& p, int id);
    void postUp(const engine::Vec2& p, int id);
    // A tap with touch 1 (down this frame, up the next), so touch 0 can hold fire meanwhile.
    void tap(const engine::Vec2& p);
    void tapWidget(engine::ui::Widget* w);
    bool tapNamed(int windowId, const char* name);
    void releaseFire();

    // ---- what the screen shows ----
    static bool shown(const engine::Node* node);
    static engine::Vec2 centre(const engine::Node* node);
    engine::ui::Widget* widget(int windowId, const char* name) const;
    int topWindow() const;
    std::string openWindows() const;

    // ---- the screens ----
    void decide();
    void onGuide();
    void onMenu();
    void onBattle();
    void onResult();
    void onRevive();
    void onShop();
    void onSignIn();
    void aimAndFire();
    bool throwTool();
    void dragTool(engine::ui::ImageView* button, const engine::Vec2& to);
    void collectDrops();
    void battleStarted();
    void battleEnded(bool won);
    void rest();

    // ---- watching ----
    void watch();
    void fail(const std::string& why);
    void onWindowEvent(bool open, int id);
    bool goalReached() const;
    void printLine(const BattleLine& line) const;
    void printTotals() const;

    Options opt;
    std::unique_ptr<engine::headless::Runner> runner;
    std::unique_ptr<GameApp> app;

    // Input for the coming frame.
    std::vector<std::function<void()>> pending;
    std::vector<std::function<void()>> nextFrame;
    bool fireDown = false;
    int fireCheck = 0;  // frames until the player looks whether the hero fires
    engine::Vec2 firePos;

    // Pacing: frames until the player acts again on the screen it sees.
    int wait = 0;
    int lastTop = -1;
    int sameTopFrames = 0;
    std::string lastSignature;
    int stuckFrames = 0;
    double throwCooldown = 0;
    std::vector<engine::Vec2> handPath;

    // The battle under way.
    bool inBattle = false;
    BattleLine current;
    std::chrono::steady_clock::time_point battleWall;
    double battleGame = 0;
    std::map<int, int> triesOf;
    int wantShop = 0;        // 1: go to the shop before the next level
    bool shopDone = false;  // this visit's purchase was tried
    int shopStep = 0;
    int shopCoins = 0;
    int resultTaps = 0;
    bool saucerSeen = false;
    bool reviveAnswered = false;

    uint64_t frames = 0;
    double gameSeconds = 0;
    double restSeconds = 0;
    std::chrono::steady_clock::time_point startWall;
    std::vector<BattleLine> lines;
    std::string failed;
    bool quitAsked = false;
    long firstRssKb = 0;
    long lastRssKb = 0;
};

// The resident memory of this process, in kB (0 when it cannot be read).
long residentKb();

}  // namespace play
