#pragma once

// The ground of the progression tests: a fresh writable folder, a frozen clock in UTC, the
// log kept (and shown when a test fails), and the game's configuration from one of two
// sources: the small data set of fixtures/items, loaded before each test, or tables a test
// writes into its own folder (writeData, writeStandardData) and then loads (loadConfig).
// Also a recorder of the numbered events the managers push, and the save-file helpers.

#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/callback_item.h"
#include "core/common_config.h"
#include "core/events_dispatcher.h"
#include "core/game_random.h"
#include "engine/analytics/stats_client.h"
#include "engine/base/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"
#include "engine/platform/plist_dict.h"
#include "engine/platform/save_file.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "progression/save_file.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "services/sdk_analytics.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"

// Collects the events the progression managers push, in delivery order.
class EventRecorder {
public:
    struct Seen {
        int id;
        bool flag;  // event 10's notify
    };

    void listen() {
        EventsDispatcher* events = Singleton<EventsDispatcher>::GetSingleton();
        events->RegisterEventProc(10, CallBackItemMaker(this, &EventRecorder::on10));
        events->RegisterEventProc(20, CallBackItemMaker(this, &EventRecorder::on20));
        events->RegisterEventProc(28, CallBackItemMaker(this, &EventRecorder::on28));
        events->RegisterEventProc(37, CallBackItemMaker(this, &EventRecorder::on37));
    }
    void stop() { Singleton<EventsDispatcher>::GetSingleton()->UnregisterEventProc(this); }

    // Delivers what is queued and returns what arrived since the last call.
    std::vector<Seen> take() {
        Singleton<EventsDispatcher>::GetSingleton()->ProcessAllEvents(16);
        std::vector<Seen> out;
        out.swap(seen);
        return out;
    }
    int count(int id) {
        int n = 0;
        for (const Seen& s : take()) n += s.id == id ? 1 : 0;
        return n;
    }

private:
    void on10(bool notify) { seen.push_back({10, notify}); }
    void on20() { seen.push_back({20, false}); }
    void on28() { seen.push_back({28, false}); }
    void on37() { seen.push_back({37, false}); }
    std::vector<Seen> seen;
};

class ProgressionTest : public ::testing::Test {
protected:
    // Where the configuration comes from.
    enum class Data {
        Fixture,  // fixtures/items (or dataRoot()), loaded before the test
        Written,  // tables the test writes into <folder>/datas/, loaded by loadConfig()
    };
    static constexpr double kStart = 1766738400.0;         // 2025-12-26 08:40:00 UTC
    static constexpr double kWrittenStart = 1773144000.0;  // 2026-03-10 12:00:00 UTC

    explicit ProgressionTest(Data data = Data::Fixture) : data_(data) {}

    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        engine::Clock::set(data_ == Data::Fixture ? kStart : kWrittenStart);
        engine::setLogSink([this](engine::LogLevel, std::string_view t) { logs.emplace_back(t); });
        ASSERT_FALSE(dir.path().empty());
        root = dir.folder();
        engine::files::setWritableFolder(dir.path());
        if (data_ == Data::Written) {
            std::filesystem::create_directories(root + "/datas");
            std::filesystem::create_directories(root + "/data");
            engine::files::setSearchPaths({dir.path()});
            return;
        }
        engine::files::setSearchPaths({dataRoot()});
        configLoaded = config()->LoadConfig();
        Singleton<EventsDispatcher>::GetSingleton()->Init();
        forgetSaveWrites();
    }
    void TearDown() override {
        flushSaves();
        recorder.stop();
        gamereset::resetGame();
        // The log for failures only: the fixture data lacks most tables on purpose.
        if (HasFailure()) {
            for (const std::string& l : logs) std::fprintf(stderr, "%s\n", l.c_str());
        }
    }

    // The folder holding the "datas/" a fixture test plays with.
    virtual std::string dataRoot() const {
        return std::string(ZAVEL_SOURCE_DIR) + "/tests/progression/fixtures/items";
    }

    static PlayerManager* player() { return Singleton<PlayerManager>::GetSingleton(); }
    static WeaponManager* weapons() { return Singleton<WeaponManager>::GetSingleton(); }
    static ToolManager* tools() { return Singleton<ToolManager>::GetSingleton(); }
    static PveManager* pve() { return Singleton<PveManager>::GetSingleton(); }
    static CommonConfig* config() { return Singleton<CommonConfig>::GetSingleton(); }

    // Starts the three managers as the game does.
    void startAll() {
        player()->Init();
        weapons()->Init();
        tools()->Init();
    }

    // Overrides an INI value for this test.
    static void setIni(const char* key, const std::string& value) {
        config()->ini.current()->AddItem(key, value);
    }

    // ---- tables a test writes

    // A table file: the ignored title line, the header, then the rows (tab-separated).
    static std::string table(const std::vector<std::string>& lines) {
        std::string text = "title\n";
        for (const std::string& l : lines) text += l + "\n";
        return text;
    }
    // Joins cells with tabs.
    static std::string row(const std::vector<std::string>& cells) {
        std::string text;
        for (size_t i = 0; i < cells.size(); ++i) text += (i ? "\t" : "") + cells[i];
        return text;
    }
    // A time in UTC, so calendar dates in the tests are fixed.
    static time_t utc(int year, int month, int day, int hour, int minute = 0) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        return timegm(&tm);
    }

    void writeData(const std::string& name, const std::string& text) {
        TempDir::write(root + "/datas/" + name, text);
    }
    // Writes the standard data set; tests overwrite single files before loadConfig.
    void writeStandardData();
    void loadConfig() { configLoaded = config()->LoadConfig(); }

    // ---- save files

    std::string dataFile(const std::string& name) const { return dir.path() + "data/" + name; }
    std::string playerFile() const { return dataFile("data_player_0.dat"); }
    std::string weaponFile() const { return dataFile("data_weapon_0.dat"); }
    std::string toolFile() const { return dataFile("data_tool_0.dat"); }
    std::string pvePath() const { return dataFile("data_pve_0.dat"); }

    // The sections of a save file, read by the property-list and JSON readers (without the
    // generations every file the game writes carries beside them).
    static engine::plist::Dict readDict(const std::string& path) {
        engine::plist::DictStatus status = engine::plist::DictStatus::Missing;
        engine::plist::Dict dict = engine::plist::readDict(path, &status);
        EXPECT_EQ(status, engine::plist::DictStatus::Ok) << path;
        dict.erase("generation");
        return dict;
    }
    static Json::Value section(const std::string& path, const std::string& key) {
        engine::plist::Dict dict = readDict(path);
        Json::Value v;
        EXPECT_TRUE(engine::json::parse(dict[key], &v)) << key << ": " << dict[key];
        return v;
    }
    // Writes a save file as another program would (no backup, no memory of it).
    void writeFile(const std::string& path, const engine::plist::Dict& dict) {
        flushSaves();  // a save still on its way would land on top of it
        engine::files::makeDirs(dir.path() + "data");
        TempDir::write(path, engine::plist::toXml(dict));
        forgetSaveWrites();
    }
    // The "pve" section of the level file, and a level file of that section.
    std::string pveText() const { return engine::plist::readDict(pvePath())["pve"]; }
    void writePve(const std::string& json) {
        flushSaves();
        engine::plist::Dict dict;
        dict["pve"] = json;
        ASSERT_TRUE(engine::plist::writeDict(dict, pvePath()));
    }

    // Counts the save files opened for writing, by file name, into writes (by the writer's
    // thread: read the counts after flushSaves).
    void recordWrites() {
        flushSaves();
        engine::files::setSaveFaultHook([this](engine::files::SaveStep step, const std::string& path) {
            if (step == engine::files::SaveStep::OpenTemp)
                ++writes[std::filesystem::path(path).filename().string()];
            return engine::files::SaveFault::None;
        });
    }

    // Writes a whole player file as another program would: the sections given, and every
    // other one whole and empty (every key at zero, no entries).
    void writePlayerFile(engine::plist::Dict sections) {
        sections.emplace("player",
                         "{\"anger\":0,\"coin\":0,\"energy\":0,\"energy_max\":0,\"exp\":0,\"gold\":0,\"guide\":0,"
                         "\"guide_next\":0,\"have_code_exchange\":0,\"is_gm\":0,\"last_energy_add_time\":0.0,"
                         "\"last_get_reward_time\":0,\"level\":0,\"nickname\":\"\",\"reborn\":0,"
                         "\"total_days_index\":0,\"total_days_num\":0}\n");
        sections.emplace("role", "{\"hp_max\":0.0,\"id\":0.0}\n");
        for (const char* key : {"ally", "role_list", "code"}) sections.emplace(key, "null\n");
        writeFile(playerFile(), sections);
    }

    // Scripts the random source: every draw returns the next value (the last one repeats).
    static void scriptRandom(std::vector<int> draws) {
        auto index = std::make_shared<size_t>(0);
        GameRandom::setSource([draws, index]() {
            int v = draws[std::min(*index, draws.size() - 1)];
            ++*index;
            return v;
        });
    }

    bool logged(const std::string& text) const {
        for (const auto& l : logs) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }

    TempDir dir{"zavel_prog"};
    // The folder without its last '/'.
    std::string root;
    std::vector<std::string> logs;
    EventRecorder recorder;
    std::map<std::string, int> writes;
    bool configLoaded = false;

private:
    Data data_;
};

// A progression test that also reads the analytics calls the managers make.
class ReportingTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        analytics::StatsClient::resetForTests();
        Singleton<SdkAnalytics>::GetSingleton()->tjStart(true);
    }
    // The calls made since the last take, as texts.
    static std::vector<std::string> take() {
        std::vector<std::string> calls = analytics::StatsClient::callTexts();
        analytics::StatsClient::clearCalls();
        return calls;
    }
};

inline void ProgressionTest::writeStandardData() {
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
    writeData(
        "weapon.txt",
        table({
            row({"id", "bulletid", "is_puton_self", "first_amm", "amm_max", "upgrade_cost", "cost_type",
                 "max_level", "buy_bullet", "unlock_cost", "unlock_cost_type", "nolimit", "lottery_bullet",
                 "clip", "atk_dec"}),
            row({"1", "1", "1", "0", "100", "10", "1", "5", "10_20", "0", "1", "1", "5_5", "10", "des_gun1"}),
            row({"2", "2", "1", "40", "100", "10", "1", "5", "10_20", "100", "1", "0", "20_30", "5|10_2",
                 "des_gun2"}),
            row({"3", "3", "0", "40", "100", "10", "1", "5", "10_20", "100", "1", "0", "20_30", "6",
                 "des_gun2"}),
        }));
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
    writeData("buff.txt", table({
                              row({"id", "time", "damage", "property"}),
                              row({"3", "2|10_0.5", "5_2", "1_10_3_0"}),
                              row({"4", "3", "5_2_0", "1_-10_-4"}),
                              row({"14", "4", "0", "2_30"}),
                          }));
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
