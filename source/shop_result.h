#pragma once

// What a buy, unlock, upgrade or equip answers. The numbers are what the screens compare.
enum ShopResult : int {
    SHOP_DONE = 0,
    SHOP_INVALID = -1,      // invalid data: nothing was charged
    SHOP_NO_CURRENCY = -2,  // not enough coins or gold
    SHOP_MAX_LEVEL = 1,     // already at the highest level
};
