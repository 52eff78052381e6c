#pragma once

// The numbered events of the game. Parameters are listed in push order.
namespace GameEvent {

constexpr unsigned int BattleOver = 5;            // none
constexpr unsigned int BattlePause = 6;           // bool paused
constexpr unsigned int MonstersPause = 7;         // bool paused
constexpr unsigned int WindowReady = 8;           // int window id
constexpr unsigned int PropsChanged = 10;         // bool notify
constexpr unsigned int PropSpent = 12;            // int prop index
constexpr unsigned int RolePropChanged = 13;      // int role-prop index
constexpr unsigned int RolePropGrew = 14;         // int role-prop index
constexpr unsigned int RolePropShrank = 15;       // int role-prop index
constexpr unsigned int LevelFirstCleared = 16;    // none
constexpr unsigned int LoadingProgress = 17;      // int type, int total, int done, text
constexpr unsigned int LoadingFinished = 18;      // none
constexpr unsigned int ConfigLoaded = 19;         // none
constexpr unsigned int SpecialAllyObtained = 20;  // none
constexpr unsigned int HeroAnimsLoaded = 22;      // none
constexpr unsigned int HeroHealthPercent = 23;    // int percent
constexpr unsigned int HeroDead = 24;             // none
constexpr unsigned int BirdHit = 25;              // float x, float y
constexpr unsigned int BattleProgress = 26;       // int percent, 2D point
constexpr unsigned int BossDead = 27;             // none
constexpr unsigned int AmmoChanged = 28;          // none
constexpr unsigned int ScreenShake = 30;          // float strength
constexpr unsigned int ShowDrop = 31;             // int x, int y, int type, int id, int count
constexpr unsigned int ShowTimedReward = 32;      // none
constexpr unsigned int UfoGoods = 33;             // 2D point, UfoActionCode
constexpr unsigned int UfoLeft = 34;              // none
constexpr unsigned int ScreenFlash = 35;          // none
constexpr unsigned int GuideToolDrop = 36;        // none
constexpr unsigned int HeroRevived = 37;          // none
constexpr unsigned int SlotMachineDone = 38;      // none

}  // namespace GameEvent
