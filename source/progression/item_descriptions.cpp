/*
 * Builds item texts by taking a message template and replacing placeholder words such as "atk",
 * "hp", "time" and "prop" with numbers worked out from table formulas. The attack functions start
 * from the template named in the item's atk_dec cell and fill it in. The upgrade functions start
 * from an empty text and append a line for each gain large enough to show. Both hand over to the
 * buff functions when the item carries a buff, passing the text by reference so that the buff adds
 * to what is already there. No state is kept between calls.
 */
#include "item_descriptions.h"

#include <cmath>
#include <cstdio>

#include "core/base_function.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/type_conv.h"

namespace {

CommonConfig* cfg() {
    return Singleton<CommonConfig>::GetSingleton();
}

int cellInt(TableRow* row, const char* col) {
    // A missing row reads as 0, so optional rows can be passed down without a test at each use.
    return row ? (int)(*row)[col] : 0;
}

std::string cellText(TableRow* row, const char* col) {
    return row ? std::string((const char*)(*row)[col]) : std::string();
}

// A level formula of a cell at a level.
double levelValue(TableRow* row, const char* col, int level) {
    return CellParser::calcLevelData(cellText(row, col), level);
}

int levelInt(TableRow* row, const char* col, int level) {
    return (int)levelValue(row, col, level);
}

std::string msg(const char* key) {
    return cfg()->getMsgString(key);
}

std::string decimal(int v) {
    return TypeConv(v).toString();
}

std::string oneDecimal(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", (double)v);
    return buf;
}

// The inserted text is a number without letters, so a later fill cannot match a placeholder word
// inside it.
void fill(std::string& text, const char* placeholder, const std::string& number) {
    BaseFunction::StringReplace(text, placeholder, number);
}

std::string line(const char* key, const std::string& number) {
    std::string text = msg(key);
    fill(text, "_", number);
    return text;
}

}  // namespace

int ItemDescriptions::levelGain(const std::string& formula, int level) {
    double at = CellParser::calcLevelData(formula, level);
    // The value at the level is cut to a whole number before the subtraction, but the earlier one
    // is not. With 12.9 now and 11.5 before, the gain is 12 - 11.5 = 0.5, shown as 0, although the
    // plain difference is 1.4.
    double before = CellParser::calcLevelData(formula, level - 1);
    return (int)((double)(int)at - before);
}

std::string ItemDescriptions::weaponAtkDes(TableRow* weaponRow, TableRow* bulletRow, int level) {
    if (!weaponRow) return std::string();
    std::string text = msg(cellText(weaponRow, "atk_dec").c_str());
    fill(text, "atk", decimal(levelInt(bulletRow, "attack", level)));
    int buffId = cellInt(bulletRow, "buffid");
    // The bullet's attack has already filled "atk", so the buff is told not to fill it and adds
    // its time and prop alone.
    if (buffId >= 1) setBuffAtkDes(buffId, level, text, false);
    return text;
}

std::string ItemDescriptions::weaponUpgradeDes(TableRow* weaponRow, TableRow* bulletRow, int level) {
    std::string text;
    if (!weaponRow) return text;
    int attack = levelGain(cellText(bulletRow, "attack"), level);
    // A gain below 1 leaves the line out, so an upgrade that raises just the clip does not mention
    // attack.
    if (attack >= 1) text = line("atk_add_atk_weapon", decimal(attack));
    int clip = levelGain(cellText(weaponRow, "clip"), level);
    if (clip >= 1) text.append(" ").append(line("atk_add_clip", decimal(clip)));
    int buffId = cellInt(bulletRow, "buffid");
    if (buffId >= 1) setBuffUpgradeDes(buffId, level, text);
    return text;
}

std::string ItemDescriptions::toolAtkDes(TableRow* toolRow, int level) {
    if (!toolRow) return std::string();
    std::string text = msg(cellText(toolRow, "atk_dec").c_str());
    int attack = levelInt(toolRow, "atk", level);
    // A tool without an attack of its own takes the number from its buff's damage. When the buff
    // row is missing too, that number is 0.
    if (attack >= 1)
        fill(text, "atk", decimal(attack));
    else
        setBuffAtkDes(cellInt(toolRow, "buffid"), level, text, true);
    int hp = levelInt(toolRow, "hp", level);
    if (hp >= 3) fill(text, "hp", decimal(hp));
    return text;
}

std::string ItemDescriptions::toolUpgradeDes(TableRow* toolRow, int level) {
    std::string text;
    if (!toolRow) return text;
    int attack = levelGain(cellText(toolRow, "atk"), level);
    if (attack >= 1) text = line("atk_add_atk", decimal(attack));
    int hp = levelGain(cellText(toolRow, "hp"), level);
    if (hp >= 11) text.append(" ").append(line("atk_add_hp", decimal(hp)));
    int buffId = cellInt(toolRow, "buffid");
    if (buffId >= 1) setBuffUpgradeDes(buffId, level, text);
    return text;
}

std::string ItemDescriptions::allyAtkDes(TableRow* monsterRow, TableRow* skillRow, int level) {
    if (!monsterRow) return std::string();
    std::string text = msg(cellText(monsterRow, "atk_dec").c_str());
    int buffId = 0;
    bool fillAttack = false;
    int bulletId = 0;
    int allyType = cellInt(monsterRow, "isAlly");
    // The bullet is found by ally type: type 3 names it in toolid, the others go through their
    // skill. A skill of sptype 4 has no bullet and stands for buff 14.
    if (allyType == 3) {
        bulletId = cellInt(monsterRow, "toolid");
    } else if (skillRow) {
        if (cellInt(skillRow, "sptype") != 4)
            bulletId = cellInt(skillRow, "bulletid");
        else
            buffId = 14;
    }
    if (allyType == 200) {
        // For type 200 this cell holds a buff id, and the buff's damage supplies the attack
        // number.
        buffId = cellInt(monsterRow, "hurt_change_percent");
        fillAttack = true;
    }
    TableRow* bulletRow = cfg()->bulletTable.FindRowById(bulletId);
    if (bulletRow) {
        int attack = levelInt(bulletRow, "attack", level);
        if (attack >= 1)
            fill(text, "atk", decimal(attack));
        else
            fillAttack = true;
        // A bullet that was found decides the buff, replacing the choice made above even when its
        // own buffid is 0.
        buffId = cellInt(bulletRow, "buffid");
    } else if (skillRow) {
        fill(text, "atk", decimal(levelInt(skillRow, "attack", level)));
    } else {
        int hp = levelInt(monsterRow, "hp", level);
        if (hp >= 11) fill(text, "hp", decimal(hp));
    }
    if (buffId >= 1) setBuffAtkDes(buffId, level, text, fillAttack);
    return text;
}

std::string ItemDescriptions::allyUpgradeDes(TableRow* monsterRow, TableRow* skillRow, int level) {
    std::string text;
    if (!monsterRow) return text;
    int allyType = cellInt(monsterRow, "isAlly");
    // Without a skill row the id becomes 0. The bullet lookup then decides, as in allyAtkDes,
    // where the numbers come from.
    int bulletId = allyType == 3 ? cellInt(monsterRow, "toolid") : cellInt(skillRow, "bulletid");
    TableRow* bulletRow = cfg()->bulletTable.FindRowById(bulletId);
    bool attackLine = false;
    int attack = 0;
    if (bulletRow) {
        attack = levelGain(cellText(bulletRow, "attack"), level);
        // A skill of sptype 4 works through its buff, so it gets no attack line here; its gain
        // comes from buff 14 below.
        attackLine = true;
    } else if (skillRow && cellInt(skillRow, "sptype") != 4) {
        attack = levelGain(cellText(skillRow, "attack"), level);
        attackLine = true;
    }
    if (attackLine && attack >= 1) text = line("atk_add_atk_weapon", decimal(attack));
    int hp = levelGain(cellText(monsterRow, "hp"), level);
    if (hp >= 11) text.append(" ").append(line("atk_add_hp", decimal(hp)));

    int buffId = 0;
    if (bulletRow)
        buffId = cellInt(bulletRow, "buffid");
    else if (skillRow && cellInt(skillRow, "sptype") == 4)
        buffId = 14;
    // Placed last so that type 200 uses its own buff whatever the bullet or skill suggested.
    if (allyType == 200) buffId = cellInt(monsterRow, "hurt_change_percent");
    if (buffId >= 1) setBuffUpgradeDes(buffId, level, text);
    return text;
}

void ItemDescriptions::setBuffAtkDes(int buffId, int level, std::string& text, bool fillAttack) {
    TableRow* row = cfg()->buffTable.FindRowById(buffId);
    float duration = row ? (float)levelValue(row, "time", level) : 0.0f;
    if (duration > 0.01f) fill(text, "time", oneDecimal(duration));

    PropValueAddData prop;
    if (row) CellParser::readStringData(cellText(row, "property"), prop);
    // Linear growth from level 1, cut to a whole number and shown without its sign: base -20 and
    // add -2.5 at level 4 give -27.5, then -27, shown as 27.
    float propValue = row ? std::fabs(std::trunc(prop.base + prop.add * (float)(level - 1))) : 0.0f;
    if (propValue > 0.01f) fill(text, "prop", decimal((int)propValue));

    // With fillAttack the placeholder is filled even when the buff row is missing, with 0, so the
    // word "atk" is not left in the text.
    if (fillAttack) {
        int damage = 0;
        if (row) {
            BaseAddPercent dmg;
            CellParser::readStringData(cellText(row, "damage"), dmg);
            damage = (int)(dmg.base + dmg.add * (float)(level - 1));
        }
        fill(text, "atk", decimal(damage));
    }
}

void ItemDescriptions::setBuffUpgradeDes(int buffId, int level, std::string& text) {
    TableRow* row = cfg()->buffTable.FindRowById(buffId);
    if (!row) return;

    BaseAddPercent damage;
    CellParser::readStringData(cellText(row, "damage"), damage);
    // Damage grows by the same add at each level, so add itself is the gain and no level is
    // evaluated. An add of 0.5 is cut to 0 and shows no line.
    int damageGain = (int)damage.add;
    if (damageGain >= 1)
        text.append(" ").append(line("atk_add_atk", decimal(damageGain))).append(damage.isPercent ? "%" : "");

    PropValueAddData prop;
    CellParser::readStringData(cellText(row, "property"), prop);
    // A reduction that grows counts as a gain: an add of -2.5 is shown as 2.
    int propGain = std::abs((int)prop.add);
    if (propGain >= 1)
        text.append(" ").append(line("atk_add_prop", decimal(propGain))).append(prop.isPercent ? "%" : "");

    float at = (float)levelValue(row, "time", level);
    // Durations keep one decimal instead of being cut, so growth from 3.0 to 3.5 seconds still
    // shows as 0.5.
    float gain = (float)((double)at - levelValue(row, "time", level - 1));
    if (gain > 0.01f) text.append(" ").append(line("atk_add_time", oneDecimal(gain)));
}
