#pragma once

// The item type codes of rewards, costs, drops, store rows and the description window.
// 12 and 13 exist in the tables but grant nothing.
namespace ItemType {

constexpr int Coin = 1;
constexpr int Gold = 2;
constexpr int Energy = 3;
constexpr int Bread = 4;     // revives
constexpr int Rage = 5;
constexpr int Exp = 6;
constexpr int HeroProp = 7;  // a hero property
constexpr int Tool = 8;
constexpr int Gun = 9;
constexpr int Ammo = 10;
constexpr int Ally = 11;     // an ally or a boat
constexpr int Unused12 = 12;
constexpr int Unused13 = 13;
constexpr int Store = 14;    // a counted store item (refills)

constexpr int HealthDrop = Unused12;  // the battle's health drop: heals the hero, keeps nothing
constexpr int NewMonster = Unused13;  // in a level's reward: the monster of its new-monster note
constexpr int TimedBox = 15;          // only the picture of the battle's timed reward box
constexpr int Role = 20;              // a hero role, in analytics reports only

}  // namespace ItemType

// What the flying saucer does with the player's goods (event 33, next to its position).
// Copied into the event as raw bytes; handlers may read it as an int.
enum UfoActionCode : int {
    UFO_TAKE = 0,      // take the player's ammunition and tools
    UFO_GIVEBACK = 2,  // give them back (the saucer was shot down)
};
