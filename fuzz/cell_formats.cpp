// Feeds arbitrary texts to every cell-format parser, the level formulas and the picks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/strparse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    int level = (int)(signed char)data[0];
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    IdNum idn;
    CStrParse::readStringData(text, idn);
    CostNum cost;
    CStrParse::readStringData(text, cost);
    std::vector<IdNum> ids;
    CStrParse::readStringData(text, ids);
    std::vector<int> ints;
    CStrParse::readStringData(text, ints);
    std::vector<TypeIdNum> items;
    CStrParse::readStringData(text, items);
    std::vector<GameMonsterData> waves;
    std::vector<int> all;
    CStrParse::readStringData(text, waves, all);
    std::vector<ChatInfo> lines;
    CStrParse::readStringData(text, lines);
    RectData rect;
    CStrParse::readStringData(text, rect, 1.5f);
    std::vector<RectData> rects;
    CStrParse::readStringData(text, rects, 1.0f);
    BaseAddPercent bap;
    CStrParse::readStringData(text, bap);
    PropValueAddData pva;
    CStrParse::readStringData(text, pva);
    FrameInfo frame;
    CStrParse::readStringData(text, frame);
    TypeMinMax tmm;
    CStrParse::readStringData(text, tmm);
    std::vector<TypeMinMax> tmms;
    CStrParse::readStringData(text, tmms);
    volatile double v = CStrParse::calcLevelData(text, level);
    v = CStrParse::calcLevelData(text, level * 1000);
    (void)v;
    volatile int r = CStrParse::getRandValueByList(text);
    r = CStrParse::getRandIndexByList(text);
    (void)r;
    return 0;
}
