#pragma once

// The ground of the player, gun and tool tests: a fresh writable folder, a frozen clock,
// the small data set of fixtures/items/datas loaded as the game's configuration, and a
// recorder of the numbered events these managers push.

#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <memory>

#include <string>
#include <vector>

#include "core/callbackitem.h"
#include "core/commonconfig.h"
#include "core/eventsdispatcher.h"
#include "core/gamerandom.h"
#include "engine/base/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"
#include "engine/platform/plist_dict.h"
#include "engine/platform/save_file.h"
#include "playermgr.h"
#include "prog_temp_dir.h"
#include "savefile.h"
#include "toolmgr.h"
#include "weaponmgr.h"

// Collects the events the progression managers push, in delivery order.
class EventRecorder {
public:
    struct Seen {
        int id;
        bool flag;  // event 10's notify
    };

    void listen() {
        CEventsDispatcher* events = CSingleton<CEventsDispatcher>::GetSingleton();
        events->RegistEventProc(10, CallBackItemMaker(this, &EventRecorder::on10));
        events->RegistEventProc(20, CallBackItemMaker(this, &EventRecorder::on20));
        events->RegistEventProc(28, CallBackItemMaker(this, &EventRecorder::on28));
        events->RegistEventProc(37, CallBackItemMaker(this, &EventRecorder::on37));
    }
    void stop() { CSingleton<CEventsDispatcher>::GetSingleton()->UnRegistEventProc(this); }

    // Delivers what is queued and returns what arrived since the last call.
    std::vector<Seen> take() {
        CSingleton<CEventsDispatcher>::GetSingleton()->ProcessAllEvents(16);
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
    static constexpr double kStart = 1766738400.0;  // 2025-12-26 08:40:00 UTC

    void SetUp() override {
        engine::Clock::set(kStart);
        engine::setLogSink([this](engine::LogLevel, std::string_view t) { logs.emplace_back(t); });
        engine::files::setWritableFolder(dir.path());
        engine::files::setSearchPaths({dataRoot()});
        configLoaded = CSingleton<CCommonConfig>::GetSingleton()->LoadConfig();
        CSingleton<CEventsDispatcher>::GetSingleton()->Init();
        forgetSaveWrites();
    }
    void TearDown() override {
        flushSaves();
        recorder.stop();
        GameRandom::setSource({});
        engine::files::setSaveFaultHook({});
        engine::setLogSink({});
        engine::Clock::useSystem();
    }

    // The folder holding the "datas/" the test plays with.
    virtual std::string dataRoot() const {
        return std::string(ZAVEL_SOURCE_DIR) + "/tests/progression/fixtures/items";
    }

    static CPlayerManager* player() { return CSingleton<CPlayerManager>::GetSingleton(); }
    static CWeaponManager* weapons() { return CSingleton<CWeaponManager>::GetSingleton(); }
    static CToolManager* tools() { return CSingleton<CToolManager>::GetSingleton(); }
    static CCommonConfig* config() { return CSingleton<CCommonConfig>::GetSingleton(); }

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

    std::string dataFile(const std::string& name) const { return dir.path() + "data/" + name; }
    std::string playerFile() const { return dataFile("data_player_0.dat"); }
    std::string weaponFile() const { return dataFile("data_weapon_0.dat"); }
    std::string toolFile() const { return dataFile("data_tool_0.dat"); }

    // The sections of a save file, read by the property-list and JSON readers.
    static engine::plist::Dict readDict(const std::string& path) {
        engine::plist::DictStatus status = engine::plist::DictStatus::Missing;
        engine::plist::Dict dict = engine::plist::readDict(path, &status);
        EXPECT_EQ(status, engine::plist::DictStatus::Ok) << path;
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
        ProgTempDir::write(path, engine::plist::toXml(dict));
        forgetSaveWrites();
    }

    // Writes a whole player file as another program would: the sections given, and every
    // other one as a new file holds it (an empty object, an empty list).
    void writePlayerFile(engine::plist::Dict sections) {
        for (const char* key : {"player", "role"}) sections.emplace(key, "{}\n");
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

    ProgTempDir dir;
    std::vector<std::string> logs;
    EventRecorder recorder;
    bool configLoaded = false;
};
