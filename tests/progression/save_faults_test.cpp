// A played profile and its backups facing what a phone, a disk or a player does to them:
// a file gone, a file short of its sections, a broken data replacement, a huge file, bytes
// that are not UTF-8, numbers out of range, a disk that takes nothing more, and a kill at
// every step of the first save after a damaged file was kept aside. After each, the coins,
// guns, tools and levels of the profile are on disk as the game's own reader reads them, and
// the log says what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle_port.h"
#include "core/common_config.h"
#include "core/events_dispatcher.h"
#include "engine/base/log.h"
#include "engine/platform/audio.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/plist_dict.h"
#include "engine/platform/save_file.h"
#include "engine/platform/save_writer.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "progression/save_file.h"
#include "progression/save_guard.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "services/resource_manager.h"
#include "shop_result.h"
#include "support/game_env.h"
#include "support/temp_dir.h"
#include "ui_port.h"

namespace {

using engine::files::SaveFault;
using engine::files::SaveStep;

constexpr double kNow = 1766738400.0;

struct ToastRecorder : UiPort {
    std::vector<std::string> toasts;
    void showAlertResult(int, const std::string& text) override { toasts.push_back(text); }
};

// The four managers of one run of the game, started as the game starts them.
struct Game {
    PlayerManager player;
    WeaponManager weapons;
    ToolManager tools;
    PveManager pve;

    void start() {
        player.Init();
        weapons.Init();
        tools.Init();
        pve.Init();
    }
    // The quit's saves, on disk when it returns.
    void quit() {
        player.saveData();
        weapons.saveData();
        tools.saveData();
        pve.saveData();
        flushSaves();
    }
    std::string profile() const;
};

// What the player would miss: currencies, allies, guns, tools, levels, codes.
std::string profileOf(const PlayerManager& player, const WeaponManager& weapons, const ToolManager& tools,
                      const PveManager& pve) {
    std::ostringstream o;
    o << "coin " << player.getProp(PlayerManager::kCoin) << " gold " << player.getProp(PlayerManager::kGold)
      << " level " << player.getProp(PlayerManager::kLevel) << " | allies";
    for (const auto& a : player.getAllyList()) o << " " << a->id << ":" << a->level;
    o << " | guns";
    for (const auto& g : weapons.getWeaponList()) o << " " << g->id << ":" << g->level << ":" << g->amm;
    o << " | tools";
    for (const auto& t : tools.getToolList()) o << " " << t->id << ":" << t->level << ":" << t->num;
    o << " | levels";
    for (const auto& l : pve.getLevelList()) o << " " << l->id;
    o << " cur " << pve.getCurLevel() << " | codes";
    for (const std::string& c : player.getCodeList()) o << " " << c;
    return o.str();
}

std::string Game::profile() const {
    return profileOf(player, weapons, tools, pve);
}

// The game's own managers (a change of several files goes through them), started again from
// the disk as a new run of the game starts them.
struct TheGame {
    PlayerManager& player = *PlayerManager::GetSingleton();
    WeaponManager& weapons = *WeaponManager::GetSingleton();
    ToolManager& tools = *ToolManager::GetSingleton();
    PveManager& pve = *PveManager::GetSingleton();

    void start() {
        player.Init();
        weapons.Init();
        tools.Init();
        pve.Init();
    }
    std::string profile() const { return profileOf(player, weapons, tools, pve); }
};

// The profile the tests start from, as the game writes it.
const char* const kProfile =
    "coin 12345 gold 678 level 7 | allies 2000:2 3000:1 | guns 1:3:120 3:2:40 | tools 1:2:9 2:1:4 | "
    "levels 1 2 3 cur 4 | codes WELCOME2026";

engine::plist::Dict playerDict(const std::string& player) {
    return {{"player", player},
            {"role", "{\"hp_max\":0.0,\"id\":1.0}\n"},
            {"ally",
             "[{\"id\":2000,\"isNewUnlock\":0,\"isUse\":1,\"level\":2,\"type\":3},"
             "{\"id\":3000,\"isNewUnlock\":0,\"isUse\":0,\"level\":1,\"type\":100}]\n"},
            {"role_list", "[{\"id\":1,\"isNewUnlock\":0,\"isUse\":1}]\n"},
            {"code", "[\"WELCOME2026\"]\n"}};
}

std::string playerSection(const std::string& nickname, const std::string& coin, const std::string& gold) {
    return "{\"anger\":0,\"coin\":" + coin + ",\"energy\":30,\"energy_max\":30,\"exp\":90,\"gold\":" + gold +
           ",\"guide\":0,\"guide_next\":0,\"have_code_exchange\":0,\"is_gm\":0,\"last_energy_add_time\":"
           "1766738400.0,"
           "\"last_get_reward_time\":0,\"level\":7,\"nickname\":\"" +
           nickname + "\",\"reborn\":3,\"total_days_index\":1,\"total_days_num\":2}\n";
}

const char* const kGuns =
    "[{\"amm\":120,\"id\":1,\"isNewUnlock\":0,\"isuse\":1,\"level\":3,\"realAmm\":0},"
    "{\"amm\":40,\"id\":3,\"isNewUnlock\":0,\"isuse\":1,\"level\":2,\"realAmm\":0}]\n";
const char* const kTools =
    "[{\"id\":1,\"isNewUnlock\":0,\"isuse\":1,\"level\":2,\"num\":9,\"realNum\":0},"
    "{\"id\":2,\"isNewUnlock\":0,\"isuse\":0,\"level\":1,\"num\":4,\"realNum\":0}]\n";
const char* const kLevels =
    "{\"curLevel\":{\"level\":4},\"last_rand_add_time\":1766738400,\"last_sheep_change_time\":1766738400,"
    "\"levelList\":[{\"chat1\":1,\"chat2\":1,\"checknew\":1,\"id\":1},{\"chat1\":1,\"chat2\":1,\"checknew\":"
    "1,"
    "\"id\":2},{\"chat1\":1,\"chat2\":0,\"checknew\":1,\"id\":3}],\"otherList\":null,\"rand_left\":3,"
    "\"rand_left_add\":0}\n";

// The file names and the one section each of the four must hold (the player's has five).
const char* const kFiles[] = {"data_player_0.dat", "data_weapon_0.dat", "data_tool_0.dat", "data_pve_0.dat"};
const char* const kMainSection[] = {"player", "weapons", "tools", "pve"};

class SaveFaults : public ::testing::Test, protected GameEnv {
protected:
    void SetUp() override {
        useFreshFolder(kNow);
        EventsDispatcher::GetSingleton()->Init();
        UiPort::install(&ui);
        writePrepared();
    }
    // The prepared profile, each file with its good backup, and nothing else in the folder.
    void writePrepared() {
        flushSaves();
        std::filesystem::remove_all(dir.path() + "data");
        engine::files::makeDirs(dir.path() + "data");
        for (int i = 0; i < 4; ++i) {
            TempDir::write(file(i), engine::plist::toXml(prepared(i)));
            TempDir::write(file(i) + ".bak", engine::plist::toXml(prepared(i)));
        }
        forgetSaveWrites();
    }
    void TearDown() override {
        flushSaves();
        engine::files::setSaveFaultHook({});
        UiPort::install(nullptr);
        endGame();
    }

    // Loads the data as the game's start does (the saves are held when it is broken).
    void loadData() {
        ResourceManager::GetSingleton()->Init();
        ResourceManager::GetSingleton()->startLoading();
        SaveGuard::GetSingleton()->holdUnlessDataComplete();
        SaveGuard::GetSingleton()->tellIfNotSaving();
    }

    std::string file(int i) const { return dir.path() + "data/" + kFiles[i]; }
    // The prepared player file with raw bytes (not UTF-8, say) for the nickname.
    void writeNickname(const std::string& raw) {
        std::string xml = engine::plist::toXml(playerDict(playerSection("NICK", "12345", "678")));
        xml.replace(xml.find("NICK"), 4, raw);
        TempDir::write(file(0), xml);
    }
    static engine::plist::Dict prepared(int i) {
        switch (i) {
            case 0:
                return playerDict(playerSection("Mira", "12345", "678"));
            case 1:
                return {{"weapons", kGuns}};
            case 2:
                return {{"tools", kTools}};
            default:
                return {{"pve", kLevels}};
        }
    }

    // The profile as a fresh start of the game reads it from disk, after checking that every
    // file is there and clean by itself (not brought back from its backup by this read).
    std::string readBack() {
        forgetSaveWrites();
        engine::files::setSaveFaultHook({});
        for (int i = 0; i < 4; ++i) {
            std::vector<SaveSection> sections = {{kMainSection[i], i == 3   ? SectionShape::Object
                                                                   : i == 0 ? SectionShape::Object
                                                                            : SectionShape::ArrayOrNull}};
            if (i == 0) {
                sections.push_back({"role", SectionShape::Object});
                for (const char* list : {"ally", "role_list", "code"})
                    sections.push_back({list, SectionShape::ArrayOrNull});
            }
            engine::plist::Dict dict;
            SaveLoadInfo info;
            EXPECT_EQ(loadSaveFile(file(i), sections, dict, &info), SaveLoadResult::Loaded) << file(i);
            EXPECT_FALSE(info.fromBackup) << file(i);
        }
        Game game;
        game.start();
        flushSaves();
        return game.profile();
    }

    ToastRecorder ui;
};

TEST_F(SaveFaults, ThePreparedProfileReadsBack) {
    loadData();
    EXPECT_EQ(readBack(), kProfile);
}

// ---- a file gone while its backup is good ----------------------------------------------------

struct Gone {
    const char* name;
    int file;
    bool dangling;  // a link to nothing in its place, else deleted
};
void PrintTo(const Gone& g, std::ostream* os) {
    *os << g.name;
}
class SaveFaultsGone : public SaveFaults, public ::testing::WithParamInterface<Gone> {};

TEST_P(SaveFaultsGone, TheBackupIsLoadedAndPutBackAndStaysTheBackup) {
    const Gone& g = GetParam();
    std::string backupBytes = TempDir::read(file(g.file) + ".bak");
    std::filesystem::remove(file(g.file));
    if (g.dangling) std::filesystem::create_symlink(dir.path() + "nowhere", file(g.file));
    loadData();
    {
        Game game;
        game.start();
        EXPECT_EQ(game.profile(), kProfile);
        flushSaves();
        EXPECT_EQ(logCount("is missing; loaded its backup"), 1);
        EXPECT_EQ(logCount("starting from the defaults"), 0);
        // Back in place at once, and no save of this run pushes the backup out with a file
        // it did not load or write.
        EXPECT_TRUE(engine::files::fileExists(file(g.file)));
        EXPECT_EQ(TempDir::read(file(g.file) + ".bak"), backupBytes);
        game.player.addProp(PlayerManager::kCoin, 5, 1);
        game.player.addProp(PlayerManager::kCoin, -5, 1);
        game.quit();
    }
    EXPECT_EQ(readBack(), kProfile);
}

INSTANTIATE_TEST_SUITE_P(Files, SaveFaultsGone,
                         ::testing::Values(Gone{"player_deleted", 0, false}, Gone{"player_dangling", 0, true},
                                           Gone{"weapons_deleted", 1, false}, Gone{"tools_dangling", 2, true},
                                           Gone{"levels_deleted", 3, false}),
                         [](const ::testing::TestParamInfo<Gone>& info) {
                             return std::string(info.param.name);
                         });

// ---- a file short of a section, too large or cut short: damage, the backup tried -------------

struct Damage {
    const char* name;
    int file;
    std::string bytes;
};
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}
class SaveFaultsDamage : public SaveFaults, public ::testing::WithParamInterface<Damage> {};

// The XML of the prepared file i with the value of key replaced by raw XML.
std::string withValue(int i, const std::string& key, const std::string& xmlValue) {
    engine::plist::Dict dict = i == 0   ? playerDict("REPLACED")
                               : i == 1 ? engine::plist::Dict{{"weapons", "REPLACED"}}
                               : i == 2 ? engine::plist::Dict{{"tools", "REPLACED"}}
                                        : engine::plist::Dict{{"pve", "REPLACED"}};
    dict[key] = "REPLACED";
    std::string xml = engine::plist::toXml(dict);
    std::string text = "<string>REPLACED</string>";
    return xml.replace(xml.find(text), text.size(), xmlValue);
}
std::string without(int i, const std::string& key) {
    engine::plist::Dict dict = i == 0   ? playerDict(playerSection("Mira", "12345", "678"))
                               : i == 1 ? engine::plist::Dict{{"weapons", kGuns}}
                               : i == 2 ? engine::plist::Dict{{"tools", kTools}}
                                        : engine::plist::Dict{{"pve", kLevels}};
    dict.erase(key);
    return engine::plist::toXml(dict);
}
std::string uncut(int i) {
    std::string xml = without(i, "-");
    return xml.substr(0, xml.rfind("</plist>"));
}
std::string padded(int i) {
    std::string xml = without(i, "-");
    return xml.insert(xml.rfind("</dict>"),
                      "<key>pad</key><string>" + std::string(kSaveFileLimit, 'x') + "</string>");
}

TEST_P(SaveFaultsDamage, IsKeptAsideAndTheBackupLoaded) {
    const Damage& d = GetParam();
    TempDir::write(file(d.file), d.bytes);
    loadData();
    {
        Game game;
        game.start();
        EXPECT_EQ(game.profile(), kProfile);
        game.quit();
    }
    EXPECT_EQ(TempDir::read(file(d.file) + ".corrupt-1766738400"), d.bytes);
    EXPECT_EQ(logCount("is damaged"), 1);
    EXPECT_EQ(logCount("loaded its backup"), 1);
    EXPECT_EQ(readBack(), kProfile);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveFaultsDamage,
    ::testing::Values(Damage{"player_empty_dictionary", 0, engine::plist::toXml({})},
                      Damage{"player_without_player", 0, without(0, "player")},
                      Damage{"player_without_code", 0, without(0, "code")},
                      Damage{"player_empty_text", 0, withValue(0, "player", "<string></string>")},
                      Damage{"player_an_integer", 0, withValue(0, "player", "<integer>12345</integer>")},
                      Damage{"player_a_dictionary", 0,
                             withValue(0, "player", "<dict><key>coin</key><integer>1</integer></dict>")},
                      Damage{"weapons_empty_dictionary", 1, engine::plist::toXml({})},
                      Damage{"weapons_empty_text", 1, withValue(1, "weapons", "<string></string>")},
                      Damage{"tools_without_tools", 2, engine::plist::toXml({{"other", "1"}})},
                      Damage{"tools_an_integer", 2, withValue(2, "tools", "<integer>3</integer>")},
                      Damage{"levels_a_dictionary", 3, withValue(3, "pve", "<dict/>")},
                      Damage{"levels_empty_text", 3, withValue(3, "pve", "<string></string>")},
                      Damage{"player_without_closing_tag", 0, uncut(0)},
                      Damage{"tools_without_closing_tag", 2, uncut(2)},
                      Damage{"player_above_the_size_limit", 0, padded(0)},
                      Damage{"levels_above_the_size_limit", 3, padded(3)}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// ---- a broken data replacement holds the saves ---------------------------------------------

TEST_F(SaveFaults, AGunTableWithoutAColumnHoldsTheSavesAndLeavesTheFilesAsTheyWere) {
    std::string shipped = TempDir::read(std::string(ZAVEL_SOURCE_DIR) + "/assert/datas/weapon.txt");
    // "bulletid" renamed: the table reads to its end, but no saved gun finds its bullet.
    std::string broken = shipped;
    broken.replace(broken.find("\tbulletid\t"), 10, "\tbullet\t");
    engine::files::makeDirs(dir.path() + "datas");
    TempDir::write(dir.path() + "datas/weapon.txt", broken);
    std::vector<std::string> before;
    for (int i = 0; i < 4; ++i) before.push_back(TempDir::read(file(i)));
    loadData();
    {
        Game game;
        game.start();
        game.player.addProp(PlayerManager::kCoin, 100, 1);
        game.quit();
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TempDir::read(file(i)), before[i]) << file(i);
        EXPECT_EQ(TempDir::read(file(i) + ".bak"), before[i]) << file(i);
    }
    EXPECT_EQ(logCount("the column \"bulletid\" the saves are matched by is missing"), 1);
    EXPECT_EQ(logCount("this run writes no save files"), 1);
    EXPECT_EQ(ui.toasts.size(), 1u);
}

// ---- a replaced table without the row of an owned item ---------------------------------------

// The shipped table name (under datas/) without the rows of the ids given, as a replacement in
// the writable folder.
void writeWithoutRows(const std::string& folder, const std::string& name, const std::vector<std::string>& ids) {
    std::istringstream in(TempDir::read(std::string(ZAVEL_SOURCE_DIR) + "/assert/datas/" + name));
    std::string out;
    for (std::string line; std::getline(in, line);) {
        std::string first = line.substr(0, line.find('\t'));
        if (std::find(ids.begin(), ids.end(), first) == ids.end()) out += line + "\n";
    }
    engine::files::makeDirs(folder + "datas");
    TempDir::write(folder + "datas/" + name, out);
}

// Tables that lack the rows of a gun, a tool, an ally and a passed level the player owns: the
// items are not offered in play, but the files keep them as they were, through two runs (the
// backup too), and they are all back once the tables are.
TEST_F(SaveFaults, AnOwnedItemWhoseRowIsMissingStaysInTheSave) {
    writeWithoutRows(dir.path(), "weapon.txt", {"3"});
    writeWithoutRows(dir.path(), "tool.txt", {"2"});
    writeWithoutRows(dir.path(), "monster.txt", {"3000"});
    writeWithoutRows(dir.path(), "game.txt", {"2"});
    loadData();
    for (int run = 0; run < 2; ++run) {
        Game game;
        game.start();
        EXPECT_EQ(game.profile(),
                  std::string("coin ") + (run == 0 ? "12345" : "12346") +
                      " gold 678 level 7 | allies 2000:2 | guns 1:3:120 | tools 1:2:9 | levels 1 3 cur 4 | codes "
                      "WELCOME2026");
        EXPECT_EQ(game.weapons.getWeaponData(3), nullptr);
        game.player.addProp(PlayerManager::kCoin, 1, 1);
        game.weapons.useGun(1, true);
        game.tools.expendTool(1);
        game.tools.addToolData(1, 1, 1, false, false);
        game.pve.setChatShowed(3, 2);
        game.quit();
    }
    EXPECT_EQ(logCount("this run writes no save files"), 0);
    EXPECT_GE(logCount("has no row in the game data; kept in the file as it is"), 4);
    std::filesystem::remove_all(dir.path() + "datas");
    loadData();
    std::string profile = kProfile;
    EXPECT_EQ(readBack(), profile.replace(profile.find("12345"), 5, "12347"));
    for (int i = 0; i < 4; ++i) {
        // The backups hold them too.
        std::filesystem::copy_file(file(i) + ".bak", file(i), std::filesystem::copy_options::overwrite_existing);
    }
    profile = kProfile;
    EXPECT_EQ(readBack(), profile.replace(profile.find("12345"), 5, "12346"));
}

// ---- texts written so that any reader takes them --------------------------------------------

TEST_F(SaveFaults, TextsThatAreNotUtf8AreWrittenAsReplacementCharacters) {
    // A nickname with stray bytes in the file (written by an old version, by hand).
    writeNickname("Mira\xff\xc3");
    loadData();
    {
        Game game;
        game.start();
        game.player.addCode("GIFT\xe4\xb8");  // a gift code typed with a character cut short
        flushSaves();
        game.player.addProp(PlayerManager::kCoin, 1, 1);  // the file above becomes the backup
        game.quit();
        EXPECT_EQ(game.player.getNickname(), "Mira\xff\xc3");
    }
    // Python's reader takes the file and its backup, both written by the game.
    EXPECT_EQ(dir.python(R"(import plistlib, sys, json
for name in ["data/data_player_0.dat", "data/data_player_0.dat.bak"]:
    d = plistlib.load(open(sys.argv[1] + name, "rb"))
    assert json.loads(d["player"])["nickname"] == "Mira\ufffd\ufffd", d
    assert json.loads(d["code"]) == ["WELCOME2026", "GIFT\ufffd"], d
)"),
              0);
    Game again;
    again.start();
    EXPECT_EQ(again.player.getNickname(), "Mira\xef\xbf\xbd\xef\xbf\xbd");
    std::string profile = std::string(kProfile) + " GIFT\xef\xbf\xbd";
    EXPECT_EQ(readBack(), profile.replace(profile.find("12345"), 5, "12346"));
}

// ---- numbers out of range ------------------------------------------------------------------

TEST_F(SaveFaults, CountsOutsideTheIntRangeAreHeldAtItsEndsAndLoggedOnce) {
    TempDir::write(file(0), engine::plist::toXml(playerDict(playerSection("Mira", "-5", "3000000000"))));
    std::string guns = kGuns;
    guns.replace(guns.find("\"amm\":40"), 8, "\"amm\":-40");
    guns.replace(guns.find("\"level\":2"), 9, "\"level\":-2");
    TempDir::write(file(1), engine::plist::toXml({{"weapons", guns}}));
    std::string tools = kTools;
    tools.replace(tools.find("\"num\":9"), 7, "\"num\":1e12");
    tools.replace(tools.find("\"num\":4"), 7, "\"num\":-4");
    TempDir::write(file(2), engine::plist::toXml({{"tools", tools}}));
    loadData();
    {
        Game game;
        game.start();
        game.quit();
    }
    EXPECT_EQ(
        readBack(),
        "coin 0 gold 2147483647 level 7 | allies 2000:2 3000:1 | guns 1:3:120 3:0:0 | tools 1:2:2147483647 "
        "2:1:0 | levels 1 2 3 cur 4 | codes WELCOME2026");
    // The file and the key, once each.
    EXPECT_EQ(logCount("data_player_0.dat': \"coin\" holds -5"), 1);
    EXPECT_EQ(logCount("data_player_0.dat': \"gold\" holds 3000000000"), 1);
    EXPECT_EQ(logCount("data_weapon_0.dat': \"amm\""), 1);
    EXPECT_EQ(logCount("data_weapon_0.dat': \"level\""), 1);
    EXPECT_EQ(logCount("data_tool_0.dat': \"num\""), 1);
    EXPECT_EQ(logCount("outside 0 to 2147483647"), 5);
}

// ---- a disk that takes nothing more ----------------------------------------------------------

TEST_F(SaveFaults, WhenEverySaveFailsTheFilesStayWholeAndTheFailuresAreKnown) {
    std::vector<std::string> before;
    for (int i = 0; i < 4; ++i) before.push_back(TempDir::read(file(i)));
    loadData();
    engine::files::setSaveFaultHook([](SaveStep step, const std::string&) {
        return step == SaveStep::WriteTemp ? SaveFault::NoSpace : SaveFault::None;
    });
    {
        Game game;
        game.start();
        game.player.addProp(PlayerManager::kCoin, 100, 1);
        game.weapons.getWeaponData(1)->amm = 7;
        game.tools.expendTool(1);
        game.pve.addPveData(4);
        game.quit();
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TempDir::read(file(i)), before[i]) << file(i);
        EXPECT_EQ(TempDir::read(file(i) + ".bak"), before[i]) << file(i);
        EXPECT_GE(logCount("cannot write the temp file for '" + file(i) + "'"), 1);
    }
    std::vector<std::string> failing = engine::files::SaveWriter::shared().failing();
    EXPECT_EQ(failing.size(), 4u);
    EXPECT_EQ(readBack(), kProfile);
}

// ---- a kill at every step of the first save after a damaged file was kept aside ----------------

class SaveFaultsKilled : public SaveFaults, public ::testing::WithParamInterface<int> {};

TEST_P(SaveFaultsKilled, NeverEndsInTheDefaultsOverAGoodBackup) {
    SaveStep killedAt = static_cast<SaveStep>(GetParam());
    for (int i = 0; i < 4; ++i) TempDir::write(file(i), "torn by a power cut");
    loadData();
    // The process dies just before that step of the first save (each file's restored copy is
    // written back at once); from then on nothing more of it reaches the disk.
    auto dead = std::make_shared<bool>(false);
    auto mutex = std::make_shared<std::mutex>();
    engine::files::setSaveFaultHook([dead, mutex, killedAt](SaveStep step, const std::string&) {
        std::lock_guard<std::mutex> lock(*mutex);
        if (*dead || step == killedAt) {
            *dead = true;
            return SaveFault::Crash;
        }
        return SaveFault::None;
    });
    {
        Game killed;
        killed.start();
        flushSaves();
    }
    EXPECT_GE(logCount("simulated crash before '" + std::string(engine::files::saveStepName(killedAt))),
              1);

    // The game starts again: every file is either back in place or missing beside its good
    // backup, and the backup is what loads.
    forgetSaveWrites();
    engine::files::setSaveFaultHook({});
    {
        Game restarted;
        restarted.start();
        EXPECT_EQ(restarted.profile(), kProfile);
        restarted.quit();
    }
    EXPECT_EQ(logCount("starting from the defaults"), 0);
    EXPECT_EQ(readBack(), kProfile);
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveFaultsKilled, ::testing::Range(0, engine::files::kSaveStepCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name =
                                 engine::files::saveStepName(static_cast<SaveStep>(info.param));
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

// ---- damage inside a section that still reads as its shape ---------------------------------

struct Inside {
    const char* name;
    int file;
    const char* section;
    const char* from;  // a piece of the prepared section
    const char* to;    // what the damage made of it
};
void PrintTo(const Inside& d, std::ostream* os) {
    *os << d.name;
}
class SaveFaultsInside : public SaveFaults, public ::testing::WithParamInterface<Inside> {};

// A file that is still a property list of JSON sections of the right shape, but whose entries
// lost keys or hold garbled values, is damage: it is kept aside and the good backup loads, and
// no save of the run pushes that backup out.
TEST_P(SaveFaultsInside, IsKeptAsideAndTheBackupLoadedAndKept) {
    const Inside& d = GetParam();
    engine::plist::Dict dict = prepared(d.file);
    std::string& text = dict[d.section];
    ASSERT_NE(text.find(d.from), std::string::npos) << text;
    text.replace(text.find(d.from), std::string(d.from).size(), d.to);
    std::string damaged = engine::plist::toXml(dict);
    TempDir::write(file(d.file), damaged);
    std::string goodBackup = TempDir::read(file(d.file) + ".bak");
    loadData();
    {
        Game game;
        game.start();
        EXPECT_EQ(game.profile(), kProfile);
        game.player.addProp(PlayerManager::kCoin, 1, 1);
        game.player.addProp(PlayerManager::kCoin, -1, 1);
        game.quit();
    }
    EXPECT_EQ(TempDir::read(file(d.file) + ".corrupt-1766738400"), damaged);
    EXPECT_EQ(logCount("is damaged"), 1);
    EXPECT_EQ(logCount("loaded its backup"), 1);
    EXPECT_EQ(readBack(), kProfile);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveFaultsInside,
    ::testing::Values(
        Inside{"guns_that_lost_their_keys", 1, "weapons",
               "{\"amm\":120,\"id\":1,\"isNewUnlock\":0,\"isuse\":1,\"level\":3,\"realAmm\":0}",
               "{\"amm\":120,\"im\":0}"},
        Inside{"a_gun_level_as_text", 1, "weapons", "\"level\":3", "\"level\":\"3\""},
        Inside{"a_gun_level_null", 1, "weapons", "\"level\":2", "\"level\":null"},
        Inside{"an_ally_without_its_level", 0, "ally", "\"level\":2,", ""},
        Inside{"an_ally_that_is_a_number", 0, "ally", "{\"id\":3000,\"isNewUnlock\":0,\"isUse\":0,\"level\":1,\"type\":100}",
               "3000"},
        Inside{"the_gold_as_text", 0, "player", "\"gold\":678", "\"gold\":\"678\""},
        Inside{"the_player_level_gone", 0, "player", "\"level\":7,", ""},
        Inside{"a_tool_count_as_a_list", 2, "tools", "\"num\":9", "\"num\":[9]"},
        Inside{"the_current_level_gone", 3, "pve", "{\"level\":4}", "{}"},
        Inside{"a_passed_level_without_its_id", 3, "pve", "\"id\":2}", "\"idd\":2}"},
        Inside{"a_code_that_is_a_number", 0, "code", "\"WELCOME2026\"", "2026"}),
    [](const ::testing::TestParamInfo<Inside>& info) { return std::string(info.param.name); });

// Bytes that are not UTF-8 in a file that loads are never kept as its backup: a standard
// property-list reader must take every file the game leaves, the backup included.
TEST_F(SaveFaults, AFileWithBytesThatAreNotUtf8NeverBecomesTheBackup) {
    writeNickname("Mira\xff");
    loadData();
    {
        Game game;
        game.start();
        game.player.addProp(PlayerManager::kCoin, 1, 1);  // one save: the loaded file is replaced
        game.quit();
    }
    EXPECT_EQ(dir.python(R"(import plistlib, sys
for name in ["data/data_player_0.dat", "data/data_player_0.dat.bak"]:
    plistlib.load(open(sys.argv[1] + name, "rb"))
)"),
              0);
    EXPECT_EQ(logCount("the last good backup is kept"), 1);
}

// ---- a kill at every write and rename of one change of several files -----------------------

struct Change {
    const char* name;
    void (*apply)(TheGame&);
};
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}
class SaveFaultsChangeKilled : public SaveFaults, public ::testing::WithParamInterface<Change> {};

// A won battle (guns, coins, the first-clear reward's tools, the level) and a purchase (the
// price and the upgrade) each change several files. Killed before any step of any of their
// writes, the next start loads the profile as it was before the change or after it, never
// a mix: no level passed without its coins and reward, no price paid without its upgrade.
TEST_P(SaveFaultsChangeKilled, TheNextStartLoadsTheFilesOfOneMoment) {
    const Change& change = GetParam();
    loadData();
    std::string before;
    std::string after;
    int steps = 0;
    {
        TheGame game;
        game.start();
        flushSaves();
        before = game.profile();
        engine::files::setSaveFaultHook([&steps](SaveStep, const std::string&) {
            ++steps;
            return SaveFault::None;
        });
        change.apply(game);
        flushSaves();
        engine::files::setSaveFaultHook({});
        after = game.profile();
    }
    ASSERT_NE(before, after);
    ASSERT_GE(steps, 2 * engine::files::kSaveStepCount);  // more than one file
    for (int killAt = 0; killAt <= steps; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt) + " of " + std::to_string(steps));
        writePrepared();
        {
            TheGame game;
            game.start();
            flushSaves();
            auto count = std::make_shared<int>(0);
            auto mutex = std::make_shared<std::mutex>();
            engine::files::setSaveFaultHook([count, mutex, killAt](SaveStep, const std::string&) {
                std::lock_guard<std::mutex> lock(*mutex);
                return (*count)++ >= killAt ? SaveFault::Crash : SaveFault::None;
            });
            change.apply(game);
            flushSaves();
        }
        engine::files::setSaveFaultHook({});
        forgetSaveWrites();
        TheGame restarted;
        restarted.start();
        std::string profile = restarted.profile();
        EXPECT_TRUE(profile == before || profile == after) << profile;
        EXPECT_EQ(profile, killAt == steps ? after : profile);
        EXPECT_EQ(logCount("starting from the defaults"), 0);
    }
    // Some kills came after part of the change was on disk: those files went back to their
    // backups, kept aside as they were.
    EXPECT_GE(logCount("was written by a change that did not reach every save file"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SaveFaultsChangeKilled,
    ::testing::Values(Change{"a_won_battle",
                             [](TheGame& game) {
                                 game.weapons.getWeaponData(1)->amm = 100;  // rounds fired
                                 game.pve.setCurLevelData(4, true, PveBattleStats{1.0f, 30});
                             }},
                      Change{"a_purchase", [](TheGame& game) { ASSERT_EQ(game.weapons.upgradeGun(3), SHOP_DONE); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

}  // namespace
