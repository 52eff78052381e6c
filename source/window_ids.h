#pragma once

// Every window of the game by its identifier. Window classes take their WINDOW_ID from
// here, and code that must not include a window class (the battle, the managers) opens
// and asks about windows by these names. The numbers are fixed: saves, the tutorial
// table and the layouts' tags refer to them.
namespace WindowId {

constexpr int MainUI = 0;          // main menu with the level map
constexpr int Loading = 1;         // loading screen
constexpr int Battle = 2;          // battle HUD
constexpr int Alert = 3;           // confirm box
constexpr int AlertResult = 4;     // self-closing toast
constexpr int BattleResult = 5;    // battle result screen
constexpr int Shop = 6;            // shop
constexpr int ReviveOffer = 7;          // revive offer
constexpr int LoginReward = 8;     // daily sign-in
constexpr int PreBattleBuff = 10;  // pre-battle buffs (registered; nothing opens it)
constexpr int Guide = 11;          // tutorial overlay
constexpr int Login = 12;          // title screen
constexpr int RewardBox = 13;      // reward box
constexpr int Dialogue = 14;         // dialogue
constexpr int BattleOver = 15;     // battle-over banner
constexpr int Pause = 16;          // pause menu and settings
constexpr int FillBullet = 17;     // refill offer
constexpr int Video = 18;          // intro comic
constexpr int CodeExchange = 20;   // gift code
constexpr int SlotMachines = 21;   // slot machine
constexpr int Description = 22;            // description
constexpr int PackOffer = 23;  // special-ally pack offer
constexpr int BuySuccess = 24;     // pack obtained
constexpr int About = 26;          // about panel

}  // namespace WindowId

// The kinds of loading the loading screen shows; the window receives it as an int.
enum LoadingType : int {
    LOADING_NONE = 0,
    LOADING_BATTLE = 1,  // the loading of a battle: the only kind the game opens
};
