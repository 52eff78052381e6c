#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"

class DataTable;
class TableRow;

// Records read from the compact cell texts: entries separated by '|', fields by '_'.
struct IdNum {
    int id = 0;
    int num = 0;
};

struct CostNum {
    int cost = 0;
    int num = 0;
};

struct TypeIdNum {
    int type = 0;
    int id = 0;
    int num = 0;
};

struct RectData {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

struct FrameInfo {
    int start = 0;
    int end = 0;
};

struct TypeMinMax {
    int type = 0;
    int min = 0;
    int max = 0;
};

// One wave: its monster ids.
struct GameMonsterData {
    std::vector<int> ids;
};

// One dialogue line: the side it is shown on, its speaker (a chat_role row, not
// owned) and its message key.
struct ChatInfo {
    bool side = false;
    TableRow* speakerRow = nullptr;
    std::string text;
};

struct BaseAddPercent {
    float base = 0;
    float add = 0;
    bool isPercent = false;
};

struct PropValueAddData {
    int type = 0;
    float base = 0;
    float add = 0;
    bool isPercent = false;
};

// One step of a level formula: count levels, each adding delta.
struct LevelIncreaseData {
    int count = 0;
    double delta = 0;
};

// A level formula written base|count_delta;count_delta...
struct LevelData {
    double base = 0;
    std::vector<LevelIncreaseData> steps;
};

// What a strict read found that it could not take as written. A reader handed a report
// reads exactly as without one (the same output, the same defaults) and notes the first
// fault: a field that is not the number it is read as (read as 0, or cut to a whole
// number), a field missing from the form or one beyond it (ignored), an entry that is
// skipped, and the empty text (everything keeps its default). Fields the form marks
// optional may be left out; the report says that one took its default.
struct ParseReport {
    bool failed = false;
    // The fault lies in one entry of a list (one step of a level formula), not in the text
    // as a whole; entry is that entry as written.
    bool inEntry = false;
    std::string entry;
    // An optional field was left out and took its default.
    bool defaulted = false;

    bool ok() const { return !failed; }
    // For the readers: the text as a whole, or one entry of it, is at fault. The first
    // fault is kept.
    void fault() { failed = true; }
    void faultIn(const std::string& badEntry) {
        if (failed) return;
        failed = true;
        inEntry = true;
        entry = badEntry;
    }
};

// The cell formats, the level formulas and the random picks. Parsers set their
// output to fixed defaults first and never report errors, except to the report a
// strict read hands them (the data check reads every cell that way). The form each
// parser takes, strictly: whole numbers are written as digits with an optional '-';
// numbers as strtod reads them in full (finite); [...] is optional.
class CellParser {
public:
    // A whole cell: a whole number (atoi, as a table cell reads as an int) or a number
    // (strtod, as a cell reads as a float).
    static void readStringData(std::string text, int& out, ParseReport* report = nullptr);
    static void readStringData(std::string text, double& out, ParseReport* report = nullptr);
    // id_num, two whole numbers.
    static void readStringData(std::string text, IdNum& out, ParseReport* report = nullptr);
    // id_num|..., every entry as IdNum.
    static void readStringData(std::string text, std::vector<IdNum>& out, ParseReport* report = nullptr);
    // v_v_v, whole numbers.
    static void readStringData(std::string text, std::vector<int>& out, ParseReport* report = nullptr);
    // type_id[_num]|..., whole numbers (num 1 when left out).
    static void readStringData(std::string text, std::vector<TypeIdNum>& out, ParseReport* report = nullptr);
    // Waves, and every id once in the order of first appearance: id_id|..., each wave
    // whole numbers and none empty.
    static void readStringData(std::string text, std::vector<GameMonsterData>& waves, std::vector<int>& ids,
                               ParseReport* report = nullptr);
    // Dialogue lines, appended; speakers are looked up in the chat_role table (the given
    // one, or the game's). key_speaker_side|...: a key (holding no '_'), two whole
    // numbers. A speaker without a row drops its line but is no fault of the text.
    static void readStringData(std::string text, std::vector<ChatInfo>& out, ParseReport* report = nullptr);
    static void readStringData(std::string text, std::vector<ChatInfo>& out, const DataTable& speakers,
                               ParseReport* report = nullptr);
    // A point x_y, both coordinates times scale; two numbers.
    static void readStringData(std::string text, engine::Vec2& out, float scale,
                               ParseReport* report = nullptr);
    // x_y[_w[_h]], numbers.
    static void readStringData(std::string text, RectData& out, float scale, ParseReport* report = nullptr);
    // x_y_w_h|..., every entry all four numbers.
    static void readStringData(std::string text, std::vector<RectData>& out, float scale,
                               ParseReport* report = nullptr);
    // base_add[_flag]: numbers; the flag is a number, set from 1 (percent when left out).
    static void readStringData(std::string text, BaseAddPercent& out, ParseReport* report = nullptr);
    // type_base[_add[_flag]]: a whole number, then numbers as in BaseAddPercent.
    static void readStringData(std::string text, PropValueAddData& out, ParseReport* report = nullptr);
    // start_end, two whole numbers (the reader cuts numbers to whole ones).
    static void readStringData(std::string text, FrameInfo& out, ParseReport* report = nullptr);
    // type_min_max, three whole numbers (cut as in FrameInfo).
    static void readStringData(std::string text, TypeMinMax& out, ParseReport* report = nullptr);
    static void readStringData(std::string text, std::vector<TypeMinMax>& out, ParseReport* report = nullptr);
    // cost_num, two whole numbers.
    static void readStringData(std::string text, CostNum& out, ParseReport* report = nullptr);
    // base|count_delta;count_delta...: a number, then steps of a whole count of 1 or more
    // (a step of less is dropped) and a number.
    static void readStringData(std::string text, LevelData& out, ParseReport* report = nullptr);
    // count_delta: a whole number and a number.
    static void readStringData(std::string text, LevelIncreaseData& out, ParseReport* report = nullptr);

    // The pieces every format splits into, as the readers split them: the entries of a
    // list ('|') and the fields of an entry ('_'). Every piece counts, empty ones too, so
    // the empty text is one empty piece.
    static std::vector<std::string> splitEntries(const std::string& text);
    static std::vector<std::string> splitFields(const std::string& text);

    static double calcLevelData(const LevelData& data, int level);
    static double calcLevelData(const std::string& text, int level);

    static int getRandValueByList(const std::vector<int>& list);
    static int getRandValueByList(const std::string& text);
    static int getRandIndexByList(const std::vector<int>& weights);
    static int getRandIndexByList(const std::string& text);

    // A random spawn point in the area x_y_w_h: x spread over w around x, y over h
    // around y; only the centre is scaled.
    static engine::Vec2 getRandBirthPos(const std::string& text, float scale);

    static int getIndexOfListByValue(const std::vector<int>& list, int value);
    static void addValueToList(std::vector<int>& list, int value, bool allowDuplicate);
    static void addListToList(std::vector<int>& list, const std::vector<int>& other, bool allowDuplicate);
};

// A cell text read into a record and kept: read again only when the text is no longer the one
// that was read (a unit that reads its row's cell at every attack parses it once). The extra
// arguments are the reader's own (a scale).
template <class T>
class ParsedCell {
public:
    // Room for the usual cell text is made with the holder, so the first read in the middle of
    // a battle does not allocate.
    ParsedCell() { source.reserve(kTextRoom); }
    template <class... Extra>
    const T& read(const std::string& text, Extra... extra) {
        if (!parsed || text != source) {
            source = text;
            CellParser::readStringData(source, value, extra...);
            parsed = true;
        }
        return value;
    }

private:
    static constexpr std::size_t kTextRoom = 48;
    std::string source;
    T value{};
    bool parsed = false;
};
