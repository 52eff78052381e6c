/*
 * Turns the text of table cells into numbers, records, lists and level curves, and makes plain or
 * weighted random picks from lists. A "|" parts entries, a "_" parts the fields of one entry, and
 * a ";" parts the steps of a level curve. Fields converts the pieces; when the caller passes a
 * ParseReport it also notes malformed, missing or surplus fields, but the values read are the same
 * with or without one. Some list readers hand each entry to the reader of the single record with a
 * report of its own, which entryResult folds into the caller's. The random picks draw from
 * GameRandom.
 */
#include "core/cell_parser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/base_function.h"
#include "core/common_config.h"
#include "core/game_random.h"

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
    // NaN is the one value unequal to itself. Both clamps below would let it through to the cast,
    // which is undefined for it.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return (-2147483647 - 1);
    return (int)v;
}
int cutReal(const std::string& s) {
    return cutDouble(toReal(s));
}

// Digits with an optional leading '-'.
bool isWhole(const std::string& s) {
    // Skips the minus so that a lone "-" fails the length check like an empty text. A leading "+"
    // or blank fails too, though atoi would accept it.
    size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// A finite number that strtod reads to the end, without leading blanks.
bool isNumber(const std::string& s) {
    if (s.empty() || s[0] == ' ' || s[0] == '\t') return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would reject a good number.
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    return end != nullptr && *end == '\0' && errno == 0 && std::isfinite(v);
}

// The fields of one record as a reader converts them; for a strict read it also notes a
// field that is not written as what it is read as, and the field count against the form,
// in the text as a whole or in one entry of a list. Without a report it only converts.
class Fields {
public:
    // Both pointers are borrowed and must outlive this object. With an entry, faults are reported
    // against that entry, otherwise against the text as a whole.
    explicit Fields(ParseReport* report, const std::string* entry = nullptr)
        : report_(report), entry_(entry) {}

    bool strict() const { return report_ != nullptr; }

    // A fault does not stop the conversion: "12x" is reported and still read as 12.
    int whole(const std::string& s) {
        if (report_ != nullptr && !isWhole(s)) fault();
        return toInt(s);
    }
    double real(const std::string& s) {
        if (report_ != nullptr && !isNumber(s)) fault();
        return toReal(s);
    }
    // A whole number the reader takes through strtod and cuts.
    int cut(const std::string& s) {
        if (report_ != nullptr && !isWhole(s)) fault();
        return cutReal(s);
    }
    // A flag: any number, set from 1.
    bool flag(const std::string& s) {
        if (report_ != nullptr && !isNumber(s)) fault();
        // The test is on the whole part, so "0.9" is a valid number but leaves the flag off.
        return toInt(s) >= 1;
    }
    // The form has need required fields and up to most in all; fewer than most means the
    // optional ones took their defaults.
    void count(size_t have, size_t need, size_t most) {
        if (report_ == nullptr) return;
        // With need 2 and most 4, three fields only mark defaulted, while one or five are a fault.
        if (have < need || have > most)
            fault();
        else if (have < most)
            report_->defaulted = true;
    }
    void fault() {
        if (report_ == nullptr) return;
        if (entry_ != nullptr)
            report_->faultIn(*entry_);
        else
            report_->fault();
    }

private:
    ParseReport* report_;
    const std::string* entry_;
};

// One entry of a list read through its record's own reader: the record's faults, and
// (when the list allows no defaults) a field left out, are faults of that entry.
void entryResult(ParseReport* report, const ParseReport& entryReport, const std::string& entry,
                 bool defaultsAllowed) {
    // Without a caller's report the readers pass none down either, so entryReport is untouched and
    // there is nothing to fold in.
    if (report == nullptr) return;
    if (!entryReport.ok() || (!defaultsAllowed && entryReport.defaulted))
        report->faultIn(entry);
    else if (entryReport.defaulted)
        report->defaulted = true;
}

}  // namespace

std::vector<std::string> CellParser::splitEntries(const std::string& text) {
    return split(text, "|");
}

std::vector<std::string> CellParser::splitFields(const std::string& text) {
    return split(text, "_");
}

void CellParser::readStringData(std::string text, int& out, ParseReport* report) {
    out = Fields(report).whole(text);
}

void CellParser::readStringData(std::string text, double& out, ParseReport* report) {
    out = Fields(report).real(text);
}

void CellParser::readStringData(std::string text, IdNum& out, ParseReport* report) {
    // These values remain when the text is empty or has a single field: "7" alone does not set the
    // id. Fields past the second are ignored apart from the fault.
    out.id = -1;
    out.num = 0;
    Fields read(report);
    if (text.empty()) {
        read.fault();
        return;
    }
    std::vector<std::string> f = split(text, "_");
    read.count(f.size(), 2, 2);
    if (f.size() >= 2) {
        out.id = read.whole(f[0]);
        out.num = read.whole(f[1]);
    }
}

void CellParser::readStringData(std::string text, CostNum& out, ParseReport* report) {
    IdNum pair;
    readStringData(std::move(text), pair, report);
    // A pair that could not be read therefore leaves cost at -1 and num at 0.
    out.cost = pair.id;
    out.num = pair.num;
}

void CellParser::readStringData(std::string text, std::vector<IdNum>& out, ParseReport* report) {
    out.clear();
    if (text.empty()) {
        if (report != nullptr) report->faultIn(text);
        return;
    }
    for (const std::string& entry : split(text, "|")) {
        std::vector<std::string> f = split(entry, "_");
        Fields read(report, &entry);
        read.count(f.size(), 2, 2);
        // An entry with fewer than two fields is dropped, so the list can be shorter than the
        // number of entries and positions may shift.
        if (f.size() >= 2) {
            int id = read.whole(f[0]);
            out.push_back(IdNum{id, read.whole(f[1])});
        }
    }
}

void CellParser::readStringData(std::string text, std::vector<int>& out, ParseReport* report) {
    out.clear();
    Fields read(report);
    // Splitting an empty text gives one empty piece, which would be read as 0. Returning here
    // keeps an empty cell an empty list.
    if (text.empty()) {
        read.fault();
        return;
    }
    for (const std::string& piece : split(text, "_")) out.push_back(read.whole(piece));
}

void CellParser::readStringData(std::string text, std::vector<TypeIdNum>& out, ParseReport* report) {
    out.clear();
    if (text.empty()) {
        if (report != nullptr) report->faultIn(text);
        return;
    }
    for (const std::string& entry : split(text, "|")) {
        std::vector<std::string> f = split(entry, "_");
        Fields read(report, &entry);
        read.count(f.size(), 2, 3);
        if (f.size() >= 2) {
            int type = read.whole(f[0]);
            int id = read.whole(f[1]);
            // The third field is optional and defaults to 1, so "5_12" is read as 5, 12, 1; the
            // report then shows defaulted, not a fault.
            out.push_back(TypeIdNum{type, id, f.size() >= 3 ? read.whole(f[2]) : 1});
        }
    }
}

// Each entry becomes one wave, and ids gathers the distinct values of all waves in the order first
// met. "1_2|2_3" gives the waves 1, 2 and 2, 3 and the ids 1, 2, 3.
void CellParser::readStringData(std::string text, std::vector<GameMonsterData>& waves, std::vector<int>& ids,
                               ParseReport* report) {
    waves.clear();
    ids.clear();
    if (text.empty()) {
        if (report != nullptr) report->faultIn(text);
        return;
    }
    for (const std::string& entry : split(text, "|")) {
        GameMonsterData wave;
        ParseReport waveReport;
        readStringData(entry, wave.ids, report != nullptr ? &waveReport : nullptr);
        entryResult(report, waveReport, entry, false);
        // Has to come before the push below, which moves wave and its ids away. Repeats inside a
        // wave stay in the wave and are left out only of the combined list.
        addListToList(ids, wave.ids, false);
        waves.push_back(std::move(wave));
    }
}

void CellParser::readStringData(std::string text, std::vector<ChatInfo>& out, ParseReport* report) {
    if (text.empty()) {
        if (report != nullptr) report->faultIn(text);
        return;
    }
    readStringData(std::move(text), out, CommonConfig::GetSingleton()->chatRoleTable, report);
}

// Lines are appended, so whatever out already holds stays in front of them.
void CellParser::readStringData(std::string text, std::vector<ChatInfo>& out, const DataTable& speakers,
                               ParseReport* report) {
    if (text.empty()) {
        if (report != nullptr) report->faultIn(text);
        return;
    }
    for (const std::string& entry : split(text, "|")) {
        std::vector<std::string> f = split(entry, "_");
        Fields read(report, &entry);
        read.count(f.size(), 3, 3);
        // A line is key_speaker_side; an entry without its speaker and side is
        // dropped like one whose speaker is unknown.
        if (f.size() < 3) continue;
        if (f[0].empty()) read.fault();
        int speaker = read.whole(f[1]);
        int side = read.whole(f[2]);
        TableRow* row = speakers.FindRowById(speaker);
        // An unknown speaker drops the line without a fault, because the report judges how the
        // text is written and not what the table holds.
        if (row == nullptr) continue;
        out.push_back(ChatInfo{side >= 1, row, f[0]});
    }
}

void CellParser::readStringData(std::string text, engine::Vec2& out, float scale, ParseReport* report) {
    out = engine::Vec2(0, 0);
    Fields read(report);
    if (text.empty()) {
        read.fault();
        return;
    }
    std::vector<std::string> f = split(text, "_");
    read.count(f.size(), 2, 2);
    // The fields are taken one by one, so a lone "316" still sets x and leaves y at 0, with a
    // fault in a strict read.
    if (f.size() >= 1) out.x = (float)read.real(f[0]) * scale;
    if (f.size() >= 2) out.y = (float)read.real(f[1]) * scale;
}

// Treats x and y as the centre of the area and w and h as its full size. The rectangle is read at
// scale 1, and scale is applied to the centre's y alone.
engine::Vec2 CellParser::getRandBirthPos(const std::string& text, float scale) {
    RectData r;
    readStringData(text, r, 1.0f);
    engine::Vec2 p(r.x, r.y * scale);
    int w = cutDouble(r.w);
    int h = cutDouble(r.h);
    // A side below 1 is skipped, which avoids a remainder by zero and uses no random draw. With x
    // 100 and w 40, a remainder of 0 gives 80 and one of 39 gives 119.
    if (w >= 1) p.x += (float)(GameRandom::next() % w) - r.w / 2;
    if (h >= 1) p.y += (float)(GameRandom::next() % h) - r.h / 2;
    return p;
}

void CellParser::readStringData(std::string text, RectData& out, float scale, ParseReport* report) {
    out = RectData();
    std::vector<std::string> f = split(text, "_");
    Fields read(report);
    if (text.empty()) read.fault();
    read.count(f.size(), 2, 4);
    // The position is taken only as a pair, while width and height may be left out one after the
    // other. With scale 2, "10_20_30" gives x 20, y 40 and w 60, and h keeps its default.
    if (f.size() >= 2) {
        out.x = (float)read.real(f[0]);
        out.y = (float)read.real(f[1]);
    }
    if (f.size() >= 3) out.w = (float)read.real(f[2]);
    if (f.size() >= 4) out.h = (float)read.real(f[3]);
    out.x *= scale;
    out.y *= scale;
    out.w *= scale;
    out.h *= scale;
}

void CellParser::readStringData(std::string text, std::vector<RectData>& out, float scale,
                               ParseReport* report) {
    out.clear();
    if (text.empty()) {
        if (report != nullptr) report->faultIn(text);
        return;
    }
    for (const std::string& entry : split(text, "|")) {
        RectData r;
        ParseReport entryReport;
        readStringData(entry, r, scale, report != nullptr ? &entryReport : nullptr);
        // Inside a list a rectangle must have all four fields: "10_20" is a fault here, though on
        // its own it only counts as defaulted.
        entryResult(report, entryReport, entry, false);
        // A malformed entry is still stored with what could be read, so list positions match the
        // entries of the text.
        out.push_back(r);
    }
}

void CellParser::readStringData(std::string text, BaseAddPercent& out, ParseReport* report) {
    out.base = 0;
    out.add = 0;
    out.isPercent = true;
    std::vector<std::string> f = split(text, "_");
    Fields read(report);
    if (text.empty()) read.fault();
    read.count(f.size(), 2, 3);
    // Unlike in PropValueAddData, one field is enough: "50" sets base to 50 and leaves add at 0
    // and isPercent true.
    if (f.size() >= 1) out.base = (float)read.real(f[0]);
    if (f.size() >= 2) out.add = (float)read.real(f[1]);
    if (f.size() >= 3) out.isPercent = read.flag(f[2]);
}

void CellParser::readStringData(std::string text, PropValueAddData& out, ParseReport* report) {
    out.type = 0;
    out.base = 0;
    out.add = 0;
    out.isPercent = true;
    std::vector<std::string> f = split(text, "_");
    Fields read(report);
    if (text.empty()) read.fault();
    read.count(f.size(), 2, 4);
    // Type and base are taken together or not at all. "3_10" gives type 3 and base 10 with add 0
    // and isPercent true.
    if (f.size() >= 2) {
        out.type = read.whole(f[0]);
        out.base = (float)read.real(f[1]);
    }
    if (f.size() >= 3) out.add = (float)read.real(f[2]);
    if (f.size() >= 4) out.isPercent = read.flag(f[3]);
}

void CellParser::readStringData(std::string text, FrameInfo& out, ParseReport* report) {
    out.start = 0;
    out.end = 0;
    std::vector<std::string> f = split(text, "_");
    Fields read(report);
    if (text.empty()) read.fault();
    read.count(f.size(), 2, 2);
    if (f.size() >= 2) {
        // Going through strtod, "1e2" becomes 100 where atoi would stop at 1, and "3.7" becomes 3.
        // A strict read faults both.
        out.start = read.cut(f[0]);
        out.end = read.cut(f[1]);
    }
}

void CellParser::readStringData(std::string text, TypeMinMax& out, ParseReport* report) {
    out.type = 0;
    out.min = 0;
    out.max = 0;
    std::vector<std::string> f = split(text, "_");
    Fields read(report);
    if (text.empty()) read.fault();
    read.count(f.size(), 3, 3);
    if (f.size() >= 1) out.type = read.cut(f[0]);
    if (f.size() >= 2) out.min = read.cut(f[1]);
    if (f.size() >= 3) out.max = read.cut(f[2]);
}

void CellParser::readStringData(std::string text, std::vector<TypeMinMax>& out, ParseReport* report) {
    out.clear();
    if (text.empty()) {
        if (report != nullptr) report->faultIn(text);
        return;
    }
    for (const std::string& entry : split(text, "|")) {
        TypeMinMax t;
        ParseReport entryReport;
        readStringData(entry, t, report != nullptr ? &entryReport : nullptr);
        entryResult(report, entryReport, entry, false);
        // Stored even when fields are missing, with 0 in their place, so positions still match the
        // entries.
        out.push_back(t);
    }
}

void CellParser::readStringData(std::string text, LevelIncreaseData& out, ParseReport* report) {
    out.count = 0;
    out.delta = 0;
    Fields read(report);
    if (text.empty()) {
        read.fault();
        return;
    }
    std::vector<std::string> f = split(text, "_");
    read.count(f.size(), 2, 2);
    if (f.size() >= 2) {
        out.count = read.whole(f[0]);
        out.delta = read.real(f[1]);
    }
}

// The form is a base, then "|", then steps of count and delta parted by ";". "10|3_2;2_5" means
// base 10, three levels of +2 each, then two levels of +5 each. The base alone is valid and gives
// a value that does not change with the level.
void CellParser::readStringData(std::string text, LevelData& out, ParseReport* report) {
    out.base = 0;
    out.steps.clear();
    Fields read(report);
    if (text.empty()) {
        read.fault();
        return;
    }
    std::vector<std::string> f = split(text, "|");
    if (f.size() > 2) read.fault();
    if (f.size() >= 1) out.base = read.real(f[0]);
    if (f.size() >= 2) {
        for (const std::string& piece : split(f[1], ";")) {
            LevelIncreaseData step;
            ParseReport stepReport;
            readStringData(piece, step, report != nullptr ? &stepReport : nullptr);
            if (report != nullptr && (!stepReport.ok() || step.count < 1)) report->faultIn(piece);
            // Steps with a count below 1 are left out, so calcLevelData meets only positive counts
            // in data read here.
            if (step.count > 0) out.steps.push_back(step);
        }
    }
}

// Level 1 and below give the base, and each level above adds the delta of the step it falls in.
// For "10|3_2;2_5" level 3 has 2 increases and gives 10 + 2 * 2 = 14.
double CellParser::calcLevelData(const LevelData& data, int level) {
    double v = data.base;
    if (level >= 2 && !data.steps.empty()) {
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
        // Levels beyond the listed steps go on with the last delta. In the example above, level 8
        // has 7 increases: 3 * 2 and 2 * 5 bring 10 to 26, and the 2 left over add 10 more for 36.
        if (n > 0) v += (double)n * data.steps.back().delta;
    }
    return v;
}

// The text is parsed again on each call; a caller that needs many levels can read a LevelData once
// and use the other overload.
double CellParser::calcLevelData(const std::string& text, int level) {
    LevelData data;
    readStringData(text, data);
    return calcLevelData(data, level);
}

int CellParser::getRandValueByList(const std::vector<int>& list) {
    // Guards the remainder below against a size of zero. The 0 returned cannot be told from a 0
    // that stands in the list.
    if (list.empty()) return 0;
    // The pick is by position, so a repeated value weighs more: in "1_1_2" the 1 holds two of the
    // three places.
    return list[(size_t)GameRandom::next() % list.size()];
}

int CellParser::getRandValueByList(const std::string& text) {
    std::vector<int> list;
    readStringData(text, list);
    return getRandValueByList(list);
}

int CellParser::getRandIndexByList(const std::vector<int>& weights) {
    long long sum = 0;
    // Summed in 64 bits so that large weights do not overflow; negative weights count as 0 here
    // and in the loop below.
    for (int w : weights) sum += w > 0 ? w : 0;
    // Without a positive weight the answer is index 0, also for an empty list, so the caller must
    // check for emptiness before using it as an index.
    if (weights.empty() || sum <= 0) return 0;
    long long r = (long long)GameRandom::next() % sum;
    long long s = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        long long w = weights[i] > 0 ? weights[i] : 0;
        // Each weight owns a half-open range of r. Weights 10, 0, 30 give 0 to 9 to index 0 and 10
        // to 39 to index 2; the empty range of index 1 can never match.
        if (s <= r && r < s + w) return (int)i;
        s += w;
    }
    return 0;
}

int CellParser::getRandIndexByList(const std::string& text) {
    std::vector<int> list;
    readStringData(text, list);
    return getRandIndexByList(list);
}

// Returns the first position when the value occurs more than once, and -1 when it is absent.
int CellParser::getIndexOfListByValue(const std::vector<int>& list, int value) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == value) return (int)i;
    }
    return -1;
}

void CellParser::addValueToList(std::vector<int>& list, int value, bool allowDuplicate) {
    // The check walks the whole list for each new value, so building a long list without
    // duplicates takes quadratic time.
    if (!allowDuplicate && getIndexOfListByValue(list, value) >= 0) return;
    list.push_back(value);
}

void CellParser::addListToList(std::vector<int>& list, const std::vector<int>& other, bool allowDuplicate) {
    // Each value is checked against the growing list, so repeats within other are dropped too when
    // duplicates are not allowed. When they are allowed, list and other must be different vectors,
    // because push_back can invalidate the loop over other.
    for (int v : other) addValueToList(list, v, allowDuplicate);
}
