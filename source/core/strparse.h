#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"

class RecoderItem;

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
    RecoderItem* speakerRow = nullptr;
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

// The cell formats, the level formulas and the random picks. Parsers set their
// output to fixed defaults first and never report errors.
class CStrParse {
public:
    static void readStringData(std::string text, IdNum& out);
    static void readStringData(std::string text, std::vector<IdNum>& out);
    static void readStringData(std::string text, std::vector<int>& out);
    static void readStringData(std::string text, std::vector<TypeIdNum>& out);
    // Waves, and every id once in the order of first appearance.
    static void readStringData(std::string text, std::vector<GameMonsterData>& waves, std::vector<int>& ids);
    // Dialogue lines, appended; speakers are looked up in the chat_role table.
    static void readStringData(std::string text, std::vector<ChatInfo>& out);
    // A point x_y, both coordinates times scale.
    static void readStringData(std::string text, engine::Vec2& out, float scale);
    static void readStringData(std::string text, RectData& out, float scale);
    static void readStringData(std::string text, std::vector<RectData>& out, float scale);
    static void readStringData(std::string text, BaseAddPercent& out);
    static void readStringData(std::string text, PropValueAddData& out);
    static void readStringData(std::string text, FrameInfo& out);
    static void readStringData(std::string text, TypeMinMax& out);
    static void readStringData(std::string text, std::vector<TypeMinMax>& out);
    static void readStringData(std::string text, CostNum& out);
    static void readStringData(std::string text, LevelData& out);
    static void readStringData(std::string text, LevelIncreaseData& out);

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
