// The settings and what the code names by itself: gameconfig.ini, the message keys, the
// sounds and the effects.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>

#include "battle/effect.h"
#include "core/cell_parser.h"
#include "datacheck/checks.h"

namespace datacheck {

namespace {

// Message keys the code names itself (the tables name the others).
const char* const kCodeMessages[] = {"ui_notice", "ui_bread_notenough", "ui_shop_noFreeSlot", "ui_gold_notenough",
                                     "ui_about", "ui_about_title", "ui_buff_one_time",
                                     "ui_quit_sure",
                                     "ui_no_weapon",
                                     "ui_energy_notenough",
                                     "ui_coin_notenough",
                                     "ui_error_data",
                                     "ui_shop_gunIsMaxLevel",
                                     "ui_shop_toolIsMaxLevel",
                                     "ui_shop_allyIsMaxLevel",
                                     "ui_shop_unlockGunAtNum",
                                     "ui_shop_unlockToolAtNum",
                                     "ui_slot_error",
                                     "ui_slot_no_times",
                                     "ui_code_nocode",
                                     "ui_code_error_length",
                                     "ui_code_error_unable",
                                     "ui_code_error_already",
                                     "ui_code_succeed",
                                     "ui_pause_title",
                                     "ui_settings_title",
                                     "ui_btnname_music",
                                     "ui_btnname_sound",
                                     "ui_btnname_map",
                                     "ui_btnname_retry",
                                     "ui_btnname_continue",
                                     "coin",
                                     "energy",
                                     "reborn",
                                     "level_unlock",
                                     "atk_add_atk",
                                     "atk_add_prop",
                                     "atk_add_time",
                                     "atk_add_atk_weapon",
                                     "atk_add_hp",
                                     "atk_add_clip",
                                     "ui_nosave"};

// Effects the code names by number.
const int kCodeEffects[] = {10, 21, 27, 31, 32, 33, 34, 35, 36, 37, 38, 39};

// Reports key when its integer value lies below min; min itself passes, so with a min of 10 a
// value of 9 is reported and 10 is not. A missing key is passed over here, because a missing
// setting has its own report in checkIni. The text in why ends the message, after a colon.
void iniAtLeast(CheckRun& run, const char* key, int min, const std::string& why) {
    if (run.hasKey(key) && run.iniInt(key) < min)
        run.iniProblem(key, "must be at least " + str(min) + ": " + why);
}

// A list id_number|... as the game reads it, every entry well formed.
bool idNums(const std::string& v) {
    // An empty answer means no problem was found. Callers ask this before they parse a list, so
    // that counts and id lookups rest only on fully read entries.
    return iniFormatProblem(IniKind::Ids, v).empty();
}

}  // namespace

// Works from the single value outwards: presence and form first, then unknown keys, then lower
// limits, and last the ids that must name table rows. The "ui_help" test near the end reads
// run.msgKeys(), which checkMessages fills; while that set is empty the test reports nothing.
void checkIni(CheckRun& run) {
    if (run.ini().current() == nullptr) return;
    for (const auto& [key, kind] : iniKeys()) {
        if (!run.hasKey(key)) {
            run.add("gameconfig.ini", 0, key, "missing key");
            continue;
        }
        std::string v = run.iniText(key);
        // A bad form is reported but does not end the function, so the later blocks that parse a
        // value test its form again before using it.
        std::string err = iniFormatProblem(kind, v);
        if (!err.empty()) run.iniProblem(key, err + " (value '" + v + "')");
    }
    // The opposite direction to the loop above: keys present in the file but absent from
    // iniKeys(). These do have a line, taken from iniLines().
    std::set<std::string> known;
    for (const auto& k : iniKeys()) known.insert(k.first);
    for (const auto& [key, line] : run.iniLines())
        if (!known.count(key)) run.add("gameconfig.ini", line, key, "key the game does not read");

    // Values that would stall or break the game.
    iniAtLeast(run, "show_game_over", 1, "below 1 no battle ever ends");
    iniAtLeast(run, "anger_max", 1, "the rage bar needs a size");
    iniAtLeast(run, "player_energy_interval", 1, "below 1 energy never comes back");
    iniAtLeast(run, "loading_wait", 1, "below 1 the loading bar never reaches 100 %");
    iniAtLeast(run, "bullet_frame_max", 10,
               "rage volley bullets carry the index 10 and strike only up to this value");
    iniAtLeast(run, "bird_back_rand", 1, "it bounds a random offset");
    iniAtLeast(run, "bird_back_rand_y", 1, "it bounds a random offset");
    iniAtLeast(run, "rand_times", 1, "the slot machine needs plays");
    iniAtLeast(run, "default_energy_max", 1, "a new player needs energy");
    iniAtLeast(run, "default_level", 1, "levels start at 1");
    iniAtLeast(run, "default_curlevel", 1, "levels start at 1");
    iniAtLeast(run, "ui_reborn_breadnum", 1, "below 1 a revive is refused");
    iniAtLeast(run, "shop_gun_space_num", 1, "at least one gun must fit");
    iniAtLeast(run, "login_big_boxNum", 1, "the big box must give something");
    for (const char* key : {"create_monster_tick", "create_monster_tick_long", "create_monster_tick_num"}) {
        // rangeProblem also refuses a lower end above the upper one, so testing the lower end is
        // enough: once id is at least 1, num is too. For example, 0_5 is reported and 1_5 passes.
        if (!run.hasKey(key) || !rangeProblem(run.iniText(key)).empty()) continue;
        IdNum range;
        CellParser::readStringData(run.iniText(key), range);
        if (range.id < 1) run.iniProblem(key, "the lower end must be at least 1");
    }
    if (run.hasKey("boat_hit_area") &&
        iniFormatProblem(IniKind::Rect, run.iniText("boat_hit_area")).empty()) {
        RectData area;
        CellParser::readStringData(run.iniText("boat_hit_area"), area, 1.0f);
        // The two limits differ in kind: a width of exactly 50 is reported and 51 passes, while a
        // height of exactly 2 passes.
        if (area.w <= 50 || area.h < 2)
            run.iniProblem("boat_hit_area", "the boat area must be wider than 50 and at least 2 high");
    }

    // A slot-machine battle lends one gun and then two more guns or tools of the player's.
    if (run.hasKey("default_weapon") && run.hasKey("default_tool") && idNums(run.iniText("default_weapon")) &&
        idNums(run.iniText("default_tool"))) {
        std::vector<IdNum> guns, tools;
        CellParser::readStringData(run.iniText("default_weapon"), guns);
        CellParser::readStringData(run.iniText("default_tool"), tools);
        // The first gun is taken off because it is lent separately. One gun and two tools give 1 -
        // 1 + 2 = 2 and pass; two guns and no tool give 1 and are reported. The casts matter for
        // empty lists: 0 - 1 + 0 must be -1, where unsigned sizes would wrap to a huge number and
        // pass.
        if ((int)guns.size() - 1 + (int)tools.size() < 2)
            run.iniProblem("default_tool",
                           "a new player needs at least two guns or tools besides the first gun, "
                           "or the slot machine has nothing to lend");
    }

    // Ids that name rows.
    auto idsOf = [&](const char* key, const char* target, const std::function<void(int, int)>& more) {
        // A missing or malformed list is left alone here, since ids from a half-read list would
        // give misleading reports.
        if (!run.hasKey(key) || !idNums(run.iniText(key))) return;
        std::vector<IdNum> list;
        CellParser::readStringData(run.iniText(key), list);
        if (list.empty()) run.iniProblem(key, "names nothing");
        // more runs only for an id whose row was found. The callbacks below rely on this when they
        // look the row up again and dereference it without a null test.
        for (const auto& e : list) {
            if (!run.find(target, e.id))
                run.iniProblem(key, std::string("no ") + target + ".txt row with id " + str(e.id));
            else if (more)
                more(e.id, e.num);
        }
    };
    idsOf("default_weapon", "weapon", [&](int id, int level) {
        if (level < 1) run.iniProblem("default_weapon", "gun " + str(id) + " with a level below 1");
    });
    idsOf("default_tool", "tool", [&](int id, int count) {
        TableRow* r = run.find("tool", id);
        if (icell(*r, "cost_type") < 1)
            run.iniProblem("default_tool", "tool " + str(id) + " can never be owned");
        // Independent of the cost_type test, so one tool can get both reports.
        if (count < 1) run.iniProblem("default_tool", "tool " + str(id) + " with a count below 1");
    });
    // The second number of an entry plays no part in this check, so its parameter has no name.
    idsOf("default_ally", "monster", [&](int id, int) {
        TableRow* r = run.find("monster", id);
        if (icell(*r, "isAlly") < 1)
            run.iniProblem("default_ally", "monster " + str(id) + " is not an ally or boat");
    });
    // hasKey comes first so that iniInt is asked only for a key that exists. The message quotes
    // iniText, the value as written.
    if (run.hasKey("guide_first_id") && !run.find("guide", run.iniInt("guide_first_id")))
        run.iniProblem("guide_first_id", "no guide.txt row with id " + run.iniText("guide_first_id"));
    if (run.hasKey("guide_battle_id") && !run.find("guide", run.iniInt("guide_battle_id")))
        run.iniProblem("guide_battle_id", "no guide.txt row with id " + run.iniText("guide_battle_id"));
    if (run.hasKey("guide_first_drop_id")) {
        TableRow* r = run.find("tool", run.iniInt("guide_first_drop_id"));
        if (!r)
            run.iniProblem("guide_first_drop_id",
                           "no tool.txt row with id " + run.iniText("guide_first_drop_id"));
        else if (icell(*r, "cost_type") < 1)
            run.iniProblem("guide_first_drop_id", "the tutorial drops a tool that can never be owned");
    }
    if (run.hasKey("pve_start_help") && rangeProblem(run.iniText("pve_start_help")).empty()) {
        IdNum help;
        CellParser::readStringData(run.iniText("pve_start_help"), help);
        // Both ends count: 1_3 asks for ui_help1, ui_help2 and ui_help3. The cap keeps a mistyped,
        // huge upper end from causing an endless run of lookups and reports. long long keeps the
        // sum, and the last ++n, from overflowing when the ends are near the int limit.
        long long lo = help.id, hi = std::min<long long>(help.num, lo + kMaxLevelsChecked);
        for (long long n = lo; n <= hi; ++n)
            if (!run.msgKeys().empty() && !run.msgKeys().count("ui_help" + std::to_string(n)))
                run.iniProblem("pve_start_help", "no msg.txt row named 'ui_help" + std::to_string(n) + "'");
    }
    if (run.hasKey("login_big_box")) {
        // Entries are parsed one at a time so that the report can name the one at fault. An entry
        // that does not read cleanly is skipped, as its type could not be relied on; the message
        // quotes the first field as written.
        for (const auto& e : CellParser::splitEntries(run.iniText("login_big_box"))) {
            TypeMinMax box;
            ParseReport report;
            CellParser::readStringData(e, box, &report);
            if (report.ok() && !CheckRun::rewardTypeKnown(box.type))
                run.iniProblem("login_big_box", "unknown item type " + CellParser::splitFields(e)[0]);
        }
    }
}

// Gathers the message keys into run.msgKeys() while checking the rows, then looks up the keys the
// code names. The set must be complete before that second step, and checkIni uses it too.
void checkMessages(CheckRun& run) {
    Table* t = run.table("msg");
    run.rows("msg", [&](int i, TableRow& r) {
        const std::string& key = cell(r, "name");
        // Leaves only this row: without a key it is neither recorded nor is its text looked at.
        if (key.empty()) return;
        // insert() gives false when the key is already in the set, so the first row passes and
        // each repeat is reported at its own place.
        if (!run.msgKeys().insert(key).second)
            run.add({t, i, "name"}, "message key '" + key + "' given twice");
        // Accepts 32 to 126, so a tab (9) or a byte of an accented UTF-8 letter is reported. The
        // break limits this to one report per row.
        for (unsigned char c : cell(r, "des"))
            if (c < 32 || c > 126) {
                run.add({t, i, "des"}, "message text is not plain ASCII");
                break;
            }
    });
    // Without the table, every key in kCodeMessages would be reported as missing. The null test
    // must come first, as t is dereferenced next.
    if (!t || !t->present) return;
    for (const char* key : kCodeMessages)
        if (!run.msgKeys().count(key))
            run.add(t->file, 0, "name", std::string("no message named '") + key + "'");
}

// Hands the path of each row to run.asset, then looks for the ids the game plays by number.
void checkSounds(CheckRun& run) {
    Table* t = run.table("sound");
    run.rows("sound", [&](int i, TableRow& r) { run.asset({t, i, "path"}, cell(r, "path")); });
    if (!t || !t->present) return;
    // Both ends are included, which makes 17 ids.
    for (int id = 1001; id <= 1017; ++id)
        if (!run.find("sound", id))
            run.add(t->file, 0, "id", "no sound with id " + str(id) + " (the game plays it)");
}

// Checks each row's frame numbers, then measures its sub-ranges and callback against the number of
// frames played. The effects the code names by number are looked up last, once the rows are done.
void checkEffects(CheckRun& run) {
    Table* t = run.table("effect");
    run.rows("effect", [&](int i, TableRow& r) {
        int start = icell(r, "start"), end = icell(r, "end");
        for (const char* col : {"start", "end"}) {
            // Reads the cell afresh, so the reports concern the value as written, before the
            // clamping below.
            int n = icell(r, col);
            if (n < 1) run.add({t, i, col}, "frame numbers start at 1");
            if (n > Effect::kLastFrameNumber)
                run.add({t, i, col}, "frame numbers have four digits: at most " + str(Effect::kLastFrameNumber) +
                                         " (the game holds it there)");
        }
        // Clamping comes after the reports, so an out-of-range number is still named while the
        // frame count below uses the held value.
        start = std::clamp(start, 0, Effect::kLastFrameNumber);
        end = std::clamp(end, 0, Effect::kLastFrameNumber);
        // The absolute difference allows an end below the start: 5 to 2 gives 4 frames, and equal
        // ends give 1.
        int frames = (int)std::min<long long>(std::llabs((long long)end - start) + 1, INT32_MAX);
        for (const char* col : {"ani1", "ani2", "ani3"}) {
            const std::string& v = cell(r, col);
            if (v.empty() || !formatProblem(Kind::Frames, v).empty()) continue;
            FrameInfo sub;
            CellParser::readStringData(v, sub);
            // Sub-ranges count from 1 within the effect, not in sheet numbers: an effect from 11
            // to 20 has 10 frames, so 1_10 fits and 11_20 is reported. The form test has already
            // ensured that start is not above end, so one test at each side is enough.
            if (sub.start < 1 || sub.end > frames)
                run.add({t, i, col}, "sub-range " + v + " lies outside the " + str(frames) + " frames");
        }
        // A callback frame outside the frames played never comes (the game calls back on the
        // last one instead); 0 is none.
        if (icell(r, "callback") > frames)
            run.add({t, i, "callback"}, "callback frame beyond the last frame");
        if (icell(r, "callback") < 0) run.add({t, i, "callback"}, "callback frame below 0: write 0 for none");
        if (cell(r, "name") != cell(r, "path"))
            run.add({t, i, "name"}, "frame-name prefix differs from the sheet path");
        // Keeps the sheet path together with its file, line and column, so that a later report
        // about it can still point to this row.
        run.effectSheets().push_back({t->file, t->line(i), "path", cell(r, "path")});
    });
    if (!t || !t->present) return;
    for (int id : kCodeEffects)
        if (!run.find("effect", id))
            run.add(t->file, 0, "id", "no effect with id " + str(id) + " (the game shows it)");
    // An empty sub-range is allowed for other effects, and the row loop skips it; these two need
    // all three. If a row is missing, the loop above has already reported it.
    for (int id : {31, 32}) {
        TableRow* r = run.find("effect", id);
        if (!r) continue;
        for (const char* col : {"ani1", "ani2", "ani3"})
            if (cell(*r, col).empty())
                run.add({t, r, col}, "this box plays three sub-ranges; " + std::string(col) + " is empty");
    }
}

}  // namespace datacheck
