/*
 * Checks the game's text tables and gameconfig.ini and collects every problem with its file, line
 * and column instead of stopping at the first. Checker loads the settings and all tables of the
 * schema, testing each cell's format on the way, and then runs groups of rules that follow ids
 * from one table to another. The groups share the loaded tables, the message keys and the lists of
 * asset paths, so loading comes first, messages before whatever looks them up, and asset checks
 * last. runFromArgs reads the options, report prints the list and turns it into an exit code, and
 * run keeps the readers' own log quiet meanwhile.
 */
#include "datacheck.h"

#include <json/json.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "core/basefunction.h"
#include "core/inifile.h"
#include "core/strparse.h"
#include "core/tablefile.h"
#include "engine/base/log.h"
#include "engine/platform/json.h"
#include "engine/ui/art_catalog.h"

std::string DataProblem::text() const {
    std::ostringstream s;
    s << "datas/" << file << ":" << line << " " << (column.empty() ? "-" : column) << ": " << what;
    return s.str();
}

namespace {

// ------------------------------------------------------------------ text helpers

std::vector<std::string> split(const std::string& text, const std::string& sep) {
    std::vector<std::string> out;
    BaseFunction::SplitString(text, sep, out);
    return out;
}

// One leading minus and then digits only: "-12" passes, while "+5", " 5", "5.0", "-" and the empty
// text do not. atoi would accept the start of several of these, which is why the form is tested by
// hand.
bool isInt(const std::string& s) {
    size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// strtod skips leading blanks, so these are refused first. After that the whole text must be used
// up, the value must be in range and it must be finite, which keeps out "3x", "1e999", "inf" and
// "nan".
bool isNum(const std::string& s) {
    if (s.empty() || s[0] == ' ' || s[0] == '\t') return false;
    char* end = nullptr;
    // strtod sets errno only when something goes wrong and never clears it, so an old error would
    // otherwise spoil a good number.
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && errno == 0 && std::isfinite(v);
}

// Gives 0 for a text without leading digits, so a 0 does not prove that a number was there. Checks
// that need to know ask isInt or allInts first.
int toInt(const std::string& s) {
    return std::atoi(s.c_str());
}
double toNum(const std::string& s) {
    return std::strtod(s.c_str(), nullptr);
}

// An empty piece fails, so "1__2" is refused. An empty list passes, which is one more reason why
// callers also compare the number of fields.
bool allNums(const std::vector<std::string>& parts) {
    for (const auto& p : parts)
        if (!isNum(p)) return false;
    return true;
}

bool allInts(const std::vector<std::string>& parts) {
    for (const auto& p : parts)
        if (!isInt(p)) return false;
    return true;
}

std::string str(int v) {
    return std::to_string(v);
}

// The cell formats the readers expect. Each check returns an empty text when the cell is
// well formed, else what is wrong with it.
enum class Kind {
    Text,       // any text
    Int,        // a whole number
    Num,        // a number
    Formula,    // base|count_delta;count_delta...
    IntList,    // v_v_v
    Range,      // lo_hi with lo <= hi
    Point,      // x_y
    Rect,       // x_y[_w[_h]]
    RectList,   // x_y_w_h|...
    Items,      // type_id[_num]|...
    Ranges,     // lo_hi|lo_hi...
    Waves,      // id_id|id_id
    Chat,       // key_speaker_side|...
    BaseAdd,    // base_add_flag
    PropValue,  // type_base_add_flag
    Frames,     // start_end
    Cost,       // cost_num
    Bones,      // bone:display|...
    Paths,      // path|path
    Path,       // one asset path
};

// The ends may be equal: "3_3" is a range of one value, "5_2" is refused. Besides judging cells,
// many rules call this as a guard, because an empty answer guarantees two whole numbers to split
// and convert.
std::string checkRange(const std::string& s) {
    auto f = split(s, "_");
    if (f.size() != 2 || !allInts(f)) return "expected two whole numbers lo_hi";
    if (toInt(f[0]) > toInt(f[1])) return "range lower end " + f[0] + " above its upper end " + f[1];
    return "";
}

// Stricter than the parser, which silently drops a step it cannot use. "10" and "10|2_5;3_1" pass;
// "10|0_5" fails because its step covers no level, and a second '|' fails as well.
std::string checkFormula(const std::string& s) {
    auto parts = split(s, "|");
    if (parts.size() > 2 || !isNum(parts[0])) return "expected a level formula base|count_delta;...";
    if (parts.size() == 2) {
        for (const auto& stepText : split(parts[1], ";")) {
            auto st = split(stepText, "_");
            if (st.size() != 2 || !isInt(st[0]) || !isNum(st[1]) || toInt(st[0]) < 1)
                return "level formula step '" + stepText + "' is not count_delta with a count of 1 or more";
        }
    }
    return "";
}

// The parsers in CStrParse fall back to defaults without a word, so the form of a cell has to be
// judged here, apart from parsing. loadTable calls this for filled cells; the later rules call it
// again to skip a cell that has already been reported.
std::string checkFormat(Kind kind, const std::string& s) {
    switch (kind) {
        case Kind::Text:
            return "";
        case Kind::Int:
            return isInt(s) ? "" : "expected a whole number";
        case Kind::Num:
            return isNum(s) ? "" : "expected a number";
        case Kind::Formula:
            return checkFormula(s);
        case Kind::IntList:
            return allInts(split(s, "_")) ? "" : "expected whole numbers joined by '_'";
        case Kind::Range:
            return checkRange(s);
        case Kind::Frames: {
            // Same form as a range; the prefix only makes clear in the message that the two
            // numbers are frames.
            std::string e = checkRange(s);
            return e.empty() ? "" : "frame range: " + e;
        }
        case Kind::Cost: {
            auto f = split(s, "_");
            return f.size() == 2 && allInts(f) ? "" : "expected price_amount";
        }
        case Kind::Point: {
            auto f = split(s, "_");
            return f.size() == 2 && allNums(f) ? "" : "expected a point x_y";
        }
        case Kind::Rect: {
            auto f = split(s, "_");
            // Two to four numbers, since the rectangle parser leaves a missing width or height at
            // 0.
            return f.size() >= 2 && f.size() <= 4 && allNums(f) ? "" : "expected a rectangle x_y_w_h";
        }
        case Kind::RectList:
            for (const auto& e : split(s, "|")) {
                auto f = split(e, "_");
                // All four numbers are required here, unlike for a single rectangle. The sign-in
                // rewards use the same form for entries that are not rectangles, hence the neutral
                // wording of the message.
                if (f.size() != 4 || !allNums(f)) return "entry '" + e + "' is not four numbers a_b_c_d";
            }
            return "";
        case Kind::Items:
            for (const auto& e : split(s, "|")) {
                auto f = split(e, "_");
                // The count may be left out, because the parser then takes 1: "8_12" is one piece
                // of id 12.
                if (f.size() < 2 || f.size() > 3 || !allInts(f))
                    return "entry '" + e + "' is not type_id_count";
            }
            return "";
        case Kind::Ranges:
            for (const auto& e : split(s, "|")) {
                std::string err = checkRange(e);
                if (!err.empty()) return "entry '" + e + "': " + err;
            }
            return "";
        case Kind::Waves:
            for (const auto& e : split(s, "|")) {
                // The empty test comes first so that "1_2||3" is reported as an empty wave in the
                // middle.
                if (e.empty() || !allInts(split(e, "_")))
                    return "wave '" + e + "' is not monster ids joined by '_'";
            }
            return "";
        case Kind::Chat:
            for (const auto& e : split(s, "|")) {
                auto f = split(e, "_");
                // Exactly three fields: a key such as "a_b" would turn "a_b_3_1" into four, and
                // the parser would take "b" for the speaker.
                if (f.size() != 3 || f[0].empty() || !isInt(f[1]) || !isInt(f[2]))
                    return "dialogue line '" + e + "' is not key_speaker_side (keys hold no '_')";
            }
            return "";
        case Kind::BaseAdd: {
            auto f = split(s, "_");
            // The parser would read a missing flag as a percentage, so leaving it out is refused
            // rather than guessed at.
            return f.size() == 3 && allNums(f) ? "" : "expected base_add_flag (write the flag out)";
        }
        case Kind::PropValue: {
            auto f = split(s, "_");
            // The type must be whole, while base and add may have decimals; allNums covers the
            // type a second time and does no harm, since a whole number is a number too.
            return f.size() == 4 && isInt(f[0]) && allNums(f)
                       ? ""
                       : "expected type_base_add_flag (write the flag out)";
        }
        case Kind::Bones:
            for (const auto& e : split(s, "|")) {
                auto f = split(e, ":");
                if (f.size() != 2 || f[0].empty() || f[1].empty())
                    return "entry '" + e + "' is not bone:display";
            }
            return "";
        case Kind::Paths:
        case Kind::Path:
            // Both kinds share one loop: a list is cut at '|', a single path is taken whole, so a
            // '|' inside it would remain part of the name.
            for (const auto& p : kind == Kind::Paths ? split(s, "|") : std::vector<std::string>{s}) {
                if (p.empty()) return "empty asset path";
                // Refuses a leading slash, any backslash and ".." at any place, so even a file
                // name such as "a..b.png" is turned down. checkAssetPaths relies on this before it
                // looks on the disk.
                if (p[0] == '/' || p.find("..") != std::string::npos || p.find('\\') != std::string::npos)
                    return "asset path '" + p + "' leaves the asset folder";
            }
            return "";
    }
    // Each Kind returns inside the switch; this line only gives the function a result for a value
    // outside the enum.
    return "";
}

// A column of a table: its name, its format and whether an empty cell is allowed.
struct Col {
    // Must match the column name in the header row, because the cells are looked up by it.
    const char* name;
    Kind kind;
    // Concerns the cell only. A column listed in the schema must exist in the header even when its
    // cells may be empty.
    bool optional = false;
};

// ------------------------------------------------------------------ the schema

using K = Kind;
constexpr bool OPT = true;

// Decides which tables are loaded and which columns each of them must have; a table left out here
// cannot be found by any rule. The list is built on the first call and shared afterwards. A new
// column has to be added here to get its format checked.
const std::vector<std::pair<std::string, std::vector<Col>>>& schema() {
    // Some cells are listed as plain text because their form depends on another cell of the same
    // row: hit_rect of avatar on move_type, continue_cd of skill on sptype. checkAvatars and
    // checkSkills judge those.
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
        {"bullet", {{"id", K::Int},         {"effect", K::Text},       {"pic", K::Path, OPT},
                    {"maxframe", K::Int},   {"effpath", K::Path, OPT}, {"explode_sound", K::IntList},
                    {"attack", K::Formula}, {"type", K::Int},          {"off_set_min", K::Point},
                    {"offset", K::Point},   {"offset_ratio", K::Num},  {"dis_max", K::Num},
                    {"fly_to_end", K::Int}, {"speed", K::Num},         {"fadeout", K::Int},
                    {"penetrate", K::Int},  {"endatk", K::Int},        {"explode", K::Int},
                    {"shake", K::Int},      {"shake_length", K::Num},  {"hit_range", K::Point},
                    {"hit_type", K::Int},   {"crit", K::Int},          {"buffid", K::Int},
                    {"bulletnum", K::Int}}},
        {"game",
         {{"id", K::Int},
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
    return s;
}

// The settings the game reads, by the form of their value.
enum class IniKind { Int, Num, Text, Range, Point, Rect, Ids, Items, TypeMinMax };

// Used in both directions by checkIni: a key listed here but absent from the file is missing, and
// a key in the file but not listed here is reported as one the game does not read. A newly used
// setting therefore has to be entered here.
const std::vector<std::pair<const char*, IniKind>>& iniKeys() {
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
    return k;
}

// Message keys the code names itself (the tables name the others).
const char* const kCodeMessages[] = {"ui_notice",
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
                                     "ui_bread_notenough"};

// Effects, sounds and buffs the code names by number.
const int kCodeEffects[] = {10, 21, 27, 31, 32, 33, 34, 35, 36, 37, 38, 39};
const int kCodeBuffs[] = {13, 14};
// Level formulas are evaluated up to this level at most (a broken max_level cannot hang the check).
constexpr int kMaxLevelsChecked = 1000;
// Window ids a tutorial step may be bound to.
const int kWindows[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12,
                        13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 26};

// ------------------------------------------------------------------ loaded files

struct Table {
    std::string file;  // "monster.txt"
    CTableFile reader;
    // Runs parallel to the reader's rows: lines[i] belongs to row(i). loadTable adds an entry only
    // for a row that the reader keeps too, since one entry too many would shift every later
    // message.
    std::vector<int> lines;  // file line of each reader row; lines[0] is the header's
    // Tells a missing file from a table without rows. Rules that demand certain rows test it, so a
    // missing file gives one message and not a flood of missing ids.
    bool present = false;

    int count() const { return reader.GetRecoderCount(); }
    RecoderItem* row(int i) const { return reader.GetRecoder(i); }
    // An index outside the list gives 0, the value that stands for no particular line, so a
    // mismatch with the reader cannot read past the end.
    int line(int i) const { return i >= 0 && i < (int)lines.size() ? lines[i] : 0; }
};

// Carries one check from loading to the finished list. Each group of rules only adds to the list
// and to the shared sets and does not clear them, and run moves the list out at its end, so an
// object serves for a single run.
class Checker {
public:
    explicit Checker(const DataCheckOptions& o) : opt(o) {}

    std::vector<DataProblem> run() {
        // The settings and all tables have to be there before the first rule runs, because the
        // rules look up ids in any table and read settings such as bullet_frame_max.
        loadIni();
        for (const auto& t : schema()) loadTable(t.first, t.second);
        // Runs before the other rules because it fills msgKeys: checkIni looks up the help texts
        // there, and guns, tools, monsters and dialogue check their message keys against it.
        checkMessages();
        checkIni();
        checkSounds();
        checkEffects();
        checkAvatars();
        checkRoles();
        checkBuffs();
        checkBullets();
        checkSkills();
        checkWeapons();
        checkTools();
        checkMonsters();
        checkLevels();
        checkGuide();
        checkStore();
        checkLoginRewards();
        checkCodes();
        checkBossRewards();
        checkChanges();
        checkChatRoles();
        // The paths were gathered by the rules above in any case; only resolving them is optional.
        // It must stay last, since a rule that ran afterwards would add paths nobody looks at.
        if (opt.checkAssets) {
            checkAssetPaths();
            checkAttackAnimations();
        }
        // A member is not moved by a plain return, so without std::move the whole list would be
        // copied.
        return std::move(out);
    }

private:
    // ------------------------------------------------------------ reporting
    void add(const std::string& file, int line, const std::string& column, const std::string& what) {
        out.push_back(DataProblem{file, line, column, what});
    }

    // A reference to a row at its place: table name, row index and column.
    struct At {
        // Index 0 is the header, so data rows start at 1.
        const Table* t;
        int row;
        const char* col;
    };
    // Translates the row index into the line of the file through Table::line; rules that walk over
    // rows therefore only pass the index on.
    void add(const At& at, const std::string& what) { add(at.t->file, at.t->line(at.row), at.col, what); }

    std::string readFile(const std::string& name, bool* ok) {
        // Opened in binary so that "\r\n" arrives unchanged on every platform; textLines chooses
        // the separator by it.
        std::ifstream in(opt.assetsDir + "/datas/" + name, std::ios::binary);
        *ok = (bool)in;
        std::ostringstream s;
        if (in) s << in.rdbuf();
        return s.str();
    }

    static std::vector<std::string> textLines(const std::string& text) {
        // One separator is chosen for the whole text, by the same rule as SourceLines::Get. In a
        // file with "\r\n" a lone "\n" does not end a line, so counting it here would put later
        // messages in the wrong place.
        return split(text, text.find("\r\n") != std::string::npos ? "\r\n" : "\n");
    }

    // ------------------------------------------------------------ loading
    void loadTable(const std::string& name, const std::vector<Col>& cols) {
        // The text is read twice: by the table reader, which supplies the cells, and by the scan
        // below, which repeats the reader's rules to learn the file line of each row. The two must
        // agree on which rows are skipped and where the table ends.
        auto t = std::make_unique<Table>();
        t->file = name + ".txt";
        bool ok = false;
        std::string text = readFile(t->file, &ok);
        if (!ok) {
            add(t->file, 0, "-", "missing file");
            // The entry is stored even so, with present still false, so the rules find the name
            // and can see that the file was missing.
            tables[name] = std::move(t);
            return;
        }
        t->present = true;
        // Open is false after every table that ends with a line break; stoppedEarly() tells a
        // real stop, which the line scan below places.
        t->reader.Open(text, true, t->file.c_str());

        // Where each row came from, read the same way as the table reader reads it.
        auto lines = textLines(text);
        size_t headerCount = lines.size() > 1 ? split(lines[1], "\t").size() : 0;
        if (lines.size() < 2)
            add(t->file, 1, "-", "no header line (line 1 is skipped, line 2 names the columns)");
        t->lines.push_back(2);
        std::set<std::string> ids;
        // Set when the scan has named the place where the table stops, so the general message
        // after the loop does not say the same again.
        bool stopReported = false;
        for (size_t i = 2; i < lines.size(); ++i) {
            int lineNo = (int)i + 1;
            bool last = i + 1 == lines.size();
            // An empty last piece is only what follows the final line break and passes silently.
            // Any earlier empty line ends the table, which hides all rows below it, so that one is
            // reported.
            if (lines[i].empty()) {
                if (!last)
                    add(t->file, lineNo, "-", "blank line ends the table: the rows below it are not read");
                break;
            }
            auto fields = split(lines[i], "\t");
            if (fields.size() != headerCount) {
                add(t->file, lineNo, "-",
                    str((int)fields.size()) + " cells where the header has " + str((int)headerCount) +
                        ": the table ends here and the rows below it are not read");
                // Leaves the loop like the blank line does: rows after a wrong cell count are not
                // read, so judging them would only add confusing messages.
                stopReported = true;
                break;
            }
            // Text without a leading number also reads as 0 and lands here. The row gets no entry
            // in t->lines, because the reader skips it too and the indices have to stay in step.
            if (std::atoi(fields[0].c_str()) < 1) {
                add(t->file, lineNo, "id", "id below 1: the row is skipped");
                continue;
            }
            t->lines.push_back(lineNo);
            // Read as unsigned char, because with a signed char the bytes from 128 up would be
            // negative and never pass the test. One message per row is enough.
            for (unsigned char ch : lines[i])
                if (ch >= 128) {
                    add(t->file, lineNo, "-", "non-ASCII text: the screens read table texts as GB2312");
                    break;
                }
            // Turning the number back into text catches forms that isInt lets through: "007"
            // becomes 7 and then "7", which differs from the cell.
            if (!isInt(fields[0]) || str(toInt(fields[0])) != fields[0])
                add(t->file, lineNo, "id", "id '" + fields[0] + "' is not written as a plain number");
            // Compares the written text, so "7" and "07" do not meet here; the check before this
            // one reports the second form anyway.
            if (!ids.insert(fields[0]).second) add(t->file, lineNo, "id", "duplicate id " + fields[0]);
        }
        // Cross-check of the two readings. Both counts include the header, hence the minus 1 in
        // the message. When they differ, the positions given for this table are not reliable.
        if ((int)t->lines.size() != t->reader.GetRecoderCount())
            add(t->file, 0, "-",
                "the table reader took " + str(t->reader.GetRecoderCount() - 1) +
                    " rows where the file has " + str((int)t->lines.size() - 1));
        if (t->reader.stoppedEarly() && !stopReported)
            add(t->file, 0, "-", "the table reader stopped before the end of the file");

        // Columns and cell formats.
        RecoderItem* header = t->row(0);
        for (const auto& c : cols) {
            if (!header || header->String2Index(c.name) < 0) {
                add(t->file, 2, c.name, "missing column");
                // Without the column there are no cells to judge, and going on would add one
                // message for each row.
                continue;
            }
            for (int i = 1; i < t->count(); ++i) {
                const std::string& v = t->row(i)->Get(c.name).str();
                if (v.empty()) {
                    // Empty cells end here whether allowed or not, so checkFormat sees only filled
                    // ones in this loop.
                    if (!c.optional) add(t->file, t->line(i), c.name, "empty cell");
                    continue;
                }
                std::string err = checkFormat(c.kind, v);
                if (!err.empty()) add(t->file, t->line(i), c.name, err + " (cell '" + v + "')");
            }
        }
        // Moved in last, since t is empty afterwards. Rules see the table only once its rows,
        // lines and messages are complete.
        tables[name] = std::move(t);
    }

    // Reads the settings twice as well: CIniFile supplies the values, and the scan below notes the
    // line of each key, which the messages of checkIni need.
    void loadIni() {
        bool ok = false;
        std::string text = readFile("gameconfig.ini", &ok);
        if (!ok) {
            add("gameconfig.ini", 0, "-", "missing file");
            return;
        }
        if (!ini.Open(text, "gameconfig.ini"))
            add("gameconfig.ini", 0, "-", "the file is not read to its end");
        auto lines = textLines(text);
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string l = BaseFunction::MakeStringClean(lines[i]);
            if (l.empty() || l[0] == ';' || l[0] == '#') continue;
            if (l[0] == '[') {
                add("gameconfig.ini", (int)i + 1, "-",
                    "section header: keys are looked up in the section opened last only, keep the file flat");
                // Only a message; the scan goes on, so keys below the section header still get
                // their lines.
                continue;
            }
            size_t eq = l.find('=');
            // A key must begin with a plain letter from a to z in either case. A line such as
            // "1abc=5" or one without '=' is reported and gets no entry.
            bool letter = (l[0] >= 'a' && l[0] <= 'z') || (l[0] >= 'A' && l[0] <= 'Z');
            if (!letter || eq == std::string::npos) {
                add("gameconfig.ini", (int)i + 1, "-", "line is ignored by the reader");
                continue;
            }
            std::string key = BaseFunction::MakeStringClean(l.substr(0, eq));
            if (iniLines.count(key))
                add("gameconfig.ini", (int)i + 1, key, "key given twice; the later one wins");
            // Overwrites an earlier entry on purpose: the later value is the one that counts, so
            // messages about the key should point at its line.
            iniLines[key] = (int)i + 1;
        }
    }

    // ------------------------------------------------------------ lookups
    Table* table(const std::string& name) {
        // find and not [], because the latter would add an empty entry for an unknown name, and
        // the null pointer inside it would look like a loaded table.
        auto it = tables.find(name);
        return it == tables.end() ? nullptr : it->second.get();
    }

    RecoderItem* find(const std::string& name, int id) {
        Table* t = table(name);
        // Ids below 1 never name a row, so they give null without asking the reader. Callers can
        // pass a cell's number directly and treat null as "names nothing".
        return t && id >= 1 ? t->reader.FindRecoderById(id) : nullptr;
    }

    // The row index of a row pointer (for line numbers).
    int indexOf(const Table* t, const RecoderItem* r) {
        // Compares addresses, so the pointer must come from this very table. 0, the header's
        // index, is returned when nothing matches. It is needed where find gave a row without
        // telling its place.
        for (int i = 1; i < t->count(); ++i)
            if (t->row(i) == r) return i;
        return 0;
    }

    // Calls f(row index, row) for every data row.
    void rows(const std::string& name, const std::function<void(int, RecoderItem&)>& f) {
        Table* t = table(name);
        if (!t) return;
        // Starts at 1 to leave out the header. A table that was never loaded gives no calls at
        // all, so the rules need no test of their own around this.
        for (int i = 1; i < t->count(); ++i) f(i, *t->row(i));
    }

    // cell, icell and ncell give a cell as text, whole number or real. None of them judges it:
    // loadTable has already reported a malformed cell, and here it simply reads as whatever the
    // conversion makes of it.
    static const std::string& cell(RecoderItem& r, const char* col) { return r.Get(col).str(); }
    static int icell(RecoderItem& r, const char* col) { return (int)r.Get(col); }
    static double ncell(RecoderItem& r, const char* col) { return toNum(r.Get(col).str()); }

    // A cell that names a row of another table; 0 (and, when allowed, empty) names none.
    void ref(const At& at, const std::string& target, int id, bool zeroOk = true) {
        // Only an exact 0 is excused. A negative id finds no row and is reported even where 0 is
        // allowed; with zeroOk false the cell must name a row.
        if (id == 0 && zeroOk) return;
        if (!find(target, id)) add(at, "no " + target + ".txt row with id " + str(id));
    }

    void soundRef(const At& at, int id) {
        // 0 names no sound and is always allowed, other than in ref, where the caller decides.
        if (id == 0) return;
        if (!find("sound", id)) add(at, "no sound.txt row with id " + str(id));
    }

    void soundList(const At& at, const std::string& text) {
        if (!allInts(split(text, "_"))) return;  // the format check reports it
        for (const auto& p : split(text, "_")) soundRef(at, toInt(p));
    }

    // Looks up the keys gathered by checkMessages, so it is of use only after that has run.
    void msgRef(const At& at, const std::string& key, bool emptyOk) {
        if (key.empty()) {
            if (!emptyOk) add(at, "empty message key");
            return;
        }
        if (!msgKeys.count(key)) add(at, "no msg.txt row named '" + key + "'");
    }

    void asset(const At& at, const std::string& path) {
        // Only collects; checkAssetPaths resolves the list later if asset checks are on. The file
        // line is worked out now, so the entry needs no pointer to the table. Empty paths are left
        // out because a required empty cell has its message already.
        if (!path.empty()) assets.push_back({at.t->file, at.t->line(at.row), at.col, path});
    }

    // A level formula that must be at least min at every level from 1 to maxLevel.
    void formulaAtLeast(const At& at, const std::string& text, double min, int maxLevel) {
        // A malformed formula has been reported; evaluating it would use the parser's defaults and
        // add a misleading second message.
        if (!checkFormula(text).empty()) return;
        // The clamp makes sure that level 1 is tested even when max_level is 0 or negative.
        for (int l = 1; l <= std::clamp(maxLevel, 1, kMaxLevelsChecked); ++l) {
            double v = CStrParse::calcLevelData(text, l);
            // Stops at the first level that fails. For "5|3_-2" and a minimum of 1 the values are
            // 5, 3, 1 and -1, so the message names level 4.
            if (v < min) {
                std::ostringstream s;
                s << "is " << v << " at level " << l << ", below " << min;
                add(at, s.str());
                return;
            }
        }
    }

    // The items of a reward list, by item type.
    void itemRefs(const At& at, const std::string& text) {
        // A malformed list is left to the format check, and an empty one has nothing to look up.
        if (!checkFormat(Kind::Items, text).empty() || text.empty()) return;
        std::vector<TypeIdNum> items;
        CStrParse::readStringData(text, items);
        for (const auto& it : items) {
            // The type decides what the id means: 1 to 6 carry only a count, 7 and 12 need no
            // check, 8 names a tool, 9 and 10 a gun, 11 and 13 a monster, 14 a store row. A new
            // type needs a case here and a wider range in rewardTypeKnown.
            switch (it.type) {
                case 1:
                case 2:
                case 3:
                case 4:
                case 5:
                case 6:
                    if (it.num < 1) add(at, "item of type " + str(it.type) + " with a count below 1");
                    break;
                case 7:
                case 12:
                    break;
                case 8: {
                    // Existence is tested first, because the ownership test reads a cell of the
                    // found row.
                    RecoderItem* r = find("tool", it.id);
                    if (!r)
                        add(at, "no tool.txt row with id " + str(it.id));
                    else if (icell(*r, "cost_type") < 1)
                        add(at, "tool " + str(it.id) + " can never be owned (its cost_type is below 1)");
                    break;
                }
                case 9:
                case 10:
                    ref(at, "weapon", it.id, false);
                    break;
                case 11: {
                    // Type 11 wants a monster row that is an ally or boat, so finding the row is
                    // not enough, while type 13 below is satisfied with any monster row.
                    RecoderItem* r = find("monster", it.id);
                    if (!r)
                        add(at, "no monster.txt row with id " + str(it.id));
                    else if (icell(*r, "isAlly") < 1)
                        add(at, "monster " + str(it.id) + " is not an ally or boat");
                    break;
                }
                case 13:
                    ref(at, "monster", it.id, false);
                    break;
                case 14:
                    ref(at, "store", it.id, false);
                    break;
                default:
                    add(at, "unknown item type " + str(it.type));
            }
        }
    }

    // ------------------------------------------------------------ the settings
    bool hasKey(const char* key) {
        CSessionItem* s = ini.current();
        // An absent key yields the shared NIL item, so its address tells whether the key exists.
        // Comparing the text would take a key with an empty value for a missing one.
        return s && &(*s)[key] != &GirdItem::NIL();
    }
    // Gives an empty text for an absent key, and iniInt then gives 0. That looks like a real
    // value, so rules ask hasKey before they compare.
    std::string iniText(const char* key) { return hasKey(key) ? (*ini.current())[key].str() : std::string(); }
    int iniInt(const char* key) { return toInt(iniText(key)); }
    int iniLine(const char* key) {
        auto it = iniLines.find(key);
        // 0 when the scan met no such key, which marks a message about the file as a whole.
        return it == iniLines.end() ? 0 : it->second;
    }
    void iniProblem(const char* key, const std::string& what) {
        add("gameconfig.ini", iniLine(key), key, what);
    }

    void iniAtLeast(const char* key, int min, const std::string& why) {
        // Stays silent when the key is absent, because checkIni reports that once by itself. A
        // value that is not a number reads as 0 or its leading digits and may be reported here in
        // addition to its format.
        if (hasKey(key) && iniInt(key) < min) iniProblem(key, "must be at least " + str(min) + ": " + why);
    }

    void checkIni() {
        // Without a current section there is nothing to look up, and each key would be called
        // missing although loadIni has already reported a missing file.
        if (ini.current() == nullptr) return;
        // First pass: each expected key must be there and have the right form. The rules further
        // down deal with what the values mean, and most of them test the form again before they
        // use it.
        for (const auto& [key, kind] : iniKeys()) {
            if (!hasKey(key)) {
                add("gameconfig.ini", 0, key, "missing key");
                continue;
            }
            std::string v = iniText(key);
            std::string err;
            switch (kind) {
                case IniKind::Int:
                    err = checkFormat(Kind::Int, v);
                    break;
                case IniKind::Num:
                    err = checkFormat(Kind::Num, v);
                    break;
                case IniKind::Text:
                    break;
                case IniKind::Range:
                    err = checkFormat(Kind::Range, v);
                    break;
                case IniKind::Point:
                    err = checkFormat(Kind::Point, v);
                    break;
                case IniKind::Rect: {
                    auto f = split(v, "_");
                    // A setting needs all four numbers, whereas a rectangle cell in a table may
                    // leave out width and height.
                    err = f.size() == 4 && allNums(f) ? "" : "expected a rectangle x_y_w_h";
                    break;
                }
                case IniKind::Ids:
                    // Exactly two whole numbers per entry. The parser would ignore a third field
                    // and drop a single one, so the list it returns could differ from what is
                    // written.
                    err = allIdNums(v) ? "" : "expected id_number|...";
                    break;
                case IniKind::Items:
                    err = checkFormat(Kind::Items, v);
                    break;
                case IniKind::TypeMinMax:
                    // The first bad entry sets err and leaves the loop; the break after the loop
                    // is the one that leaves the switch.
                    for (const auto& e : split(v, "|")) {
                        auto f = split(e, "_");
                        if (f.size() != 3 || !allInts(f) || toInt(f[1]) > toInt(f[2])) {
                            err = "entry '" + e + "' is not type_min_max";
                            break;
                        }
                    }
                    break;
            }
            if (!err.empty()) iniProblem(key, err + " (value '" + v + "')");
        }
        // Second pass, the other way round: each key found in the file is searched in the list of
        // known ones, which uncovers misspelled names.
        for (const auto& [key, line] : iniLines) {
            bool known = false;
            for (const auto& k : iniKeys()) known = known || key == k.first;
            if (!known) add("gameconfig.ini", line, key, "key the game does not read");
        }

        // Values that would stall or break the game.
        iniAtLeast("show_game_over", 1, "below 1 no battle ever ends");
        iniAtLeast("anger_max", 1, "the rage bar needs a size");
        iniAtLeast("player_energy_interval", 1, "below 1 energy never comes back");
        iniAtLeast("loading_wait", 1, "below 1 the loading bar never reaches 100 %");
        iniAtLeast("bullet_frame_max", 10,
                   "rage volley bullets carry the index 10 and strike only up to this value");
        iniAtLeast("bird_back_rand", 1, "it bounds a random offset");
        iniAtLeast("bird_back_rand_y", 1, "it bounds a random offset");
        iniAtLeast("rand_times", 1, "the slot machine needs plays");
        iniAtLeast("default_energy_max", 1, "a new player needs energy");
        iniAtLeast("default_level", 1, "levels start at 1");
        iniAtLeast("default_curlevel", 1, "levels start at 1");
        iniAtLeast("ui_reborn_breadnum", 1, "below 1 a revive is refused");
        iniAtLeast("shop_gun_space_num", 1, "at least one gun must fit");
        iniAtLeast("login_big_boxNum", 1, "the big box must give something");
        for (const char* key :
             {"create_monster_tick", "create_monster_tick_long", "create_monster_tick_num"}) {
            // checkRange comes before the split, so the first piece is known to be a whole number
            // when it is converted. Only the lower end needs a test, since the upper one is not
            // below it.
            if (hasKey(key) && checkRange(iniText(key)).empty() && toInt(split(iniText(key), "_")[0]) < 1)
                iniProblem(key, "the lower end must be at least 1");
        }
        if (hasKey("boat_hit_area")) {
            auto f = split(iniText("boat_hit_area"), "_");
            // A width of 50 is refused and 51 passes; a height of 2 passes. Size and form are
            // tested first because the fields are used by index.
            if (f.size() == 4 && allNums(f) && (toNum(f[2]) <= 50 || toNum(f[3]) < 2))
                iniProblem("boat_hit_area", "the boat area must be wider than 50 and at least 2 high");
        }

        // A slot-machine battle lends one gun and then two more guns or tools of the player's.
        if (hasKey("default_weapon") && hasKey("default_tool") && allIdNums(iniText("default_weapon")) &&
            allIdNums(iniText("default_tool"))) {
            std::vector<IdNum> guns, tools;
            CStrParse::readStringData(iniText("default_weapon"), guns);
            CStrParse::readStringData(iniText("default_tool"), tools);
            // The first gun does not count. Two guns and one tool make 2 - 1 + 1 = 2 and pass; one
            // gun and one tool make 1 and are reported. The form was tested before, so no entry
            // has been dropped by the parser.
            if ((int)guns.size() - 1 + (int)tools.size() < 2)
                iniProblem("default_tool",
                           "a new player needs at least two guns or tools besides the first gun, "
                           "or the slot machine has nothing to lend");
        }

        // Ids that name rows.
        auto idsOf = [&](const char* key, const char* target, const std::function<void(int, int)>& more) {
            // Common part for settings that list id_number pairs. The extra rule "more" is called
            // only for an id whose row exists, which is why the rules passed in below read cells
            // from the result of find without testing it for null.
            if (!hasKey(key) || !allIdNums(iniText(key))) return;
            std::vector<IdNum> list;
            CStrParse::readStringData(iniText(key), list);
            if (list.empty()) iniProblem(key, "names nothing");
            for (const auto& e : list) {
                if (!find(target, e.id))
                    iniProblem(key, std::string("no ") + target + ".txt row with id " + str(e.id));
                else if (more)
                    more(e.id, e.num);
            }
        };
        // The second number of a pair means something different for each key: a level for guns, a
        // count for tools, and for allies it is not looked at.
        idsOf("default_weapon", "weapon", [&](int id, int level) {
            if (level < 1) iniProblem("default_weapon", "gun " + str(id) + " with a level below 1");
        });
        idsOf("default_tool", "tool", [&](int id, int count) {
            RecoderItem* r = find("tool", id);
            if (icell(*r, "cost_type") < 1)
                iniProblem("default_tool", "tool " + str(id) + " can never be owned");
            if (count < 1) iniProblem("default_tool", "tool " + str(id) + " with a count below 1");
        });
        idsOf("default_ally", "monster", [&](int id, int) {
            RecoderItem* r = find("monster", id);
            if (icell(*r, "isAlly") < 1)
                iniProblem("default_ally", "monster " + str(id) + " is not an ally or boat");
        });
        // Both keys must name an existing step; whether the chain from the first really reaches
        // the second is tested in checkGuide.
        if (hasKey("guide_first_id") && !find("guide", iniInt("guide_first_id")))
            iniProblem("guide_first_id", "no guide.txt row with id " + iniText("guide_first_id"));
        if (hasKey("guide_battle_id") && !find("guide", iniInt("guide_battle_id")))
            iniProblem("guide_battle_id", "no guide.txt row with id " + iniText("guide_battle_id"));
        if (hasKey("guide_first_drop_id")) {
            // A setting that names a single tool gets the same two tests as the tool entries of a
            // reward list: the row exists and the tool can be owned.
            RecoderItem* r = find("tool", iniInt("guide_first_drop_id"));
            if (!r)
                iniProblem("guide_first_drop_id",
                           "no tool.txt row with id " + iniText("guide_first_drop_id"));
            else if (icell(*r, "cost_type") < 1)
                iniProblem("guide_first_drop_id", "the tutorial drops a tool that can never be owned");
        }
        if (hasKey("pve_start_help") && checkRange(iniText("pve_start_help")).empty()) {
            auto f = split(iniText("pve_start_help"), "_");
            // Both ends are 64 bits wide so that adding the cap to a large lower end cannot
            // overflow. The cap limits a mistyped range to 1001 lookups.
            long long lo = toInt(f[0]), hi = std::min<long long>(toInt(f[1]), lo + kMaxLevelsChecked);
            // Both ends are included: "1_3" asks for ui_help1, ui_help2 and ui_help3. With no
            // message keys at all nothing is reported, since the missing table is then the real
            // problem.
            for (long long n = lo; n <= hi; ++n)
                if (!msgKeys.empty() && !msgKeys.count("ui_help" + std::to_string(n)))
                    iniProblem("pve_start_help", "no msg.txt row named 'ui_help" + std::to_string(n) + "'");
        }
        if (hasKey("login_big_box")) {
            for (const auto& e : split(iniText("login_big_box"), "|")) {
                auto f = split(e, "_");
                // Entries with a wrong form were reported in the first pass, so only well-formed
                // ones are asked for their type.
                if (f.size() == 3 && allInts(f) && !rewardTypeKnown(toInt(f[0])))
                    iniProblem("login_big_box", "unknown item type " + f[0]);
            }
        }
    }

    static bool allIdNums(const std::string& v) {
        // Each entry needs exactly two whole numbers. Rules use this as a guard before parsing, so
        // that the number of parsed pairs equals the number of written entries.
        for (const auto& e : split(v, "|")) {
            auto f = split(e, "_");
            if (f.size() != 2 || !allInts(f)) return false;
        }
        return true;
    }

    // Covers the same types as the switch in itemRefs; the two have to be changed together.
    static bool rewardTypeKnown(int type) { return (type >= 1 && type <= 14); }

    // ------------------------------------------------------------ messages
    void checkMessages() {
        // Gathers the name column into msgKeys, which checkIni and msgRef read later, and then
        // asks for the keys that the code itself uses.
        Table* t = table("msg");
        rows("msg", [&](int i, RecoderItem& r) {
            const std::string& key = cell(r, "name");
            // An empty key has been reported by loadTable; adding it to the set would let another
            // empty key pass as a duplicate.
            if (key.empty()) return;
            if (!msgKeys.insert(key).second) add({t, i, "name"}, "message key '" + key + "' given twice");
            // Unsigned for the same reason as in loadTable. Only 32 to 126 pass, so tabs and other
            // control characters are reported as well as bytes from 127 up, once per text.
            for (unsigned char c : cell(r, "des"))
                if (c < 32 || c > 126) {
                    add({t, i, "des"}, "message text is not plain ASCII");
                    break;
                }
        });
        if (!t || !t->present) return;
        for (const char* key : kCodeMessages)
            if (!msgKeys.count(key)) add(t->file, 0, "name", std::string("no message named '") + key + "'");
    }

    // ------------------------------------------------------------ sounds and effects
    void checkSounds() {
        Table* t = table("sound");
        rows("sound", [&](int i, RecoderItem& r) { asset({t, i, "path"}, cell(r, "path")); });
        if (!t || !t->present) return;
        // Both ends count, which makes 17 sounds that must have a row.
        for (int id = 1001; id <= 1017; ++id)
            if (!find("sound", id))
                add(t->file, 0, "id", "no sound with id " + str(id) + " (the game plays it)");
    }

    void checkEffects() {
        Table* t = table("effect");
        rows("effect", [&](int i, RecoderItem& r) {
            int start = icell(r, "start"), end = icell(r, "end");
            if (start < 1 || end < 1) add({t, i, "start"}, "frame numbers start at 1");
            // The difference is taken without its sign, so a sequence may run backwards: start 10
            // and end 3 make 8 frames. The work is done in 64 bits and capped because the distance
            // of two extreme numbers does not fit an int.
            int frames = (int)std::min<long long>(std::llabs((long long)end - start) + 1, INT32_MAX);
            for (const char* col : {"ani1", "ani2", "ani3"}) {
                const std::string& v = cell(r, col);
                if (v.empty() || !checkRange(v).empty()) continue;
                auto f = split(v, "_");
                // Sub-ranges count from 1 within the effect and not by the sheet's own numbers.
                // With start 5 and end 14 there are 10 frames, so "1_10" fits and "5_14" is
                // reported.
                if (toInt(f[0]) < 1 || toInt(f[1]) > frames)
                    add({t, i, col}, "sub-range " + v + " lies outside the " + str(frames) + " frames");
            }
            if (icell(r, "callback") > frames)
                add({t, i, "callback"}, "callback frame beyond the last frame");
            if (cell(r, "name") != cell(r, "path"))
                add({t, i, "name"}, "frame-name prefix differs from the sheet path");
            // Stored without an extension, unlike the other two lists; checkAssetPaths adds
            // ".plist" and ".png" and wants both.
            effectSheets.push_back({t->file, t->line(i), "path", cell(r, "path")});
        });
        if (!t || !t->present) return;
        for (int id : kCodeEffects)
            if (!find("effect", id))
                add(t->file, 0, "id", "no effect with id " + str(id) + " (the game shows it)");
        // These columns may be empty for other effects, so the schema marks them optional and the
        // stricter demand for the two boxes is made here.
        for (int id : {31, 32}) {
            RecoderItem* r = find("effect", id);
            if (!r) continue;
            for (const char* col : {"ani1", "ani2", "ani3"})
                if (cell(*r, col).empty())
                    add({t, indexOf(t, r), col},
                        "this box plays three sub-ranges; " + std::string(col) + " is empty");
        }
    }

    // ------------------------------------------------------------ figures and roles
    void checkAvatars() {
        Table* t = table("avatar");
        rows("avatar", [&](int i, RecoderItem& r) {
            int move = icell(r, "move_type");
            // 3 is not among the accepted values, so this cannot be written as a simple range.
            if (move != 0 && move != 1 && move != 2 && move != 4 && move != 5)
                add({t, i, "move_type"}, "unknown move type " + str(move));
            std::string hit = cell(r, "hit_rect");
            // The form of hit_rect follows move_type: type 1 needs a list of at least four full
            // rectangles, the others a single one. This is why the schema lists the column as
            // text.
            if (move == 1) {
                std::string e = checkFormat(Kind::RectList, hit);
                if (!e.empty())
                    add({t, i, "hit_rect"}, "a dasher needs a list of rectangles: " + e);
                else if (split(hit, "|").size() < 4)
                    add({t, i, "hit_rect"}, "a dasher needs four rectangles (attack, then three run poses)");
            } else {
                std::string e = checkFormat(Kind::Rect, hit);
                if (!e.empty()) add({t, i, "hit_rect"}, e);
            }
            if (move == 2 || move == 4) {
                auto f = split(cell(r, "flypos"), "_");
                // The schema has checked that flypos is a point; the size and number tests repeat
                // it only so that a malformed cell is not read by index.
                if (f.size() == 2 && allNums(f) && (toNum(f[0]) < 1 || toNum(f[1]) < 1))
                    add({t, i, "flypos"}, "both numbers must be at least 1 for crows and sneaks");
            }
            if (cell(r, "role").empty()) add({t, i, "role"}, "no armature name");
            for (const char* col : {"png", "plist", "xml"}) asset({t, i, col}, cell(r, col));
        });
        if (t && t->present && !find("avatar", 200))
            add(t->file, 0, "id", "no avatar with id 200 (always loaded before a battle)");
    }

    void checkRoles() {
        Table* t = table("role");
        rows("role", [&](int i, RecoderItem& r) {
            // The row's own id is used below as an avatar id, in addition to the avatar column.
            // Both have to exist, since battle and shop take the figure from different places.
            int id = toInt(cell(r, "id"));
            ref({t, i, "avatar"}, "avatar", icell(r, "avatar"), false);
            if (!find("avatar", id)) add({t, i, "id"}, "the shop shows a role by the avatar row of its id");
            // Role 1 is exempt, because every new player has it and its price is never asked.
            if (id != 1 && icell(r, "unlock_cost") < 1)
                add({t, i, "unlock_cost"}, "price below 1: cannot be unlocked");
            costType({t, i, "unlock_cost_type"}, icell(r, "unlock_cost_type"));
            asset({t, i, "ui_bg"}, cell(r, "ui_bg"));
        });
        if (t && t->present && !find("role", 1)) add(t->file, 0, "id", "no role 1 (every new player has it)");
    }

    void costType(const At& at, int type) {
        if (type != 1 && type != 2) add(at, "currency must be 1 (coins) or 2 (gold)");
    }

    // ------------------------------------------------------------ buffs, bullets, skills
    void checkBuffs() {
        Table* t = table("buff");
        rows("buff", [&](int i, RecoderItem& r) {
            int type = icell(r, "type");
            if (type != 0 && type != 1) add({t, i, "type"}, "type must be 0 (ticking) or 1 (timed)");
            // The two types use different columns: a ticking buff needs times and time_interval, a
            // timed one the formula in time. The columns of the other type may hold any
            // well-formed value.
            if (type == 0) {
                if (icell(r, "times") < 1) add({t, i, "times"}, "a ticking buff needs at least one tick");
                if (ncell(r, "time_interval") <= 0)
                    add({t, i, "time_interval"}, "a ticking buff needs an interval");
            }
            // Tested at levels 1 to 10; 0.01 serves as the smallest duration that still counts as
            // above 0.
            if (type == 1) formulaAtLeast({t, i, "time"}, cell(r, "time"), 0.01, 10);
            int isfire = icell(r, "isfire");
            if (isfire < -1 || isfire > 1) add({t, i, "isfire"}, "must be -1, 0 or 1");
            int e = icell(r, "effect_monster");
            if (e == 1000) {
                ref({t, i, "effect_monster"}, "effect", 1000);
            } else if (e >= 1) {
                ref({t, i, "effect_monster"}, "effect", e);
                // Effect 33 brings in effect 34 as well, so a buff that shows 33 needs both rows.
                if (e == 33) ref({t, i, "effect_monster"}, "effect", 34);
            }
        });
        if (t && t->present)
            for (int id : kCodeBuffs)
                if (!find("buff", id))
                    add(t->file, 0, "id", "no buff with id " + str(id) + " (the game gives it)");
    }

    void checkBullets() {
        Table* t = table("bullet");
        rows("bullet", [&](int i, RecoderItem& r) {
            // "effect" is an effect id (a body that plays an effect), or, for a frame bullet
            // ("maxframe" 1 or more), the prefix of its frame names.
            int effect = icell(r, "effect");
            // Together with effect this sorts bullets into three sorts: effect 1 or more plays an
            // effect, otherwise the bullet draws a picture, and maxframe decides whether that
            // picture comes from a run of frames.
            bool frames = icell(r, "maxframe") >= 1;
            if (effect >= 1) {
                ref({t, i, "effect"}, "effect", effect);
            } else {
                // With maxframe 0 the effect cell may only be a number such as "0"; a name there
                // would never be used. With maxframe 5 it is the other way round: a name is needed
                // and "0" is reported.
                if (!frames && !isInt(cell(r, "effect")))
                    add({t, i, "effect"},
                        "a frame-name prefix only serves a frame bullet (maxframe 1 or more)");
                if (frames && (cell(r, "effect").empty() || isInt(cell(r, "effect"))))
                    add({t, i, "effect"}, "a frame bullet needs the prefix of its frame names");
                if (cell(r, "pic").empty())
                    add({t, i, "pic"}, "the bullet needs its picture (its batch texture)");
                // The picture is collected only in this branch, so the pic cell of a bullet that
                // plays an effect is not looked up.
                asset({t, i, "pic"}, cell(r, "pic"));
            }
            if (frames) {
                // effpath has no extension in the table, so ".plist" is added before the entry
                // goes into frameSheets. The sheet is needed for frame bullets whichever way their
                // effect cell was read above.
                if (cell(r, "effpath").empty())
                    add({t, i, "effpath"}, "a frame bullet needs its sprite sheet");
                else
                    frameSheets.push_back({t->file, t->line(i), "effpath", cell(r, "effpath") + ".plist"});
            }
            ref({t, i, "explode"}, "effect", icell(r, "explode"));
            ref({t, i, "buffid"}, "buff", icell(r, "buffid"));
            soundList({t, i, "explode_sound"}, cell(r, "explode_sound"));
            int type = icell(r, "type");
            if (type != 0 && type != 1)
                add({t, i, "type"}, "type must be 0 (straight) or 1 (arc): it never moves");
            if (ncell(r, "speed") <= 0) add({t, i, "speed"}, "a bullet needs a speed above 0");
            // The cell was judged by loadTable already; the size test is repeated because
            // malformed cells still reach this point and the fields are used by index.
            auto hr = split(cell(r, "hit_range"), "_");
            if (hr.size() == 2 && allNums(hr) && (toNum(hr[0]) <= 0 || toNum(hr[1]) <= 0))
                add({t, i, "hit_range"}, "the blow needs a width and a height");
            // An attack of 0 is allowed, since only a negative one is below the minimum. Levels 1
            // to 20 are tested.
            formulaAtLeast({t, i, "attack"}, cell(r, "attack"), 0, 20);
        });
    }

    void checkSkills() {
        Table* t = table("skill");
        rows("skill", [&](int i, RecoderItem& r) {
            int sptype = icell(r, "sptype"), type = icell(r, "type");
            if (sptype < 0 || sptype > 4) add({t, i, "sptype"}, "unknown skill kind " + str(sptype));
            if (type != 0 && type != 1) add({t, i, "type"}, "type must be 0 (melee) or 1 (ranged)");
            ref({t, i, "bulletid"}, "bullet", icell(r, "bulletid"));
            ref({t, i, "tool_id"}, "tool", icell(r, "tool_id"));
            soundRef({t, i, "atk_sound"}, icell(r, "atk_sound"));
            soundRef({t, i, "sp_sound"}, icell(r, "sp_sound"));
            // sptype 4 is the exception: it may be ranged without naming a bullet or a tool.
            if (type == 1 && sptype != 4 && icell(r, "bulletid") < 1 && icell(r, "tool_id") < 1)
                add({t, i, "bulletid"}, "a ranged skill needs a bullet or a tool");
            if (icell(r, "atk_speed") < 1)
                add({t, i, "atk_speed"}, "the attack animation speed must be at least 1");
            // Means something different for each sptype: 1 reads it as a countdown range lo_hi, 2
            // as the gap between shots, and the others may hold a number or a range.
            std::string cd = cell(r, "continue_cd");
            if (sptype == 1) {
                // A summoner must name the monster it calls, so 0 is not accepted.
                ref({t, i, "call_id"}, "monster", icell(r, "call_id"), false);
                std::string e = checkRange(cd);
                if (!e.empty()) add({t, i, "continue_cd"}, "a summoner's countdown range: " + e);
                // call_pos is a box of width and height for a summoner, while sptype 2 below reads
                // the same column as a list of weights.
                auto cp = split(cell(r, "call_pos"), "_");
                if (cp.size() != 2 || !allInts(cp))
                    add({t, i, "call_pos"}, "a summoner's box must be width_height");
            } else if (!cd.empty() && !isNum(cd) && checkRange(cd) != "") {
                add({t, i, "continue_cd"}, "expected a number (cell '" + cd + "')");
            }
            if (sptype == 2) {
                auto w = split(cell(r, "call_pos"), "_");
                // One weight per possible number of shots, so three fields at most. The empty cell
                // is tested by itself because the column is optional for other skills.
                if (cell(r, "call_pos").empty() || w.size() > 3)
                    add({t, i, "call_pos"},
                        "a multi-shot skill needs the weights of one, two and three shots");
                // A range such as "3_5" passes the general test above but is no use as a gap, so
                // this kind of skill insists on a plain number above 0.
                if (!isNum(cd) || toNum(cd) <= 0)
                    add({t, i, "continue_cd"}, "a multi-shot skill needs the gap between its shots");
            }
            // Keeps the pause between attacks at 0.05 or more for levels 1 to 10.
            formulaAtLeast({t, i, "atk_cd"}, cell(r, "atk_cd"), 0.05, 10);
        });
    }

    // ------------------------------------------------------------ guns and tools
    void checkWeapons() {
        Table* t = table("weapon");
        if (t && t->present) {
            // Gun 1 has rules of its own, which need the row itself; indexOf then supplies its
            // place for the message.
            RecoderItem* first = find("weapon", 1);
            if (!first)
                add(t->file, 0, "id", "no gun 1 (the gun the saucer never takes)");
            else if (icell(*first, "nolimit") < 1)
                add({t, indexOf(t, first), "nolimit"},
                    "gun 1 keeps its rounds through a saucer theft: make it unlimited");
        }
        // Falls back to 10 when the setting is absent, so the frame rule below can still be
        // tested.
        int frameMax = hasKey("bullet_frame_max") ? iniInt("bullet_frame_max") : 10;
        rows("weapon", [&](int i, RecoderItem& r) {
            ref({t, i, "bulletid"}, "bullet", icell(r, "bulletid"), false);
            msgRef({t, i, "des"}, cell(r, "des"), false);
            msgRef({t, i, "atk_dec"}, cell(r, "atk_dec"), false);
            int maxLevel = icell(r, "max_level");
            if (maxLevel < 1) add({t, i, "max_level"}, "must be at least 1");
            // ui_des is optional in the schema because only guns with unlock_num below 1 need it.
            if (icell(r, "unlock_num") < 1) msgRef({t, i, "ui_des"}, cell(r, "ui_des"), false);
            soundList({t, i, "fire_sound"}, cell(r, "fire_sound"));
            soundRef({t, i, "load_sound"}, icell(r, "load_sound"));
            costType({t, i, "cost_type"}, icell(r, "cost_type"));
            formulaAtLeast({t, i, "clip"}, cell(r, "clip"), 1, maxLevel);
            // There is no upgrade from the last level, so with max_level 5 the cost is tested at
            // levels 1 to 4, and a gun with a single level needs none.
            if (maxLevel > 1)
                formulaAtLeast({t, i, "upgrade_cost"}, cell(r, "upgrade_cost"), 1, maxLevel - 1);
            bool unlimited = icell(r, "nolimit") >= 1;
            double ammMax = CStrParse::calcLevelData(cell(r, "amm_max"), 1);
            // Reports when the two signs of an unlimited gun disagree. nolimit 1 with amm_max 0
            // passes, and so does nolimit 0 with 30; nolimit 1 with 30 or nolimit 0 with 0 does
            // not. Only level 1 is looked at.
            if (unlimited != (ammMax < 1))
                add({t, i, "amm_max"},
                    "a gun has unlimited rounds exactly when nolimit is 1 and amm_max is below 1");
            if (!unlimited) {
                CostNum c;
                // An empty or malformed cell leaves the cost at -1, which the test below catches.
                // The schema allows an empty cell because unlimited guns sell no rounds.
                CStrParse::readStringData(cell(r, "buy_bullet"), c);
                if (c.cost < 1 || c.num < 1)
                    add({t, i, "buy_bullet"}, "rounds for sale need a price and an amount");
                // Four ranges that hand out rounds. For a gun with limited rounds a lower end of 0
                // could give nothing at all, while an unlimited gun may have it.
                for (const char* col : {"dropbullet", "ufo_dropbullet", "boss_reward", "lottery_bullet"}) {
                    auto f = split(cell(r, col), "_");
                    if (f.size() == 2 && allInts(f) && toInt(f[0]) < 1)
                        add({t, i, col}, "a gun with limited rounds must give at least 1");
                }
            }
            // Price and currency of the unlock matter only for guns that can be unlocked.
            if (icell(r, "can_unlock") >= 1) {
                if (icell(r, "unlock_cost") < 1)
                    add({t, i, "unlock_cost"}, "price below 1: cannot be unlocked");
                costType({t, i, "unlock_cost_type"}, icell(r, "unlock_cost_type"));
            }
            int ct = icell(r, "clip_type");
            if (ct != 0 && ct != 1) add({t, i, "clip_type"}, "must be 0 (icons) or 1 (bar)");
            int bulletnum = icell(r, "bulletnum"), maxframe = icell(r, "maxframe");
            if (bulletnum < 1) add({t, i, "bulletnum"}, "a shot needs at least one bullet");
            // The bullets of one shot are numbered upwards from maxframe, with 0 counting as 1.
            // With a limit of 10, maxframe 8 and three bullets end at 8 + 3 - 1 = 10 and pass;
            // maxframe 9 would end at 11.
            if (std::max(maxframe, 1) + bulletnum - 1 > frameMax)
                add({t, i, "maxframe"},
                    "bullets numbered above bullet_frame_max (" + str(frameMax) + ") never strike");
            if (ncell(r, "atk_speed") <= 0 || ncell(r, "load_speed") <= 0)
                add({t, i, "atk_speed"}, "animation speeds must be above 0");
            asset({t, i, "icon"}, cell(r, "icon"));
        });
    }

    void checkTools() {
        Table* t = table("tool");
        rows("tool", [&](int i, RecoderItem& r) {
            int type = icell(r, "type");
            // A tool with cost_type below 1 never belongs to the player, for example one that only
            // a monster throws. It needs the battle columns but none of the shop columns.
            bool owned = icell(r, "cost_type") >= 1;
            if (type < 1 || type > 6)
                add({t, i, "type"}, "unknown tool type " + str(type) + ": it does nothing");
            // Types 5 and 6 work through a skill, so there the skill is required. For the types
            // below, skillid is not looked at.
            if (type >= 5) ref({t, i, "skillid"}, "skill", icell(r, "skillid"), false);
            ref({t, i, "buffid"}, "buff", icell(r, "buffid"));
            ref({t, i, "explode"}, "effect", icell(r, "explode"));
            ref({t, i, "body_effect"}, "effect", icell(r, "body_effect"));
            soundRef({t, i, "throw_sound"}, icell(r, "throw_sound"));
            soundRef({t, i, "explode_sound"}, icell(r, "explode_sound"));
            if (ncell(r, "speed") <= 0) add({t, i, "speed"}, "a tool needs a flight speed above 0");
            auto range = split(cell(r, "range"), "_");
            if (range.size() == 2 && allNums(range) && (toNum(range[0]) <= 0 || toNum(range[1]) <= 0))
                add({t, i, "range"}, "the blast needs a width and a height");
            // hp is tested for type 3 only, at levels 1 to 10.
            if (type == 3) formulaAtLeast({t, i, "hp"}, cell(r, "hp"), 1, 10);
            asset({t, i, "pic"}, cell(r, "pic"));
            // broke_pic may be empty or hold several pictures; asset drops empty pieces, so no
            // test is needed here.
            for (const auto& p : split(cell(r, "broke_pic"), "|")) asset({t, i, "broke_pic"}, p);
            // The border between the two parts: all rules above apply to each tool, all below only
            // to tools a player can own. A new rule has to be placed on the right side of it.
            if (!owned) return;
            asset({t, i, "icon"}, cell(r, "icon"));
            msgRef({t, i, "des"}, cell(r, "des"), false);
            msgRef({t, i, "atk_dec"}, cell(r, "atk_dec"), false);
            if (icell(r, "unlock_num") < 1) msgRef({t, i, "des_ui"}, cell(r, "des_ui"), false);
            costType({t, i, "cost_type"}, icell(r, "cost_type"));
            int maxLevel = icell(r, "max_level");
            if (maxLevel < 1) add({t, i, "max_level"}, "must be at least 1");
            // With max_level 3 the upgrade cost is tested at levels 1 and 2, since the last level
            // has nothing to pay for.
            if (maxLevel > 1)
                formulaAtLeast({t, i, "upgrade_cost"}, cell(r, "upgrade_cost"), 1, maxLevel - 1);
            if (icell(r, "price") < 1) add({t, i, "price"}, "price below 1: pieces cannot be bought");
            if (icell(r, "store_count") < 1) add({t, i, "store_count"}, "a tool refill must give at least 1");
            if (icell(r, "count_max") < 1) add({t, i, "count_max"}, "must be at least 1");
            if (icell(r, "can_unlock") >= 1) {
                if (icell(r, "unlock_cost") < 1)
                    add({t, i, "unlock_cost"}, "price below 1: cannot be unlocked");
                costType({t, i, "unlock_cost_type"}, icell(r, "unlock_cost_type"));
            }
            // A reward that may come out as 0 would give nothing, so the lower end of both ranges
            // has to be 1 or more.
            for (const char* col : {"login_reward", "boss_reward"}) {
                auto f = split(cell(r, col), "_");
                if (f.size() == 2 && allInts(f) && toInt(f[0]) < 1) add({t, i, col}, "must give at least 1");
            }
        });
    }

    // ------------------------------------------------------------ monsters, allies, boats
    void checkMonsters() {
        Table* t = table("monster");
        int mages = 0;
        bool hasRaft = false;
        // A separate pass in advance: a boat of type 101 depends on one of type 100, which may
        // stand further down in the table.
        rows("monster", [&](int, RecoderItem& r) { hasRaft = hasRaft || icell(r, "isAlly") == 100; });
        rows("monster", [&](int i, RecoderItem& r) {
            // isAlly decides how the rest of the row is read. The same column can name a different
            // table for each kind: toolid is a tool for an enemy but a bullet for kind 3, and
            // avatar is an effect for kind 200. A new kind needs a branch of its own.
            int kind = icell(r, "isAlly");
            asset({t, i, "icon"}, cell(r, "icon"));
            msgRef({t, i, "des"}, cell(r, "des"), false);
            if (kind < 1) {
                // An enemy (or the saucer): it becomes a unit.
                ref({t, i, "avatar"}, "avatar", icell(r, "avatar"), false);
                ref({t, i, "skill"}, "skill", icell(r, "skill"), false);
                ref({t, i, "skill_s"}, "skill", icell(r, "skill_s"));
                ref({t, i, "toolid"}, "tool", icell(r, "toolid"));
                ref({t, i, "thunderbuff"}, "effect", icell(r, "thunderbuff"));
                // A monster that can become enraged switches to a second effect whose id is 100
                // higher: with thunderbuff 5 both 5 and 105 must exist.
                if (icell(r, "thunderbuff") >= 1 && icell(r, "hurt_change_percent") > 0)
                    ref({t, i, "thunderbuff"}, "effect", icell(r, "thunderbuff") + 100);
                soundList({t, i, "dead_sound"}, cell(r, "dead_sound"));
                int barrel = icell(r, "barrelhp"), hurt = icell(r, "hurt_change_percent");
                if (barrel < 0 || barrel > 100) add({t, i, "barrelhp"}, "a percentage from 0 to 100");
                if (hurt < 0 || hurt > 100) add({t, i, "hurt_change_percent"}, "a percentage from 0 to 100");
                // Health is tested for levels 1 to 30, because an enemy's level comes from the
                // level table and not from a max_level of its own.
                formulaAtLeast({t, i, "hp"}, cell(r, "hp"), 1, 30);
                if (ncell(r, "bodysize") <= 0) add({t, i, "bodysize"}, "the figure needs a size above 0");
                // The two rows are looked up again since ref only reports and does not return
                // them. Either may be null here, which has its message already.
                RecoderItem* sk = find("skill", icell(r, "skill"));
                RecoderItem* av = find("avatar", icell(r, "avatar"));
                if (sk && av && icell(*av, "move_type") == 5 && ncell(*sk, "speed") <= 0)
                    add({t, i, "skill"}, "a hopper needs a speed above 0 or it never lands");
            } else if (kind == 1 || kind == 2) {
                ref({t, i, "avatar"}, "avatar", icell(r, "avatar"), false);
                ref({t, i, "skill"}, "skill", icell(r, "skill"), false);
                auto p = split(cell(r, "birthpos"), "_");
                // The column accepts up to four numbers for other kinds, so the exact count for a
                // standing ally is tested here.
                if (p.size() != 2) add({t, i, "birthpos"}, "an ally stands at a point x_y");
                allyCosts(t, i, r);
                msgRef({t, i, "atk_dec"}, cell(r, "atk_dec"), false);
            } else if (kind == 3) {
                ref({t, i, "toolid"}, "bullet", icell(r, "toolid"), false);
                // The column holds a formula, and ncell reads only up to the '|', so this judges
                // the base: "2|1_1" counts as 2.
                if (ncell(r, "buff_def") < 1)
                    add({t, i, "buff_def"}, "the rage ally needs at least one volley");
                if (ncell(r, "hp") <= 0) add({t, i, "hp"}, "seconds between volleys must be above 0");
                if (icell(r, "skill_s") < 1) add({t, i, "skill_s"}, "a volley needs at least one bullet");
                auto a = split(cell(r, "birthpos"), "_");
                // The number of fields is tested first, so the fourth one is read only when it
                // exists. The height must be 1 or more.
                if (a.size() != 4 || toNum(a[3]) < 1)
                    add({t, i, "birthpos"}, "the landing area needs x_y_w_h, h at least 1");
                allyCosts(t, i, r);
                msgRef({t, i, "atk_dec"}, cell(r, "atk_dec"), false);
            } else if (kind == 200) {
                // For kind 200 the columns have meanings of their own: avatar an effect, barrelhp
                // a sound, hurt_change_percent a buff, thunderbuff the seconds between stabs and
                // dead_sound an x position. The percentage rules for enemies therefore must not be
                // applied here.
                ref({t, i, "avatar"}, "effect", icell(r, "avatar"), false);
                soundRef({t, i, "barrelhp"}, icell(r, "barrelhp"));
                ref({t, i, "hurt_change_percent"}, "buff", icell(r, "hurt_change_percent"), false);
                if (icell(r, "thunderbuff") < 1)
                    add({t, i, "thunderbuff"}, "seconds between stabs must be at least 1");
                if (!isInt(cell(r, "dead_sound"))) add({t, i, "dead_sound"}, "the x of the stab line");
                allyCosts(t, i, r);
            } else if (kind >= 100 && kind < 200) {
                // hasRaft was found in the pass before this one, so the order of the two boats in
                // the table does not matter.
                if (kind == 101 && !hasRaft)
                    add({t, i, "isAlly"}, "a boat of type 101 needs a boat of type 100");
                allyCosts(t, i, r);
                // Of the boats only kinds 100 to 109 have their health tested, here up to their
                // own max_level.
                if (kind <= 109) formulaAtLeast({t, i, "hp"}, cell(r, "hp"), 1, icell(r, "max_level"));
            } else if (kind >= 4) {
                // Reached by 4 to 99 and by anything above 200, since the known kinds have been
                // taken by the branches above.
                add({t, i, "isAlly"}, "unknown ally kind " + str(kind));
            }
            if (kind >= 1) {
                // All allies and boats are shown with these texts. The schema leaves the columns
                // optional because enemies have no use for them.
                msgRef({t, i, "unlock_des"}, cell(r, "unlock_des"), false);
                msgRef({t, i, "des_info"}, cell(r, "des_info"), false);
                if (icell(r, "can_unlock") == 2) ++mages;
            }
        });
        if (!t || !t->present) return;
        // None is as wrong as two, so the count is compared only after all rows have been seen.
        if (mages != 1)
            add(t->file, 0, "can_unlock", "exactly one ally must be the pack's mage (can_unlock 2)");
        RecoderItem* ufo = find("monster", 4000);
        if (!ufo) add(t->file, 0, "id", "no monster 4000 (the flying saucer)");
    }

    void allyCosts(const Table* t, int i, RecoderItem& r) {
        // Shared by all kinds that a player can own; enemies never get here.
        int maxLevel = icell(r, "max_level");
        if (maxLevel < 1) add({t, i, "max_level"}, "must be at least 1");
        if (maxLevel > 1) formulaAtLeast({t, i, "upgrade_cost"}, cell(r, "upgrade_cost"), 1, maxLevel - 1);
        costType({t, i, "costtype"}, icell(r, "costtype"));
        // Exactly 1 and not "1 or more" as for guns and tools: 2 marks the mage of the pack, for
        // which no price is asked here.
        if (icell(r, "can_unlock") == 1) {
            if (icell(r, "unlock_cost") < 1) add({t, i, "unlock_cost"}, "price below 1: cannot be unlocked");
            costType({t, i, "unlock_cost_type"}, icell(r, "unlock_cost_type"));
        }
    }

    int bossClass(int monsterId) {
        RecoderItem* m = find("monster", monsterId);
        RecoderItem* s = m ? find("skill", icell(*m, "skill")) : nullptr;
        // The sptype of the monster's first skill is its class: 0 is an ordinary monster, 1 or
        // more a boss. A missing monster or skill gives 0, so a broken id does not also count as a
        // boss.
        return s ? icell(*s, "sptype") : 0;
    }

    // ------------------------------------------------------------ levels
    void checkLevels() {
        Table* t = table("game");
        if (!t || !t->present) return;
        // Starts as an empty range: from 0 to -1 holds no ids and its length comes out as 0, so
        // without a usable setting all rows count as map levels.
        int lotteryLo = 0, lotteryHi = -1;
        if (hasKey("pve_lottery_id") && checkRange(iniText("pve_lottery_id")).empty()) {
            auto f = split(iniText("pve_lottery_id"), "_");
            lotteryLo = toInt(f[0]);
            lotteryHi = toInt(f[1]);
        }
        int rowsCount = t->count() - 1;
        // With 105 rows and the setting "101_105" this leaves 105 - 5 = 100 map levels. The range
        // must then begin at 101 and end at 105, or the slot-machine levels are not the last ones.
        int mapLevels = rowsCount - (lotteryHi - lotteryLo + 1);
        if (lotteryHi >= lotteryLo && (lotteryLo != mapLevels + 1 || lotteryHi != rowsCount))
            iniProblem("pve_lottery_id", "the slot-machine levels must be the last rows of game.txt (ids " +
                                             str(mapLevels + 1) + "_" + str(rowsCount) + ")");
        if (hasKey("unlock_slot") && iniInt("unlock_slot") > mapLevels)
            iniProblem("unlock_slot", "the slot machine would open after the last map level");
        // Collects the isboss values in use. They are looked up in boss_reward after the loop, so
        // that each one is reported once and not for each level.
        std::set<int> bossKinds;
        bool anyBox = false;
        // Monsters the player has been shown (the description before a battle), in map order.
        std::set<int> introduced;
        rows("game", [&](int i, RecoderItem& r) {
            int id = toInt(cell(r, "id"));
            // The ids must equal the row index, because the order of the rows is the order of the
            // map and checkIntroduced relies on walking it from the first level on.
            if (id != i)
                add({t, i, "id"}, "levels carry the ids 1, 2, 3... in map order; expected " + str(i));
            // -1 marks a slot-machine level, 0 an ordinary one, and 1 or more picks the row of
            // boss_reward with that index.
            int isboss = icell(r, "isboss");
            // Always false with the empty range above, so without the setting a level with -1 is
            // reported.
            bool lottery = id >= lotteryLo && id <= lotteryHi;
            if (lottery && isboss != -1) add({t, i, "isboss"}, "a slot-machine level has isboss -1");
            if (!lottery && isboss < 0) add({t, i, "isboss"}, "only slot-machine levels have isboss -1");
            if (isboss >= 1) {
                bossKinds.insert(isboss);
                asset({t, i, "boss_path"}, cell(r, "boss_path"));
                // boss_path is optional in the schema, because ordinary levels have no picture of
                // this kind.
                if (cell(r, "boss_path").empty())
                    add({t, i, "boss_path"}, "a boss level needs its map picture");
            }
            if (icell(r, "drop_box") >= 1) anyBox = true;
            if (icell(r, "energy") < 0) add({t, i, "energy"}, "must be 0 or more");
            // Energy grows back only up to its cap, which is the new player's energy.
            if (hasKey("default_energy_max") && icell(r, "energy") > iniInt("default_energy_max"))
                add({t, i, "energy"}, "costs more than the energy cap (default_energy_max " +
                                          iniText("default_energy_max") + "): the level can never start");
            if (icell(r, "hp") < 1) add({t, i, "hp"}, "the hero needs health");
            int barrel = icell(r, "barrel"), ratio = icell(r, "drop_ratio");
            if (barrel < 0 || barrel > 100) add({t, i, "barrel"}, "a percentage from 0 to 100");
            if (ratio < 0 || ratio > 100) add({t, i, "drop_ratio"}, "a percentage from 0 to 100");
            auto dt = split(cell(r, "drop_time"), "_");
            if (dt.size() == 2 && allInts(dt) && toInt(dt[0]) < 1)
                add({t, i, "drop_time"}, "the timed reward's lower end must be above 0");
            // The saucer's columns have to be well formed on every level, but their values matter
            // only where it appears.
            if (icell(r, "isUFO") >= 1) {
                auto tu = split(cell(r, "time_UFO"), "_");
                if (tu.size() == 2 && allInts(tu) && toInt(tu[0]) < 1)
                    add({t, i, "time_UFO"}, "the saucer's crossing interval must be above 0");
                if (split(cell(r, "ufo_drop_info"), "|").size() < 2)
                    add({t, i, "ufo_drop_info"}, "a saucer level needs the gun entry and the tool entry");
            }
            auto info = split(cell(r, "drop_info"), "_");
            // Each position has a fixed meaning, so a missing weight would shift none of the
            // others but leave the last one without a value.
            if (info.size() != 5)
                add({t, i, "drop_info"}, "five weights: coin, tool, health, rage, ammunition");
            if (split(cell(r, "drop_num"), "|").size() < 4)
                add({t, i, "drop_num"}, "four ranges: coin, tool, health, rage");
            auto lv = split(cell(r, "levels"), "_");
            if (lv.size() == 2 && allInts(lv) && toInt(lv[0]) < 1)
                add({t, i, "levels"}, "monster levels start at 1");
            itemRefs({t, i, "reward"}, cell(r, "reward"));
            // Filled rewards on such a level are harmless to parse but never paid out, so they
            // point to a mistake in the table.
            if (lottery && !cell(r, "reward").empty())
                add({t, i, "reward"}, "a slot-machine level never gives first-clear rewards");
            checkWaves(t, i, r, isboss);
            // Slot-machine levels stand outside the order of the map, so they neither introduce
            // monsters nor need them introduced.
            if (!lottery) checkIntroduced(t, i, r, introduced);
            for (const char* col : {"chat1", "chat2"}) checkChat({t, i, col}, cell(r, col));
        });
        // Rows are found here by their index column and not by id, because index is what isboss
        // refers to.
        Table* br = table("boss_reward");
        for (int kind : bossKinds)
            if (br && !br->reader.FindRecoder("index", str(kind).c_str()))
                add(t->file, 0, "isboss", "no boss_reward.txt row with index " + str(kind));
        // Ordinary levels with boxes use index 0, which bossKinds never holds since it takes only
        // values from 1 up.
        if (anyBox && br && !br->reader.FindRecoder("index", "0"))
            add(t->file, 0, "drop_box",
                "no boss_reward.txt row with index 0 for the boxes of ordinary levels");
    }

    // Before a battle the player is shown the monster of the level's first reward entry of item type 13
    // (once per level); that note is the only place a monster's description appears. So every enemy of a
    // map level's waves, and the saucer on a saucer level, is introduced on that level or an earlier one.
    void checkIntroduced(const Table* t, int i, RecoderItem& r, std::set<int>& introduced) {
        // The rewards are read before the waves, so a monster introduced on this very level counts
        // as known when its waves are looked at.
        const std::string& reward = cell(r, "reward");
        if (checkFormat(Kind::Items, reward).empty()) {
            std::vector<TypeIdNum> items;
            CStrParse::readStringData(reward, items);
            bool first = true;
            for (const auto& it : items) {
                if (it.type != 13) continue;
                if (!first) {
                    add({t, i, "reward"},
                        "only the first item of type 13 is introduced before the battle; monster " +
                            str(it.id) + " gets a map icon but never its description");
                    // A second entry does not reach the insert below, so its monster still counts
                    // as unknown.
                    continue;
                }
                first = false;
                RecoderItem* m = find("monster", it.id);
                if (m && icell(*m, "isAlly") != 0)
                    add({t, i, "reward"},
                        "item type 13 introduces an enemy; monster " + str(it.id) + " is not one");
                // Added even if the row is missing or wrong, because that has a message already
                // and a second one for the waves would not help.
                introduced.insert(it.id);
            }
        }
        // Filled by the wave parser with each id once, so a monster in several waves is asked
        // about once for the level.
        std::vector<int> seen;
        if (checkFormat(Kind::Waves, cell(r, "monsters")).empty()) {
            std::vector<GameMonsterData> waves;
            CStrParse::readStringData(cell(r, "monsters"), waves, seen);
        }
        // The saucer is in no wave, so it is added by hand for levels on which it appears.
        if (icell(r, "isUFO") >= 1) seen.push_back(4000);
        for (int id : seen) {
            RecoderItem* m = find("monster", id);
            // Missing monsters and allies are skipped here; checkWaves has a message for both.
            if (!m || icell(*m, "isAlly") != 0 || introduced.count(id)) continue;
            add({t, i, id == 4000 ? "isUFO" : "monsters"},
                "monster " + str(id) + " appears before any level introduces it (a reward entry 13_" +
                    str(id) + "_1 on its first level)");
            introduced.insert(id);  // reported once
        }
    }

    void checkWaves(const Table* t, int i, RecoderItem& r, int isboss) {
        const std::string& text = cell(r, "monsters");
        // Without well-formed waves the parser would take odd pieces for ids, and the rules below
        // would report monsters nobody wrote.
        if (!checkFormat(Kind::Waves, text).empty()) return;
        std::vector<GameMonsterData> waves;
        std::vector<int> ids;
        CStrParse::readStringData(text, waves, ids);
        At at{t, i, "monsters"};
        if (waves.empty() || waves[0].ids.empty()) add(at, "the first wave is empty");
        // The tutorial battle drops its tool, its rage and the drag hint at these kill counts.
        if (toInt(cell(r, "id")) == 1) {
            // Counts each monster in every wave, repeated ones too, since it is compared with kill
            // counts. The list ids would be too short for this, as it holds each id once.
            int total = 0;
            for (const auto& w : waves) total += (int)w.ids.size();
            for (const char* key : {"guide_first_drop", "guide_anger_drop", "guide_drop_group"})
                if (hasKey(key) && (iniInt(key) < 1 || iniInt(key) > total))
                    iniProblem(key, "the tutorial battle (level 1) has " + str(total) +
                                        " monsters; this kill count never comes");
        }
        int bosses = 0;
        // The figures loaded for this level: its wave monsters' and the saucer's.
        std::set<int> loaded = {200};
        // A loop of its own, because a monster of the first wave may summon one whose figure is
        // brought in by a later wave.
        for (int id : ids)
            if (RecoderItem* m = find("monster", id)) loaded.insert(icell(*m, "avatar"));
        for (int id : ids) {
            RecoderItem* m = find("monster", id);
            if (!m) {
                add(at, "no monster.txt row with id " + str(id));
                continue;
            }
            if (icell(*m, "isAlly") != 0) add(at, "monster " + str(id) + " is not an enemy");
            if (bossClass(id) >= 1) ++bosses;
            // Both skills are followed, since an enraged monster may turn into a summoner through
            // its second one.
            for (const char* col : {"skill", "skill_s"}) {
                RecoderItem* sk = find("skill", icell(*m, col));
                if (!sk || icell(*sk, "sptype") != 1) continue;
                int called = icell(*sk, "call_id");
                // A summoned boss would not be included in the count below, which looks at the
                // waves only.
                if (bossClass(called) >= 1) add(at, "monster " + str(id) + " summons a boss-class monster");
                RecoderItem* c = find("monster", called);
                // Compares figures and not monster ids: the summoned monster needs no place in a
                // wave if another one there uses the same avatar.
                if (c && !loaded.count(icell(*c, "avatar")))
                    add(at, "monster " + str(id) + " summons monster " + str(called) +
                                ", whose figure this level does not load (put one in a wave)");
            }
        }
        // Only the main skill decides what counts as a boss here; see bossClass.
        if (isboss >= 1 && bosses != 1)
            add(at, "a boss level needs exactly one boss-class monster (skill sptype 1 or more), it has " +
                        str(bosses));
        if (isboss < 1 && bosses > 0)
            add(at,
                "boss-class monsters (skill sptype 1 or more) report their own health as the battle's "
                "progress and belong on boss levels only");
        const std::string& conds = cell(r, "conds");
        if (!conds.empty() && checkFormat(Kind::Items, conds).empty()) {
            for (const auto& e : split(conds, "|")) {
                auto f = split(e, "_");
                // The second field is the mode and the first its value: "30_1" waits for 30
                // seconds. A missing second field would give mode 0, which is reported as a wait
                // without an end.
                int mode = f.size() >= 2 ? toInt(f[1]) : 0;
                if (mode != 1 && mode != 2)
                    add({t, i, "conds"}, "wait '" + e + "' never releases the next wave");
                // The value is judged for timed waits only, as mode 2 is no count of seconds.
                if (mode == 1 && toInt(f[0]) < 1) add({t, i, "conds"}, "a timed wait needs its seconds");
            }
        }
    }

    void checkChat(const At& at, const std::string& text) {
        // Dialogue is optional, and a malformed one has its message, so the fields can be used by
        // index below.
        if (text.empty() || !checkFormat(Kind::Chat, text).empty()) return;
        for (const auto& e : split(text, "|")) {
            auto f = split(e, "_");
            msgRef(at, f[0], false);
            // Asks for the speaker here because the parser would drop such a line without a word.
            if (!find("chat_role", toInt(f[1]))) add(at, "no chat_role.txt row with id " + f[1]);
        }
    }

    // ------------------------------------------------------------ tutorial
    void checkGuide() {
        Table* t = table("guide");
        // The chain from the first step must end (a step whose next has no row) without looping,
        // and pass the step that the tutorial battle waits for.
        if (t && t->present && hasKey("guide_first_id")) {
            std::set<int> seen;
            // Counts as passed when the setting is absent, so a missing key is not reported a
            // second time as an unreachable step.
            bool battleStep = !hasKey("guide_battle_id");
            int id = iniInt("guide_first_id");
            RecoderItem* from = nullptr;  // the step whose "next" led here
            // Follows next from step to step and ends at the first id without a row, normally 0.
            // The set of seen steps guarantees an end even when the chain runs in a circle.
            while (RecoderItem* r = find("guide", id)) {
                if (!seen.insert(id).second) {
                    // A step can be met again only after at least one has been passed, so from is
                    // set by the time it is used. The message names the step that leads back and
                    // not the one it leads to.
                    add({t, indexOf(t, from), "next"}, "the tutorial chain loops back to step " + str(id));
                    break;
                }
                battleStep = battleStep || id == iniInt("guide_battle_id");
                from = r;
                id = icell(*r, "next");
            }
            if (!battleStep)
                iniProblem("guide_battle_id",
                           "the tutorial chain from guide_first_id never reaches this step");
        }
        rows("guide", [&](int i, RecoderItem& r) {
            int type = icell(r, "type");
            if (type < 1 || type > 5)
                add({t, i, "type"}, "unknown step type " + str(type) + ": nothing ends it");
            // 0 ends the chain on purpose; any other number has to name a step. This looks at all
            // rows, including those the chain never reaches.
            int next = icell(r, "next");
            if (next != 0 && !find("guide", next))
                add({t, i, "next"}, "no guide.txt row with id " + str(next));
            // Each step must name the step to start again from, while addid may be 0.
            ref({t, i, "startid"}, "guide", icell(r, "startid"), false);
            ref({t, i, "addid"}, "guide", icell(r, "addid"));
            int win = icell(r, "bindwin");
            if (std::find(std::begin(kWindows), std::end(kWindows), win) == std::end(kWindows))
                add({t, i, "bindwin"}, "no window with id " + str(win));
            // Types 1 to 3 show the text, so only they need one; the schema lets the cell be empty
            // for the others.
            if ((type == 2 || type == 3 || type == 1) && cell(r, "txt").empty())
                add({t, i, "txt"}, "the overlay shows this text");
            // The shop registers these targets on the cards of fixed rows.
            static const std::map<int, std::pair<const char*, int>> shopTargets = {
                {10, {"weapon", 1}},     {11, {"weapon", 2}},     {12, {"weapon", 2}},
                {13, {"weapon", 2}},     {14, {"tool", 1}},       {15, {"tool", 1}},
                {16, {"tool", 1}},       {17, {"tool", 2}},       {18, {"tool", 2}},
                {19, {"tool", 2}},       {20, {"monster", 2000}}, {21, {"monster", 2001}},
                {22, {"monster", 2001}}, {23, {"monster", 3000}}, {24, {"monster", 3001}}};
            // Targets outside the list are not judged. The row on which a listed one depends
            // matters only in window 6 and for step types 1 and 3.
            auto target = shopTargets.find(icell(r, "bindbtn"));
            if (win == 6 && (type == 1 || type == 3) && target != shopTargets.end() &&
                !find(target->second.first, target->second.second))
                add({t, i, "bindbtn"}, std::string("the shop shows this target on the card of ") +
                                           target->second.first + " " + str(target->second.second) +
                                           ", which has no row");
        });
    }

    // ------------------------------------------------------------ store, sign-in, codes, boxes
    void checkStore() {
        Table* t = table("store");
        bool pack = false;
        rows("store", [&](int i, RecoderItem& r) {
            int other = icell(r, "othertype");
            asset({t, i, "icon"}, cell(r, "icon"));
            if (other == 6) {
                // Only the first pack row is examined; further rows of othertype 6 are passed
                // over.
                if (!pack) {
                    pack = true;
                    if (icell(r, "cost") < 1) add({t, i, "cost"}, "price below 1: the pack cannot be bought");
                    costType({t, i, "pay_type"}, icell(r, "pay_type"));
                    std::string e = checkFormat(Kind::Items, cell(r, "prop"));
                    if (!e.empty()) add({t, i, "prop"}, e);
                    itemRefs({t, i, "prop"}, cell(r, "prop"));
                }
                // Leaves before the rules for counted items, which do not fit the pack.
                return;
            }
            // The rules below are for store rows of type 5; rows of other types only have their
            // icon collected.
            if (icell(r, "type") != 5) return;
            if (other < 1 || other > 4) add({t, i, "othertype"}, "a counted store item has othertype 1 to 4");
            // Only the sum is tested, so one of the two may be 0 as long as the other is not.
            if (icell(r, "goods") + icell(r, "expend") < 1)
                add({t, i, "goods"}, "the item must count at least 1");
            if (other == 1 && !isInt(cell(r, "prop"))) add({t, i, "prop"}, "the coin bonus percent");
        });
        // Needs the whole table to have been seen, so it stands after the loop, as does the search
        // for the coin bonus row.
        if (t && t->present && !pack) add(t->file, 0, "othertype", "no special pack row (othertype 6)");
        if (t && t->present && !t->reader.FindRecoder("othertype", "1"))
            add(t->file, 0, "othertype", "no row of othertype 1 (the day-counted coin bonus)");
    }

    void checkLoginRewards() {
        Table* t = table("login_reward");
        // The count includes the header, so 7 days need 8 rows of the reader.
        if (t && t->present && t->count() - 1 < 7)
            add(t->file, 0, "-", "the sign-in needs a row for each of 7 days");
        // Worked out before the rewards are read, because an entry of type 8 picks its tool by
        // these weights and has no id of its own.
        bool toolsForSignIn = false;
        rows("tool", [&](int, RecoderItem& r) {
            toolsForSignIn = toolsForSignIn || (icell(r, "cost_type") >= 1 && icell(r, "tool_lottery") >= 1);
        });
        rows("login_reward", [&](int i, RecoderItem& r) {
            const std::string& v = cell(r, "reward");
            // The format is borrowed from the list of rectangles: four numbers per entry, here
            // type, weight, smallest and largest amount.
            if (!checkFormat(Kind::RectList, v).empty()) return;
            for (const auto& e : split(v, "|")) {
                auto f = split(e, "_");
                int type = toInt(f[0]);
                // Types 9, 10, 11 and 14 would have to name a row, for which an entry of this form
                // has no field.
                if (!rewardTypeKnown(type) || type == 9 || type == 10 || type == 11 || type == 14)
                    add({t, i, "reward"}, "item type " + f[0] + " cannot be given without an id");
                if (toNum(f[1]) < 0) add({t, i, "reward"}, "negative weight");
                // "3_10_5_2" is refused because 5 is above 2, and a smallest amount of 0 is
                // refused as well. Type 8 is exempt, since its amount is not taken from here.
                if (type != 8 && (toNum(f[2]) < 1 || toNum(f[2]) > toNum(f[3])))
                    add({t, i, "reward"}, "entry '" + e + "' needs 1 <= min <= max");
                if (type == 8 && !toolsForSignIn)
                    add({t, i, "reward"}, "no tool has a sign-in weight (tool_lottery)");
            }
        });
    }

    void checkCodes() {
        Table* t = table("code_exchange");
        std::set<std::string> codes;
        rows("code_exchange", [&](int i, RecoderItem& r) {
            const std::string& code = cell(r, "code");
            // size counts bytes, which is also what the message says.
            if (code.size() > 28) add({t, i, "code"}, "longer than 28 bytes: it cannot be typed in");
            if (code.find(' ') != std::string::npos)
                add({t, i, "code"}, "blanks are removed from typed codes");
            // Compared exactly as written, so two codes that differ only in upper and lower case
            // count as different.
            if (!codes.insert(code).second) add({t, i, "code"}, "code given twice");
            itemRefs({t, i, "reward"}, cell(r, "reward"));
        });
    }

    void checkBossRewards() {
        Table* t = table("boss_reward");
        rows("boss_reward", [&](int i, RecoderItem& r) {
            if (split(cell(r, "drop_info"), "_").size() != 5)
                add({t, i, "drop_info"}, "five weights: coin, bread, energy, tool, ammunition");
            auto ranges = split(cell(r, "drop_num"), "|");
            // Fewer than three is a fault, more than three is accepted; each range that is there
            // is tested below.
            if (ranges.size() < 3) add({t, i, "drop_num"}, "three ranges: coin, bread, energy");
            for (const auto& e : ranges) {
                auto f = split(e, "_");
                // The format was checked when loading, so this concerns the value only: "0_5" is
                // well formed but may come out as 0.
                if (f.size() == 2 && allInts(f) && toInt(f[0]) < 1)
                    add({t, i, "drop_num"}, "an amount of 0 ends the box's rolls early");
            }
            // The first name is written the way the schema and the table header have it; cells are
            // found by that exact text, so it can only be changed in all places together.
            for (const char* col : {"frist_click", "second_click"}) {
                auto f = split(cell(r, col), "_");
                if (f.size() == 2 && allInts(f) && toInt(f[0]) < 1)
                    add({t, i, col}, "a box must give at least one reward, or the battle never ends");
            }
        });
    }

    void checkChanges() {
        Table* t = table("change");
        rows("change", [&](int i, RecoderItem& r) {
            // The id of a row is itself a reference: it names the monster that the row changes.
            ref({t, i, "id"}, "monster", toInt(cell(r, "id")), false);
            int pct = icell(r, "drop_hat_percent");
            if (pct < 0 || pct > 100) add({t, i, "drop_hat_percent"}, "a percentage from 0 to 100");
        });
    }

    void checkChatRoles() {
        Table* t = table("chat_role");
        rows("chat_role", [&](int i, RecoderItem& r) { asset({t, i, "iconpath"}, cell(r, "iconpath")); });
        // The battle buffs have no group of rules of their own, so their icons are collected here
        // along with the speakers' pictures.
        Table* p = table("perbattlebuff");
        rows("perbattlebuff", [&](int i, RecoderItem& r) { asset({p, i, "icon"}, cell(r, "icon")); });
    }

    // ------------------------------------------------------------ assets (switchable)
    struct Asset {
        // Holds copies and the finished file line, so an entry stays usable without the table and
        // row it came from.
        std::string file;
        int line;
        std::string column;
        std::string path;
    };

    // The manifest is read by the game's own art catalogue, so the check passes exactly
    // the entries the game will size its placeholders from.
    void loadManifest() {
        // An explicit path wins over the manifest in the asset folder. Only a missing explicit one
        // is an error, because the default file may well not exist.
        std::string path = opt.artManifest.empty() ? opt.assetsDir + "/art_manifest.json" : opt.artManifest;
        std::ifstream in(path, std::ios::binary);
        // Without a manifest every asset must be a file; one that was named but cannot be
        // read is said on stderr (the check runs with the log at errors only).
        if (!in) {
            if (!opt.artManifest.empty())
                engine::logf(engine::LogLevel::Error, "data check: cannot read the art manifest %s",
                             path.c_str());
            return;
        }
        std::stringstream text;
        text << in.rdbuf();
        Json::Value root;
        // Parsed here only to find out whether the file is JSON at all and to say so; the
        // catalogue then gets the same text and reads it for itself.
        if (!engine::json::parse(text.str(), &root)) {
            engine::logf(engine::LogLevel::Error, "data check: art manifest %s is not JSON", path.c_str());
            return;
        }
        manifest.loadManifestText(text.str(), path);
    }

    bool resolves(const std::string& path) {
        // The manifest is asked first, and a path listed there passes without a file on the disk.
        return manifest.hasEntry(path) || BaseFunction::isFileExist(opt.assetsDir + "/" + path);
    }

    void checkAssetPaths() {
        // Has to come first, as resolves asks the catalogue that is filled here.
        loadManifest();
        for (const auto& a : assets)
            if (!checkFormat(Kind::Path, a.path).empty() || !resolves(a.path))
                add(a.file, a.line, a.column,
                    "asset '" + a.path + "' is neither a file nor in the art manifest");
        // These names already end in ".plist", so they are looked up as they are.
        for (const auto& a : frameSheets)
            if (!resolves(a.path)) add(a.file, a.line, a.column, "sprite sheet '" + a.path + "' is missing");
        // Each effect needs its description and its picture, and each one missing gets its own
        // message.
        for (const auto& a : effectSheets)
            for (const char* ext : {".plist", ".png"})
                if (!resolves(a.path + ext))
                    add(a.file, a.line, a.column, "sprite sheet '" + a.path + ext + "' is missing");
    }

    // Movement lengths in seconds from an animation descriptor, by movement name.
    std::map<std::string, double> movements(const std::string& path, std::string* error) {
        std::map<std::string, double> out;
        std::ifstream in(opt.assetsDir + "/" + path, std::ios::binary);
        if (!in) {
            *error = "missing";
            return out;
        }
        Json::Value root;
        Json::CharReaderBuilder b;
        std::string errs;
        if (!Json::parseFromStream(b, in, &root, &errs) || !root.isObject()) {
            *error = "not a JSON object";
            return out;
        }
        // Used when the file names no rate. If it has more than one of the three keys, the last
        // one in the list wins.
        double fps = 24;
        for (const char* key : {"fps", "frameRate", "frames_per_second"})
            if (root.isMember(key) && root[key].isNumeric()) fps = root[key].asDouble();
        // If the key is absent this is a null value, which is neither an array nor an object, so
        // the list stays empty and the error below is set.
        const Json::Value& mv = root["movements"];
        auto one = [&](const std::string& name, const Json::Value& m) {
            // A duration is taken as seconds and has priority. Otherwise frames are divided by the
            // rate: 36 frames at 24 per second last 1.5 seconds. A movement with neither is left
            // out, and attackLength then reports it as missing.
            if (m.isMember("duration") && m["duration"].isNumeric()) {
                out[name] = m["duration"].asDouble();
                return;
            }
            for (const char* key : {"frames", "frame_count", "frameCount"})
                if (m.isMember(key) && m[key].isNumeric() && fps > 0) out[name] = m[key].asDouble() / fps;
        };
        // Two layouts are understood: a list whose entries carry their name, and an object whose
        // keys are the names.
        if (mv.isArray()) {
            for (const auto& m : mv)
                if (m.isObject() && m["name"].isString()) one(m["name"].asString(), m);
        } else if (mv.isObject()) {
            for (const auto& name : mv.getMemberNames())
                if (mv[name].isObject()) one(name, mv[name]);
        }
        if (out.empty()) *error = "no movements with frame counts";
        return out;
    }

    void attackLength(const Table* t, int i, const char* col, int avatarId,
                      const std::vector<std::string>& names, double wait) {
        // A missing avatar has been reported by the rules for monsters and roles, so nothing is
        // added here.
        RecoderItem* av = find("avatar", avatarId);
        if (!av) return;
        std::string error;
        // The descriptor is opened and parsed on each call, and a problem with it gives one
        // message in place of one for each movement.
        auto mv = movements(cell(*av, "xml"), &error);
        if (!error.empty()) {
            add({t, i, col}, "animation descriptor '" + cell(*av, "xml") + "': " + error);
            return;
        }
        // The general animation speed shortens all movements alike. A missing, zero or negative
        // setting counts as 1, which also keeps the division below possible.
        double speed = hasKey("default_ani_speed") ? toNum(iniText("default_ani_speed")) : 1.0;
        if (speed <= 0) speed = 1.0;
        // The movement must last longer than the wait, not just as long: 1.5 seconds at speed 2
        // last 0.75, which is reported for a wait of 0.75 and passes for 0.7.
        for (const auto& name : names) {
            auto it = mv.find(name);
            if (it == mv.end()) {
                add({t, i, col}, "figure '" + cell(*av, "role") + "' has no movement '" + name + "'");
            } else if (it->second / speed <= wait) {
                std::ostringstream s;
                s << "movement '" << name << "' of '" << cell(*av, "role") << "' lasts " << it->second / speed
                  << " s, not longer than the attack wait " << wait << " s";
                add({t, i, col}, s.str());
            }
        }
    }

    void checkAttackAnimations() {
        Table* m = table("monster");
        rows("monster", [&](int i, RecoderItem& r) {
            int kind = icell(r, "isAlly");
            // Only enemies and allies of kinds 1 and 2 have a figure from the avatar table; for
            // the other kinds the column means something else or is not checked.
            if (kind != 0 && kind != 1 && kind != 2) return;
            // Monsters that carry a tool and the saucer are left out of the test.
            if (icell(r, "toolid") >= 1 || toInt(cell(r, "id")) == 4000) return;
            RecoderItem* sk = find("skill", icell(r, "skill"));
            if (!sk) return;
            int avatar = icell(r, "avatar");
            // A multi-shot attack plays "atk" + the number of shots (never with "_s") and fires them
            // "continue_cd" seconds apart after the wait, so the animation outlasts the whole volley.
            auto check = [&](const char* col, RecoderItem& skill, const char* plain) {
                double wait = ncell(skill, "atk_wait");
                // Any other skill plays one movement, whose name the caller gives; the multi-shot
                // case below ignores that name.
                if (icell(skill, "sptype") != 2) {
                    attackLength(m, i, col, avatar, {plain}, wait);
                    return;
                }
                int shots = 0;
                // Counts the weights that are filled in, so the trailing piece of "50_30_" adds
                // nothing.
                for (const auto& w : split(cell(skill, "call_pos"), "_")) shots += w.empty() ? 0 : 1;
                double gap = ncell(skill, "continue_cd");
                // With a wait of 0.5 and a gap of 0.2, "atk1" must outlast 0.5 seconds, "atk2" 0.7
                // and "atk3" 0.9, as the last shot leaves after all the gaps. The clamp keeps a
                // broken cell from asking for dozens of movements.
                for (int k = 1; k <= std::clamp(shots, 1, 9); ++k)
                    attackLength(m, i, col, avatar, {"atk" + str(k)}, wait + (k - 1) * gap);
            };
            check("skill", *sk, "atk");
            // An enraged monster switches to its "skill_s" skill (when it has one) and plays "atk_s".
            if (icell(r, "hurt_change_percent") > 0) {
                RecoderItem* rage = find("skill", icell(r, "skill_s"));
                // Without a second skill the enraged monster keeps the first one, so its wait
                // applies, and the message points at the column the skill was taken from.
                check(rage ? "skill_s" : "skill", rage ? *rage : *sk, "atk_s");
            }
        });
        Table* w = table("weapon");
        rows("weapon", [&](int i, RecoderItem& gunRow) {
            double wait = ncell(gunRow, "atk_wait");
            double ratio = ncell(gunRow, "atk_speed");
            // Such a gun has been reported by checkWeapons and is not examined further.
            if (ratio <= 0) return;
            // Each gun is tested with each role, because any role may hold it: gun 3 needs a
            // movement "atk3" in the figure of each of them. Messages go to the gun's row, with
            // the figure named in the text.
            rows("role", [&](int, RecoderItem& role) {
                attackLength(w, i, "atk_wait", icell(role, "avatar"), {"atk" + cell(gunRow, "id")}, wait);
            });
        });
    }

    // ------------------------------------------------------------ state
    DataCheckOptions opt;
    // The order of the messages is the order in which the rules ran, and within most of them the
    // order of the rows.
    std::vector<DataProblem> out;
    // Held by pointer, so a Table keeps its address when others are added to the map.
    std::map<std::string, std::unique_ptr<Table>> tables;
    CIniFile ini;
    // Key to file line. It also serves as the list of all keys in the file when checkIni looks for
    // unknown ones.
    std::map<std::string, int> iniLines;
    std::set<std::string> msgKeys;
    // Whole paths with their extension, while effectSheets holds names without one and frameSheets
    // names with ".plist" already added.
    std::vector<Asset> assets;
    std::vector<Asset> effectSheets;
    std::vector<Asset> frameSheets;
    engine::ui::ArtCatalog manifest;
};

}  // namespace

std::vector<DataProblem> DataCheck::run(const DataCheckOptions& options) {
    // The readers log where a table stops; the check reports the same with its place.
    engine::LogLevel level = engine::logLevel();
    // The level is only ever raised: if the log is already stricter than Error it stays as it is.
    // The old level is put back after the run.
    if (level < engine::LogLevel::Error) engine::setLogLevel(engine::LogLevel::Error);
    std::vector<DataProblem> problems = Checker(options).run();
    engine::setLogLevel(level);
    return problems;
}

int DataCheck::report(const DataCheckOptions& options, FILE* out) {
    std::vector<DataProblem> problems = run(options);
    for (const auto& p : problems) std::fprintf(out, "%s\n", p.text().c_str());
    // Printed for 0 problems too, so the output always ends with a count.
    std::fprintf(out, "%d errors\n", (int)problems.size());
    // 0 means no problems and 1 means at least one, so a build script can stop on the result.
    return problems.empty() ? 0 : 1;
}

int DataCheck::runFromArgs(int argc, char** argv, const std::string& defaultAssets) {
    DataCheckOptions options;
    options.assetsDir = defaultAssets;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Accepted at any place and without effect, since the caller has already chosen the check
        // by it.
        if (a == "--check-data") continue;
        if (a == "--check-assets") {
            options.checkAssets = true;
        } else if ((a == "--assets" || a == "--art-manifest") && i + 1 < argc && argv[i + 1][0] != '\0') {
            (a == "--assets" ? options.assetsDir : options.artManifest) = argv[++i];
        } else {
            std::fprintf(stderr,
                         "zavel: --check-data takes [--assets DIR] [--check-assets] [--art-manifest FILE], "
                         "not '%s'\n",
                         a.c_str());
            // A value of its own, so a wrong call can be told from a failed check, which gives 1.
            // An option whose value is missing or empty also ends up here.
            return 2;
        }
    }
    return report(options, stdout);
}
