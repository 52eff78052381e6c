/*
 * Parses compact table cells into small records, evaluates level formulas and makes weighted or
 * plain random picks. Nearly every parser works the same way: reset the output, split the text at
 * its separators, then fill only the fields that are there, so a short cell leaves defaults behind
 * instead of an error. List parsers split at '|' and often hand each entry to the parser of a
 * single record. The overloads that take a text parse it and pass the result to the overload that
 * takes the parsed form.
 */
#include "core/strparse.h"

#include <cstdlib>

#include "core/basefunction.h"
#include "core/commonconfig.h"
#include "core/gamerandom.h"

namespace {

std::vector<std::string> split(const std::string& text, const char* sep) {
    std::vector<std::string> out;
    BaseFunction::SplitString(text, sep, out);
    return out;
}

int toInt(const std::string& s) {
    return std::atoi(s.c_str());
}
double toReal(const std::string& s) {
    return std::strtod(s.c_str(), nullptr);
}
// strtod cut towards zero; out-of-range values are clamped instead of overflowing.
int cutDouble(double v) {
    // NaN is the only value that differs from itself. It has to go first, because it fails both
    // comparisons below and converting it to int is undefined.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return (-2147483647 - 1);
    return (int)v;
}
int cutReal(const std::string& s) {
    return cutDouble(toReal(s));
}

}  // namespace

void CStrParse::readStringData(std::string text, IdNum& out) {
    // The id stays -1 with num 0 unless two fields are present: "5_3" gives id 5 and num 3, "5"
    // alone gives -1 and 0.
    out.id = -1;
    out.num = 0;
    if (text.empty()) return;
    std::vector<std::string> f = split(text, "_");
    if (f.size() >= 2) {
        out.id = toInt(f[0]);
        out.num = toInt(f[1]);
    }
}

void CStrParse::readStringData(std::string text, CostNum& out) {
    out.cost = -1;
    out.num = 0;
    if (text.empty()) return;
    std::vector<std::string> f = split(text, "_");
    if (f.size() >= 2) {
        out.cost = toInt(f[0]);
        out.num = toInt(f[1]);
    }
}

void CStrParse::readStringData(std::string text, std::vector<IdNum>& out) {
    out.clear();
    if (text.empty()) return;
    for (const std::string& entry : split(text, "|")) {
        std::vector<std::string> f = split(entry, "_");
        // An entry without a second field is dropped, so the list can be shorter than the number
        // of '|' pieces.
        if (f.size() >= 2) out.push_back(IdNum{toInt(f[0]), toInt(f[1])});
    }
}

void CStrParse::readStringData(std::string text, std::vector<int>& out) {
    out.clear();
    if (text.empty()) return;
    for (const std::string& piece : split(text, "_")) out.push_back(toInt(piece));
}

void CStrParse::readStringData(std::string text, std::vector<TypeIdNum>& out) {
    out.clear();
    if (text.empty()) return;
    for (const std::string& entry : split(text, "|")) {
        std::vector<std::string> f = split(entry, "_");
        // A missing third field counts as 1: "8_12" becomes type 8, id 12, num 1.
        if (f.size() >= 2)
            out.push_back(TypeIdNum{toInt(f[0]), toInt(f[1]), f.size() >= 3 ? toInt(f[2]) : 1});
    }
}

void CStrParse::readStringData(std::string text, std::vector<GameMonsterData>& waves, std::vector<int>& ids) {
    waves.clear();
    ids.clear();
    if (text.empty()) return;
    for (const std::string& entry : split(text, "|")) {
        GameMonsterData wave;
        readStringData(entry, wave.ids);
        // Merged without duplicates: "1_2|2_3" gives two waves but the ids 1, 2, 3.
        addListToList(ids, wave.ids, false);
        waves.push_back(std::move(wave));
    }
}

void CStrParse::readStringData(std::string text, std::vector<ChatInfo>& out) {
    if (text.empty()) return;
    CTableFile& speakers = CCommonConfig::GetSingleton()->chatRoleTable;
    for (const std::string& entry : split(text, "|")) {
        std::vector<std::string> f = split(entry, "_");
        // A line is key_speaker_side; an entry without its speaker and side is
        // dropped like one whose speaker is unknown.
        if (f.size() < 3) continue;
        RecoderItem* row = speakers.FindRecoderById(toInt(f[1]));
        if (row == nullptr) continue;
        // The row pointer is stored as it is, so the entry is usable only as long as the chat_role
        // table keeps that row.
        out.push_back(ChatInfo{toInt(f[2]) >= 1, row, f[0]});
    }
}

void CStrParse::readStringData(std::string text, engine::Vec2& out, float scale) {
    out = engine::Vec2(0, 0);
    if (text.empty()) return;
    std::vector<std::string> f = split(text, "_");
    if (f.size() >= 1) out.x = (float)toReal(f[0]) * scale;
    if (f.size() >= 2) out.y = (float)toReal(f[1]) * scale;
}

engine::Vec2 CStrParse::getRandBirthPos(const std::string& text, float scale) {
    RectData r;
    // Read at scale 1 so that w and h stay in table units for the spread below; the scale is
    // applied on its own.
    readStringData(text, r, 1.0f);
    engine::Vec2 p(r.x, r.y * scale);
    int w = cutDouble(r.w);
    int h = cutDouble(r.h);
    // A width of 100 and a draw of 0 to 99 shift x by -50 to 49. The test for 1 or more also
    // prevents a division by zero in the modulo.
    if (w >= 1) p.x += (float)(GameRandom::next() % w) - r.w / 2;
    if (h >= 1) p.y += (float)(GameRandom::next() % h) - r.h / 2;
    return p;
}

void CStrParse::readStringData(std::string text, RectData& out, float scale) {
    out = RectData();
    std::vector<std::string> f = split(text, "_");
    // x and y are taken only as a pair, w and h one by one: "10_20" gives a rectangle without
    // size.
    if (f.size() >= 2) {
        out.x = (float)toReal(f[0]);
        out.y = (float)toReal(f[1]);
    }
    if (f.size() >= 3) out.w = (float)toReal(f[2]);
    if (f.size() >= 4) out.h = (float)toReal(f[3]);
    out.x *= scale;
    out.y *= scale;
    out.w *= scale;
    out.h *= scale;
}

void CStrParse::readStringData(std::string text, std::vector<RectData>& out, float scale) {
    out.clear();
    if (text.empty()) return;
    for (const std::string& entry : split(text, "|")) {
        RectData r;
        readStringData(entry, r, scale);
        out.push_back(r);
    }
}

void CStrParse::readStringData(std::string text, BaseAddPercent& out) {
    out.base = 0;
    out.add = 0;
    // An omitted flag means a percentage here, although the struct itself starts with false.
    out.isPercent = true;
    std::vector<std::string> f = split(text, "_");
    if (f.size() >= 1) out.base = (float)toReal(f[0]);
    if (f.size() >= 2) out.add = (float)toReal(f[1]);
    if (f.size() >= 3) out.isPercent = toInt(f[2]) >= 1;
}

void CStrParse::readStringData(std::string text, PropValueAddData& out) {
    out.type = 0;
    out.base = 0;
    out.add = 0;
    out.isPercent = true;
    std::vector<std::string> f = split(text, "_");
    // Type and base count only together; a lone "3" leaves both at 0.
    if (f.size() >= 2) {
        out.type = toInt(f[0]);
        out.base = (float)toReal(f[1]);
    }
    if (f.size() >= 3) out.add = (float)toReal(f[2]);
    if (f.size() >= 4) out.isPercent = toInt(f[3]) >= 1;
}

void CStrParse::readStringData(std::string text, FrameInfo& out) {
    out.start = 0;
    out.end = 0;
    std::vector<std::string> f = split(text, "_");
    if (f.size() >= 2) {
        // Read as a real and then cut, so "12.9" gives 12 and "1e3" gives 1000, where toInt would
        // stop at the 1.
        out.start = cutReal(f[0]);
        out.end = cutReal(f[1]);
    }
}

void CStrParse::readStringData(std::string text, TypeMinMax& out) {
    out.type = 0;
    out.min = 0;
    out.max = 0;
    std::vector<std::string> f = split(text, "_");
    if (f.size() >= 1) out.type = cutReal(f[0]);
    if (f.size() >= 2) out.min = cutReal(f[1]);
    if (f.size() >= 3) out.max = cutReal(f[2]);
}

void CStrParse::readStringData(std::string text, std::vector<TypeMinMax>& out) {
    out.clear();
    if (text.empty()) return;
    for (const std::string& entry : split(text, "|")) {
        TypeMinMax t;
        readStringData(entry, t);
        out.push_back(t);
    }
}

void CStrParse::readStringData(std::string text, LevelIncreaseData& out) {
    out.count = 0;
    out.delta = 0;
    if (text.empty()) return;
    std::vector<std::string> f = split(text, "_");
    if (f.size() >= 2) {
        out.count = toInt(f[0]);
        out.delta = toReal(f[1]);
    }
}

void CStrParse::readStringData(std::string text, LevelData& out) {
    out.base = 0;
    out.steps.clear();
    if (text.empty()) return;
    std::vector<std::string> f = split(text, "|");
    if (f.size() >= 1) out.base = toReal(f[0]);
    if (f.size() >= 2) {
        for (const std::string& piece : split(f[1], ";")) {
            LevelIncreaseData step;
            readStringData(piece, step);
            // Steps with a count below 1 are dropped, so each step that calcLevelData meets uses
            // up at least one level.
            if (step.count > 0) out.steps.push_back(step);
        }
    }
}

double CStrParse::calcLevelData(const LevelData& data, int level) {
    double v = data.base;
    if (level >= 2 && !data.steps.empty()) {
        // Level 1 is the bare base, so n is the number of increases. For "10|2_5;3_1" at level 7,
        // n is 6: two steps of 5 give 20, three of 1 give 23, and the one left over repeats the
        // last delta, which gives 24.
        long long n = (long long)level - 1;
        for (const LevelIncreaseData& step : data.steps) {
            if (n < step.count) {
                v += (double)n * step.delta;
                n = 0;
            } else {
                v += (double)step.count * step.delta;
                n -= step.count;
            }
            if (n < 1) break;
        }
        // Levels beyond the written steps go on with the delta of the last step.
        if (n > 0) v += (double)n * data.steps.back().delta;
    }
    return v;
}

double CStrParse::calcLevelData(const std::string& text, int level) {
    LevelData data;
    readStringData(text, data);
    return calcLevelData(data, level);
}

int CStrParse::getRandValueByList(const std::vector<int>& list) {
    // 0 stands for an empty list, which would otherwise make the modulo below divide by zero.
    if (list.empty()) return 0;
    return list[(size_t)GameRandom::next() % list.size()];
}

int CStrParse::getRandValueByList(const std::string& text) {
    std::vector<int> list;
    readStringData(text, list);
    return getRandValueByList(list);
}

int CStrParse::getRandIndexByList(const std::vector<int>& weights) {
    long long sum = 0;
    // Negative weights count as 0, and the sum is kept in 64 bits so that large weights cannot
    // overflow it.
    for (int w : weights) sum += w > 0 ? w : 0;
    // Index 0 is also the answer when nothing can be drawn, so callers cannot tell that case from
    // a real pick of the first entry.
    if (weights.empty() || sum <= 0) return 0;
    long long r = (long long)GameRandom::next() % sum;
    long long s = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        long long w = weights[i] > 0 ? weights[i] : 0;
        // Each entry owns the half-open span from s to s + w. With weights 10, 0, 30 the draws 0
        // to 9 pick index 0 and 10 to 39 pick index 2; a weight of 0 has an empty span and is
        // never picked.
        if (s <= r && r < s + w) return (int)i;
        s += w;
    }
    return 0;
}

int CStrParse::getRandIndexByList(const std::string& text) {
    std::vector<int> list;
    readStringData(text, list);
    return getRandIndexByList(list);
}

int CStrParse::getIndexOfListByValue(const std::vector<int>& list, int value) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == value) return (int)i;
    }
    return -1;
}

void CStrParse::addValueToList(std::vector<int>& list, int value, bool allowDuplicate) {
    if (!allowDuplicate && getIndexOfListByValue(list, value) >= 0) return;
    list.push_back(value);
}

void CStrParse::addListToList(std::vector<int>& list, const std::vector<int>& other, bool allowDuplicate) {
    // Each value is searched for in the list as it stands by then, so without duplicates a value
    // repeated inside other is also added only once.
    for (int v : other) addValueToList(list, v, allowDuplicate);
}
