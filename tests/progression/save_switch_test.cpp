// The save switch: a run whose INI or a table the saves are matched against did not load
// completely saves nothing and tells the player once on screen; any other broken file
// (messages, sounds, the tutorial) leaves the saves alone. Played on the shipped data with
// a replacement file in the writable folder, as a player or a broken update would leave it.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/commonconfig.h"
#include "core/eventsdispatcher.h"
#include "engine/base/log.h"
#include "engine/platform/audio.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/plist_dict.h"
#include "engine/platform/json.h"
#include "playermgr.h"
#include "support/temp_dir.h"
#include "resourcemgr.h"
#include "savefile.h"
#include "uiport.h"

namespace {

struct ToastRecorder : CUiPort {
    std::vector<std::pair<int, std::string>> toasts;
    void showAlertResult(int kind, const std::string& text) override { toasts.emplace_back(kind, text); }
};

class SaveSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::set(1766738400.0);
        engine::setLogSink([this](engine::LogLevel, std::string_view t) {
            std::lock_guard<std::mutex> lock(logMutex);
            logs.emplace_back(t);
        });
        engine::files::setWritableFolder(dir.path());
        engine::audio::setBackend(nullptr);
        CResourceManager::setAssetsFolder(std::string(ZAVEL_SOURCE_DIR) + "/assert");
        CEventsDispatcher::GetSingleton()->Init();
        CUiPort::install(&ui);
    }
    void TearDown() override {
        flushSaves();
        CUiPort::install(nullptr);
        engine::setLogSink({});
        engine::Clock::useSystem();
    }

    // Puts a replacement of a shipped data file in the writable folder.
    void replace(const std::string& name, const std::string& text) {
        engine::files::makeDirs(dir.path() + "datas");
        TempDir::write(dir.path() + "datas/" + name, text);
    }
    // Loads the data as the game's start does, starts the player's profile, earns coins and
    // shows what the main scene shows over its first window.
    void playARun() {
        CResourceManager::GetSingleton()->Init();
        CResourceManager::GetSingleton()->startLoading();
        player()->Init();
        player()->addProp(CPlayerManager::kCoin, 77, 1);
        CResourceManager::GetSingleton()->tellIfNotSaving();
        CResourceManager::GetSingleton()->tellIfNotSaving();  // once a run
        flushSaves();
    }
    static CPlayerManager* player() { return CPlayerManager::GetSingleton(); }
    std::string playerFile() const { return dir.path() + "data/data_player_0.dat"; }
    int logsMentioning(const std::string& text) {
        std::lock_guard<std::mutex> lock(logMutex);
        int n = 0;
        for (const auto& l : logs) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    TempDir dir;
    ToastRecorder ui;
    std::mutex logMutex;
    std::vector<std::string> logs;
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
        EXPECT_EQ(logsMentioning("this run writes no save files"), 1);
        EXPECT_EQ(logsMentioning(std::string("datas/") + GetParam().file), 2);  // as read, as held
        ASSERT_EQ(ui.toasts.size(), 1u);
        EXPECT_EQ(ui.toasts[0].first, 2);  // the warning sign
    } else {
        // The player's progress is on disk, and nothing was said on screen.
        Json::Value p;
        ASSERT_TRUE(engine::json::parse(engine::plist::readDict(playerFile())["player"], &p));
        EXPECT_EQ(p["coin"].asInt(), player()->getProp(CPlayerManager::kCoin));
        EXPECT_EQ(logsMentioning("this run writes no save files"), 0);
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

TEST_F(SaveSwitch, AnEmptyMessageTableStillSavesTheProgress) {
    replace("msg.txt", "");
    playARun();
    EXPECT_FALSE(savesHeld());
    ASSERT_TRUE(TempDir::exists(playerFile()));
    // The next start finds what was earned.
    CPlayerManager again;
    again.Init();
    EXPECT_EQ(again.getProp(CPlayerManager::kCoin), player()->getProp(CPlayerManager::kCoin));
    EXPECT_GE(again.getProp(CPlayerManager::kCoin), 77);
}

TEST_F(SaveSwitch, AnEmptyGunTableSavesNothingSaysSoInTheLogOnceAndOnScreenOnce) {
    // A profile from an earlier run is left exactly as it was.
    engine::files::makeDirs(dir.path() + "data");
    std::string earlier = engine::plist::toXml({{"player", "{\"coin\":5}\n"}});
    TempDir::write(playerFile(), earlier);
    replace("weapon.txt", "");
    playARun();
    player()->addProp(CPlayerManager::kCoin, 1, 1);
    player()->saveData();
    flushSaves();
    EXPECT_EQ(TempDir::read(playerFile()), earlier);
    EXPECT_FALSE(TempDir::exists(playerFile() + ".bak"));
    EXPECT_EQ(logsMentioning("this run writes no save files"), 1);
    EXPECT_EQ(logsMentioning("datas/weapon.txt"), 2);
    ASSERT_EQ(ui.toasts.size(), 1u);
    EXPECT_EQ(ui.toasts[0], std::make_pair(2, CCommonConfig::GetSingleton()->getMsgString("ui_nosave")));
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
    EXPECT_EQ(CCommonConfig::GetSingleton()->incompleteSaveData(), "");
    EXPECT_TRUE(TempDir::exists(playerFile()));
    EXPECT_TRUE(ui.toasts.empty());
}

}  // namespace
