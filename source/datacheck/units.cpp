// The figures on the screen: avatars, roles, skills, monsters with the allies and boats
// of the same table, and the bones figures change.
#include "core/cell_parser.h"
#include "datacheck/checks.h"
#include "engine/base/geometry.h"

namespace datacheck {

namespace {

// The rectangles of a list.
size_t rectCount(const std::string& text) {
    // Scale 1 leaves the numbers as the cell has them. checkAvatars calls this after formatProblem
    // has accepted the text as a list, so the count comes from well-formed text.
    std::vector<RectData> rects;
    CellParser::readStringData(text, rects, 1.0f);
    return rects.size();
}

// The prices of an ally or boat.
void allyCosts(CheckRun& run, const Table* t, int i, TableRow& r) {
    // An upgrade leads from one level to the next, so the top level needs no price. With max_level
    // 5 the cost formula is checked up to 4; with max_level 1 there is no upgrade and the cell is
    // not looked at.
    int maxLevel = icell(r, "max_level");
    if (maxLevel < 1) run.add({t, i, "max_level"}, "must be at least 1");
    if (maxLevel > 1) run.formulaAtLeast({t, i, "upgrade_cost"}, cell(r, "upgrade_cost"), 1, maxLevel - 1);
    run.costType({t, i, "costtype"}, icell(r, "costtype"));
    // A row whose can_unlock is not 1, such as the mage with 2, is not held to an unlock price or
    // its currency.
    if (icell(r, "can_unlock") == 1) {
        if (icell(r, "unlock_cost") < 1) run.add({t, i, "unlock_cost"}, "price below 1: cannot be unlocked");
        run.costType({t, i, "unlock_cost_type"}, icell(r, "unlock_cost_type"));
    }
}

// Id of the flying saucer's row in the monster table. checkMonsters requires the row, while the
// hit-and-run and sheep checks leave it out.
constexpr int kSaucer = 4000;
// A skill of this kind turns its target into a sheep.
constexpr int kSheepSkill = 4;

// After an attack, a monster whose skill has "hitrun" runs to a height drawn in the band of its
// "birthpos" (y and the height h); without a height it always runs to the same line. An
// enraged monster fights with its "skill_s".
void hitAndRun(CheckRun& run, const Table* t, int i, TableRow& r) {
    // skill_s joins the list when hurt_change_percent is above 0, because that column is what lets
    // a monster become enraged.
    std::vector<const char*> skills = {"skill"};
    if (icell(r, "hurt_change_percent") > 0) skills.push_back("skill_s");
    for (const char* col : skills) {
        TableRow* sk = run.find("skill", icell(r, col));
        // A skill id without a row is passed over here, since checkMonsters has already put both
        // columns through run.ref.
        if (!sk || icell(*sk, "hitrun") < 1) continue;
        RectData band;
        CellParser::readStringData(cell(r, "birthpos"), band, 1.0f);
        // h is the last number of x_y_w_h: 100_300_0_80 gives a band 80 high and passes,
        // 100_300_0_0 is reported.
        if (band.h < 1)
            run.add({t, i, "birthpos"}, "skill " + cell(r, col) +
                                            " runs off after each hit (hitrun) to a height drawn in this "
                                            "band, whose height must be at least 1");
        // Both skills share the one birthpos, so the first skill with hitrun settles the matter
        // and a bad band is reported once, not twice.
        return;
    }
}

// A monster turned into a sheep hides its body only when it has its own picture (its
// "thunderbuff" effect row); without one its body shows beside the sheep. A sheep caster (an
// ally whose skill is of kind 4) aims at walkers, flyers or both by its "hp", and passes over
// runners and boss-class monsters.
void sheepTargets(CheckRun& run, const Table* t) {
    // The first caster of each aim: walkers (0), flyers (1), everything (any other).
    int casters[3] = {0, 0, 0};
    // This pass must finish before the next one starts, because a caster may stand further down
    // the table than the monsters it can hit.
    run.rows("monster", [&](int, TableRow& r) {
        int kind = icell(r, "isAlly"), aim = icell(r, "hp");
        TableRow* sk = run.find("skill", icell(r, "skill"));
        // An hp of 0 or 1 picks its own slot and every other value falls into slot 2, so hp 7
        // means a caster that aims at everything. The slot keeps the first id found, with 0
        // standing for none.
        int& first = casters[aim == 0 || aim == 1 ? aim : 2];
        if ((kind == 1 || kind == 2) && sk && icell(*sk, "sptype") == kSheepSkill && first == 0)
            first = icell(r, "id");
    });
    if (!casters[0] && !casters[1] && !casters[2]) return;
    run.rows("monster", [&](int i, TableRow& r) {
        // Left out are allies and boats, the saucer, and rows with a toolid.
        if (icell(r, "isAlly") != 0 || icell(r, "id") == kSaucer || icell(r, "toolid") >= 1) return;
        if (icell(r, "thunderbuff") >= 1) return;
        TableRow* av = run.find("avatar", icell(r, "avatar"));
        // A monster without an avatar row counts as a walker here; the missing row is a matter for
        // the reference check in checkMonsters.
        int move = av ? icell(*av, "move_type") : 0;
        if (move == 1) return;
        // Boss-class while it fights with a skill of kind 1 or more; an enraged monster fights
        // with its "skill_s".
        auto ordinary = [&](const char* col) {
            // A missing skill row gives false, so a monster is not called ordinary on the strength
            // of a skill that cannot be read.
            TableRow* sk = run.find("skill", icell(r, col));
            return sk && icell(*sk, "sptype") < 1;
        };
        // One ordinary phase is enough to make the monster a target. With skill of kind 1, skill_s
        // of kind 0 and hurt_change_percent 30 it is still checked, because it can be hit once
        // enraged.
        if (!ordinary("skill") && !(icell(r, "hurt_change_percent") > 0 && ordinary("skill_s"))) return;
        // A caster that aims at everything is named first, then one that fits the way the monster
        // moves. If the table has just a caster with hp 1, a monster of move type 2 is reported
        // and one of move type 0 is not.
        int caster = casters[2];
        if (!caster && move == 0) caster = casters[0];
        if (!caster && move >= 2) caster = casters[1];
        if (caster)
            run.add({t, i, "thunderbuff"}, "monster " + str(caster) +
                                               " can turn it into a sheep: it needs its own picture (an "
                                               "effect row), or its body shows beside the sheep");
    });
}

}  // namespace

void checkAvatars(CheckRun& run) {
    Table* t = run.table("avatar");
    run.rows("avatar", [&](int i, TableRow& r) {
        int move = icell(r, "move_type");
        // The known types are not a closed range: 3 is refused although 2 and 4 are accepted.
        if (move != 0 && move != 1 && move != 2 && move != 4 && move != 5)
            run.add({t, i, "move_type"}, "unknown move type " + str(move));
        std::string hit = cell(r, "hit_rect");
        if (move == 1) {
            // The format is tested before the count, so a malformed cell gets the format message
            // alone and rectCount never parses it.
            std::string e = formatProblem(Kind::RectList, hit);
            if (!e.empty())
                run.add({t, i, "hit_rect"}, "a dasher needs a list of rectangles: " + e);
            else if (rectCount(hit) < 4)
                run.add({t, i, "hit_rect"}, "a dasher needs four rectangles (attack, then three run poses)");
        } else {
            std::string e = formatProblem(Kind::Rect, hit);
            if (!e.empty()) run.add({t, i, "hit_rect"}, e);
        }
        // Text that readPoint cannot read is not reported here; the rule covers points that were
        // read, so 0_50 is reported and 1_1 passes.
        if (move == 2 || move == 4) {
            engine::Vec2 fly;
            if (readPoint(cell(r, "flypos"), fly) && (fly.x < 1 || fly.y < 1))
                run.add({t, i, "flypos"}, "both numbers must be at least 1 for crows and sneaks");
        }
        if (cell(r, "role").empty()) run.add({t, i, "role"}, "no armature name");
        for (const char* col : {"png", "plist", "xml"}) run.asset({t, i, col}, cell(r, col));
    });
    // The table is tested first, as t may be null or its file absent. Row 0 goes with the finding
    // because it concerns the whole table and no single row.
    if (t && t->present && !run.find("avatar", 200))
        run.add(t->file, 0, "id", "no avatar with id 200 (always loaded before a battle)");
}

void checkRoles(CheckRun& run) {
    Table* t = run.table("role");
    run.rows("role", [&](int i, TableRow& r) {
        int id = icell(r, "id");
        run.ref({t, i, "avatar"}, "avatar", icell(r, "avatar"), false);
        // A role leans on two avatar rows: the one its avatar column names and the one that shares
        // its own id. Role 3 with avatar 7 needs rows 7 and 3.
        if (!run.find("avatar", id))
            run.add({t, i, "id"}, "the shop shows a role by the avatar row of its id");
        // Role 1 is let off the price because every new player already has it.
        if (id != 1 && icell(r, "unlock_cost") < 1)
            run.add({t, i, "unlock_cost"}, "price below 1: cannot be unlocked");
        run.costType({t, i, "unlock_cost_type"}, icell(r, "unlock_cost_type"));
        run.asset({t, i, "ui_bg"}, cell(r, "ui_bg"));
    });
    if (t && t->present && !run.find("role", 1))
        run.add(t->file, 0, "id", "no role 1 (every new player has it)");
}

void checkSkills(CheckRun& run) {
    Table* t = run.table("skill");
    run.rows("skill", [&](int i, TableRow& r) {
        int sptype = icell(r, "sptype"), type = icell(r, "type");
        if (sptype < 0 || sptype > 4) run.add({t, i, "sptype"}, "unknown skill kind " + str(sptype));
        if (type != 0 && type != 1) run.add({t, i, "type"}, "type must be 0 (melee) or 1 (ranged)");
        run.ref({t, i, "bulletid"}, "bullet", icell(r, "bulletid"));
        run.ref({t, i, "tool_id"}, "tool", icell(r, "tool_id"));
        run.soundRef({t, i, "atk_sound"}, icell(r, "atk_sound"));
        run.soundRef({t, i, "sp_sound"}, icell(r, "sp_sound"));
        // Either a bullet or a tool will do, and kind 4, the sheep skill, may have neither.
        if (type == 1 && sptype != 4 && icell(r, "bulletid") < 1 && icell(r, "tool_id") < 1)
            run.add({t, i, "bulletid"}, "a ranged skill needs a bullet or a tool");
        if (icell(r, "atk_speed") < 1)
            run.add({t, i, "atk_speed"}, "the attack animation speed must be at least 1");
        // The meaning of continue_cd depends on the kind: a summoner (1) needs a range, a
        // multi-shot skill (2) a single number above 0, and the other kinds may leave it empty or
        // hold a number or a range.
        std::string cd = cell(r, "continue_cd");
        if (sptype == 1) {
            run.ref({t, i, "call_id"}, "monster", icell(r, "call_id"), false);
            std::string e = rangeProblem(cd);
            if (!e.empty()) run.add({t, i, "continue_cd"}, "a summoner's countdown range: " + e);
            IdNum box;
            if (!readPair(cell(r, "call_pos"), box))
                run.add({t, i, "call_pos"}, "a summoner's box must be width_height");
        } else if (!cd.empty() && !isNumber(cd) && !rangeProblem(cd).empty()) {
            run.add({t, i, "continue_cd"}, "expected a number (cell '" + cd + "')");
        }
        if (sptype == 2) {
            // For this kind call_pos holds shot weights, where a summoner keeps a box in the same
            // column. The empty cell is tested on its text, so the check does not depend on what
            // the parser makes of it.
            std::vector<int> weights;
            CellParser::readStringData(cell(r, "call_pos"), weights);
            if (cell(r, "call_pos").empty() || weights.size() > 3)
                run.add({t, i, "call_pos"},
                        "a multi-shot skill needs the weights of one, two and three shots");
            // The general test above lets a range through, so a multi-shot skill needs this
            // stricter one. isNumber comes first because the value means something only when the
            // cell is a number.
            if (!isNumber(cd) || ncell(r, "continue_cd") <= 0)
                run.add({t, i, "continue_cd"}, "a multi-shot skill needs the gap between its shots");
        }
        run.formulaAtLeast({t, i, "atk_cd"}, cell(r, "atk_cd"), 0.05, 10);
    });
}

void checkMonsters(CheckRun& run) {
    Table* t = run.table("monster");
    int mages = 0;
    bool hasRaft = false;
    // Found in a pass of its own, since a boat of type 101 may come before the type 100 boat it
    // depends on.
    run.rows("monster", [&](int, TableRow& r) { hasRaft = hasRaft || icell(r, "isAlly") == 100; });
    run.rows("monster", [&](int i, TableRow& r) {
        // isAlly decides how the other columns are read, so one column can point to different
        // tables: avatar names an avatar row for kinds 0 to 2 but an effect for kind 200, and
        // toolid names a tool for an enemy but a bullet for kind 3.
        int kind = icell(r, "isAlly");
        run.asset({t, i, "icon"}, cell(r, "icon"));
        run.msgRef({t, i, "des"}, cell(r, "des"), false);
        if (kind < 1) {
            // An enemy (or the saucer): it becomes a unit.
            run.ref({t, i, "avatar"}, "avatar", icell(r, "avatar"), false);
            run.ref({t, i, "skill"}, "skill", icell(r, "skill"), false);
            run.ref({t, i, "skill_s"}, "skill", icell(r, "skill_s"));
            run.ref({t, i, "toolid"}, "tool", icell(r, "toolid"));
            run.ref({t, i, "thunderbuff"}, "effect", icell(r, "thunderbuff"));
            // A monster that can become enraged needs a second picture 100 ids further on:
            // thunderbuff 12 asks for effect rows 12 and 112.
            if (icell(r, "thunderbuff") >= 1 && icell(r, "hurt_change_percent") > 0)
                run.ref({t, i, "thunderbuff"}, "effect", icell(r, "thunderbuff") + 100);
            run.soundList({t, i, "dead_sound"}, cell(r, "dead_sound"));
            int barrel = icell(r, "barrelhp"), hurt = icell(r, "hurt_change_percent");
            if (barrel < 0 || barrel > 100) run.add({t, i, "barrelhp"}, "a percentage from 0 to 100");
            if (hurt < 0 || hurt > 100) run.add({t, i, "hurt_change_percent"}, "a percentage from 0 to 100");
            run.formulaAtLeast({t, i, "hp"}, cell(r, "hp"), 1, 30);
            if (ncell(r, "bodysize") <= 0) run.add({t, i, "bodysize"}, "the figure needs a size above 0");
            // Either row may be missing; the references above deal with that, and the speed rule
            // is skipped.
            TableRow* sk = run.find("skill", icell(r, "skill"));
            TableRow* av = run.find("avatar", icell(r, "avatar"));
            if (sk && av && icell(*av, "move_type") == 5 && ncell(*sk, "speed") <= 0)
                run.add({t, i, "skill"}, "a hopper needs a speed above 0 or it never lands");
            if (icell(r, "id") != kSaucer && icell(r, "toolid") < 1) hitAndRun(run, t, i, r);
        } else if (kind == 1 || kind == 2) {
            run.ref({t, i, "avatar"}, "avatar", icell(r, "avatar"), false);
            run.ref({t, i, "skill"}, "skill", icell(r, "skill"), false);
            // The fields are counted because an ally takes a point, while enemies and the rage
            // ally use the same column for a rectangle.
            if (CellParser::splitFields(cell(r, "birthpos")).size() != 2)
                run.add({t, i, "birthpos"}, "an ally stands at a point x_y");
            allyCosts(run, t, i, r);
            run.msgRef({t, i, "atk_dec"}, cell(r, "atk_dec"), false);
        } else if (kind == 3) {
            run.ref({t, i, "toolid"}, "bullet", icell(r, "toolid"), false);
            if (ncell(r, "buff_def") < 1)
                run.add({t, i, "buff_def"}, "the rage ally needs at least one volley");
            // For this kind hp is not health but the pause between volleys, buff_def is the number
            // of volleys and skill_s the bullets in each.
            if (ncell(r, "hp") <= 0) run.add({t, i, "hp"}, "seconds between volleys must be above 0");
            if (icell(r, "skill_s") < 1) run.add({t, i, "skill_s"}, "a volley needs at least one bullet");
            RectData area;
            CellParser::readStringData(cell(r, "birthpos"), area, 1.0f);
            // Testing the field count as well as h means that a cell with three numbers is
            // reported whatever the parser leaves in area.
            if (CellParser::splitFields(cell(r, "birthpos")).size() != 4 || area.h < 1)
                run.add({t, i, "birthpos"}, "the landing area needs x_y_w_h, h at least 1");
            allyCosts(run, t, i, r);
            run.msgRef({t, i, "atk_dec"}, cell(r, "atk_dec"), false);
        } else if (kind == 200) {
            run.ref({t, i, "avatar"}, "effect", icell(r, "avatar"), false);
            // Kind 200 keeps a sound id in barrelhp and a buff id in hurt_change_percent, so the 0
            // to 100 limits of the enemy branch must not be applied to it.
            run.soundRef({t, i, "barrelhp"}, icell(r, "barrelhp"));
            run.ref({t, i, "hurt_change_percent"}, "buff", icell(r, "hurt_change_percent"), false);
            if (icell(r, "thunderbuff") < 1)
                run.add({t, i, "thunderbuff"}, "seconds between stabs must be at least 1");
            if (!isWhole(cell(r, "dead_sound"))) run.add({t, i, "dead_sound"}, "the x of the stab line");
            allyCosts(run, t, i, r);
        } else if (kind >= 100 && kind < 200) {
            if (kind == 101 && !hasRaft)
                run.add({t, i, "isAlly"}, "a boat of type 101 needs a boat of type 100");
            allyCosts(run, t, i, r);
            // Boats of kinds 100 to 109 have hp that grows with their level, so the formula is
            // tried up to max_level. Kinds 110 to 199 are checked for prices alone.
            if (kind <= 109) run.formulaAtLeast({t, i, "hp"}, cell(r, "hp"), 1, icell(r, "max_level"));
        } else if (kind >= 4) {
            // Reached by 4 to 99 and by anything above 200, because the branches before it have
            // taken the known kinds.
            run.add({t, i, "isAlly"}, "unknown ally kind " + str(kind));
        }
        if (kind >= 1) {
            run.msgRef({t, i, "unlock_des"}, cell(r, "unlock_des"), false);
            run.msgRef({t, i, "des_info"}, cell(r, "des_info"), false);
            if (icell(r, "can_unlock") == 2) ++mages;
        }
    });
    // The rest reads t->file and reports on the table as a whole, so an absent table must stop
    // here or its lack of rows would be reported as a missing mage and saucer.
    if (!t || !t->present) return;
    if (mages != 1)
        run.add(t->file, 0, "can_unlock", "exactly one ally must be the pack's mage (can_unlock 2)");
    TableRow* ufo = run.find("monster", kSaucer);
    if (!ufo) run.add(t->file, 0, "id", "no monster 4000 (the flying saucer)");
    // Stays null when the saucer or its skill is missing, which keeps the speed rule from running
    // on a row that is not there.
    TableRow* flight = ufo ? run.find("skill", icell(*ufo, "skill")) : nullptr;
    if (flight && ncell(*flight, "speed") <= 0)
        run.add({t, ufo, "skill"}, "the saucer flies at its skill's speed: skill " + cell(*ufo, "skill") +
                                       " needs a speed above 0, or the saucer never crosses");
    sheepTargets(run, t);
}

void checkChanges(CheckRun& run) {
    Table* t = run.table("change");
    run.rows("change", [&](int i, TableRow& r) {
        // The id of a change row is itself a monster id, so each row must match a monster.
        run.ref({t, i, "id"}, "monster", icell(r, "id"), false);
        int pct = icell(r, "drop_hat_percent");
        if (pct < 0 || pct > 100) run.add({t, i, "drop_hat_percent"}, "a percentage from 0 to 100");
    });
}

}  // namespace datacheck
