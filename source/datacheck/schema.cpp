/*
 * Decides whether the text of a table cell or a setting is well formed, by running the game's own
 * CellParser readers over it and turning their ParseReport into a message. An empty message means
 * the text is fine. formatProblem picks the reader by a column's kind, and iniFormatProblem does
 * the same for settings, handing most kinds on to it. schema() and iniKeys() supply the kind that
 * belongs to each column and each setting. The small readers such as readPair and readPoint share
 * the same path and let the content checks read a value and learn in one step whether it can be
 * used. Whether an id exists or an amount makes sense is left to those checks.
 */
#include "datacheck/schema.h"

#include "core/base_function.h"
#include "core/cell_parser.h"
#include "core/data_table.h"
#include "engine/base/geometry.h"

namespace datacheck {

namespace {

using K = Kind;
// Stands third in a column's entry below and marks it as optional. An entry without it keeps the
// default that Col itself gives.
constexpr bool OPT = true;

// A reader of the game, run strictly over the text: its report.
template <typename Record>
ParseReport readStrictly(const std::string& text, Record& out) {
    // The type of out selects the CellParser overload, so a new record type needs no code here as
    // long as a reader with a report exists for it. Readers that take further arguments do not fit
    // this shape and are called directly, as in readPoint.
    ParseReport report;
    CellParser::readStringData(text, out, &report);
    return report;
}

// The texts of the two ends of a well-formed pair a_b.
std::pair<std::string, std::string> ends(const std::string& text) {
    // at() throws when there are fewer than two fields, so callers come here only after the pair
    // has been read successfully. Returning the texts and not the numbers lets a message quote the
    // ends just as the cell writes them.
    std::vector<std::string> f = CellParser::splitFields(text);
    return {f.at(0), f.at(1)};
}

// Two different messages are possible. A failure outside the steps means the formula as a whole,
// such as its base, could not be read; a failure inside a step quotes that step, so the fault can
// be found in a long formula.
std::string formulaProblem(const std::string& s) {
    LevelData formula;
    ParseReport report = readStrictly(s, formula);
    if (report.ok()) return "";
    if (!report.inEntry) return "expected a level formula base|count_delta;...";
    return "level formula step '" + report.entry + "' is not count_delta with a count of 1 or more";
}

std::string framesProblem(const std::string& s) {
    FrameInfo frames;
    if (!readStrictly(s, frames).ok()) return "frame range: expected two whole numbers lo_hi";
    // Equal ends are allowed, so 5_5 is a range of one frame. 9_3 reads without error but is
    // refused here with its ends quoted: lower end 9 above upper end 3.
    if (frames.start <= frames.end) return "";
    auto [lo, hi] = ends(s);
    return "frame range: range lower end " + lo + " above its upper end " + hi;
}

// Asset paths name files below the asset folder.
std::string pathProblem(const std::string& p) {
    // An empty path gets its own message first, as it would pass the test that follows. A column
    // that may be empty therefore has to be skipped by the caller before it comes here.
    if (p.empty()) return "empty asset path";
    // Only the text is looked at, not the disk. Two dots are refused wherever they stand, so a
    // name like a..b.png fails as well, and a backslash is refused even where the platform would
    // take it as a separator.
    if (p[0] == '/' || p.find("..") != std::string::npos || p.find('\\') != std::string::npos)
        return "asset path '" + p + "' leaves the asset folder";
    return "";
}

}  // namespace

std::string str(int v) {
    return std::to_string(v);
}

bool isWhole(const std::string& text) {
    // The number is read only to learn whether it can be; its value is dropped. checkBullets also
    // uses this to tell a numeric effect from a frame-name prefix.
    int v = 0;
    return readStrictly(text, v).ok();
}

bool isNumber(const std::string& text) {
    double v = 0;
    return readStrictly(text, v).ok();
}

bool readPair(const std::string& text, IdNum& out) {
    // True means only that both numbers were read. Their order is not judged, so 5_2 succeeds here
    // and it takes rangeProblem to refuse it. Callers put this first in an && chain, so out is not
    // looked at after a failed read.
    return readStrictly(text, out).ok();
}

bool readPoint(const std::string& text, engine::Vec2& out) {
    // This reader takes one more argument ahead of the report, so it cannot go through
    // readStrictly. The return value has the same meaning as in readPair: on false, out must not
    // be relied on.
    ParseReport report;
    CellParser::readStringData(text, out, 1.0f, &report);
    return report.ok();
}

// Shared by the Range and Ranges formats and by checkLevels, which tests pve_lottery_id with it
// before trusting the two ends. That is why the result is a message and not a plain yes or no.
std::string rangeProblem(const std::string& s) {
    IdNum range;
    if (!readStrictly(s, range).ok()) return "expected two whole numbers lo_hi";
    // The lower end sits in id and the upper in num. 3_3 passes as a range of one value, while 7_2
    // gives "range lower end 7 above its upper end 2".
    if (range.id <= range.num) return "";
    auto [lo, hi] = ends(s);
    return "range lower end " + lo + " above its upper end " + hi;
}

// The function knows nothing of optional columns: an empty text is judged like any other, and a
// Path, for one, refuses it. The caller must decide first whether an empty cell is allowed, as
// checkWaves does for conds and checkChat for its dialogue.
std::string formatProblem(Kind kind, const std::string& s) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new Kind here. Without a case of its own such a kind would reach the last return and
    // accept any text.
    switch (kind) {
        case Kind::Text:
            return "";
        case Kind::Int:
            return isWhole(s) ? "" : "expected a whole number";
        case Kind::Num:
            return isNumber(s) ? "" : "expected a number";
        case Kind::Formula:
            return formulaProblem(s);
        // The braces give the case its own scope. Without them the later labels would jump past
        // the initialisation of list, which C++ does not allow. The other cases that declare a
        // record have braces for the same reason.
        case Kind::IntList: {
            std::vector<int> list;
            return readStrictly(s, list).ok() ? "" : "expected whole numbers joined by '_'";
        }
        case Kind::Range:
            return rangeProblem(s);
        case Kind::Frames:
            return framesProblem(s);
        case Kind::Cost: {
            CostNum cost;
            return readStrictly(s, cost).ok() ? "" : "expected price_amount";
        }
        // The point itself is thrown away; only the success of the read matters. Limits such as a
        // width above 0 belong to the checks, which read the cell again with the same readPoint.
        case Kind::Point: {
            engine::Vec2 point;
            return readPoint(s, point) ? "" : "expected a point x_y";
        }
        case Kind::Rect: {
            RectData rect;
            ParseReport report;
            CellParser::readStringData(s, rect, 1.0f, &report);
            // report.defaulted is not looked at, so a text that the reader completes with a
            // default still passes. The rectangles of the settings are held to a stricter rule in
            // iniFormatProblem.
            return report.ok() ? "" : "expected a rectangle x_y_w_h";
        }
        case Kind::RectList: {
            std::vector<RectData> rects;
            ParseReport report;
            CellParser::readStringData(s, rects, 1.0f, &report);
            // The message speaks of four plain numbers and not of a rectangle, because
            // login_reward uses this kind for its rewards.
            return report.ok() ? "" : "entry '" + report.entry + "' is not four numbers a_b_c_d";
        }
        case Kind::Items: {
            std::vector<TypeIdNum> items;
            ParseReport report = readStrictly(s, items);
            // Quoting the entry matters in a list: one broken part among many can be found without
            // counting. Whether the type and id exist is not decided here.
            return report.ok() ? "" : "entry '" + report.entry + "' is not type_id_count";
        }
        case Kind::Ranges:
            // Stops at the first bad entry and puts its text before the message. With the entries
            // 1_3 and 5_2 the first passes and the result is "entry '5_2': range lower end 5 above
            // its upper end 2". The number of entries is not judged; checkLevels asks for four and
            // checkBossRewards for three.
            for (const auto& e : CellParser::splitEntries(s)) {
                std::string err = rangeProblem(e);
                if (!err.empty()) return "entry '" + e + "': " + err;
            }
            return "";
        case Kind::Waves: {
            std::vector<GameMonsterData> waves;
            // The reader also hands out the monster ids, which this case does not use. checkWaves
            // reads the cell again for them and reports those without a row.
            std::vector<int> ids;
            ParseReport report;
            CellParser::readStringData(s, waves, ids, &report);
            return report.ok() ? "" : "wave '" + report.entry + "' is not monster ids joined by '_'";
        }
        case Kind::Chat: {
            // Only the form is read here; the check names speakers without a row itself.
            static const DataTable noSpeakers;
            // Both the lines and the empty speaker table exist only to satisfy the reader.
            // checkChat depends on this case having passed: it takes the key and the speaker by
            // position without testing the number of fields.
            std::vector<ChatInfo> lines;
            ParseReport report;
            CellParser::readStringData(s, lines, noSpeakers, &report);
            return report.ok()
                       ? ""
                       : "dialogue line '" + report.entry + "' is not key_speaker_side (keys hold no '_')";
        }
        case Kind::BaseAdd: {
            BaseAddPercent value;
            ParseReport report = readStrictly(s, value);
            // Here a successful read is not enough. When the flag is left out and the reader fills
            // it in, report.ok() can still hold, so defaulted is tested too and the data must
            // state the flag.
            return report.ok() && !report.defaulted ? "" : "expected base_add_flag (write the flag out)";
        }
        case Kind::PropValue: {
            PropValueAddData value;
            ParseReport report = readStrictly(s, value);
            // The same rule as for BaseAdd, with a type in front: all four parts have to be
            // written, because a flag filled in by the reader would pass unnoticed.
            return report.ok() && !report.defaulted ? "" : "expected type_base_add_flag (write the flag out)";
        }
        case Kind::Bones:
            // Read by the figure's bone changes, not by a cell reader: bone and display name.
            for (const auto& e : CellParser::splitEntries(s)) {
                // A new vector for each entry keeps the parts of one entry from being counted with
                // the next.
                std::vector<std::string> f;
                BaseFunction::SplitString(e, ":", f);
                // Exactly two parts, neither empty. hat:cap passes, while hat alone, hat: with no
                // display name, and a:b:c are all refused.
                if (f.size() != 2 || f[0].empty() || f[1].empty())
                    return "entry '" + e + "' is not bone:display";
            }
            return "";
        case Kind::Paths:
            // Each entry has to be a proper path, and the first bad one ends the loop. A list
            // without entries passes, unlike a single Path, which must not be empty.
            for (const auto& p : CellParser::splitEntries(s)) {
                std::string err = pathProblem(p);
                if (!err.empty()) return err;
            }
            return "";
        case Kind::Path:
            return pathProblem(s);
    }
    // Reached only when kind matches none of the cases above, since each of them returns.
    return "";
}

// Kinds that cells and settings have in common go to formatProblem, so a change to such a format
// there changes the settings too. Ids and TypeMinMax exist only for settings, and Rect is handled
// here because its rule differs.
std::string iniFormatProblem(IniKind kind, const std::string& v) {
    switch (kind) {
        case IniKind::Int:
            return formatProblem(Kind::Int, v);
        case IniKind::Num:
            return formatProblem(Kind::Num, v);
        case IniKind::Text:
            return "";
        case IniKind::Range:
            return formatProblem(Kind::Range, v);
        case IniKind::Point:
            return formatProblem(Kind::Point, v);
        case IniKind::Rect: {
            // The areas of the settings give all four numbers.
            RectData rect;
            ParseReport report;
            CellParser::readStringData(v, rect, 1.0f, &report);
            // Stricter than the Rect of a table cell: a number filled in by the reader counts as a
            // problem, even when the read itself succeeds.
            return report.ok() && !report.defaulted ? "" : "expected a rectangle x_y_w_h";
        }
        case IniKind::Ids: {
            std::vector<IdNum> ids;
            // A list of pairs. Unlike Range, the two numbers of an entry are unrelated, an id and
            // a number, so no order between them is demanded.
            return readStrictly(v, ids).ok() ? "" : "expected id_number|...";
        }
        case IniKind::Items:
            return formatProblem(Kind::Items, v);
        case IniKind::TypeMinMax:
            for (const auto& e : CellParser::splitEntries(v)) {
                TypeMinMax t;
                // Entries are read one at a time so that the message can quote the bad one. The
                // test on t.min and t.max runs only after a successful read; equal ends pass, so
                // 2_5_5 is fine while 2_6_5 is refused.
                if (!readStrictly(e, t).ok() || t.min > t.max) return "entry '" + e + "' is not type_min_max";
            }
            return "";
    }
    return "";
}

// The column names here are the same strings the content checks pass to cell() and icell(), and
// nothing ties the two together at compile time. Renaming a column means changing this table and
// each check that reads it.
const std::vector<std::pair<std::string, std::vector<Col>>>& schema() {
    // Built on the first call and kept for the rest of the run. Some columns are Text because no
    // single format fits: a bullet's effect holds either an effect id or a frame-name prefix, and
    // checkBullets sorts that out. The same column name can have different kinds in different
    // tables: continue_cd is a Point for weapon but Text for skill.
    static const std::vector<std::pair<std::string, std::vector<Col>>> s = {
        {"resource", {{"id", K::Int}, {"type", K::Text}, {"path", K::Text}, {"des", K::Text, OPT}}},
        {"msg", {{"id", K::Int}, {"name", K::Text}, {"des", K::Text, OPT}}},
        {"information", {{"id", K::Int}, {"key", K::Text}, {"value", K::Text, OPT}}},
        {"effect",
         {{"id", K::Int},
          {"name", K::Text},
          {"path", K::Text},
          {"start", K::Int},
          {"end", K::Int},
          {"ani1", K::Frames, OPT},
          {"ani2", K::Frames, OPT},
          {"ani3", K::Frames, OPT},
          {"ancpoint", K::Point},
          {"scale", K::Num},
          {"speed", K::Num},
          {"callback", K::Int},
          {"isfront", K::Int},
          {"once", K::Num}}},
        {"avatar",
         {{"id", K::Int},
          {"role", K::Text},
          {"png", K::Path},
          {"plist", K::Path},
          {"xml", K::Path},
          {"move_type", K::Int},
          {"flypos", K::Point},
          {"hit_rect", K::Text},
          {"head_rect", K::Rect},
          {"bloodheight", K::Num},
          {"sheeppos", K::Point},
          {"thunderpos", K::Point},
          {"isleft", K::Int}}},
        {"role",
         {{"id", K::Int},
          {"name", K::Text},
          {"avatar", K::Int},
          {"bodysize", K::Num},
          {"unlock_cost", K::Int},
          {"unlock_cost_type", K::Int},
          {"ui_bg", K::Path}}},
        {"monster",
         {{"id", K::Int},
          {"name", K::Text},
          {"icon", K::Path},
          {"des", K::Text},
          {"atk_dec", K::Text, OPT},
          {"isAlly", K::Int},
          {"avatar", K::Int},
          {"skill", K::Int},
          {"skill_s", K::Int},
          {"bodysize", K::Num},
          {"hp", K::Formula},
          {"dead_sound", K::IntList},
          {"barrelhp", K::Int},
          {"thunderbuff", K::Int},
          {"buff_def", K::Formula},
          {"birthpos", K::Rect},
          {"bulletpos", K::Point},
          {"toolid", K::Int},
          {"hurt_change_percent", K::Int},
          {"is_puton_self", K::Int},
          {"upgrade_cost", K::Formula},
          {"costtype", K::Int},
          {"max_level", K::Int},
          {"unlock_cost", K::Int},
          {"unlock_cost_type", K::Int},
          {"can_unlock", K::Int},
          {"unlock_des", K::Text, OPT},
          {"des_info", K::Text, OPT}}},
        {"weapon",
         {{"id", K::Int},
          {"name", K::Text},
          {"icon", K::Path},
          {"des", K::Text},
          {"atk_dec", K::Text},
          {"bulletid", K::Int},
          {"is_puton_self", K::Int},
          {"first_amm", K::Int},
          {"amm_max", K::Formula},
          {"upgrade_cost", K::Formula},
          {"cost_type", K::Int},
          {"max_level", K::Int},
          {"buy_bullet", K::Cost, OPT},
          {"unlock_cost", K::Int},
          {"unlock_cost_type", K::Int},
          {"nolimit", K::Int},
          {"lottery_bullet", K::Range},
          {"clip", K::Formula},
          {"clip_type", K::Int},
          {"continue_cd", K::Point},
          {"bulletnum", K::Int},
          {"bulletpos", K::Point},
          {"fire_sound", K::IntList},
          {"load_sound", K::Int},
          {"loaded_num", K::Int},
          {"maxframe", K::Int},
          {"atk_speed", K::Num},
          {"load_speed", K::Num},
          {"atk_wait", K::Num},
          {"load_wait", K::Num},
          {"load_wait_continue", K::Num},
          {"load_index", K::Int},
          {"dropbullet", K::Range},
          {"ufo_dropbullet", K::Range},
          {"boss_reward", K::Range},
          {"unlock_num", K::Int},
          {"ui_des", K::Text, OPT},
          {"can_unlock", K::Int}}},
        {"bullet", {{"id", K::Int}, {"effect", K::Text},       {"pic", K::Path, OPT},
                    {"maxframe", K::Int},       {"effpath", K::Path, OPT}, {"explode_sound", K::IntList},
                    {"attack", K::Formula},     {"type", K::Int},          {"off_set_min", K::Point},
                    {"offset", K::Point},       {"offset_ratio", K::Num},  {"dis_max", K::Num},
                    {"fly_to_end", K::Int},     {"speed", K::Num},         {"fadeout", K::Int},
                    {"penetrate", K::Int},      {"endatk", K::Int},        {"explode", K::Int},
                    {"shake", K::Int},          {"shake_length", K::Num},  {"hit_range", K::Point},
                    {"hit_type", K::Int},       {"crit", K::Int},          {"buffid", K::Int},
                    {"bulletnum", K::Int}}},
        {"game", {{"id", K::Int},
                  {"energy", K::Int},
                  {"coin", K::Int},
                  {"hp", K::Int},
                  {"isboss", K::Int},
                  {"isUFO", K::Int},
                  {"time_UFO", K::Range},
                  {"drop_time", K::Range},
                  {"drop_ratio", K::Int},
                  {"drop_info", K::IntList},
                  {"drop_num", K::Ranges},
                  {"drop_box", K::Int},
                  {"ufo_drop_info", K::Items},
                  {"monsters", K::Waves},
                  {"conds", K::Items, OPT},
                  {"levels", K::Range},
                  {"barrel", K::Int},
                  {"deck", K::Int},
                  {"reward", K::Items, OPT},
                  {"chat1", K::Chat, OPT},
                  {"chat2", K::Chat, OPT},
                  {"boss_path", K::Path, OPT}}},
        {"tool",
         {{"id", K::Int},
          {"name", K::Text},
          {"icon", K::Path},
          {"des", K::Text, OPT},
          {"atk_dec", K::Text, OPT},
          {"type", K::Int},
          {"pic", K::Path},
          {"body_effect", K::Int},
          {"body_effect_pos", K::Point},
          {"hp", K::Formula},
          {"throwfromrole", K::Int},
          {"speed", K::Num},
          {"midy", K::Range, OPT},
          {"throw_sound", K::Int},
          {"blinkscreen", K::Int},
          {"range", K::Point},
          {"atk", K::Formula},
          {"broke", K::Point},
          {"broke_pic", K::Paths, OPT},
          {"can_take", K::Int},
          {"explode", K::Int},
          {"explode_sound", K::Int},
          {"shake", K::Int},
          {"shake_length", K::Num},
          {"is_font", K::Int},
          {"skillid", K::Int},
          {"buffid", K::Int},
          {"cost_type", K::Int},
          {"price", K::Int},
          {"upgrade_cost", K::Formula},
          {"max_level", K::Int},
          {"unlock_cost", K::Int},
          {"unlock_cost_type", K::Int},
          {"store_count", K::Int},
          {"count_max", K::Int},
          {"endy", K::Num},
          {"y_range", K::Point},
          {"tool_lottery", K::Int},
          {"login_reward", K::Range},
          {"boss_reward", K::Range},
          {"unlock_num", K::Int},
          {"des_ui", K::Text, OPT},
          {"can_unlock", K::Int}}},
        {"buff",
         {{"id", K::Int},
          {"type", K::Int},
          {"buff_max_num", K::Int},
          {"damage", K::BaseAdd},
          {"isfire", K::Int},
          {"time_interval", K::Num},
          {"times", K::Int},
          {"time", K::Formula},
          {"effect_monster", K::Int},
          {"property", K::PropValue},
          {"hide", K::Int},
          {"cant_atk", K::Int},
          {"snow", K::Int},
          {"des", K::Text, OPT}}},
        {"skill",
         {{"id", K::Int},
          {"sptype", K::Int},
          {"type", K::Int},
          {"attack", K::Formula},
          {"atk_cd", K::Formula},
          {"atk_range", K::Formula},
          {"range_offset", K::Int},
          {"speed", K::Num},
          {"atk_speed", K::Int},
          {"atk_wait", K::Num},
          {"atk_sound", K::Int},
          {"sp_sound", K::Int},
          {"bulletid", K::Int},
          {"tool_id", K::Int},
          {"explode", K::Int},
          {"hitrun", K::Int},
          {"continue_cd", K::Text},
          {"call_id", K::Int},
          {"call_pos", K::IntList, OPT}}},
        {"sound", {{"id", K::Int}, {"path", K::Path}, {"max", K::Int}, {"time", K::Num}}},
        {"guide",
         {{"id", K::Int},
          {"type", K::Int},
          {"next", K::Int},
          {"bindwin", K::Int},
          {"bindbtn", K::Int},
          {"value", K::Int},
          {"cond", K::Int},
          {"startid", K::Int},
          {"addid", K::Int},
          {"girlpos", K::Point},
          {"girldir", K::Int},
          {"txt", K::Text, OPT}}},
        {"perbattlebuff",
         {{"id", K::Int},
          {"name", K::Text},
          {"icon", K::Path},
          {"prop_name", K::Text},
          {"property", K::PropValue},
          {"one_time", K::Int}}},
        {"store",
         {{"id", K::Int},
          {"name", K::Text},
          {"icon", K::Path},
          {"type", K::Int},
          {"othertype", K::Int},
          {"goods", K::Int},
          {"expend", K::Int},
          {"prop", K::Text, OPT},
          {"cost", K::Int},
          {"pay_type", K::Int}}},
        {"login_reward", {{"id", K::Int}, {"reward", K::RectList}}},
        {"chat_role", {{"id", K::Int}, {"name", K::Text}, {"iconpath", K::Path}}},
        {"change",
         {{"id", K::Int},
          {"bones", K::Bones, OPT},
          {"drop_change", K::Bones, OPT},
          {"drop_hat_percent", K::Int}}},
        {"code_exchange", {{"id", K::Int}, {"code", K::Text}, {"reward", K::Items}}},
        {"boss_reward",
         {{"id", K::Int},
          {"index", K::Int},
          {"drop_info", K::IntList},
          {"drop_num", K::Ranges},
          {"frist_click", K::Range},
          {"second_click", K::Range}}},
    };
    // The list is static, so the reference stays good after the call, and callers share one copy
    // that they cannot change. Being a vector and not a map, it keeps the tables in the order
    // written, and finding one by name means walking the list.
    return s;
}

// The kind given here must suit the way a check reads the setting. bullet_frame_max, unlock_slot
// and the guide kill counts are read through iniInt and so are Int; pve_lottery_id is taken apart
// as two ends and so is a Range.
const std::vector<std::pair<const char*, IniKind>>& iniKeys() {
    // The keys are string literals, which live as long as the program, so plain pointers can be
    // stored. Compare them by their text, for instance through std::string, because == on two such
    // pointers compares addresses.
    static const std::vector<std::pair<const char*, IniKind>> k = {
        {"default_coin", IniKind::Int},
        {"default_curlevel", IniKind::Int},
        {"default_energy_max", IniKind::Int},
        {"default_gold", IniKind::Int},
        {"default_level", IniKind::Int},
        {"default_reborn", IniKind::Int},
        {"guide_first_id", IniKind::Int},
        {"rand_add_times", IniKind::Int},
        {"rand_tick_time", IniKind::Int},
        {"unlock_slot", IniKind::Int},
        {"default_ally", IniKind::Ids},
        {"default_tool", IniKind::Ids},
        {"default_weapon", IniKind::Ids},
        {"pve_lottery_tool_num", IniKind::Range},
        {"anger_max", IniKind::Int},
        {"hp_reward_mod", IniKind::Num},
        {"ui_reborn_breadnum", IniKind::Int},
        {"pve_lottery_id", IniKind::Range},
        {"player_energy_interval", IniKind::Int},
        {"rand_times", IniKind::Int},
        {"bullet_chuantou_dis", IniKind::Num},
        {"bullet_fadeout_dis", IniKind::Num},
        {"bullet_fire_pos_x", IniKind::Num},
        {"bullet_fire_pos_y", IniKind::Num},
        {"bullet_fire_scale", IniKind::Num},
        {"bullet_parabola_base", IniKind::Num},
        {"default_ani_speed", IniKind::Num},
        {"base_speed", IniKind::Int},
        {"bird_back", IniKind::Int},
        {"bird_back_rand", IniKind::Int},
        {"bird_back_rand_y", IniKind::Int},
        {"bullet_frame_max", IniKind::Int},
        {"bullet_rotate", IniKind::Int},
        {"bullet_rotate_ratio", IniKind::Int},
        {"guide_anger_drop", IniKind::Int},
        {"guide_battle_id", IniKind::Int},
        {"guide_box_coin", IniKind::Int},
        {"guide_box_wait", IniKind::Int},
        {"guide_drop_group", IniKind::Int},
        {"guide_first_drop", IniKind::Int},
        {"guide_first_drop_id", IniKind::Int},
        {"guide_first_drop_num1", IniKind::Int},
        {"guide_first_drop_num2", IniKind::Int},
        {"power_speed", IniKind::Int},
        {"radios_speed", IniKind::Int},
        {"show_game_over", IniKind::Int},
        {"bird_back_range", IniKind::Point},
        {"boat_hit_area", IniKind::Rect},
        {"create_monster_tick", IniKind::Range},
        {"create_monster_tick_long", IniKind::Range},
        {"create_monster_tick_num", IniKind::Range},
        {"guide_ufo_out_area", IniKind::Rect},
        {"role_pos", IniKind::Point},
        {"show_UFO_pos", IniKind::Rect},
        {"show_UFO_pos_left", IniKind::Rect},
        {"show_UFO_pos_right", IniKind::Rect},
        {"tool_takeawy_size", IniKind::Point},
        {"UFO_getProp_pos", IniKind::Point},
        {"drop_reward_leftTime", IniKind::Num},
        {"ui_reborn_ticktime", IniKind::Num},
        {"tool_throw_posY", IniKind::Num},
        {"tool_throw_wait", IniKind::Num},
        {"hero_hp_num", IniKind::Int},
        {"drop_reward_load_position", IniKind::Range},
        {"drop_reward_position", IniKind::Rect},
        {"guide_box_pos", IniKind::Point},
        {"tool_throw_range", IniKind::Rect},
        {"UFO_getItem_pos", IniKind::Rect},
        {"loading_wait", IniKind::Int},
        {"login_big_boxNum", IniKind::Int},
        {"login_big_box", IniKind::TypeMinMax},
        {"main_ui_randY", IniKind::Range},
        {"pve_start_help", IniKind::Range},
        {"ui_diamond_to_coin", IniKind::Range},
        {"ui_diamond_to_energy", IniKind::Range},
        {"guide_sheep_id", IniKind::Int},
        {"shop_ally_space_num", IniKind::Int},
        {"shop_gun_space_num", IniKind::Int},
        {"shop_other_space_num", IniKind::Int},
        {"shop_tool_space_num", IniKind::Int},
    };
    // Keys of kind Range are held to the order of rangeProblem even where the name suggests a
    // rate: for ui_diamond_to_coin, 1_100 would pass and 100_1 would be refused.
    return k;
}

}  // namespace datacheck
