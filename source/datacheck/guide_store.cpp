// The tutorial steps, the store, the daily sign-in and the gift codes.
#include <algorithm>
#include <iterator>
#include <map>
#include <set>

#include "core/cell_parser.h"
#include "datacheck/checks.h"
#include "item_types.h"
#include "window_ids.h"

namespace datacheck {

namespace {

// Window ids a tutorial step may be bound to: every window of the game.
const int kWindows[] = {
    WindowId::MainUI,      WindowId::Loading,       WindowId::Battle,       WindowId::Alert,
    WindowId::AlertResult, WindowId::BattleResult,  WindowId::Shop,         WindowId::ReviveOffer,
    WindowId::LoginReward, WindowId::PreBattleBuff, WindowId::Guide,        WindowId::Login,
    WindowId::RewardBox,   WindowId::Dialogue,        WindowId::BattleOver,   WindowId::Pause,
    WindowId::FillBullet,  WindowId::Video,         WindowId::CodeExchange, WindowId::SlotMachines,
    WindowId::Description,         WindowId::PackOffer, WindowId::BuySuccess,   WindowId::About};

}  // namespace

// Checks the guide table twice: first as a chain followed from guide_first_id, then row by row,
// which also covers steps the chain does not reach.
void checkGuide(CheckRun& run) {
    Table* t = run.table("guide");
    // The chain from the first step must end (a step whose next has no row) without looping,
    // and pass the step that the tutorial battle waits for.
    if (t && t->present && run.hasKey("guide_first_id")) {
        std::set<int> seen;
        // Starts out true when guide_battle_id is not set, since there is then no step to reach
        // and nothing to report.
        bool battleStep = !run.hasKey("guide_battle_id");
        int id = run.iniInt("guide_first_id");
        TableRow* from = nullptr;  // the step whose "next" led here
        // Ends at a next without a row, which includes 0, because find() returns null for ids
        // below 1.
        while (TableRow* r = run.find("guide", id)) {
            // For a chain 1, 2, 3, 2 the second insert of 2 fails and the problem is placed on row
            // 3, whose next leads back. A repeat needs an earlier step, so from is set by then.
            // Without the break the loop would not end.
            if (!seen.insert(id).second) {
                run.add({t, from, "next"}, "the tutorial chain loops back to step " + str(id));
                break;
            }
            battleStep = battleStep || id == run.iniInt("guide_battle_id");
            from = r;
            id = icell(*r, "next");
        }
        if (!battleStep)
            run.iniProblem("guide_battle_id",
                           "the tutorial chain from guide_first_id never reaches this step");
    }
    run.rows("guide", [&](int i, TableRow& r) {
        int type = icell(r, "type");
        if (type < 1 || type > 5)
            run.add({t, i, "type"}, "unknown step type " + str(type) + ": nothing ends it");
        // A next of 0 is the regular end of the chain; another value without a row would end it by
        // accident and is reported.
        int next = icell(r, "next");
        if (next != 0 && !run.find("guide", next))
            run.add({t, i, "next"}, "no guide.txt row with id " + str(next));
        // startid must name a row, so 0 is refused, while addid on the next line may be 0 for
        // none.
        run.ref({t, i, "startid"}, "guide", icell(r, "startid"), false);
        run.ref({t, i, "addid"}, "guide", icell(r, "addid"));
        int win = icell(r, "bindwin");
        if (std::find(std::begin(kWindows), std::end(kWindows), win) == std::end(kWindows))
            run.add({t, i, "bindwin"}, "no window with id " + str(win));
        // Types 4 and 5 may leave the text empty.
        if ((type == 2 || type == 3 || type == 1) && cell(r, "txt").empty())
            run.add({t, i, "txt"}, "the overlay shows this text");
        // The shop registers these targets on the cards of fixed rows.
        static const std::map<int, std::pair<const char*, int>> shopTargets = {
            {10, {"weapon", 1}},     {11, {"weapon", 2}},     {12, {"weapon", 2}},
            {13, {"weapon", 2}},     {14, {"tool", 1}},       {15, {"tool", 1}},
            {16, {"tool", 1}},       {17, {"tool", 2}},       {18, {"tool", 2}},
            {19, {"tool", 2}},       {20, {"monster", 2000}}, {21, {"monster", 2001}},
            {22, {"monster", 2001}}, {23, {"monster", 3000}}, {24, {"monster", 3001}}};
        // Only steps of type 1 or 3 bound to the shop window are held to this map. A bindbtn of
        // 20, for instance, needs monster 2000 to have a row; a number not in the map is not
        // tested.
        auto target = shopTargets.find(icell(r, "bindbtn"));
        if (win == WindowId::Shop && (type == 1 || type == 3) && target != shopTargets.end() &&
            !run.find(target->second.first, target->second.second))
            run.add({t, i, "bindbtn"}, std::string("the shop shows this target on the card of ") +
                                           target->second.first + " " + str(target->second.second) +
                                           ", which has no row");
    });
}

// othertype decides how a row is judged: 6 marks the special pack, and other rows are looked at
// further only when their type is 5. The icon is gathered from each row before that choice.
void checkStore(CheckRun& run) {
    Table* t = run.table("store");
    bool pack = false;
    run.rows("store", [&](int i, TableRow& r) {
        int other = icell(r, "othertype");
        run.asset({t, i, "icon"}, cell(r, "icon"));
        if (other == 6) {
            // Only the first pack row is checked in full; later rows with othertype 6 add their
            // icon and nothing more.
            if (!pack) {
                pack = true;
                if (icell(r, "cost") < 1) run.add({t, i, "cost"}, "price below 1: the pack cannot be bought");
                run.costType({t, i, "pay_type"}, icell(r, "pay_type"));
                // itemRefs() returns without a word on text it cannot parse, so the form of prop
                // is tested and reported separately.
                std::string e = formatProblem(Kind::Items, cell(r, "prop"));
                if (!e.empty()) run.add({t, i, "prop"}, e);
                run.itemRefs({t, i, "prop"}, cell(r, "prop"));
            }
            return;
        }
        if (icell(r, "type") != 5) return;
        if (other < 1 || other > 4) run.add({t, i, "othertype"}, "a counted store item has othertype 1 to 4");
        // Either column may carry the count: goods 0 with expend 3 passes, 0 with 0 does not.
        if (icell(r, "goods") + icell(r, "expend") < 1)
            run.add({t, i, "goods"}, "the item must count at least 1");
        if (other == 1 && !isWhole(cell(r, "prop"))) run.add({t, i, "prop"}, "the coin bonus percent");
    });
    // The present test keeps a missing or oversized file, already reported on loading, from being
    // reported again as lacking rows.
    if (t && t->present && !pack) run.add(t->file, 0, "othertype", "no special pack row (othertype 6)");
    if (t && t->present && !t->reader.FindRow("othertype", "1"))
        run.add(t->file, 0, "othertype", "no row of othertype 1 (the day-counted coin bonus)");
}

void checkLoginRewards(CheckRun& run) {
    Table* t = run.table("login_reward");
    // One is taken off for the header, so a full week means a count of at least 8.
    if (t && t->present && t->count() - 1 < 7)
        run.add(t->file, 0, "-", "the sign-in needs a row for each of 7 days");
    // Worked out once ahead of the reward rows: a tool reward can be given only if at least one
    // tool has both a cost_type and a tool_lottery of 1 or more.
    bool toolsForSignIn = false;
    run.rows("tool", [&](int, TableRow& r) {
        toolsForSignIn = toolsForSignIn || (icell(r, "cost_type") >= 1 && icell(r, "tool_lottery") >= 1);
    });
    run.rows("login_reward", [&](int i, TableRow& r) {
        const std::string& v = cell(r, "reward");
        // Malformed cells are left out, so the loop below deals only with entries that have their
        // four fields.
        if (!formatProblem(Kind::RectList, v).empty()) return;
        // type_weight_min_max entries, read as the sign-in reads them (rectangles x_y_w_h).
        std::vector<RectData> entries;
        CellParser::readStringData(v, entries, 1.0f);
        // The same entries as text, used to quote them in the messages as they are written. The
        // loop is bounded by both lists, so neither is read past its end.
        std::vector<std::string> texts = CellParser::splitEntries(v);
        for (size_t k = 0; k < entries.size() && k < texts.size(); ++k) {
            // The fields map as x type, y weight, w min and h max: "1_50_10_20" is type 1 with
            // weight 50 and a count from 10 to 20.
            const RectData& e = entries[k];
            int type = (int)e.x;
            if (!CheckRun::rewardTypeKnown(type) || type == ItemType::Gun || type == ItemType::Ammo ||
                type == ItemType::Ally || type == ItemType::Store)
                run.add({t, i, "reward"}, "item type " + CellParser::splitFields(texts[k])[0] +
                                              " cannot be given without an id");
            if (e.y < 0) run.add({t, i, "reward"}, "negative weight");
            // A range of 5 to 3 or one starting at 0 is refused. Tools are exempt from the range
            // and need a drawable tool instead.
            if (type != ItemType::Tool && (e.w < 1 || e.w > e.h))
                run.add({t, i, "reward"}, "entry '" + texts[k] + "' needs 1 <= min <= max");
            if (type == ItemType::Tool && !toolsForSignIn)
                run.add({t, i, "reward"}, "no tool has a sign-in weight (tool_lottery)");
        }
    });
}

void checkCodes(CheckRun& run) {
    Table* t = run.table("code_exchange");
    std::set<std::string> codes;
    run.rows("code_exchange", [&](int i, TableRow& r) {
        const std::string& code = cell(r, "code");
        // size() counts bytes, so a character stored in two bytes takes two of the 28.
        if (code.size() > 28) run.add({t, i, "code"}, "longer than 28 bytes: it cannot be typed in");
        // A code stored with a blank could never equal what the player typed, as the typed text
        // has lost its blanks.
        if (code.find(' ') != std::string::npos)
            run.add({t, i, "code"}, "blanks are removed from typed codes");
        // Codes are compared byte for byte, so two that differ only in case are distinct. The
        // first row passes and each repeat is reported at its own line.
        if (!codes.insert(code).second) run.add({t, i, "code"}, "code given twice");
        run.itemRefs({t, i, "reward"}, cell(r, "reward"));
    });
}

}  // namespace datacheck
