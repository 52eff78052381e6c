// Feeds arbitrary texts to every cell-format parser, the level formulas and the picks, and
// reads each text strictly too: a strict read must give exactly what the lenient one gives.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/cell_parser.h"
#include "core/data_table.h"

namespace {

// Whether two reads gave the same record, field by field (numbers bit for bit, so that
// a NaN read both ways is the same).
template <typename Number>
bool same(Number a, Number b) {
    // Compares bytes, not values: 0.0 and -0.0 count as different, while a NaN equals another with
    // the same bits. This suits plain numbers only. In a record it would also compare padding, and
    // in a vector the internal pointers, so those types need an overload of their own; on an exact
    // match the compiler prefers a non-template overload to this one.
    return std::memcmp(&a, &b, sizeof(Number)) == 0;
}
bool same(const IdNum& a, const IdNum& b) {
    return same(a.id, b.id) && same(a.num, b.num);
}
bool same(const CostNum& a, const CostNum& b) {
    return same(a.cost, b.cost) && same(a.num, b.num);
}
bool same(const TypeIdNum& a, const TypeIdNum& b) {
    return same(a.type, b.type) && same(a.id, b.id) && same(a.num, b.num);
}
bool same(const RectData& a, const RectData& b) {
    return same(a.x, b.x) && same(a.y, b.y) && same(a.w, b.w) && same(a.h, b.h);
}
// Must stand above the vector template: Vec2 lives in another namespace, so a later overload here
// would not be found from inside the template and the byte comparison would be used instead.
bool same(const engine::Vec2& a, const engine::Vec2& b) {
    return same(a.x, b.x) && same(a.y, b.y);
}
bool same(const FrameInfo& a, const FrameInfo& b) {
    return same(a.start, b.start) && same(a.end, b.end);
}
bool same(const TypeMinMax& a, const TypeMinMax& b) {
    return same(a.type, b.type) && same(a.min, b.min) && same(a.max, b.max);
}
bool same(const BaseAddPercent& a, const BaseAddPercent& b) {
    return same(a.base, b.base) && same(a.add, b.add) && a.isPercent == b.isPercent;
}
bool same(const PropValueAddData& a, const PropValueAddData& b) {
    return same(a.type, b.type) && same(a.base, b.base) && same(a.add, b.add) && a.isPercent == b.isPercent;
}
bool same(const LevelIncreaseData& a, const LevelIncreaseData& b) {
    return same(a.count, b.count) && same(a.delta, b.delta);
}
bool same(const LevelData& a, const LevelData& b) {
    // The size check comes first so that the loop can index both lists with one counter.
    if (!same(a.base, b.base) || a.steps.size() != b.steps.size()) return false;
    for (size_t i = 0; i < a.steps.size(); ++i)
        if (!same(a.steps[i], b.steps[i])) return false;
    return true;
}
// More specialised than the plain number template, so vectors land here, and each element then
// picks the overload for its own type.
template <typename Record>
bool same(const std::vector<Record>& a, const std::vector<Record>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

// Reads text both ways into fresh records and stops the run when they differ.
template <typename Record>
Record both(const std::string& text) {
    // Both records start value-initialised, so a plain field that a parser leaves alone on bad
    // input is equal on both sides instead of holding two different leftovers.
    Record lenient{}, strict{};
    CellParser::readStringData(text, lenient);
    ParseReport report;
    CellParser::readStringData(text, strict, &report);
    // The trap ends the process, which the fuzzer records as a crash along with the input. Only
    // the values are compared; what the report collected is not looked at.
    if (!same(lenient, strict)) __builtin_trap();
    return lenient;
}
// Same check for the formats that take a scale; both reads get the same factor, so the results
// must still match bit for bit.
template <typename Record>
Record bothScaled(const std::string& text, float scale) {
    Record lenient{}, strict{};
    CellParser::readStringData(text, lenient, scale);
    ParseReport report;
    CellParser::readStringData(text, strict, scale, &report);
    if (!same(lenient, strict)) __builtin_trap();
    return lenient;
}

}  // namespace

// The first byte is the level and the rest is the text. Bytes FF 31 3A 32, for example, give level
// -1 and the text "1:2"; a single byte gives an empty text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without this, data[0] would read past the input and size - 1 would wrap round to a huge
    // length.
    if (size < 1) return 0;
    int level = (int)(signed char)data[0];
    // Built from a pointer and a length, so zero bytes inside the input stay in the text.
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    both<int>(text);
    both<double>(text);
    both<IdNum>(text);
    both<CostNum>(text);
    both<std::vector<IdNum>>(text);
    both<std::vector<int>>(text);
    both<std::vector<TypeIdNum>>(text);
    both<BaseAddPercent>(text);
    both<PropValueAddData>(text);
    both<FrameInfo>(text);
    both<TypeMinMax>(text);
    both<std::vector<TypeMinMax>>(text);
    both<LevelIncreaseData>(text);
    both<LevelData>(text);
    bothScaled<RectData>(text, 1.5f);
    bothScaled<std::vector<RectData>>(text, 1.0f);
    bothScaled<engine::Vec2>(text, 2.0f);

    // This format fills two outputs, the waves and one list of ids, so it cannot go through
    // both(). The wave counts are compared before the loop indexes the two lists together, and of
    // each wave only ids is compared.
    std::vector<GameMonsterData> waves, wavesStrict;
    std::vector<int> all, allStrict;
    CellParser::readStringData(text, waves, all);
    ParseReport report;
    CellParser::readStringData(text, wavesStrict, allStrict, &report);
    if (waves.size() != wavesStrict.size() || all != allStrict) __builtin_trap();
    for (size_t i = 0; i < waves.size(); ++i)
        if (waves[i].ids != wavesStrict[i].ids) __builtin_trap();

    std::vector<ChatInfo> lines;
    CellParser::readStringData(text, lines);
    // The strict chat read also takes a table; this one is never filled, and being static it is
    // built once for the whole run. The two chat results are not compared, so this part looks only
    // for crashes.
    static const DataTable noSpeakers;
    std::vector<ChatInfo> linesStrict;
    CellParser::readStringData(text, linesStrict, noSpeakers, &report);

    (void)CellParser::splitEntries(text);
    (void)CellParser::splitFields(text);
    // A volatile store has to be carried out, so the compiler cannot throw the results away as
    // unused.
    volatile double v = CellParser::calcLevelData(text, level);
    // The signed byte alone covers -128 to 127; times 1000 the formula also sees levels from
    // -128000 to 127000, which still fit in an int.
    v = CellParser::calcLevelData(text, level * 1000);
    (void)v;
    volatile int r = CellParser::getRandValueByList(text);
    r = CellParser::getRandIndexByList(text);
    (void)r;
    return 0;
}
