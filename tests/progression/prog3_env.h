/*
 * Gives each test a private folder, a fixed clock and captured logs, with helpers to write tables
 * and to read or replace save files. SetUp only prepares the surroundings: a test writes its
 * tables, calls loadConfig, and then drives the managers through the accessors. Tables go to
 * "datas" and save files are looked up in "data", both under the same root. Saves are written on
 * another thread, so helpers that depend on the files' state flush first, and TearDown flushes
 * before it removes the hook and the folder.
 */
#pragma once

// A temporary writable folder with small fixture tables for the level, store, tutorial and
// description tests. Each test runs in its own process, so the managers start fresh.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/commonconfig.h"
#include "engine/base/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/plist_dict.h"
#include "engine/platform/save_file.h"
#include "playermgr.h"
#include "pvemgr.h"
#include "savefile.h"
#include "toolmgr.h"
#include "weaponmgr.h"

namespace prog3test {

// The managers the tests drive.
inline CPlayerManager* player() {
    return CSingleton<CPlayerManager>::GetSingleton();
}
inline CWeaponManager* weapons() {
    return CSingleton<CWeaponManager>::GetSingleton();
}
inline CToolManager* tools() {
    return CSingleton<CToolManager>::GetSingleton();
}
inline CPveManager* pve() {
    return CSingleton<CPveManager>::GetSingleton();
}
inline CCommonConfig* config() {
    return CSingleton<CCommonConfig>::GetSingleton();
}

// A table file: the ignored title line, the header, then the rows (tab-separated).
inline std::string table(const std::vector<std::string>& lines) {
    std::string text = "title\n";
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// Joins cells with tabs.
inline std::string row(const std::vector<std::string>& cells) {
    std::string text;
    // The tab goes before every cell but the first, so empty cells keep their column: {"3", "50",
    // "0", ""} ends in a tab and still has four cells.
    for (size_t i = 0; i < cells.size(); ++i) text += (i ? "\t" : "") + cells[i];
    return text;
}

// Local time in UTC, so calendar dates in the tests are fixed.
inline time_t utc(int year, int month, int day, int hour, int minute = 0) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so utc(2026, 3, 10, 12) stores 126 and 2.
    // timegm reads the fields as UTC whatever TZ says.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    return timegm(&tm);
}

class Env : public ::testing::Test {
protected:
    void SetUp() override {
        // Keep the log for failures only: the fixture data lacks most tables on purpose.
        engine::setLogSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
        setenv("TZ", "UTC", 1);
        // Makes the C library pick up the TZ value just set, so local-time conversions agree with
        // utc().
        tzset();
        // mkdtemp replaces the X's in place, so the template must be a writable array and not a
        // string literal.
        char tmpl[] = "/tmp/zavel_prog3_XXXXXX";
        char* made = mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        root = made;
        // Both folders must exist before use, since an ofstream doesn't create missing
        // directories.
        std::filesystem::create_directories(root + "/datas");
        std::filesystem::create_directories(root + "/data");
        engine::files::setWritableFolder(root);
        engine::files::setSearchPaths({root + "/"});
        engine::Clock::set((double)utc(2026, 3, 10, 12));
    }

    void TearDown() override {
        // Has to come first: a save still queued would otherwise run after its hook is gone or
        // while its folder is being deleted.
        flushSaves();
        engine::files::setSaveFaultHook({});
        engine::setLogSink({});
        if (HasFailure()) {
            for (const std::string& l : logLines) std::fprintf(stderr, "%s\n", l.c_str());
        }
        // With an error_code, a failed removal doesn't throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    void writeData(const std::string& name, const std::string& text) {
        // Opening truncates, so a second call with the same name replaces the table. The temporary
        // stream closes at the end of the statement, so the file is complete on return.
        std::ofstream(root + "/datas/" + name, std::ios::binary) << text;
    }

    // Writes the standard fixture data; tests overwrite single files before loadConfig.
    void writeStandardData() {
        // Entries are separated by '|' and their fields by '_'. The ids refer to the tables below:
        // default_tool names tools 1 and 2, default_weapon names weapons 1 and 2 and leaves out 3,
        // and pve_lottery_id names rows 90 and 91 of game.txt.
        writeData("gameconfig.ini",
                  "default_coin = 100\n"
                  "default_gold = 10\n"
                  "default_energy_max = 30\n"
                  "default_reborn = 1\n"
                  "default_level = 1\n"
                  "default_curlevel = 1\n"
                  "guide_first_id = 0\n"
                  "default_weapon = 1_1|2_1\n"
                  "default_tool = 1_3|2_2\n"
                  "pve_lottery_tool_num = 1_3\n"
                  "rand_times = 3\n"
                  "rand_add_times = 2\n"
                  "rand_tick_time = 600\n"
                  "unlock_slot = 3\n"
                  "pve_lottery_id = 90_91\n"
                  "hp_reward_mod = 0.5\n"
                  "anger_max = 100\n"
                  "player_energy_interval = 300\n");
        writeData("game.txt", table({
                                  row({"id", "coin", "isboss", "reward"}),
                                  row({"1", "100", "0", "1_0_50|13_7_1"}),
                                  row({"2", "100", "0", "13_8_1"}),
                                  row({"3", "50", "0", ""}),
                                  row({"10", "100", "1", ""}),
                                  row({"90", "80", "-1", ""}),
                                  row({"91", "80", "-1", ""}),
                              }));
        writeData("store.txt", table({
                                   row({"id", "type", "othertype", "goods", "expend", "prop"}),
                                   row({"1", "5", "1", "5", "0", "20"}),
                                   row({"2", "5", "2", "1", "2", "0"}),
                                   row({"3", "5", "3", "1", "0", "0"}),
                                   row({"4", "1", "4", "1", "0", "0"}),
                               }));
        // Cells follow the header's order, so a new column needs a cell in every row. Each
        // bulletid matches a row of bullet.txt and each atk_dec a name in msg.txt; weapons 2 and 3
        // share des_gun2.
        writeData("weapon.txt",
                  table({
                      row({"id", "bulletid", "is_puton_self", "first_amm", "amm_max", "upgrade_cost",
                           "cost_type", "max_level", "buy_bullet", "unlock_cost", "unlock_cost_type",
                           "nolimit", "lottery_bullet", "clip", "atk_dec"}),
                      row({"1", "1", "1", "0", "100", "10", "1", "5", "10_20", "0", "1", "1", "5_5", "10",
                           "des_gun1"}),
                      row({"2", "2", "1", "40", "100", "10", "1", "5", "10_20", "100", "1", "0", "20_30",
                           "5|10_2", "des_gun2"}),
                      row({"3", "3", "0", "40", "100", "10", "1", "5", "10_20", "100", "1", "0", "20_30", "6",
                           "des_gun2"}),
                  }));
        // Weapons 1 to 3 use bullets 1 to 3; no weapon here uses bullet 4. A non-zero buffid is
        // always 3, which must stay a row of buff.txt.
        writeData("bullet.txt", table({
                                    row({"id", "attack", "buffid"}),
                                    row({"1", "10|10_5", "0"}),
                                    row({"2", "20|10_5", "3"}),
                                    row({"3", "30", "0"}),
                                    row({"4", "0", "3"}),
                                }));
        writeData("tool.txt",
                  table({
                      row({"id", "cost_type", "price", "upgrade_cost", "max_level", "unlock_cost",
                           "unlock_cost_type", "store_count", "atk", "hp", "buffid", "atk_dec"}),
                      row({"1", "1", "10", "10", "5", "50", "1", "3", "8|10_4", "0|10_20", "0", "des_tool1"}),
                      row({"2", "1", "10", "10", "5", "50", "1", "3", "0", "2", "3", "des_tool2"}),
                      row({"3", "1", "10", "10", "5", "50", "1", "3", "8|10_4", "0|10_10", "0", "des_tool1"}),
                  }));
        // Of these rows only 3 is named by a buffid in the bullet and tool tables.
        writeData("buff.txt", table({
                                  row({"id", "time", "damage", "property"}),
                                  row({"3", "2|10_0.5", "5_2", "1_10_3_0"}),
                                  row({"4", "3", "5_2_0", "1_-10_-4"}),
                                  row({"14", "4", "0", "2_30"}),
                              }));
        // The weapon and tool tables refer to these rows by name, not by id, so renaming one means
        // changing atk_dec as well. No table written here names des_ally or des_boat.
        writeData("msg.txt", table({
                                 row({"id", "name", "des"}),
                                 row({"1", "atk_add_atk_weapon", "Attack+_"}),
                                 row({"2", "atk_add_clip", "Clip+_"}),
                                 row({"3", "atk_add_atk", "Damage+_"}),
                                 row({"4", "atk_add_hp", "Health+_"}),
                                 row({"5", "atk_add_prop", "Effect+_"}),
                                 row({"6", "atk_add_time", "Time+_s"}),
                                 row({"7", "des_gun1", "Deals atk damage."}),
                                 row({"8", "des_gun2", "Deals atk, slows prop for time s."}),
                                 row({"9", "des_tool1", "Blast atk, holds hp."}),
                                 row({"10", "des_tool2", "Burns atk, holds hp."}),
                                 row({"11", "ui_slot_error", "Reach level _ first"}),
                                 row({"12", "ui_slot_no_times", "No plays left"}),
                                 row({"13", "des_ally", "Hits atk, prop for time s."}),
                                 row({"14", "des_boat", "Boat with hp health."}),
                             }));
    }

    // Call it after the last writeData, so that the load sees the test's own tables.
    void loadConfig() { CSingleton<CCommonConfig>::GetSingleton()->LoadConfig(); }

    std::string dataPath(const std::string& file) const { return root + "/data/" + file; }
    std::string pvePath() const { return dataPath("data_pve_0.dat"); }

    std::string readFile(const std::string& path) const {
        // Waits for queued saves, so the text includes what the managers have just saved. A file
        // that can't be opened reads as an empty string.
        flushSaves();
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The "pve" section of the level file.
    std::string pveText() const {
        engine::plist::Dict dict = engine::plist::readDict(pvePath());
        return dict["pve"];
    }

    void writePve(const std::string& json) {
        // A save still queued could otherwise land on top of the file written here.
        flushSaves();
        engine::plist::Dict dict;
        dict["pve"] = json;
        ASSERT_TRUE(engine::plist::writeDict(dict, pvePath()));
    }

    // Counts the save files opened for writing, by file name (by the writer's thread: read
    // the counts after flushSaves).
    void recordWrites() {
        // Saves queued earlier finish before the hook is installed and so stay out of the counts.
        flushSaves();
        engine::files::setSaveFaultHook([this](engine::files::SaveStep step, const std::string& path) {
            // The hook is told the step it is called for; counting just this one keeps the other
            // steps of a save from adding to the number. The key drops the folder, whose name
            // differs from run to run.
            if (step == engine::files::SaveStep::OpenTemp)
                ++writes[std::filesystem::path(path).filename().string()];
            // Returning None injects no fault: the hook only observes.
            return engine::files::SaveFault::None;
        });
    }

    // Has no trailing '/', so paths built from it add their own.
    std::string root;
    std::map<std::string, int> writes;
    std::vector<std::string> logLines;
};

}  // namespace prog3test
