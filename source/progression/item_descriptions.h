#pragma once

#include <string>

class TableRow;

// Composes the description texts of guns, tools, allies, boats and buffs from the message
// templates of msg.txt and the level formulas of the item tables. Only reads tables.
//
// Attack descriptions say what an item does at its level; upgrade descriptions say what its
// latest level added (each line shows the gain from level - 1 to level, lines joined with one
// space). WeaponManager, ToolManager and PlayerManager offer these per item id; the
// functions here take the rows and the level directly.
class ItemDescriptions {
public:
    // Guns: the weapon.txt row and its bullet.txt row.
    static std::string weaponAtkDes(TableRow* weaponRow, TableRow* bulletRow, int level);
    static std::string weaponUpgradeDes(TableRow* weaponRow, TableRow* bulletRow, int level);
    // Tools: the tool.txt row.
    static std::string toolAtkDes(TableRow* toolRow, int level);
    static std::string toolUpgradeDes(TableRow* toolRow, int level);
    // Allies and boats: the monster.txt row and, for allies that have one, the skill.txt row.
    static std::string allyAtkDes(TableRow* monsterRow, TableRow* skillRow, int level);
    static std::string allyUpgradeDes(TableRow* monsterRow, TableRow* skillRow, int level);
    // Buffs of buff.txt: fills "time", "prop" and (with fillAttack) "atk" in an attack text;
    // appends the buff's upgrade lines to an upgrade text.
    static void setBuffAtkDes(int buffId, int level, std::string& text, bool fillAttack);
    static void setBuffUpgradeDes(int buffId, int level, std::string& text);

    // The gain of a level formula at its latest level: trunc(value(L)) - value(L - 1),
    // truncated toward zero.
    static int levelGain(const std::string& formula, int level);
};
