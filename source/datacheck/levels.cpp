// The levels of the map and of the slot machine: their waves, drops, rewards, dialogues,
// and the boxes of boss_reward.txt.
#include <set>

#include "core/cell_parser.h"
#include "datacheck/checks.h"
#include "item_types.h"

namespace datacheck {

namespace {

// The boss class of a monster: its skill's kind (1 or more makes a boss).
int bossClass(CheckRun& run, int monsterId) {
    TableRow* m = run.find("monster", monsterId);
    // The lookup goes from monster to skill to sptype, and a missing row at either step gives 0.
    // An unknown monster therefore counts as ordinary here; checkWaves names the missing row
    // itself.
    TableRow* s = m ? run.find("skill", icell(*m, "skill")) : nullptr;
    return s ? icell(*s, "sptype") : 0;
}

// Before a battle the player is shown the monster of the level's first reward entry of item type 13
// (once per level); that note is the only place a monster's description appears. So every enemy of a
// map level's waves, and the saucer on a saucer level, is introduced on that level or an earlier one.
void checkIntroduced(CheckRun& run, const Table* t, int i, TableRow& r, std::set<int>& introduced) {
    const std::string& reward = cell(r, "reward");
    // The reward is read before the waves, so a monster introduced on this very level counts as
    // known when its waves are tested. A malformed reward is passed over and introduces nobody.
    if (formatProblem(Kind::Items, reward).empty()) {
        std::vector<TypeIdNum> items;
        CellParser::readStringData(reward, items);
        bool first = true;
        for (const auto& it : items) {
            if (it.type != ItemType::Unused13) continue;
            // Only the first entry of type 13 counts. With 13_5_1 followed by 13_6_1, monster 5 is
            // introduced and 6 is reported; as 6 is not put into the set, it still needs an
            // introduction of its own.
            if (!first) {
                run.add({t, i, "reward"},
                        "only the first item of type 13 is introduced before the battle; monster " +
                            str(it.id) + " gets a map icon but never its description");
                continue;
            }
            first = false;
            TableRow* m = run.find("monster", it.id);
            if (m && icell(*m, "isAlly") != 0)
                run.add({t, i, "reward"},
                        "item type 13 introduces an enemy; monster " + str(it.id) + " is not one");
            // The id is noted even when its row is missing or is an ally, so one wrong reward
            // entry does not bring a second report from the loop below.
            introduced.insert(it.id);
        }
    }
    std::vector<int> seen;
    if (formatProblem(Kind::Waves, cell(r, "monsters")).empty()) {
        std::vector<GameMonsterData> waves;
        CellParser::readStringData(cell(r, "monsters"), waves, seen);
    }
    // The saucer is no wave monster, so its id 4000 is added by hand and goes through the same
    // test as the others.
    if (icell(r, "isUFO") >= 1) seen.push_back(4000);
    for (int id : seen) {
        TableRow* m = run.find("monster", id);
        // An id without a row is skipped here because checkWaves already reports it, and allies
        // need no introduction.
        if (!m || icell(*m, "isAlly") != 0 || introduced.count(id)) continue;
        run.add({t, i, id == 4000 ? "isUFO" : "monsters"},
                "monster " + str(id) + " appears before any level introduces it (a reward entry 13_" +
                    str(id) + "_1 on its first level)");
        introduced.insert(id);  // reported once
    }
}

void checkWaves(CheckRun& run, const Table* t, int i, TableRow& r, int isboss) {
    const std::string& text = cell(r, "monsters");
    // The rest relies on waves that read cleanly, so a malformed cell ends the whole check, the
    // conds rules at the bottom included.
    if (!formatProblem(Kind::Waves, text).empty()) return;
    std::vector<GameMonsterData> waves;
    std::vector<int> ids;
    CellParser::readStringData(text, waves, ids);
    At at{t, i, "monsters"};
    if (waves.empty() || waves[0].ids.empty()) run.add(at, "the first wave is empty");
    // The tutorial battle drops its tool, its rage and the drag hint at these kill counts.
    if (icell(r, "id") == 1) {
        int total = 0;
        // The kill counts are held against the monsters of all waves together. Waves of 3 and 4
        // give 7, so a setting of 7 can be reached, while 0 or 8 is reported.
        for (const auto& w : waves) total += (int)w.ids.size();
        for (const char* key : {"guide_first_drop", "guide_anger_drop", "guide_drop_group"})
            if (run.hasKey(key) && (run.iniInt(key) < 1 || run.iniInt(key) > total))
                run.iniProblem(key, "the tutorial battle (level 1) has " + str(total) +
                                        " monsters; this kill count never comes");
    }
    int bosses = 0;
    // The figures loaded for this level: its wave monsters' and the saucer's.
    std::set<int> loaded = {200};
    // All figures are gathered before the next loop looks at summoners, so a figure counts as
    // loaded whichever wave brings it. Filling the set inside that loop would make the result
    // depend on the order of the waves.
    for (int id : ids)
        if (TableRow* m = run.find("monster", id)) loaded.insert(icell(*m, "avatar"));
    for (int id : ids) {
        TableRow* m = run.find("monster", id);
        if (!m) {
            run.add(at, "no monster.txt row with id " + str(id));
            continue;
        }
        if (icell(*m, "isAlly") != 0) run.add(at, "monster " + str(id) + " is not an enemy");
        // Only wave monsters are counted, and only through their skill column. A boss-class skill
        // in skill_s does not make a monster a boss here.
        if (bossClass(run, id) >= 1) ++bosses;
        for (const char* col : {"skill", "skill_s"}) {
            TableRow* sk = run.find("skill", icell(*m, col));
            // sptype 1 is the kind of skill that summons, and call_id names the monster it brings.
            // Both skill columns are looked at, since either may hold such a skill.
            if (!sk || icell(*sk, "sptype") != 1) continue;
            int called = icell(*sk, "call_id");
            if (bossClass(run, called) >= 1)
                run.add(at, "monster " + str(id) + " summons a boss-class monster");
            TableRow* c = run.find("monster", called);
            if (c && !loaded.count(icell(*c, "avatar")))
                run.add(at, "monster " + str(id) + " summons monster " + str(called) +
                                ", whose figure this level does not load (put one in a wave)");
        }
    }
    // Together the two tests tie isboss to the count: 1 or more needs exactly one boss, while 0
    // and the -1 of slot-machine levels need none.
    if (isboss >= 1 && bosses != 1)
        run.add(at, "a boss level needs exactly one boss-class monster (skill sptype 1 or more), it has " +
                        str(bosses));
    if (isboss < 1 && bosses > 0)
        run.add(at,
                "boss-class monsters (skill sptype 1 or more) report their own health as the battle's "
                "progress and belong on boss levels only");
    const std::string& conds = cell(r, "conds");
    if (!conds.empty() && formatProblem(Kind::Items, conds).empty()) {
        // A wait after a wave: seconds_mode.
        for (const auto& e : CellParser::splitEntries(conds)) {
            IdNum wait;
            CellParser::readStringData(e, wait);
            // Modes 1 and 2 are the ones that let the next wave come. Mode 1 counts time and so
            // needs at least one second; mode 2 is not asked for a number.
            if (wait.num != 1 && wait.num != 2)
                run.add({t, i, "conds"}, "wait '" + e + "' never releases the next wave");
            if (wait.num == 1 && wait.id < 1) run.add({t, i, "conds"}, "a timed wait needs its seconds");
        }
    }
}

// The lines of a dialogue: key_speaker_side each.
void checkChat(CheckRun& run, const At& at, const std::string& text) {
    // An empty dialogue is allowed. The format test must stay ahead of the loop: it is what lets
    // f[0] and f[1] be read without looking at the number of fields.
    if (text.empty() || !formatProblem(Kind::Chat, text).empty()) return;
    for (const auto& e : CellParser::splitEntries(text)) {
        std::vector<std::string> f = CellParser::splitFields(e);
        run.msgRef(at, f[0], false);
        int speaker = 0;
        CellParser::readStringData(f[1], speaker);
        if (!run.find("chat_role", speaker)) run.add(at, "no chat_role.txt row with id " + f[1]);
    }
}

}  // namespace

// First the slot-machine range is settled, as the row rules depend on it. Then the rows are walked
// in map order while boss kinds, box use and introduced monsters are collected, and last the
// collected kinds are compared with boss_reward.
void checkLevels(CheckRun& run) {
    Table* t = run.table("game");
    if (!t || !t->present) return;
    // These values form an empty range: its length is -1 - 0 + 1 = 0, so without a usable setting
    // all rows count as map levels and no id falls between the ends.
    int lotteryLo = 0, lotteryHi = -1;
    if (run.hasKey("pve_lottery_id") && rangeProblem(run.iniText("pve_lottery_id")).empty()) {
        IdNum lottery;
        CellParser::readStringData(run.iniText("pve_lottery_id"), lottery);
        lotteryLo = lottery.id;
        lotteryHi = lottery.num;
    }
    int rowsCount = t->count() - 1;
    // Example: a count of 61 gives 60 levels. The setting 51_60 takes 10 of them and leaves 50 map
    // levels, so the range must begin at 51 and end at 60, as it does.
    int mapLevels = rowsCount - (lotteryHi - lotteryLo + 1);
    if (lotteryHi >= lotteryLo && (lotteryLo != mapLevels + 1 || lotteryHi != rowsCount))
        run.iniProblem("pve_lottery_id", "the slot-machine levels must be the last rows of game.txt (ids " +
                                             str(mapLevels + 1) + "_" + str(rowsCount) + ")");
    if (run.hasKey("unlock_slot") && run.iniInt("unlock_slot") > mapLevels)
        run.iniProblem("unlock_slot", "the slot machine would open after the last map level");
    std::set<int> bossKinds;
    bool anyBox = false;
    // Monsters the player has been shown (the description before a battle), in map order.
    std::set<int> introduced;
    run.rows("game", [&](int i, TableRow& r) {
        int id = icell(r, "id");
        // The id has to equal the row's position, because the range tests and the tutorial rule go
        // by id while the map goes by order.
        if (id != i)
            run.add({t, i, "id"}, "levels carry the ids 1, 2, 3... in map order; expected " + str(i));
        int isboss = icell(r, "isboss");
        bool lottery = id >= lotteryLo && id <= lotteryHi;
        if (lottery && isboss != -1) run.add({t, i, "isboss"}, "a slot-machine level has isboss -1");
        if (!lottery && isboss < 0) run.add({t, i, "isboss"}, "only slot-machine levels have isboss -1");
        if (isboss >= 1) {
            bossKinds.insert(isboss);
            run.asset({t, i, "boss_path"}, cell(r, "boss_path"));
            if (cell(r, "boss_path").empty())
                run.add({t, i, "boss_path"}, "a boss level needs its map picture");
        }
        if (icell(r, "drop_box") >= 1) anyBox = true;
        if (icell(r, "energy") < 0) run.add({t, i, "energy"}, "must be 0 or more");
        // Energy grows back only up to its cap, which is the new player's energy.
        if (run.hasKey("default_energy_max") && icell(r, "energy") > run.iniInt("default_energy_max"))
            run.add({t, i, "energy"}, "costs more than the energy cap (default_energy_max " +
                                          run.iniText("default_energy_max") + "): the level can never start");
        if (icell(r, "hp") < 1) run.add({t, i, "hp"}, "the hero needs health");
        int barrel = icell(r, "barrel"), ratio = icell(r, "drop_ratio");
        if (barrel < 0 || barrel > 100) run.add({t, i, "barrel"}, "a percentage from 0 to 100");
        if (ratio < 0 || ratio > 100) run.add({t, i, "drop_ratio"}, "a percentage from 0 to 100");
        IdNum pair;
        // pair is reused for several columns. Each test reads it only after its own readPair has
        // succeeded, so a value left from an earlier column never counts.
        if (readPair(cell(r, "drop_time"), pair) && pair.id < 1)
            run.add({t, i, "drop_time"}, "the timed reward's lower end must be above 0");
        if (icell(r, "isUFO") >= 1) {
            if (readPair(cell(r, "time_UFO"), pair) && pair.id < 1)
                run.add({t, i, "time_UFO"}, "the saucer's crossing interval must be above 0");
            if (CellParser::splitEntries(cell(r, "ufo_drop_info")).size() < 2)
                run.add({t, i, "ufo_drop_info"}, "a saucer level needs the gun entry and the tool entry");
        }
        // The number of weights must be exact, since each is known only by its place. The ranges
        // in drop_num may be more than four; ammunition has a weight but no range there.
        if (CellParser::splitFields(cell(r, "drop_info")).size() != 5)
            run.add({t, i, "drop_info"}, "five weights: coin, tool, health, rage, ammunition");
        if (CellParser::splitEntries(cell(r, "drop_num")).size() < 4)
            run.add({t, i, "drop_num"}, "four ranges: coin, tool, health, rage");
        if (readPair(cell(r, "levels"), pair) && pair.id < 1)
            run.add({t, i, "levels"}, "monster levels start at 1");
        run.itemRefs({t, i, "reward"}, cell(r, "reward"));
        if (lottery && !cell(r, "reward").empty())
            run.add({t, i, "reward"}, "a slot-machine level never gives first-clear rewards");
        checkWaves(run, t, i, r, isboss);
        // Slot-machine levels are no part of the map and are not to carry rewards, so they neither
        // introduce monsters nor have to.
        if (!lottery) checkIntroduced(run, t, i, r, introduced);
        for (const char* col : {"chat1", "chat2"}) checkChat(run, {t, i, col}, cell(r, col));
    });
    Table* br = run.table("boss_reward");
    // The box kinds by their text, as the game's look-up compares them.
    std::set<std::string> boxKinds;
    // The index is kept as text and compared with str(kind), so a cell written 01 would not match
    // boss kind 1.
    run.rows("boss_reward", [&](int, TableRow& r) { boxKinds.insert(cell(r, "index")); });
    for (int kind : bossKinds)
        if (br && !boxKinds.count(str(kind)))
            run.add(t->file, 0, "isboss", "no boss_reward.txt row with index " + str(kind));
    if (anyBox && br && !boxKinds.count("0"))
        run.add(t->file, 0, "drop_box",
                "no boss_reward.txt row with index 0 for the boxes of ordinary levels");
}

void checkBossRewards(CheckRun& run) {
    Table* t = run.table("boss_reward");
    run.rows("boss_reward", [&](int i, TableRow& r) {
        if (CellParser::splitFields(cell(r, "drop_info")).size() != 5)
            run.add({t, i, "drop_info"}, "five weights: coin, bread, energy, tool, ammunition");
        std::vector<std::string> ranges = CellParser::splitEntries(cell(r, "drop_num"));
        // Five weights but three ranges: tool and ammunition have no amount here. Further ranges
        // are not refused, yet the loop below tests their lower ends too.
        if (ranges.size() < 3) run.add({t, i, "drop_num"}, "three ranges: coin, bread, energy");
        IdNum pair;
        for (const auto& e : ranges) {
            if (readPair(e, pair) && pair.id < 1)
                run.add({t, i, "drop_num"}, "an amount of 0 ends the box's rolls early");
        }
        // The column names must be spelled as they stand in schema(); a change to either has to be
        // made in both places.
        for (const char* col : {"frist_click", "second_click"}) {
            if (readPair(cell(r, col), pair) && pair.id < 1)
                run.add({t, i, col}, "a box must give at least one reward, or the battle never ends");
        }
    });
}

}  // namespace datacheck
