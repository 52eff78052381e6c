// What the player fights with: buffs, bullets, guns and tools.
#include <algorithm>

#include "battle/shot_gun.h"
#include "core/base_function.h"
#include "core/cell_parser.h"
#include "datacheck/checks.h"
#include "engine/base/geometry.h"

namespace datacheck {

namespace {

// Buffs the code gives by number.
const int kCodeBuffs[] = {13, 14};

}  // namespace

// The row rules run first, then the table as a whole is searched for the buffs in kCodeBuffs. A
// row is judged by its type: 0 by its tick count and interval, 1 by the formula of its duration. A
// row of another type gets the type report and the rules common to both.
void checkBuffs(CheckRun& run) {
    Table* t = run.table("buff");
    run.rows("buff", [&](int i, TableRow& r) {
        int type = icell(r, "type");
        if (type != 0 && type != 1) run.add({t, i, "type"}, "type must be 0 (ticking) or 1 (timed)");
        if (type == 0) {
            if (icell(r, "times") < 1) run.add({t, i, "times"}, "a ticking buff needs at least one tick");
            if (ncell(r, "time_interval") <= 0)
                run.add({t, i, "time_interval"}, "a ticking buff needs an interval");
        }
        // The duration is a level formula, so it is tested through formulaAtLeast and not read as
        // one number. A buff row has no max_level column to say how far to test, so a fixed 10
        // stands where checkWeapons passes max_level.
        if (type == 1) run.formulaAtLeast({t, i, "time"}, cell(r, "time"), 0.01, 10);
        int isfire = icell(r, "isfire");
        if (isfire < -1 || isfire > 1) run.add({t, i, "isfire"}, "must be -1, 0 or 1");
        int e = icell(r, "effect_monster");
        if (e == 1000) {
            run.ref({t, i, "effect_monster"}, "effect", 1000);
        } else if (e >= 1) {
            run.ref({t, i, "effect_monster"}, "effect", e);
            // Effect 33 needs row 34 as well, and both reports point at the same cell. A value of
            // 0 or less names no effect and asks for nothing.
            if (e == 33) run.ref({t, i, "effect_monster"}, "effect", 34);
        }
    });
    // The test on present keeps an absent buff table from also raising one report for each code
    // buff. Row 0 is given because the problem belongs to the table and not to one of its lines.
    if (t && t->present)
        for (int id : kCodeBuffs)
            if (!run.find("buff", id))
                run.add(t->file, 0, "id", "no buff with id " + str(id) + " (the game gives it)");
}

void checkBullets(CheckRun& run) {
    Table* t = run.table("bullet");
    run.rows("bullet", [&](int i, TableRow& r) {
        // "effect" is an effect id (a body that plays an effect), or, for a frame bullet
        // ("maxframe" 1 or more), the prefix of its frame names.
        int effect = icell(r, "effect");
        bool frames = icell(r, "maxframe") >= 1;
        // An effect of 1 or more decides the branch even when maxframe is 1 or more; such a row
        // skips the pic rules but is still asked for effpath below.
        if (effect >= 1) {
            run.ref({t, i, "effect"}, "effect", effect);
        } else {
            // With maxframe 0, an effect of 0 passes here, while a text such as fire is reported
            // because no frame names would be built from it.
            if (!frames && !isWhole(cell(r, "effect")))
                run.add({t, i, "effect"},
                        "a frame-name prefix only serves a frame bullet (maxframe 1 or more)");
            // The opposite case: with maxframe 4, an effect of 0 is a number and not a prefix, so
            // it is reported like an empty cell.
            if (frames && (cell(r, "effect").empty() || isWhole(cell(r, "effect"))))
                run.add({t, i, "effect"}, "a frame bullet needs the prefix of its frame names");
            if (cell(r, "pic").empty())
                run.add({t, i, "pic"}, "the bullet needs its picture (its batch texture)");
            run.asset({t, i, "pic"}, cell(r, "pic"));
        }
        if (frames) {
            // The sheet is only queued here, under its full name: effpath fx/a becomes fx/a.plist.
            // The file and line go with it, so a problem found from that list can still name this
            // cell.
            if (cell(r, "effpath").empty())
                run.add({t, i, "effpath"}, "a frame bullet needs its sprite sheet");
            else
                run.frameSheets().push_back({t->file, t->line(i), "effpath", cell(r, "effpath") + ".plist"});
        }
        run.ref({t, i, "explode"}, "effect", icell(r, "explode"));
        run.ref({t, i, "buffid"}, "buff", icell(r, "buffid"));
        run.soundList({t, i, "explode_sound"}, cell(r, "explode_sound"));
        int type = icell(r, "type");
        if (type != 0 && type != 1)
            run.add({t, i, "type"}, "type must be 0 (straight) or 1 (arc): it never moves");
        if (ncell(r, "speed") <= 0) run.add({t, i, "speed"}, "a bullet needs a speed above 0");
        // The spread is drawn below each part as a whole number: a part below 1 spreads nothing.
        engine::Vec2 spread;
        // readPoint comes first, so a malformed offset is not judged by numbers that were never
        // read. 0_3 passes, 0.5_3 is reported for its x, and a negative part is reported too,
        // being neither 0 nor at least 1.
        if (readPoint(cell(r, "offset"), spread) &&
            ((spread.x != 0 && spread.x < 1) || (spread.y != 0 && spread.y < 1)))
            run.add({t, i, "offset"},
                    "each part of the spread is 0 (none) or at least 1: below 1 nothing spreads");
        engine::Vec2 blow;
        if (readPoint(cell(r, "hit_range"), blow) && (blow.x <= 0 || blow.y <= 0))
            run.add({t, i, "hit_range"}, "the blow needs a width and a height");
        run.formulaAtLeast({t, i, "attack"}, cell(r, "attack"), 0, 20);
    });
}

// Gun 1 is tested on its own before the row loop, since the player must be left with it. The loop
// then checks each gun's references and texts, its formulas over its levels, its ammunition, and
// how its shots are numbered.
void checkWeapons(CheckRun& run) {
    Table* t = run.table("weapon");
    if (t && t->present) {
        TableRow* first = run.find("weapon", 1);
        if (!first)
            run.add(t->file, 0, "id", "no gun 1 (the gun the saucer never takes)");
        else if (icell(*first, "nolimit") < 1)
            run.add({t, first, "nolimit"},
                    "gun 1 keeps its rounds through a saucer theft: make it unlimited");
    }
    // Read once for all guns. Without the setting the limit is taken as 10, so the frame rule
    // below still works.
    int frameMax = run.hasKey("bullet_frame_max") ? run.iniInt("bullet_frame_max") : 10;
    run.rows("weapon", [&](int i, TableRow& r) {
        run.ref({t, i, "bulletid"}, "bullet", icell(r, "bulletid"), false);
        run.msgRef({t, i, "des"}, cell(r, "des"), false);
        run.msgRef({t, i, "atk_dec"}, cell(r, "atk_dec"), false);
        int maxLevel = icell(r, "max_level");
        if (maxLevel < 1) run.add({t, i, "max_level"}, "must be at least 1");
        if (icell(r, "unlock_num") < 1) run.msgRef({t, i, "ui_des"}, cell(r, "ui_des"), false);
        run.soundList({t, i, "fire_sound"}, cell(r, "fire_sound"));
        run.soundRef({t, i, "load_sound"}, icell(r, "load_sound"));
        run.costType({t, i, "cost_type"}, icell(r, "cost_type"));
        run.formulaAtLeast({t, i, "clip"}, cell(r, "clip"), 1, maxLevel);
        // The last level has no upgrade after it, so the cost is tested one level short: max_level
        // 5 tests up to 4, and a gun with a single level needs no cost at all.
        if (maxLevel > 1)
            run.formulaAtLeast({t, i, "upgrade_cost"}, cell(r, "upgrade_cost"), 1, maxLevel - 1);
        bool unlimited = icell(r, "nolimit") >= 1;
        double ammMax = CellParser::calcLevelData(cell(r, "amm_max"), 1);
        // The two columns must agree, so the test compares two truths. nolimit 1 with amm_max 0
        // passes and nolimit 0 with amm_max 90 passes; nolimit 1 with 90, or 0 with 0, is
        // reported. The formula is read at level 1 only.
        if (unlimited != (ammMax < 1))
            run.add({t, i, "amm_max"},
                    "a gun has unlimited rounds exactly when nolimit is 1 and amm_max is below 1");
        // Only a gun with limited rounds is asked for a sale price and for drops; buy_bullet is
        // optional in the schema, so an unlimited gun may leave it empty.
        if (!unlimited) {
            CostNum c;
            CellParser::readStringData(cell(r, "buy_bullet"), c);
            if (c.cost < 1 || c.num < 1)
                run.add({t, i, "buy_bullet"}, "rounds for sale need a price and an amount");
            for (const char* col : {"dropbullet", "ufo_dropbullet", "boss_reward", "lottery_bullet"}) {
                IdNum rounds;
                // IdNum serves here as a range lo_hi, with id as the lower end. Testing that end
                // is enough, because the Range format refuses an upper end below it: 0_5 is
                // reported, 1_5 passes.
                if (readPair(cell(r, col), rounds) && rounds.id < 1)
                    run.add({t, i, col}, "a gun with limited rounds must give at least 1");
            }
        }
        if (icell(r, "can_unlock") >= 1) {
            if (icell(r, "unlock_cost") < 1)
                run.add({t, i, "unlock_cost"}, "price below 1: cannot be unlocked");
            run.costType({t, i, "unlock_cost_type"}, icell(r, "unlock_cost_type"));
        }
        int ct = icell(r, "clip_type");
        if (ct != 0 && ct != 1) run.add({t, i, "clip_type"}, "must be 0 (icons) or 1 (bar)");
        int bulletnum = icell(r, "bulletnum"), maxframe = icell(r, "maxframe");
        if (bulletnum < 1) run.add({t, i, "bulletnum"}, "a shot needs at least one bullet");
        if (bulletnum > battle::ShotGun::kMaxBulletsPerShot)
            run.add({t, i, "bulletnum"}, "at most " + str(battle::ShotGun::kMaxBulletsPerShot) +
                                             " bullets a shot (the game fires no more)");
        // A count above the cap has just been reported; capping it here keeps the frame rule from
        // counting bullets that are never fired.
        bulletnum = std::min(bulletnum, battle::ShotGun::kMaxBulletsPerShot);
        // Bullets of a shot are numbered on from maxframe, with 0 counted as 1. With a limit of
        // 10, maxframe 9 and two bullets end at 9 + 2 - 1 = 10 and pass; three bullets end at 11
        // and are reported.
        if (std::max(maxframe, 1) + bulletnum - 1 > frameMax)
            run.add({t, i, "maxframe"},
                    "bullets numbered above bullet_frame_max (" + str(frameMax) + ") never strike");
        for (const char* col : {"atk_speed", "load_speed"})
            if (ncell(r, col) <= 0) run.add({t, i, col}, "animation speeds must be above 0");
        run.asset({t, i, "icon"}, cell(r, "icon"));
    });
}

void checkTools(CheckRun& run) {
    Table* t = run.table("tool");
    run.rows("tool", [&](int i, TableRow& r) {
        int type = icell(r, "type");
        // A cost_type of 1 or more marks a tool the player can own. It decides whether the row
        // goes on to the shop, upgrade and reward rules in the second half.
        bool owned = icell(r, "cost_type") >= 1;
        if (type < 1 || type > 6)
            run.add({t, i, "type"}, "unknown tool type " + str(type) + ": it does nothing");
        if (type >= 5) run.ref({t, i, "skillid"}, "skill", icell(r, "skillid"), false);
        // The turret fires its skill's bullet (a bullet id without its row is named at the skill).
        TableRow* skill = run.find("skill", icell(r, "skillid"));
        // Only type 5 needs the skill to name a bullet. When the skill row is not found this test
        // is skipped, as the reference check above covers the skillid.
        if (type == 5 && skill && icell(*skill, "bulletid") < 1)
            run.add({t, i, "skillid"}, "the turret fires the bullet of skill " + cell(r, "skillid") +
                                           ", which names none (bulletid " + cell(*skill, "bulletid") +
                                           "): it never fires");
        // Below the first share of its health the tool shows the first picture, below the
        // second share the second.
        engine::Vec2 broke;
        // A first share of 0.01 or less means the tool never shows damage, so its pictures are not
        // demanded. Pictures that are listed anyway still go through the asset check further down.
        if (readPoint(cell(r, "broke"), broke) && broke.x > 0.01f) {
            std::vector<std::string> pics;
            BaseFunction::SplitString(cell(r, "broke_pic"), "|", pics);
            if (pics.size() < 2 || pics[0].empty() || pics[1].empty())
                run.add({t, i, "broke_pic"}, "a tool that shows its damage (broke) needs two pictures");
        }
        run.ref({t, i, "buffid"}, "buff", icell(r, "buffid"));
        run.ref({t, i, "explode"}, "effect", icell(r, "explode"));
        run.ref({t, i, "body_effect"}, "effect", icell(r, "body_effect"));
        run.soundRef({t, i, "throw_sound"}, icell(r, "throw_sound"));
        run.soundRef({t, i, "explode_sound"}, icell(r, "explode_sound"));
        if (ncell(r, "speed") <= 0) run.add({t, i, "speed"}, "a tool needs a flight speed above 0");
        engine::Vec2 blast;
        if (readPoint(cell(r, "range"), blast) && (blast.x <= 0 || blast.y <= 0))
            run.add({t, i, "range"}, "the blast needs a width and a height");
        if (type == 3) run.formulaAtLeast({t, i, "hp"}, cell(r, "hp"), 1, 10);
        run.asset({t, i, "pic"}, cell(r, "pic"));
        for (const auto& p : CellParser::splitEntries(cell(r, "broke_pic"))) run.asset({t, i, "broke_pic"}, p);
        // This leaves the row's lambda and not checkTools, so the next row is still checked. Rules
        // for every tool must stand above this line; those below apply to owned tools only.
        if (!owned) return;
        run.asset({t, i, "icon"}, cell(r, "icon"));
        run.msgRef({t, i, "des"}, cell(r, "des"), false);
        run.msgRef({t, i, "atk_dec"}, cell(r, "atk_dec"), false);
        if (icell(r, "unlock_num") < 1) run.msgRef({t, i, "des_ui"}, cell(r, "des_ui"), false);
        run.costType({t, i, "cost_type"}, icell(r, "cost_type"));
        int maxLevel = icell(r, "max_level");
        if (maxLevel < 1) run.add({t, i, "max_level"}, "must be at least 1");
        if (maxLevel > 1)
            run.formulaAtLeast({t, i, "upgrade_cost"}, cell(r, "upgrade_cost"), 1, maxLevel - 1);
        if (icell(r, "price") < 1) run.add({t, i, "price"}, "price below 1: pieces cannot be bought");
        if (icell(r, "store_count") < 1) run.add({t, i, "store_count"}, "a tool refill must give at least 1");
        if (icell(r, "count_max") < 1) run.add({t, i, "count_max"}, "must be at least 1");
        if (icell(r, "can_unlock") >= 1) {
            if (icell(r, "unlock_cost") < 1)
                run.add({t, i, "unlock_cost"}, "price below 1: cannot be unlocked");
            run.costType({t, i, "unlock_cost_type"}, icell(r, "unlock_cost_type"));
        }
        for (const char* col : {"login_reward", "boss_reward"}) {
            IdNum pieces;
            // As with the guns' drops, id is the lower end of a range, so a reward that could come
            // out as 0 is reported.
            if (readPair(cell(r, col), pieces) && pieces.id < 1) run.add({t, i, col}, "must give at least 1");
        }
    });
}

}  // namespace datacheck
