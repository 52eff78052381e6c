#include "item_grant.h"

#include <array>
#include <vector>

#include "core/cell_parser.h"
#include "core/event_ids.h"
#include "engine/base/log.h"
#include "item_types.h"
#include "prog_common.h"

namespace {

// Item kinds are the small codes of item_types.h; a store keeps a few of them.
constexpr int kKindCount = 32;

struct Keeper {
    const void* store = nullptr;
    ItemGrant::Receiver receive;
};

// The stores that keep each kind, the newest last: it is the one that keeps the kind, and
// when it goes the one before keeps it again (a test's own store made beside the game's).
// Made once and never destroyed: a store torn down at exit still finds it to withdraw.
using Keepers = std::array<std::vector<Keeper>, kKindCount>;
Keepers& keepers() {
    static auto* table = new Keepers();
    return *table;
}

bool validKind(int type) {
    return type >= 0 && type < kKindCount;
}

// The kinds a store keeps in this game; any other code grants nothing, as the tables intend.
bool knownKind(int type) {
    return type >= ItemType::Coin && type <= ItemType::Store && type != ItemType::Unused12 &&
           type != ItemType::Unused13;
}

}  // namespace

void ItemGrant::keepKinds(const void* store, std::initializer_list<int> types, Receiver receiver) {
    for (int type : types) {
        if (!validKind(type)) continue;
        keepers()[type].push_back(Keeper{store, receiver});
    }
}

void ItemGrant::dropKinds(const void* store) {
    for (std::vector<Keeper>& kind : keepers()) {
        std::erase_if(kind, [store](const Keeper& keeper) { return keeper.store == store; });
    }
}

bool ItemGrant::kept(int type) {
    return validKind(type) && !keepers()[type].empty();
}

void ItemGrant::grant(int type, int id, int num, bool notify, int source) {
    if (kept(type)) {
        // A copy: the receiver may make a store, which registers and may move the table's entries.
        const Receiver receive = keepers()[type].back().receive;
        receive(type, id, num);
    } else if (knownKind(type)) {
        engine::logf(engine::LogLevel::Error,
                     "ItemGrant: no store keeps items of kind %d yet; %d of item %d not given", type, num,
                     id);
        return;
    }
    if (type <= ItemType::Exp) PUSH_EVENT(GameEvent::PropsChanged, notify);
    if (type == ItemType::Coin) {
        prog::reportGainCoin(num, source);
    } else {
        prog::reportGainProp(type, id, num, source);
    }
}

void ItemGrant::grantList(const std::vector<TypeIdNum>& list, int source) {
    for (const TypeIdNum& item : list) grant(item.type, item.id, item.num, true, source);
}

void ItemGrant::grantText(const std::string& text, int source) {
    std::vector<TypeIdNum> list;
    CellParser::readStringData(text, list);
    grantList(list, source);
}
