#pragma once

// What the game reads from each file, and the form of each cell: the columns of the 22
// tables and the keys of "gameconfig.ini". A cell is checked with the game's own readers
// (CellParser, read strictly), so the check holds a cell to exactly the form the game
// reads it in. A rule for a new column goes here: its name and form in schema(); a rule
// about its value goes to the check of its domain.

#include <string>
#include <utility>
#include <vector>

#include "core/cell_parser.h"
#include "engine/base/geometry.h"

namespace datacheck {

// The forms of a cell, by the reader that takes it.
enum class Kind {
    Text,       // any text
    Int,        // a whole number (a cell read as an int)
    Num,        // a number (a cell read as a float)
    Formula,    // a level formula base|count_delta;count_delta... (LevelData)
    IntList,    // v_v_v (a list of int)
    Range,      // lo_hi with lo <= hi (IdNum)
    Point,      // x_y (a point)
    Rect,       // x_y[_w[_h]] (RectData)
    RectList,   // x_y_w_h|... (a list of RectData)
    Items,      // type_id[_num]|... (a list of TypeIdNum)
    Ranges,     // lo_hi|lo_hi... (a list of IdNum, each lo <= hi)
    Waves,      // id_id|id_id (the waves)
    Chat,       // key_speaker_side|... (dialogue lines)
    BaseAdd,    // base_add_flag (BaseAddPercent, the flag written out)
    PropValue,  // type_base_add_flag (PropValueAddData, the flag written out)
    Frames,     // start_end with start <= end (FrameInfo)
    Cost,       // cost_num (CostNum)
    Bones,      // bone:display|... (the bones a figure changes)
    Paths,      // path|path
    Path,       // one asset path
};

// A column of a table: its name, its form and whether an empty cell is allowed. The columns
// the save files are matched by (core/saved_columns.h) are never optional.
struct Col {
    const char* name;
    Kind kind;
    bool optional = false;
};

// The tables by name ("monster" for "monster.txt"), in the order they are read, with the
// columns the game reads.
const std::vector<std::pair<std::string, std::vector<Col>>>& schema();

// The settings the game reads, by the form of their value.
enum class IniKind { Int, Num, Text, Range, Point, Rect, Ids, Items, TypeMinMax };
const std::vector<std::pair<const char*, IniKind>>& iniKeys();

// What is wrong with a cell of that form; empty when it is well formed.
std::string formatProblem(Kind kind, const std::string& text);
// The same for a setting's value.
std::string iniFormatProblem(IniKind kind, const std::string& text);
// A range lo_hi (a pair of whole numbers, lo not above hi): what is wrong; empty when well formed.
std::string rangeProblem(const std::string& text);

// A text that the game reads as a whole number, as a number, without losing anything.
bool isWhole(const std::string& text);
bool isNumber(const std::string& text);
// A pair a_b of whole numbers (IdNum) and a point x_y, read strictly: false when the text
// is not well formed (out is then what the game reads).
bool readPair(const std::string& text, IdNum& out);
bool readPoint(const std::string& text, engine::Vec2& out);

std::string str(int v);

}  // namespace datacheck
