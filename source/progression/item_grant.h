#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

struct TypeIdNum;

// Gives the player items of every kind: rewards, drops, gift codes, sign-in days, the
// reward box, a level's first-clear reward, the props of a pack.
//
// The grant knows no store. Each store says which item kinds it keeps when it is made
// (keepKinds) and withdraws them when it goes (dropKinds): the player's profile keeps the
// currencies, rage, hero properties and allies, the tool store the tools, the gun store the
// guns and their ammunition, the level store the counted store items. So a store that gives
// items (a level's reward, a pack's props) calls the grant, and no store includes another
// to hand over an item.
//
// Every grant, kept or not, is reported to analytics as a gain ("gainCoin" for coins, with
// the source); the currencies also push the props-changed event. A kind no store keeps
// (12, 13 and unknown codes) grants nothing. A known kind whose store is not made yet is
// logged as an error and not reported; the game makes every store when it starts.
class ItemGrant {
public:
    // Takes num items of the id into the store and saves it; type is one the store keeps.
    using Receiver = std::function<void(int type, int id, int num)>;

    static void keepKinds(const void* store, std::initializer_list<int> types, Receiver receiver);
    static void dropKinds(const void* store);
    // Whether a store keeps the kind now.
    static bool kept(int type);

    // notify travels with the props-changed event of a currency (the HUD animates it or not).
    static void grant(int type, int id, int num, bool notify, int source);
    static void grantList(const std::vector<TypeIdNum>& list, int source);
    // A reward cell ("type_id_num|type_id|..."), as CellParser reads it.
    static void grantText(const std::string& text, int source);
};
