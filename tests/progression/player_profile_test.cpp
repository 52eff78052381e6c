/*
 * Checks how the player profile is written, loaded and rescued: the exact shape of its sections, a
 * restart with every field set, damaged files with and without a backup, failed writes, and files
 * made by another tool. Most tests prepare a file or save through player(), then let Init() load
 * it, often on a second PlayerManager that stands for a restart. Saves reach the disk through a
 * writer, so tests that read or replace the raw file after a save call flushSaves() first. Damage
 * is staged by overwriting the file with raw text, and the result is judged by the loaded values,
 * the copy kept aside and the log.
 */
#include <filesystem>

#include "prog_fixture.h"
#include "progression/item_grant.h"

namespace {

using PlayerProfile = ProgressionTest;

// Every text of the file is compact JSON with one newline at the end.
void expectCompact(const std::string& text) {
    // An ASSERT leaves only this helper, not the calling test, but it has to come first because
    // back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // This looks for a space anywhere, also inside values, so it suits only profiles whose texts
    // contain none.
    EXPECT_EQ(text.find(' '), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
}

TEST_F(PlayerProfile, FirstStartWritesTheFiveSections) {
    player()->Init();
    engine::plist::Dict dict = readDict(playerFile());
    ASSERT_EQ(dict.size(), 5u);
    for (const char* key : {"player", "role", "ally", "role_list", "code"}) {
        ASSERT_EQ(dict.count(key), 1u) << key;
        expectCompact(dict[key]);
    }

    Json::Value p = section(playerFile(), "player");
    struct IntKey {
        const char* key;
        int value;
    };
    for (const IntKey& k :
         {IntKey{"guide", 1}, IntKey{"guide_next", 0}, IntKey{"coin", 800}, IntKey{"gold", 10},
          IntKey{"exp", 0}, IntKey{"energy", 30}, IntKey{"energy_max", 30}, IntKey{"level", 1},
          IntKey{"reborn", 2}, IntKey{"anger", 0}, IntKey{"is_gm", 0}, IntKey{"last_get_reward_time", 0},
          IntKey{"total_days_num", 0}, IntKey{"total_days_index", 0}, IntKey{"have_code_exchange", 0}}) {
        // The type is checked besides the value, because asInt() would also accept a real or a
        // boolean. Flags such as is_gm are therefore stored as 0 or 1, not as true and false.
        ASSERT_EQ(p[k.key].type(), Json::intValue) << k.key;
        EXPECT_EQ(p[k.key].asInt(), k.value) << k.key;
    }
    EXPECT_TRUE(p["nickname"].isString());
    EXPECT_EQ(p["nickname"].asString(), "");
    ASSERT_EQ(p["last_energy_add_time"].type(), Json::realValue);
    EXPECT_EQ(p["last_energy_add_time"].asDouble(), kStart);
    // The 15 integers above plus nickname and last_energy_add_time make 17, so a key added to the
    // section has to be added to this test as well.
    EXPECT_EQ(p.size(), 17u);

    // Reals are written as reals, with a fraction part.
    // The default raft (level 1, "hp" 50|2_25) gives its bonus from the first start.
    EXPECT_EQ(readDict(playerFile())["role"], "{\"hp_max\":50.0,\"id\":1.0}\n");

    Json::Value ally = section(playerFile(), "ally");
    ASSERT_TRUE(ally.isArray());
    ASSERT_EQ(ally.size(), 2u);  // 2002 has no skill row and is refused
    EXPECT_EQ(engine::json::writeCompact(ally[0]),
              "{\"id\":2000,\"isNewUnlock\":0,\"isUse\":1,\"level\":1,\"type\":1}\n");
    EXPECT_EQ(engine::json::writeCompact(ally[1]),
              "{\"id\":3000,\"isNewUnlock\":0,\"isUse\":0,\"level\":1,\"type\":100}\n");

    EXPECT_EQ(readDict(playerFile())["role_list"], "[{\"id\":1,\"isNewUnlock\":0,\"isUse\":1}]\n");
    // An empty list is written as null, not as [], and loading has to accept that form.
    EXPECT_EQ(readDict(playerFile())["code"], "null\n");

    // The manager's own view.
    RoleData* role = player()->getRoleData(1);
    ASSERT_NE(role, nullptr);
    EXPECT_TRUE(role->isUse);
    EXPECT_EQ(player()->getRoleProp(0), 1.0f);
    EXPECT_EQ(player()->getRoleProp(1), 50.0f);
    // A new player starts with a full bar: prop 3 is the energy and prop 7 its cap.
    EXPECT_EQ(player()->getProp(3), player()->getProp(7));
    EXPECT_EQ(player()->getGuide(), 1);
    EXPECT_EQ(player()->getGuideNext(), 0);
}

TEST_F(PlayerProfile, EveryFieldSurvivesARestart) {
    player()->Init();
    PlayerManager* p = player();
    // The eight props get eight different values, so two fields swapped in saving or loading
    // cannot cancel out.
    p->setProp(1, 1234);
    p->setProp(2, 56);
    p->setProp(3, 7);
    p->setProp(4, 8);
    p->setProp(5, 9);
    p->setProp(6, 10);
    p->setProp(7, 40);
    p->setProp(8, 3);
    p->setGuide(12, false);
    p->setGuideNext(14);
    p->addAlly(2001, 2, true, true);
    p->useAlly(2000, false);
    p->addRole(3, false, true);
    // Choosing role 3 also takes the mark from role 1, and role prop 0 becomes 3; the restarted
    // manager is checked for both.
    p->useRole(3, false);
    p->setRoleProp(1, 75.0f);
    p->addCode("ZAVEL2026");
    p->setCodeExchange();
    // The half second shows how the two times differ: the sign-in time is kept as an integer and
    // comes back as kStart + 100, while the energy clock is a real.
    engine::Clock::set(kStart + 100.5);
    p->updateLastSignTime();
    p->addTotalDaysNum();
    p->addTotalDaysIndex();
    p->addTotalDaysIndex();
    p->saveData();
    EXPECT_EQ(section(playerFile(), "role")["hp_max"].asDouble(), 75.0);

    PlayerManager again;
    again.Init();
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(again.getProp(i), p->getProp(i)) << i;
    EXPECT_EQ(again.getGuide(), 12);
    EXPECT_EQ(again.getGuideNext(), 14);
    EXPECT_EQ(again.getRoleProp(0), 3.0f);
    EXPECT_EQ(again.getRoleProp(1), 50.0f);  // recounted from the boats (the raft) on load
    // No Tick ran in between, so the energy clock still holds the time of the first start although
    // the game clock has moved on.
    EXPECT_EQ(again.getLastAddEnergyTime(), kStart);
    EXPECT_EQ(again.getLastGetRewardTime(), (int)kStart + 100);
    EXPECT_EQ(again.getTotalDaysNum(), 1);
    EXPECT_EQ(again.getTotalDaysIndex(), 2);
    EXPECT_EQ(again.getHaveCodeExchange(), 1);
    EXPECT_EQ(again.getCodeList(), std::vector<std::string>{"ZAVEL2026"});

    ASSERT_EQ(again.getAllyList().size(), 3u);
    // The list keeps the order of adding: 2000 and 3000 from the first start, then 2001 as the
    // third. The reference points into the manager's own data, so it is good only while that
    // manager lives and keeps the ally.
    const AllyData& healer = *again.getAllyList()[2];
    EXPECT_EQ(healer.id, 2001);
    EXPECT_EQ(healer.level, 2);
    EXPECT_EQ(healer.type, 2);
    EXPECT_FALSE(healer.flag);  // not saved
    EXPECT_TRUE(healer.isNewUnlock);
    EXPECT_NE(healer.skillRow, nullptr);
    EXPECT_FALSE(again.getAllyData(2000)->isUse);

    ASSERT_EQ(again.getRoleList().size(), 2u);
    EXPECT_FALSE(again.getRoleData(1)->isUse);
    EXPECT_TRUE(again.getRoleData(3)->isUse);
    EXPECT_TRUE(again.getRoleData(3)->isNewUnlock);
}

TEST_F(PlayerProfile, NullListsReadAsEmpty) {
    // All 17 keys are spelled out because a section that lacks one counts as damaged and is
    // written back, which would upset the write count below.
    writePlayerFile({{"player", "{\"anger\":0,\"coin\":5,\"energy\":30,\"energy_max\":30,\"exp\":0,\"gold\":1,"
                                "\"guide\":0,\"guide_next\":0,\"have_code_exchange\":0,\"is_gm\":0,"
                                "\"last_energy_add_time\":0.0,\"last_get_reward_time\":0,\"level\":2,"
                                "\"nickname\":\"\",\"reborn\":0,\"total_days_index\":0,\"total_days_num\":0}\n"},
                     {"role", "{\"hp_max\":0.0,\"id\":1.0}\n"}});
    // Taken after the file is prepared and before Init(), so the difference shows only what
    // loading itself writes.
    const int writesBefore = saveFileWriteCount();
    player()->Init();
    EXPECT_EQ(player()->getProp(1), 5);
    EXPECT_TRUE(player()->getAllyList().empty());
    EXPECT_TRUE(player()->getRoleList().empty());
    EXPECT_TRUE(player()->getCodeList().empty());
    // Nothing was written: the file counted as loaded.
    EXPECT_EQ(saveFileWriteCount(), writesBefore);
    player()->saveData();
    EXPECT_EQ(readDict(playerFile())["ally"], "null\n");
    EXPECT_EQ(readDict(playerFile())["role_list"], "null\n");
}

// A section that lost keys the game always writes is damage, not zeros: with no backup to
// load instead, what it still holds loads, the file is kept aside as it was, and the profile
// is written back whole.
TEST_F(PlayerProfile, KeysMissingInsideASectionAreDamageAndWhatIsLeftLoads) {
    writeFile(playerFile(), {{"player", "{\"coin\":77}\n"},
                             {"role", "{}\n"},
                             {"role_list", "null\n"},
                             {"ally", "null\n"},
                             {"code", "null\n"}});
    // Init() moves the damaged file aside and writes a new one in its place, so the original bytes
    // have to be read before it.
    std::string before = TempDir::read(playerFile());
    player()->Init();
    EXPECT_EQ(player()->getProp(1), 77);
    // A lost key reads as zero, not as the starting value: a new player would have guide 1 here.
    EXPECT_EQ(player()->getGuide(), 0);
    EXPECT_TRUE(logged("\"nickname\" is missing"));
    // The suffix is the clock's time in whole seconds, here the fixture's start time, which makes
    // the name of the kept copy predictable.
    EXPECT_EQ(TempDir::read(playerFile() + ".corrupt-1766738400"), before);
    EXPECT_EQ(section(playerFile(), "player")["coin"].asInt(), 77);
    EXPECT_TRUE(section(playerFile(), "player").isMember("total_days_num"));
}

// Every file the game writes holds all its sections: one without its "player" section is
// damaged (kept aside), not a player with nothing.
TEST_F(PlayerProfile, AFileWithoutPlayerIsDamaged) {
    std::string partial = engine::plist::toXml({{"role", "{\"id\":1.0,\"hp_max\":0.0}\n"}});
    writeFile(playerFile(), {});
    TempDir::write(playerFile(), partial);
    player()->Init();
    // Here nothing is salvaged, unlike a player section that merely lost some keys: the role
    // section in the file is intact, yet the whole profile starts anew.
    EXPECT_EQ(player()->getProp(1), 800);  // the defaults
    EXPECT_EQ(TempDir::read(playerFile() + ".corrupt-1766738400"), partial);
    EXPECT_TRUE(logged("section \"player\" is missing"));
}

TEST_F(PlayerProfile, RealsKeepTheirFraction) {
    // The fractions .25 and .5 used in these tests are exact in binary, so the times can be
    // compared for equality after the trip through text.
    writePlayerFile({{"player", "{\"last_energy_add_time\":1766738400.25,\"energy\":3,\"energy_max\":10}\n"},
                     {"role", "{\"id\":2.9,\"hp_max\":80.5}\n"}});
    player()->Init();
    EXPECT_EQ(player()->getLastAddEnergyTime(), 1766738400.25);
    // The fraction is cut, not rounded, so 2.9 becomes role 2.
    EXPECT_EQ(player()->getRoleProp(0), 2.0f);  // read as an integer
    EXPECT_EQ(player()->getRoleProp(1), 0.0f);  // recounted from the boats: there are none
    player()->saveData();
    EXPECT_EQ(section(playerFile(), "player")["last_energy_add_time"].asDouble(), 1766738400.25);
}

struct RoleCase {
    const char* name;
    std::string role;
    std::string roleList;
    // The role id that getRoleProp(0) must give after loading; a float because role props are
    // floats.
    float current;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failure messages instead of the bytes of the struct.
void PrintTo(const RoleCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerCurrentRole : public PlayerProfile, public ::testing::WithParamInterface<RoleCase> {};

// After a restart the current role is the owned role marked in use, else the saved current
// role when owned, else the last role read.
TEST_P(PlayerCurrentRole, AfterRestart) {
    writePlayerFile({{"role", GetParam().role}, {"role_list", GetParam().roleList}});
    player()->Init();
    EXPECT_EQ(player()->getRoleProp(0), GetParam().current);
}

// In none_used_saved_unknown the saved role 4 is not owned, so the last one read, 3, wins. In
// unknown_role_skipped entry 99 is marked in use but dropped, and the saved role 1 is not owned
// either, which leaves 2. A dropped entry must not count as the role in use or as the last one
// read.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerCurrentRole,
    ::testing::Values(
        RoleCase{"used_role_first", "{\"id\":1.0,\"hp_max\":0.0}\n",
                 "[{\"id\":1,\"isUse\":1,\"isNewUnlock\":0},{\"id\":2,\"isUse\":0,\"isNewUnlock\":1}]\n",
                 1.0f},
        RoleCase{"used_role_last", "{\"id\":1.0,\"hp_max\":0.0}\n",
                 "[{\"id\":1,\"isUse\":0,\"isNewUnlock\":0},{\"id\":2,\"isUse\":1,\"isNewUnlock\":1}]\n",
                 2.0f},
        RoleCase{"none_used_saved_owned", "{\"id\":1.0,\"hp_max\":0.0}\n",
                 "[{\"id\":1,\"isUse\":0},{\"id\":3,\"isUse\":0}]\n", 1.0f},
        RoleCase{"none_used_saved_unknown", "{\"id\":4.0,\"hp_max\":0.0}\n",
                 "[{\"id\":1,\"isUse\":0},{\"id\":3,\"isUse\":0}]\n", 3.0f},
        RoleCase{"unknown_role_skipped", "{\"id\":1.0,\"hp_max\":0.0}\n",
                 "[{\"id\":2,\"isUse\":0},{\"id\":99,\"isUse\":1}]\n", 2.0f}),
    [](const ::testing::TestParamInfo<RoleCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerProfile, AllySectionTakesTypesFromTheTableAndSkipsBrokenEntries) {
    writePlayerFile({{"ally",
                      "[{\"id\":2000,\"level\":0,\"type\":7,\"isUse\":0,\"isNewUnlock\":1},"
                      "{\"id\":2002,\"level\":1,\"type\":1,\"isUse\":1},"  // its skill row is gone
                      "{\"id\":9999,\"level\":1},"                         // no monster row
                      "{\"id\":3005,\"level\":3,\"type\":105,\"isUse\":1}]\n"}});
    player()->Init();
    // Two of the four entries stay. A broken entry is left out by itself and does not make the
    // file count as damaged, so the allies around it survive.
    ASSERT_EQ(player()->getAllyList().size(), 2u);
    const AllyData& archer = *player()->getAllyList()[0];
    // The file says type 7, but the type comes from the monster table, so a stale or edited number
    // in a save has no effect.
    EXPECT_EQ(archer.type, 1);
    EXPECT_EQ(archer.level, 0);
    EXPECT_TRUE(archer.isNewUnlock);
    EXPECT_FALSE(archer.isUse);
    const AllyData& junk = *player()->getAllyList()[1];
    EXPECT_EQ(junk.id, 3005);
    EXPECT_EQ(junk.level, 3);
    EXPECT_TRUE(junk.isUse);
    // This ally loads without a skill row, while 2002 was dropped for lacking its own, so code
    // that walks the list has to expect a null skillRow.
    EXPECT_EQ(junk.skillRow, nullptr);
}

// ---- damaged files -------------------------------------------------------------------------

class PlayerDamaged : public PlayerProfile, public ::testing::WithParamInterface<std::string> {};

// Returns the raw text of a broken profile for each kind. The last return serves every kind not
// matched above it, so a new or misspelled name in the list of kinds would silently test
// section_not_json.
std::string damagedText(const std::string& kind) {
    if (kind == "truncated") {
        std::string xml = engine::plist::toXml({{"player", "{\"coin\":5}\n"}});
        // Cutting 40 characters off the end removes the closing tags, as if a write had stopped
        // halfway.
        return xml.substr(0, xml.size() - 40);
    }
    if (kind == "not_a_plist") return "{\"player\":\"{}\"}";
    // The property list and the JSON inside it both parse here; only the shape is wrong, a list
    // where an object belongs. Loading has to check the type of each section, not just whether it
    // can be read.
    if (kind == "player_not_an_object") return engine::plist::toXml({{"player", "[1,2]\n"}});
    if (kind == "ally_not_a_list") return engine::plist::toXml({{"ally", "{\"id\":2000}\n"}});
    // A property-list value that is not a text: a dictionary or a number in place of the
    // JSON. Read as missing, the player would start from zeros.
    const char* head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    if (kind == "player_a_dictionary")
        return std::string(head) +
               "<key>player</key><dict><key>coin</key><integer>5</integer></dict>\n"
               "<key>role</key><string>{\"id\":1.0,\"hp_max\":0.0}\n</string>\n</dict>\n</plist>\n";
    if (kind == "ally_a_number")
        return std::string(head) +
               "<key>player</key><string>{\"coin\":5}\n</string>\n"
               "<key>ally</key><integer>2000</integer>\n</dict>\n</plist>\n";
    return engine::plist::toXml({{"player", "{\"coin\":5"}, {"code", "null\n"}});  // section_not_json
}

TEST_P(PlayerDamaged, TheBackupProfileIsLoaded) {
    player()->Init();
    player()->setProp(1, 4321);  // the good profile, now in the backup...
    flushSaves();                // (on disk before the next save replaces it)
    player()->setProp(1, 4322);  // ...and in the file
    flushSaves();
    std::string damaged = damagedText(GetParam());
    // Only the main file is overwritten. The backup still holds 4321 from the save before the
    // last, so loading that value rather than 4322 proves where the profile came from.
    TempDir::write(playerFile(), damaged);

    PlayerManager again;
    again.Init();
    EXPECT_EQ(again.getProp(1), 4321);
    EXPECT_EQ(TempDir::read(playerFile() + ".corrupt-1766738400"), damaged);
    EXPECT_TRUE(logged("loaded its backup"));
    // The profile is put back in place at once: a restart with no save in between finds it.
    PlayerManager restarted;
    // A third manager loads without any save call since the damage, so it can find 4321 only if
    // the rescue also repaired the main file.
    restarted.Init();
    EXPECT_EQ(restarted.getProp(1), 4321);

    again.saveData();  // the next save writes the profile read from the backup
    EXPECT_EQ(section(playerFile(), "player")["coin"].asInt(), 4321);
}

TEST_P(PlayerDamaged, WithoutABackupTheDefaultsStartAndTheFileIsKept) {
    std::string damaged = damagedText(GetParam());
    writeFile(playerFile(), {});
    TempDir::write(playerFile(), damaged);
    player()->Init();
    // The coins still readable in some of the damaged texts, 5, are not taken over; the player
    // gets the 800 of a new profile.
    EXPECT_EQ(player()->getProp(1), 800);
    EXPECT_EQ(TempDir::read(playerFile() + ".corrupt-1766738400"), damaged);
    // No save is called in this test, so Init() itself must have written the defaults after
    // setting the damaged file aside.
    EXPECT_EQ(section(playerFile(), "player")["coin"].asInt(), 800);
    EXPECT_TRUE(logged("starting from the defaults"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerDamaged,
                         ::testing::Values("truncated", "not_a_plist", "section_not_json",
                                           "player_not_an_object", "ally_not_a_list", "player_a_dictionary",
                                           "ally_a_number"));

TEST_F(PlayerProfile, AFailedWriteLeavesTheOldProfile) {
    player()->Init();
    player()->setProp(1, 500);
    flushSaves();
    std::string before = TempDir::read(playerFile());
    // Only the step that writes the temporary file fails, with a full disk, and the other steps go
    // through. The new text goes to a temporary file first, so a failure there must leave the real
    // profile untouched.
    engine::files::setSaveFaultHook([](engine::files::SaveStep step, const std::string&) {
        return step == engine::files::SaveStep::WriteTemp ? engine::files::SaveFault::NoSpace
                                                          : engine::files::SaveFault::None;
    });
    player()->setProp(1, 900);
    EXPECT_EQ(player()->getProp(1), 900);  // memory keeps the change
    flushSaves();                          // the writer's attempt fails
    EXPECT_EQ(TempDir::read(playerFile()), before);
    // The hook is global and outlives the test, so it has to be removed before the next save, or
    // that one and those of later tests would fail as well.
    engine::files::setSaveFaultHook({});

    PlayerManager again;
    again.Init();
    EXPECT_EQ(again.getProp(1), 500);
    // player() still holds 900 in memory while the second manager read 500 from disk. The failed
    // attempt must not count as saved, or this call would see no change and skip the write.
    player()->saveData();  // the next save goes through
    EXPECT_EQ(section(playerFile(), "player")["coin"].asInt(), 900);
}

TEST_F(PlayerProfile, AnUnchangedProfileIsNotRewritten) {
    player()->Init();
    int writes = saveFileWriteCount();
    player()->saveData();
    player()->addCode("ZAVEL2026");
    int afterCode = saveFileWriteCount();
    // The first saveData() found nothing new and wrote nothing, so the one extra write belongs to
    // the redeemed code.
    EXPECT_EQ(afterCode, writes + 1);
    player()->addCode("ZAVEL2026");  // already redeemed
    player()->saveData();
    EXPECT_EQ(saveFileWriteCount(), afterCode);
}

// ---- files of other programs ----------------------------------------------------------------

TEST_F(PlayerProfile, FilesOfAnotherPropertyListToolLoadAndOursReadThere) {
    // The system call returns nonzero when python3 or the module cannot be used, and the test is
    // then skipped instead of failed.
    if (std::system("python3 -c 'import plistlib' 2>/dev/null") != 0)
        GTEST_SKIP() << "no python3 with plistlib";
    // No save has created the folder yet, and Python's open() does not create missing folders.
    engine::files::makeDirs(dir.path() + "data");
    // The script writes the binary form of a property list, and its JSON has spaces after colons
    // and commas. Loading must therefore accept more than the compact XML the game writes itself.
    ASSERT_EQ(dir.python(R"(import plistlib, sys
d = {"player": '{"coin": 321, "gold": 4, "guide": 7, "last_energy_add_time": 1766738400.5, '
               '"anger": 0, "energy": 3, "energy_max": 30, "exp": 0, "guide_next": 0, "have_code_exchange": 0, '
               '"is_gm": 0, "last_get_reward_time": 0, "level": 1, "nickname": "", "reborn": 0, '
               '"total_days_index": 0, "total_days_num": 0}\n',
     "role": '{"id": 1, "hp_max": 0}\n',
     "ally": '[{"id": 2000, "level": 2, "type": 1, "isUse": 1, "isNewUnlock": 0}]\n',
     "role_list": '[{"id": 1, "isUse": 1, "isNewUnlock": 0}]\n',
     "code": '["Gift"]\n'}
with open(sys.argv[1] + "data/data_player_0.dat", "wb") as f:
    plistlib.dump(d, f, fmt=plistlib.FMT_BINARY)
)"),
              0);
    player()->Init();
    EXPECT_EQ(player()->getProp(1), 321);
    EXPECT_EQ(player()->getGuide(), 7);
    EXPECT_EQ(player()->getLastAddEnergyTime(), 1766738400.5);
    ASSERT_EQ(player()->getAllyList().size(), 1u);
    EXPECT_EQ(player()->getAllyList()[0]->level, 2);
    EXPECT_EQ(player()->getCodeResult("Gift"), -1);

    player()->setProp(2, 99);
    flushSaves();
    // The profile goes back through Python's own parsers. Besides the five sections the saved file
    // holds a generation entry, which the input did not have. Coins, code and ally level have to
    // survive the change of gold.
    EXPECT_EQ(dir.python(R"(import json, plistlib, sys
d = plistlib.load(open(sys.argv[1] + "data/data_player_0.dat", "rb"))
assert sorted(d) == ["ally", "code", "generation", "player", "role", "role_list"], d
p = json.loads(d["player"])
assert p["coin"] == 321 and p["gold"] == 99 and p["last_energy_add_time"] == 1766738400.5, p
assert json.loads(d["code"]) == ["Gift"]
assert json.loads(d["ally"])[0]["level"] == 2
)"),
              0);
}

}  // namespace

namespace {

TEST_F(PlayerProfile, ASaveBeforeInitLeavesTheFilesAlone) {
    startAll();
    player()->setProp(1, 4444);
    flushSaves();
    // The reference bytes of all three files come from managers that were started and changed, so
    // an empty profile written over them would show.
    std::string playerBytes = TempDir::read(playerFile());
    std::string weaponBytes = TempDir::read(weaponFile());
    std::string toolBytes = TempDir::read(toolFile());
    forgetSaveWrites();

    // These three managers never run Init() and hold no loaded data. Saving from that state must
    // be refused, or their empty contents would replace a real profile.
    PlayerManager p;
    WeaponManager w;
    ToolManager t;
    p.saveData();
    ItemGrant::grant(1, 0, 5, true, 1);
    w.saveData();
    t.saveData();
    flushSaves();
    EXPECT_EQ(TempDir::read(playerFile()), playerBytes);
    EXPECT_EQ(TempDir::read(weaponFile()), weaponBytes);
    EXPECT_EQ(TempDir::read(toolFile()), toolBytes);
}

TEST_F(PlayerProfile, OutlandishNumbersInAFileDoNoHarm) {
    // The values sit at the edges of int, and the energy clock lies far beyond any real date.
    // Subtracting such numbers or converting them to int without a limit would be undefined
    // behaviour in C++.
    writePlayerFile({{"player",
                      "{\"energy\":-2147483648,\"energy_max\":2147483647,\"coin\":2147483647,"
                      "\"last_energy_add_time\":1e300,\"last_get_reward_time\":-2147483648}\n"}});
    writeFile(toolFile(), {{"tools", "[{\"id\":1,\"num\":-2147483648,\"level\":-5}]\n"}});
    startAll();
    player()->Tick(0.016f);
    ItemGrant::grant(1, 0, 10, true, 1);
    // The coins already stand at the largest int, so adding 10 has to leave them there instead of
    // wrapping to a negative amount.
    EXPECT_EQ(player()->getProp(1), 2147483647);
    EXPECT_FALSE(player()->checkSignIn());
    // This time does not fit a 32-bit int, while the sign-in time is stored as one, so
    // updateLastSignTime() has to cope with the conversion.
    engine::Clock::set(1e12);
    player()->Tick(0.016f);
    player()->updateLastSignTime();
    tools()->expendTool(1);
    // The file gave this tool a count of -2147483648, from which one more cannot be subtracted.
    // The count has to end at 0.
    EXPECT_EQ(tools()->getToolData(1)->num, 0);
}

}  // namespace
