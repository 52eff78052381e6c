/*
 * Checks how CellParser turns table cells into records, where "|" usually separates entries and
 * "_" the fields of one entry. The lenient tests come first and fix what short, empty or malformed
 * cells give; random picks run on ScriptedDraws, so each result can be worked out by hand. The
 * strict tests pass a ParseReport to the same readers through small wrappers of one signature,
 * which lets a single table drive them all. The last test reads each text both ways and compares
 * the results, so that asking for a report cannot change what is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/game_random.h"
#include "support/scripted_draws.h"

TEST(CellFormats, IdNumAndCostNum) {
    struct Case {
        const char* text;
        int a, b;
    };
    // Without a separator the id is -1, even for "5"; with one, a missing or unreadable field is
    // 0, so "5_" gives 5 and 0. Further fields are ignored.
    const Case cases[] = {{"", -1, 0},     {"5", -1, 0},  {"5_", 5, 0},
                          {"5_3_9", 5, 3}, {"x_y", 0, 0}, {"-2_7", -2, 7}};
    for (const Case& c : cases) {
        IdNum idn;
        CellParser::readStringData(c.text, idn);
        EXPECT_EQ(idn.id, c.a) << c.text;
        EXPECT_EQ(idn.num, c.b) << c.text;
        CostNum cost;
        CellParser::readStringData(c.text, cost);
        EXPECT_EQ(cost.cost, c.a) << c.text;
        EXPECT_EQ(cost.num, c.b) << c.text;
    }
    // A record that was never read has id 0, so it can be told from one read from a cell without a
    // separator, which has -1.
    IdNum fresh;
    EXPECT_EQ(fresh.id, 0);
}

TEST(CellFormats, Lists) {
    // The old entry must be gone after the read, since this reader replaces the list. "3" and the
    // empty piece after the last "|" have no pair and are skipped, which leaves 1_2 and 4_5.
    std::vector<IdNum> ids{{9, 9}};
    CellParser::readStringData("1_2|3|4_5_6|", ids);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[1].id, 4);
    EXPECT_EQ(ids[1].num, 5);
    CellParser::readStringData("", ids);
    EXPECT_TRUE(ids.empty());

    std::vector<TypeIdNum> items;
    // Two fields are read as type and id with a number of 1, so "8_2" is one piece of 8_2. A
    // single field is not enough and the entry is skipped.
    CellParser::readStringData("8_2|1_0_500|9", items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].type, 8);
    EXPECT_EQ(items[0].id, 2);
    EXPECT_EQ(items[0].num, 1);
    EXPECT_EQ(items[1].type, 1);
    EXPECT_EQ(items[1].id, 0);
    EXPECT_EQ(items[1].num, 500);

    std::vector<int> ints{7};
    // Unlike the pair lists, a flat list keeps its empty fields as 0: "_" has two of them. Only an
    // empty text gives an empty list.
    CellParser::readStringData("1_2_", ints);
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 0}));
    CellParser::readStringData("", ints);
    EXPECT_TRUE(ints.empty());
    CellParser::readStringData("_", ints);
    EXPECT_EQ(ints, (std::vector<int>{0, 0}));
}

TEST(CellFormats, Waves) {
    std::vector<GameMonsterData> waves;
    // The id list collects each id once, in the order first met, so the 2 shared by both waves
    // appears once. It is cleared first, or 42 would remain.
    std::vector<int> ids{42};
    CellParser::readStringData("1_2|2_3", waves, ids);
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_EQ(waves[0].ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(waves[1].ids, (std::vector<int>{2, 3}));
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    // An empty entry stays as a wave without ids, so the later waves keep their positions.
    CellParser::readStringData("5||6", waves, ids);
    ASSERT_EQ(waves.size(), 3u);
    EXPECT_TRUE(waves[1].ids.empty());
    EXPECT_EQ(ids, (std::vector<int>{5, 6}));
}

TEST(CellFormats, Rectangles) {
    struct Case {
        const char* text;
        float scale;
        RectData want;
    };
    // Fewer than two fields reset the whole rectangle to 0, a missing width or height is 0, and a
    // fifth field is ignored. The scale applies to all four values.
    const Case cases[] = {{"10_20", 2, {20, 40, 0, 0}}, {"10", 2, {0, 0, 0, 0}},
                          {"1_2_3", 1, {1, 2, 3, 0}},   {"1_2_3_4", 0.5f, {0.5f, 1, 1.5f, 2}},
                          {"", 1, {0, 0, 0, 0}},        {"1.5_2_3_4_5", 1, {1.5f, 2, 3, 4}}};
    for (const Case& c : cases) {
        // The nines show that fields missing from the text are really set to 0 and not left alone.
        RectData r{9, 9, 9, 9};
        CellParser::readStringData(c.text, r, c.scale);
        EXPECT_FLOAT_EQ(r.x, c.want.x) << c.text;
        EXPECT_FLOAT_EQ(r.y, c.want.y) << c.text;
        EXPECT_FLOAT_EQ(r.w, c.want.w) << c.text;
        EXPECT_FLOAT_EQ(r.h, c.want.h) << c.text;
    }
    std::vector<RectData> list;
    CellParser::readStringData("1_2_3_4|5_6_7_8", list, 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list[1].h, 16);
}

TEST(CellFormats, PointsAndSpawnAreas) {
    engine::Vec2 p(9, 9);
    CellParser::readStringData("3_4", p, 2);
    EXPECT_FLOAT_EQ(p.x, 6);
    EXPECT_FLOAT_EQ(p.y, 8);
    // A point keeps a lone x and sets y to 0, whereas a rectangle with one field becomes all zero.
    CellParser::readStringData("5", p, 1);
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.y, 0);
    CellParser::readStringData("", p, 1);
    EXPECT_FLOAT_EQ(p.x, 0);

    {
        // The cell holds a centre and a size. Draw 0 gives 100 - 10 / 2 + 0 = 95 and draw 9 gives
        // 104. Only y is scaled: 200 * 1.5 = 300.
        ScriptedDraws draws{0, 9};
        engine::Vec2 a = CellParser::getRandBirthPos("100_200_10_0", 1.5f);
        EXPECT_FLOAT_EQ(a.x, 95);
        EXPECT_FLOAT_EQ(a.y, 300);
        engine::Vec2 b = CellParser::getRandBirthPos("100_200_10_0", 1.5f);
        EXPECT_FLOAT_EQ(b.x, 104);
        EXPECT_EQ(draws.used, 2);  // no draw for a height below 1
    }
    {
        // One draw for x, then one for y: 0 - 2.5 + 3, and 10 * 2 - 4 + 7 = 23.
        ScriptedDraws draws{3, 7};
        engine::Vec2 c = CellParser::getRandBirthPos("0_10_5_8", 2);
        EXPECT_FLOAT_EQ(c.x, 3 - 2.5f);
        EXPECT_FLOAT_EQ(c.y, 20 + 7 - 4);  // the spread in y is not scaled
    }
}

TEST(CellFormats, BuffValuesFramesAndRanges) {
    BaseAddPercent b;
    EXPECT_FALSE(b.isPercent);  // constructed: all zero and false
    CellParser::readStringData("5_1.5", b);
    EXPECT_FLOAT_EQ(b.base, 5);
    EXPECT_FLOAT_EQ(b.add, 1.5f);
    EXPECT_TRUE(b.isPercent);
    // The third field is a flag, and leaving it out means percent. Even an empty text therefore
    // ends with isPercent true, unlike a freshly constructed record.
    CellParser::readStringData("5_1.5_0", b);
    EXPECT_FALSE(b.isPercent);
    CellParser::readStringData("", b);
    EXPECT_FLOAT_EQ(b.base, 0);
    EXPECT_TRUE(b.isPercent);

    PropValueAddData p;
    // One field is too few, so the type is not taken from it either and stays 0.
    CellParser::readStringData("3", p);
    EXPECT_EQ(p.type, 0);
    EXPECT_FLOAT_EQ(p.base, 0);
    EXPECT_TRUE(p.isPercent);
    CellParser::readStringData("3_10_2_0", p);
    EXPECT_EQ(p.type, 3);
    EXPECT_FLOAT_EQ(p.base, 10);
    EXPECT_FLOAT_EQ(p.add, 2);
    EXPECT_FALSE(p.isPercent);

    FrameInfo f;
    CellParser::readStringData("1_24", f);
    EXPECT_EQ(f.start, 1);
    EXPECT_EQ(f.end, 24);
    CellParser::readStringData("7", f);
    EXPECT_EQ(f.start, 0);
    EXPECT_EQ(f.end, 0);
    // Fields are read as real numbers and cut towards zero, so 2.7 gives 2 and the exponent form
    // 1e2 gives 100.
    CellParser::readStringData("2.7_1e2", f);
    EXPECT_EQ(f.start, 2);
    EXPECT_EQ(f.end, 100);
    CellParser::readStringData("1e300_-1e300", f);  // far out of range: clamped, no overflow
    EXPECT_EQ(f.start, 2147483647);

    TypeMinMax t;
    // A missing maximum is 0, so this reader can return a maximum below the minimum.
    CellParser::readStringData("8_2", t);
    EXPECT_EQ(t.type, 8);
    EXPECT_EQ(t.min, 2);
    EXPECT_EQ(t.max, 0);
    std::vector<TypeMinMax> ts;
    CellParser::readStringData("1_2_3|4_5_6.9", ts);
    ASSERT_EQ(ts.size(), 2u);
    EXPECT_EQ(ts[1].max, 6);
}

TEST(CellFormats, DialogueLinesNeedAKnownSpeakerAndAppend) {
    CommonConfig* cfg = CommonConfig::GetSingleton();
    // The speaker table belongs to the CommonConfig singleton, so what is loaded here stays for
    // later tests in the process. It must be loaded before the lines are read, because each line
    // is matched to its speaker's row during the read.
    cfg->chatRoleTable.Open("speakers\nid\tname\n1\thero\n2\tboss\n", true);
    std::vector<ChatInfo> lines;
    // Two of the four entries are dropped: speaker 9 is not in the table, and "short_1" lacks its
    // third field.
    CellParser::readStringData("chat1_1_0|chat2_9_1|chat3_2_1|short_1", lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "chat1");
    EXPECT_EQ(lines[0].speakerRow, cfg->chatRoleTable.FindRowById(1));
    EXPECT_FALSE(lines[0].side);
    EXPECT_TRUE(lines[1].side);
    EXPECT_STREQ(lines[1].speakerRow->Get("name"), "boss");
    CellParser::readStringData("chat1_1_0|chat3_2_1", lines);
    EXPECT_EQ(lines.size(), 4u);  // not cleared: read twice, doubled
    CellParser::readStringData("", lines);
    EXPECT_EQ(lines.size(), 4u);
}

TEST(CellFormats, ListHelpers) {
    std::vector<int> list{3, 4};
    EXPECT_EQ(CellParser::getIndexOfListByValue(list, 4), 1);
    EXPECT_EQ(CellParser::getIndexOfListByValue(list, 5), -1);
    // The flag says whether duplicates are allowed: with false the 3 is left out, with true it is
    // added again.
    CellParser::addValueToList(list, 3, false);
    EXPECT_EQ(list.size(), 2u);
    CellParser::addValueToList(list, 3, true);
    EXPECT_EQ(list.size(), 3u);
    // Each value is checked against the list as it grows. The 4 is already there, the first 5 goes
    // in, and the second 5 is then a duplicate.
    CellParser::addListToList(list, {4, 5, 5}, false);
    EXPECT_EQ(list, (std::vector<int>{3, 4, 3, 5}));
}

TEST(LevelFormulas, CalcLevelData) {
    struct Case {
        const char* text;
        int level;
        double want;
    };
    // The text is a base and steps of count_delta. For "100|4_10;5_20" the first four level-ups
    // add 10 each, giving 140 at level 5, and the next five add 20, giving 240 at level 10. The
    // last step goes on after its count is used up, so level 12 gives 280. Levels below 1 give the
    // base, and unusable steps are passed over.
    const Case cases[] = {
        {"100|4_10;5_20", 1, 100},
        {"100|4_10;5_20", 3, 120},
        {"100|4_10;5_20", 5, 140},
        {"100|4_10;5_20", 6, 160},
        {"100|4_10;5_20", 10, 240},
        {"100|4_10;5_20", 12, 280},
        {"", 1, 0},
        {"", 9, 0},
        {"50", 1, 50},
        {"50", 30, 50},
        {"100|4_10", 7, 160},
        {"100|0_99;2_5", 4, 115},
        {"100|4_10", 0, 100},
        {"100|4_10", -5, 100},
        {"1.5|2_0.25", 3, 2.0},
        {"10|3_1|ignored", 4, 13},
        {"10|bad;2_1", 3, 12},
        {"10|", 5, 10},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(CellParser::calcLevelData(c.text, c.level), c.want) << c.text << " at " << c.level;
    }
    LevelData d;
    // Steps with a negative or zero count are dropped during the read, so 5_20 becomes the second
    // step.
    CellParser::readStringData("100|4_10;-1_5;0_99;5_20", d);
    ASSERT_EQ(d.steps.size(), 2u);
    EXPECT_EQ(d.steps[1].count, 5);
    EXPECT_DOUBLE_EQ(d.steps[1].delta, 20);
}

TEST(RandomPicks, UniformPick) {
    {
        // With no draws scripted, an empty list has to return 0 before it turns to the random
        // source.
        ScriptedDraws draws{};
        EXPECT_EQ(CellParser::getRandValueByList(""), 0);
        EXPECT_EQ(CellParser::getRandValueByList(std::vector<int>{}), 0);
        EXPECT_EQ(draws.used, 0);
    }
    {
        ScriptedDraws draws{5, 123456};
        EXPECT_EQ(CellParser::getRandValueByList("7"), 7);
        EXPECT_EQ(CellParser::getRandValueByList("7"), 7);
    }
    {
        // Three entries, so the draw modulo 3 is the index: 3 wraps to the first, and 2147483646
        // is divisible by 3 and gives the first too.
        ScriptedDraws draws{0, 1, 2, 3, 2147483646};
        std::vector<int> got;
        for (int i = 0; i < 5; ++i) got.push_back(CellParser::getRandValueByList("4_5_6"));
        EXPECT_EQ(got, (std::vector<int>{4, 5, 6, 4, 4}));
    }
}

TEST(RandomPicks, WeightedPick) {
    {
        // The weights add up to 40. Draws 0 to 9 fall to index 0 and 10 to 39 to index 2; the
        // draws sit on both edges of each share to catch a comparison that is off by one.
        ScriptedDraws draws{0, 9, 10, 39, 40};
        std::vector<int> got;
        for (int i = 0; i < 5; ++i) got.push_back(CellParser::getRandIndexByList("10_0_30"));
        EXPECT_EQ(got, (std::vector<int>{0, 0, 2, 2, 0}));  // 40 mod 40 is 0; index 1 never
    }
    {
        ScriptedDraws draws{0, 1, 2, 3, 4};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(CellParser::getRandIndexByList("0_5"), 1);
    }
    {
        ScriptedDraws draws{7};
        EXPECT_EQ(CellParser::getRandIndexByList(""), 0);
        EXPECT_EQ(CellParser::getRandIndexByList("0_0"), 0);
        EXPECT_EQ(CellParser::getRandIndexByList("-5_0"), 0);  // negative weights count as none
        EXPECT_EQ(draws.used, 0);                             // no draw without weight
    }
    {
        // The -5 is left out of the sum, so the total is 4: draws 0 and 1 belong to index 1, 2 and
        // 3 to index 2.
        ScriptedDraws draws{3};
        EXPECT_EQ(CellParser::getRandIndexByList("-5_2_2"), 2);  // a negative weight is never picked
    }
}

namespace {

// A strict read of one form: its report.
template <typename Record>
ParseReport strictly(const std::string& text) {
    // The record itself is thrown away; only the report counts here.
    Record out{};
    ParseReport report;
    CellParser::readStringData(text, out, &report);
    return report;
}
template <typename Record>
ParseReport strictlyScaled(const std::string& text) {
    // Point and rectangle readers take a scale before the report. A scale of 1 is passed only to
    // reach that overload.
    Record out{};
    ParseReport report;
    CellParser::readStringData(text, out, 1.0f, &report);
    return report;
}
ParseReport strictWaves(const std::string& text) {
    std::vector<GameMonsterData> waves;
    std::vector<int> ids;
    ParseReport report;
    CellParser::readStringData(text, waves, ids, &report);
    return report;
}
ParseReport strictChat(const std::string& text) {
    // The table is empty, yet well-formed lines are expected to pass: an unknown speaker is not
    // reported as a fault. Passing a table also keeps these reads apart from the one in
    // CommonConfig.
    static const DataTable noSpeakers;
    std::vector<ChatInfo> lines;
    ParseReport report;
    CellParser::readStringData(text, lines, noSpeakers, &report);
    return report;
}

}  // namespace

// A strict read names what the lenient read had to read as 0, cut, skip, ignore or default.
TEST(CellFormats, StrictReadsReportWhatTheyCouldNotTakeAsWritten) {
    struct Case {
        // All wrappers share this signature, so readers of quite different records fit into one
        // table.
        ParseReport (*read)(const std::string&);
        const char* text;
        bool ok;
        const char* entry;  // the entry at fault; nullptr for the text as a whole (or none)
        // A value filled in by default is noted apart from a fault, so a read can be ok and
        // defaulted at once, as with "1_0_500|8_2", where the second entry gets a number of 1.
        bool defaulted;
    };
    // Forms the lenient readers accept can fail here: extra fields, cut fractions and skipped
    // entries are all faults. Fields of a flat list are not entries, so "1__2" fails as a whole,
    // while "5||6" names its empty entry. A lone rectangle may leave out its size, but one in a
    // list may not.
    const Case cases[] = {
        {strictly<int>, "-12", true, nullptr, false},
        {strictly<int>, "1.5", false, nullptr, false},
        {strictly<int>, "+1", false, nullptr, false},
        {strictly<int>, "", false, nullptr, false},
        {strictly<double>, "1e3", true, nullptr, false},
        {strictly<double>, " 1", false, nullptr, false},
        {strictly<double>, "nan", false, nullptr, false},
        {strictly<double>, "1e400", false, nullptr, false},
        {strictly<IdNum>, "5_3", true, nullptr, false},
        {strictly<IdNum>, "5", false, nullptr, false},
        {strictly<IdNum>, "5_3_9", false, nullptr, false},
        {strictly<CostNum>, "10_x", false, nullptr, false},
        {strictly<std::vector<IdNum>>, "1_2|3_4", true, nullptr, false},
        {strictly<std::vector<IdNum>>, "1_2|3|4", false, "3", false},  // the first fault is kept
        {strictly<std::vector<IdNum>>, "", false, "", false},
        {strictly<std::vector<int>>, "1_2_3", true, nullptr, false},
        {strictly<std::vector<int>>, "1__2", false, nullptr, false},
        {strictly<std::vector<TypeIdNum>>, "1_0_500", true, nullptr, false},
        {strictly<std::vector<TypeIdNum>>, "1_0_500|8_2", true, nullptr, true},
        {strictly<std::vector<TypeIdNum>>, "8_2|9", false, "9", true},
        {strictly<std::vector<TypeIdNum>>, "1_2_3_4", false, "1_2_3_4", false},
        {strictWaves, "1_2|3", true, nullptr, false},
        {strictWaves, "5||6", false, "", false},
        {strictWaves, "1|x", false, "x", false},
        {strictChat, "hi_1_0|bye_2_1", true, nullptr, false},
        {strictChat, "chat_one_2_1", false, "chat_one_2_1", false},
        {strictChat, "hi_1", false, "hi_1", false},
        {strictChat, "_1_0", false, "_1_0", false},
        {strictlyScaled<engine::Vec2>, "3_4", true, nullptr, false},
        {strictlyScaled<engine::Vec2>, "5", false, nullptr, false},
        {strictlyScaled<RectData>, "1_2", true, nullptr, true},
        {strictlyScaled<RectData>, "1_2_3_4", true, nullptr, false},
        {strictlyScaled<RectData>, "1_2_3_4_5", false, nullptr, false},
        {strictlyScaled<std::vector<RectData>>, "1_2_3_4|5_6", false, "5_6",
         false},  // a list entry gives all four
        {strictly<BaseAddPercent>, "5_1.5", true, nullptr, true},
        {strictly<BaseAddPercent>, "5_1.5_0", true, nullptr, false},
        {strictly<BaseAddPercent>, "5", false, nullptr, false},
        {strictly<PropValueAddData>, "3_10", true, nullptr, true},
        {strictly<PropValueAddData>, "3.5_10_2_0", false, nullptr, false},
        {strictly<FrameInfo>, "1_24", true, nullptr, false},
        {strictly<FrameInfo>, "2.7_1e2", false, nullptr, false},  // read, but cut
        {strictly<TypeMinMax>, "8_2", false, nullptr, false},
        {strictly<std::vector<TypeMinMax>>, "8_1_3|8_2", false, "8_2", false},
        {strictly<LevelData>, "100|4_10;5_20", true, nullptr, false},
        {strictly<LevelData>, "50", true, nullptr, false},
        {strictly<LevelData>, "x|4_10", false, nullptr, false},
        {strictly<LevelData>, "10|3_1|ignored", false, nullptr, false},
        {strictly<LevelData>, "10|bad;2_1", false, "bad", false},
        {strictly<LevelData>, "100|0_99", false, "0_99", false},  // a step of no levels is dropped
        {strictly<LevelData>, "", false, nullptr, false},
    };
    for (const Case& c : cases) {
        ParseReport r = c.read(c.text);
        EXPECT_EQ(r.ok(), c.ok) << "'" << c.text << "'";
        // inEntry is needed because the entry at fault can itself be empty, as in "5||6"; an empty
        // entry string alone would not tell that from a fault in the whole text.
        EXPECT_EQ(r.inEntry, c.entry != nullptr) << "'" << c.text << "'";
        if (c.entry != nullptr) {
            EXPECT_EQ(r.entry, c.entry) << "'" << c.text << "'";
        }
        EXPECT_EQ(r.defaulted, c.defaulted) << "'" << c.text << "'";
    }
}

// The report changes nothing the reader gives.
TEST(CellFormats, StrictReadsGiveWhatLenientReadsGive) {
    // Every text goes through every reader below, so most reads meet a cell written for another
    // form. That reaches the skipping, cutting and defaulting paths, where a strict read is most
    // likely to drift from a lenient one.
    const char* texts[] = {"", "5", "5_3", "1.5_x_3_4_5", "1_2|3||x_4", "10|bad;2_1;0_4", "hi_1_0|k_2", "_"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // One report is handed to all the strict reads of a text and never checked, so the results
        // must not depend on what an earlier read left in it.
        ParseReport report;
        std::vector<TypeIdNum> items, itemsStrict;
        CellParser::readStringData(text, items);
        CellParser::readStringData(text, itemsStrict, &report);
        // The sizes must match before the loop, which uses one index for both lists; ASSERT stops
        // the test here instead of reading past the end of the shorter one.
        ASSERT_EQ(items.size(), itemsStrict.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].type, itemsStrict[i].type);
            EXPECT_EQ(items[i].id, itemsStrict[i].id);
            EXPECT_EQ(items[i].num, itemsStrict[i].num);
        }
        std::vector<RectData> rects, rectsStrict;
        CellParser::readStringData(text, rects, 2.0f);
        CellParser::readStringData(text, rectsStrict, 2.0f, &report);
        ASSERT_EQ(rects.size(), rectsStrict.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_FLOAT_EQ(rects[i].x, rectsStrict[i].x);
            EXPECT_FLOAT_EQ(rects[i].h, rectsStrict[i].h);
        }
        LevelData formula, formulaStrict;
        CellParser::readStringData(text, formula);
        CellParser::readStringData(text, formulaStrict, &report);
        EXPECT_DOUBLE_EQ(formula.base, formulaStrict.base);
        EXPECT_EQ(formula.steps.size(), formulaStrict.steps.size());
        std::vector<GameMonsterData> waves, wavesStrict;
        std::vector<int> ids, idsStrict;
        CellParser::readStringData(text, waves, ids);
        CellParser::readStringData(text, wavesStrict, idsStrict, &report);
        EXPECT_EQ(waves.size(), wavesStrict.size());
        // The waves are compared by count only; the collected id list covers the ids read from
        // them.
        EXPECT_EQ(ids, idsStrict);
        BaseAddPercent b, bStrict;
        CellParser::readStringData(text, b);
        CellParser::readStringData(text, bStrict, &report);
        EXPECT_FLOAT_EQ(b.base, bStrict.base);
        EXPECT_EQ(b.isPercent, bStrict.isPercent);
        IdNum pair, pairStrict;
        CellParser::readStringData(text, pair);
        CellParser::readStringData(text, pairStrict, &report);
        EXPECT_EQ(pair.id, pairStrict.id);
        EXPECT_EQ(pair.num, pairStrict.num);
    }
}
