// The save switch: a run whose INI or a table the saves are matched against did not load
// completely saves nothing and tells the player once on screen; any other broken file
// (messages, sounds, the tutorial) leaves the saves alone. Played on the shipped data with
// a replacement file in the writable folder, as a player or a broken update would leave it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/base_function.h"
#include "core/common_config.h"
#include "core/events_dispatcher.h"
#include "engine/base/log.h"
#include "engine/platform/audio.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"
#include "engine/platform/plist_dict.h"
#include "progression/player_manager.h"
#include "progression/save_file.h"
#include "progression/save_guard.h"
#include "services/resource_manager.h"
#include "support/game_env.h"
#include "support/temp_dir.h"
#include "ui_port.h"

namespace {

struct ToastRecorder : UiPort {
    std::vector<std::pair<int, std::string>> toasts;
    void showAlertResult(int kind, const std::string& text) override { toasts.emplace_back(kind, text); }
};

class SaveSwitch : public ::testing::Test, protected GameEnv {
protected:
    void SetUp() override {
        useFreshFolder();
        EventsDispatcher::GetSingleton()->Init();
        UiPort::install(&ui);
    }
    void TearDown() override {
        flushSaves();
        UiPort::install(nullptr);
        endGame();
    }

    // Puts a replacement of a shipped data file in the writable folder.
    void replace(const std::string& name, const std::string& text) {
        engine::files::makeDirs(dir.path() + "datas");
        TempDir::write(dir.path() + "datas/" + name, text);
    }
    // Loads the data as the game's start does, starts the player's profile, earns coins and
    // shows what the main scene shows over its first window.
    void playARun() {
        ResourceManager::GetSingleton()->Init();
        ResourceManager::GetSingleton()->startLoading();
        SaveGuard::GetSingleton()->holdUnlessDataComplete();
        player()->Init();
        player()->addProp(PlayerManager::kCoin, 77, 1);
        SaveGuard::GetSingleton()->tellIfNotSaving();
        SaveGuard::GetSingleton()->tellIfNotSaving();  // once a run
        flushSaves();
    }
    static PlayerManager* player() { return PlayerManager::GetSingleton(); }
    std::string playerFile() const { return dir.path() + "data/data_player_0.dat"; }
    ToastRecorder ui;
};

struct Broken {
    const char* file;
    bool savesHeld;
};
void PrintTo(const Broken& b, std::ostream* os) {
    *os << b.file;
}

class SaveSwitchByFile : public SaveSwitch, public ::testing::WithParamInterface<Broken> {};

TEST_P(SaveSwitchByFile, AnEmptyReplacementHoldsTheSavesOnlyWhenTheSavesDependOnIt) {
    replace(GetParam().file, "");
    playARun();
    EXPECT_EQ(savesHeld(), GetParam().savesHeld);
    if (GetParam().savesHeld) {
        EXPECT_FALSE(TempDir::exists(playerFile()));
        EXPECT_EQ(logCount("this run writes no save files"), 1);
        EXPECT_EQ(logCount(std::string("datas/") + GetParam().file), 2);  // as read, as held
        ASSERT_EQ(ui.toasts.size(), 1u);
        EXPECT_EQ(ui.toasts[0].first, 2);  // the warning sign
    } else {
        // The player's progress is on disk, and nothing was said on screen.
        Json::Value p;
        ASSERT_TRUE(engine::json::parse(engine::plist::readDict(playerFile())["player"], &p));
        EXPECT_EQ(p["coin"].asInt(), player()->getProp(PlayerManager::kCoin));
        EXPECT_EQ(logCount("this run writes no save files"), 0);
        EXPECT_TRUE(ui.toasts.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SaveSwitchByFile,
                         ::testing::Values(Broken{"msg.txt", false}, Broken{"sound.txt", false},
                                           Broken{"guide.txt", false}, Broken{"resource.txt", false},
                                           Broken{"code_exchange.txt", false}, Broken{"weapon.txt", true},
                                           Broken{"bullet.txt", true}, Broken{"tool.txt", true},
                                           Broken{"monster.txt", true}, Broken{"skill.txt", true},
                                           Broken{"role.txt", true}, Broken{"game.txt", true},
                                           Broken{"store.txt", true}, Broken{"gameconfig.ini", true}),
                         [](const ::testing::TestParamInfo<Broken>& info) {
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

// The shipped text of a data file.
std::string shipped(const std::string& name) {
    return TempDir::read(std::string(ZAVEL_SOURCE_DIR) + "/assert/datas/" + name);
}

// The table with a column taken out of its header and of every row alike (the table still
// reads to its end).
std::string withoutColumn(const std::string& text, const std::string& column) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<std::string> header;
    BaseFunction::SplitString(lines.at(1), "\t", header);
    size_t index = std::find(header.begin(), header.end(), column) - header.begin();
    std::string out = lines[0] + "\n";
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells;
        BaseFunction::SplitString(lines[i], "\t", cells);
        if (index < cells.size()) cells.erase(cells.begin() + static_cast<long>(index));
        for (size_t c = 0; c < cells.size(); ++c) out += (c ? "\t" : "") + cells[c];
        out += "\n";
    }
    return out;
}

// The table with a column added at the end (a replacement that keeps every shipped one).
std::string withExtraColumn(const std::string& text) {
    std::stringstream in(text);
    std::string out;
    int n = 0;
    for (std::string line; std::getline(in, line); ++n)
        out += line + (n == 0 ? "" : n == 1 ? "\textra" : "\t0") + "\n";
    return out;
}

// The table with the id of its first row no longer a number ("12" written "12a").
std::string withBadId(const std::string& text) {
    size_t row = text.find('\n', text.find('\n') + 1) + 1;
    return text.substr(0, text.find('\t', row)) + "a" + text.substr(text.find('\t', row));
}

struct Override {
    const char* file;
    const char* column;  // taken out; nullptr: an id that does not parse instead
};
void PrintTo(const Override& o, std::ostream* os) {
    *os << o.file << " " << (o.column ? o.column : "bad id");
}

class SaveSwitchByOverride : public SaveSwitch, public ::testing::WithParamInterface<Override> {};

// A replacement of a table the saves are matched against that reads to its end but lost a
// column, or whose ids no longer parse, would drop the saved guns, tools, levels or allies:
// the run holds the saves exactly as for a missing table and says so on screen once.
TEST_P(SaveSwitchByOverride, HoldsTheSavesAndSaysSoOnce) {
    engine::files::makeDirs(dir.path() + "data");
    std::string earlier = engine::plist::toXml({{"player", "{\"coin\":5}\n"}});
    TempDir::write(playerFile(), earlier);
    std::string text = shipped(GetParam().file);
    replace(GetParam().file, GetParam().column ? withoutColumn(text, GetParam().column) : withBadId(text));
    playARun();
    EXPECT_TRUE(savesHeld());
    EXPECT_EQ(TempDir::read(playerFile()), earlier);
    EXPECT_EQ(logCount("this run writes no save files"), 1);
    EXPECT_EQ(logCount(GetParam().column ? "the column \"" + std::string(GetParam().column) + "\""
                                               : std::string("is not a number")),
              1);
    EXPECT_EQ(logCount(std::string("datas/") + GetParam().file), 2);  // as read, as held
    ASSERT_EQ(ui.toasts.size(), 1u);
    EXPECT_EQ(ui.toasts[0].first, 2);
}

INSTANTIATE_TEST_SUITE_P(Files, SaveSwitchByOverride,
                         ::testing::Values(Override{"weapon.txt", "bulletid"},
                                           Override{"weapon.txt", "max_level"},
                                           Override{"weapon.txt", nullptr}, Override{"bullet.txt", "attack"},
                                           Override{"bullet.txt", nullptr}, Override{"tool.txt", "count_max"},
                                           Override{"tool.txt", nullptr}, Override{"monster.txt", "isAlly"},
                                           Override{"monster.txt", "skill"}, Override{"monster.txt", nullptr},
                                           Override{"skill.txt", "name"}, Override{"skill.txt", nullptr},
                                           Override{"role.txt", "avatar"}, Override{"role.txt", nullptr},
                                           Override{"game.txt", "monsters"}, Override{"game.txt", nullptr},
                                           Override{"store.txt", "othertype"},
                                           Override{"store.txt", nullptr}),
                         [](const ::testing::TestParamInfo<Override>& info) {
                             std::string name = std::string(info.param.file) + "_" +
                                                (info.param.column ? info.param.column : "bad_id");
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

// The same rules leave the other tables alone, and a replacement that keeps every column
// (a column added, a value changed) saves as usual.
TEST_F(SaveSwitch, OtherBrokenTablesAndReplacementsKeepingEveryColumnLeaveTheSavesAlone) {
    replace("msg.txt", withBadId(shipped("msg.txt")));
    replace("weapon.txt", withExtraColumn(shipped("weapon.txt")));
    playARun();
    EXPECT_FALSE(savesHeld());
    EXPECT_TRUE(TempDir::exists(playerFile()));
    EXPECT_TRUE(ui.toasts.empty());
}

TEST_F(SaveSwitch, AnEmptyMessageTableStillSavesTheProgress) {
    replace("msg.txt", "");
    playARun();
    EXPECT_FALSE(savesHeld());
    ASSERT_TRUE(TempDir::exists(playerFile()));
    // The next start finds what was earned.
    PlayerManager again;
    again.Init();
    EXPECT_EQ(again.getProp(PlayerManager::kCoin), player()->getProp(PlayerManager::kCoin));
    EXPECT_GE(again.getProp(PlayerManager::kCoin), 77);
}

TEST_F(SaveSwitch, AnEmptyGunTableSavesNothingSaysSoInTheLogOnceAndOnScreenOnce) {
    // A profile from an earlier run is left exactly as it was.
    engine::files::makeDirs(dir.path() + "data");
    std::string earlier = engine::plist::toXml({{"player", "{\"coin\":5}\n"}});
    TempDir::write(playerFile(), earlier);
    replace("weapon.txt", "");
    playARun();
    player()->addProp(PlayerManager::kCoin, 1, 1);
    player()->saveData();
    flushSaves();
    EXPECT_EQ(TempDir::read(playerFile()), earlier);
    EXPECT_FALSE(TempDir::exists(playerFile() + ".bak"));
    EXPECT_EQ(logCount("this run writes no save files"), 1);
    EXPECT_EQ(logCount("datas/weapon.txt"), 2);
    ASSERT_EQ(ui.toasts.size(), 1u);
    EXPECT_EQ(ui.toasts[0], std::make_pair(2, CommonConfig::GetSingleton()->getMsgString("ui_nosave")));
    EXPECT_NE(ui.toasts[0].second.find("will not be saved"), std::string::npos) << ui.toasts[0].second;
}

TEST_F(SaveSwitch, WithTheMessagesBrokenTooTheNoticeIsStillPlainEnglish) {
    replace("weapon.txt", "");
    replace("msg.txt", "");
    playARun();
    EXPECT_TRUE(savesHeld());
    ASSERT_EQ(ui.toasts.size(), 1u);
    EXPECT_NE(ui.toasts[0].second.find("your progress will not be saved"), std::string::npos)
        << ui.toasts[0].second;
}

TEST_F(SaveSwitch, AWholeDataSetSavesAndSaysNothing) {
    playARun();
    EXPECT_FALSE(savesHeld());
    EXPECT_EQ(CommonConfig::GetSingleton()->incompleteSaveData(), "");
    EXPECT_TRUE(TempDir::exists(playerFile()));
    EXPECT_TRUE(ui.toasts.empty());
}

}  // namespace
