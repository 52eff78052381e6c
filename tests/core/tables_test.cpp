#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/ini_file.h"
#include "support/log_capture.h"

namespace {

std::string fiveLines(const char* br) {
    std::string t = "monsters of the first map";
    for (const char* line : {"id\tname", "1\tslime", "0\tskipped", "2\tbat"}) t += std::string(br) + line;
    return t + br;
}

}  // namespace

TEST(TableFile, SkipsTitleAndIdsBelowOneAndStopsAtTheTrailingEmptyPiece) {
    for (const char* br : {"\n", "\r\n"}) {
        SCOPED_TRACE(br[0] == '\r' ? "CR LF" : "LF");
        LogCapture log;
        DataTable t;
        // Open answers false here although nothing went wrong: the reading ended at an empty
        // piece. stoppedEarly() is what tells this normal end from a cut table.
        EXPECT_FALSE(t.Open(fiveLines(br), true));
        EXPECT_FALSE(t.stoppedEarly());
        EXPECT_TRUE(log.lines.empty()) << "the trailing empty piece is the normal end";
        // The header and the rows of ids 1 and 2; the row of id 0 takes no index.
        ASSERT_EQ(t.GetRowCount(), 3);
        EXPECT_STREQ(t.GetRow(1)->Get("name"), "slime");
        EXPECT_STREQ(t.GetRow(2)->Get("name"), "bat");
        EXPECT_EQ(t.GetRow(3), nullptr);
        EXPECT_EQ(t.GetRow(-1), nullptr);
        EXPECT_EQ(t.FindRowById(0), nullptr);
        EXPECT_EQ((int)t.FindRowById(2)->Get("id"), 2);
        EXPECT_EQ(t.FindRowById("1"), t.GetRow(1));
        EXPECT_EQ(t.GetRow(0)->GetCellCount(), 2);
        EXPECT_STREQ(t.GetRow(0)->GetValue(1), "name");
        // Every row knows its line; the row of id 0 is skipped and named by its line.
        EXPECT_EQ(t.GetRow(0)->line(), 2);
        EXPECT_EQ(t.GetRow(1)->line(), 3);
        EXPECT_EQ(t.GetRow(2)->line(), 5);
        EXPECT_EQ(t.skippedLines(), std::vector<int>{4});
        EXPECT_EQ(t.stop().line, 0);
    }
}

// Ids that a look-up by number no longer finds are counted, the first one named with its
// line; plain numbers (a skipped 0 or -1 among them) are not.
TEST(TableFile, IdsThatAreNotPlainNumbersAreCounted) {
    // An id is plain when an int written out in decimal gives the same text. So 2147483647 passes,
    // while 2147483648, one above the int range, does not, and neither do 07, +7 and -0.
    const struct {
        const char* id;
        bool plain;
    } cases[] = {
        {"7", true},  {"0", true},    {"-1", true},          {"2147483647", true}, {"12a", false},
        {"x", false}, {" 7", false},  {"07", false},         {"+7", false},        {"-0", false},
        {"", false},  {"7.0", false}, {"2147483648", false}, {"1e3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        DataTable t;
        t.Open(std::string("title\nid\tname\n1\tfirst\n") + c.id + "\tcase\n2\tlast\n", true);
        EXPECT_EQ(t.unparsedIds(), c.plain ? 0 : 1);
        EXPECT_EQ(t.firstUnparsedIdLine(), c.plain ? 0 : 4);
        EXPECT_EQ(t.firstUnparsedId(), c.plain ? "" : c.id);
        EXPECT_NE(t.FindRowById(2), nullptr);  // the rows after it still read
    }
    DataTable t;
    t.Open("title\nid\tname\nx\ta\n3\tb\ny\tc\n", true);
    EXPECT_EQ(t.unparsedIds(), 2);
    EXPECT_EQ(t.firstUnparsedIdLine(), 3);
    EXPECT_EQ(t.firstUnparsedId(), "x");
}

TEST(TableFile, WithoutTrailingBreakEveryLineIsTaken) {
    DataTable t;
    // No break follows the last line, so the reading runs out of lines instead of meeting an empty
    // piece, and Open answers true.
    EXPECT_TRUE(t.Open("title\nid\tv\n3\t1.5", true));
    EXPECT_EQ(t.GetRowCount(), 2);
    EXPECT_FLOAT_EQ((float)t.FindRowById(3)->Get("v"), 1.5f);
}

TEST(TableFile, EarlyStopsKeepWhatWasReadAndLogTheLine) {
    struct Case {
        const char* what;
        const char* text;
        int rows;
        const char* logged;
        DataTable::Stop stop;
    };
    // In the first case the header and row 1 are kept, and the row after the long one is not read.
    // A blank line counts as one field, and a short row is refused like a long one.
    const Case cases[] = {
        {"one field too many",
         "t\nid\tname\n1\ta\n2\tb\textra\n3\tc\n",
         2,
         "line 4: 3 fields where the header has 2",
         {4, false, 3}},
        {"blank line in the middle", "t\nid\tname\n1\ta\n\n3\tc\n", 2, "line 4: blank line", {4, true, 1}},
        {"too few fields", "t\nid\tname\n1\n2\tb\n", 1, "line 3: 1 fields", {3, false, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        DataTable t;
        EXPECT_FALSE(t.Open(c.text, true, "datas/test.txt"));
        EXPECT_TRUE(t.stoppedEarly());
        EXPECT_EQ(t.GetRowCount(), c.rows);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.contains("datas/test.txt")) << log.lines[0];
        EXPECT_TRUE(log.contains(c.logged)) << log.lines[0];
        EXPECT_EQ(t.stop().line, c.stop.line);
        EXPECT_EQ(t.stop().blank, c.stop.blank);
        EXPECT_EQ(t.stop().fields, c.stop.fields);
    }
}

TEST(TableFile, LoneLineFeedStaysInsideACrLfLine) {
    DataTable t;
    // The text has CR LF breaks, so only those cut it. Were the single LF a break too, b would be
    // a one-field line that stops the table.
    t.Open("t\r\nid\tname\r\n1\ta\nb\r\n", true);
    ASSERT_EQ(t.GetRowCount(), 2);
    EXPECT_STREQ(t.GetRow(1)->Get("name"), "a\nb");
}

TEST(TableFile, MissingCellsReadAsEmptyAndZero) {
    DataTable t;
    t.Open("t\nid\tname\tnum\n5\t\t07\n", true);
    TableRow* row = t.FindRowById(5);
    ASSERT_NE(row, nullptr);
    // Addresses are compared: a missing column hands out the one shared empty cell, which sets it
    // apart from a cell that is present but empty, such as name here.
    EXPECT_EQ(&row->Get("nope"), &TableCell::NIL());
    EXPECT_EQ((int)row->Get("nope"), 0);
    EXPECT_EQ((double)(*row)["nope"], 0.0);
    EXPECT_STREQ(row->Get("name"), "");
    EXPECT_EQ((int)row->GetValue("num"), 7);
    EXPECT_EQ(&row->GetValue(3), &TableCell::NIL());
    EXPECT_EQ(&row->GetValue(-1), &TableCell::NIL());
    EXPECT_EQ(t.GetRow(0)->String2Index("num"), 2);
    EXPECT_EQ(t.GetRow(0)->String2Index("x"), -1);
    // Ids are compared as text.
    EXPECT_EQ(t.FindRow("num", "7"), nullptr);
    EXPECT_EQ(t.FindRow("num", "07"), row);
    // The header row matches the empty text and yields the empty cell for every name.
    TableRow* header = t.FindRow("name", "");
    EXPECT_EQ(header, t.GetRow(0));
    EXPECT_STREQ(header->Get("id"), "");
}

TEST(TableFile, CellConversions) {
    struct Case {
        const char* cell;
        int i;
        double d;
    };
    // The int reading stops at the first character after the number's digits, so 1e2 gives 1 and
    // 2.75 gives 2, while the double reading takes the exponent and gives 100. Text without a
    // number gives 0.
    const Case cases[] = {{"12", 12, 12}, {"-3", -3, -3},  {"2.75", 2, 2.75}, {"abc", 0, 0},
                          {" 8", 8, 8},   {"1e2", 1, 100}, {"", 0, 0},        {"+4x", 4, 4}};
    for (const Case& c : cases) {
        TableCell g(c.cell);
        EXPECT_EQ((int)g, c.i) << c.cell;
        EXPECT_DOUBLE_EQ((double)g, c.d) << c.cell;
        EXPECT_FLOAT_EQ((float)g, (float)c.d) << c.cell;
        EXPECT_STREQ((const char*)g, c.cell);
    }
}

TEST(TableFile, ReadsAFileNamedByTheSource) {
    std::string path =
        std::string(ZAVEL_BINARY_DIR) + "/table_file_test_" + std::to_string(::getpid()) + ".txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("title\r\nid\tname\r\n\r\n1\tone\r\n2\ttwo", f);  // empty lines add no line in a file
    std::fclose(f);
    DataTable t;
    // True, as the file ends without a break. The blank line, which would end a table given as
    // text, is passed over here.
    EXPECT_TRUE(t.Open(path, true));
    EXPECT_EQ(t.GetRowCount(), 3);
    EXPECT_STREQ(t.FindRowById(2)->Get("name"), "two");
    std::remove(path.c_str());
}

// A source above the size limit is refused whole, as text or as the file it names, with one
// line naming it; one at the limit is read.
TEST(TableFile, RefusesASourceAboveTheSizeLimit) {
    std::string table = "title\nid\tname\n1\tone\n";
    // The x line fills the table up to exactly kMaxBytes, its break included. It has one field for
    // two columns, so it ends the table after row 1 and leaves 2 rows.
    std::string atLimit = table + std::string(DataTable::kMaxBytes - table.size() - 1, 'x') + "\n";
    ASSERT_EQ((long long)atLimit.size(), DataTable::kMaxBytes);
    {
        LogCapture log;
        DataTable t;
        t.Open(atLimit, true, "datas/big.txt");
        EXPECT_FALSE(t.refusedForSize());
        EXPECT_EQ(t.GetRowCount(), 2);
    }
    std::string path =
        std::string(ZAVEL_BINARY_DIR) + "/table_size_test_" + std::to_string(::getpid()) + ".txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs((atLimit + "2\ttwo\n").c_str(), f);
    std::fclose(f);
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "text");
        LogCapture log;
        DataTable t;
        if (fromFile) {
            EXPECT_FALSE(t.Open(path, true));
        } else {
            EXPECT_FALSE(t.Open(atLimit + "2\ttwo\n", true, "datas/big.txt"));
        }
        EXPECT_TRUE(t.refusedForSize());
        // A refused source counts as an early stop too, and not even the header is kept.
        EXPECT_TRUE(t.stoppedEarly());
        EXPECT_EQ(t.GetRowCount(), 0);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.contains(fromFile ? path : std::string("datas/big.txt"))) << log.lines[0];
        EXPECT_TRUE(log.contains(std::to_string(DataTable::kMaxBytes + 6) + " bytes")) << log.lines[0];
    }
    std::remove(path.c_str());
}

TEST(IniFile, KeysAreLookedUpInTheCurrentSection) {
    IniFile ini;
    EXPECT_TRUE(ini.Open("a = 1\n[s]\nb = 2\n"));
    // The section opened last stays current after the reading, here s. A single index is a key of
    // that section; a second index makes the first one a section name.
    EXPECT_EQ((int)ini["b"], 2);
    EXPECT_EQ((int)ini["a"], 0);  // a lives in "default"
    EXPECT_EQ((int)ini["default"]["a"], 1);
    EXPECT_EQ((int)ini["s"]["b"], 2);
    EXPECT_STREQ((const char*)ini["missing"], "");
}

TEST(IniFile, WithoutSectionsTheDefaultSectionIsCurrent) {
    IniFile ini;
    EXPECT_TRUE(ini.Open("anger_max=100\r\nhp_reward_mod = 0.5\r\nrole_pos = 120_300\r\n"));
    EXPECT_EQ((int)ini["anger_max"], 100);
    EXPECT_FLOAT_EQ((float)ini["hp_reward_mod"], 0.5f);
    EXPECT_DOUBLE_EQ((double)ini["hp_reward_mod"], 0.5);
    EXPECT_STREQ((const char*)ini["role_pos"], "120_300");
}

TEST(IniFile, LineRules) {
    IniFile ini;
    // Only key, eq and dup are kept. Spaces around key and value go but inner ones stay, the value
    // starts after the first equals sign, and a repeated key takes the later value.
    EXPECT_TRUE(
        ini.Open("; comment = 1\n"
                 "# other = 2\n"
                 "  key  =  two  words  \n"
                 "1digit = 3\n"
                 "_under = 4\n"
                 "noequals\n"
                 "eq = a=b\n"
                 "dup = 1\n"
                 "dup = 2\n"
                 "\t\n"
                 "\xb0\xa1 = 5\n"));
    EXPECT_STREQ((const char*)ini["key"], "two  words");
    EXPECT_STREQ((const char*)ini["1digit"], "");
    EXPECT_STREQ((const char*)ini["_under"], "");
    EXPECT_STREQ((const char*)ini["comment"], "");
    EXPECT_STREQ((const char*)ini["other"], "");
    EXPECT_STREQ((const char*)ini["noequals"], "");
    EXPECT_STREQ((const char*)ini["eq"], "a=b");
    EXPECT_EQ((int)ini["dup"], 2);
    // The count also covers the last line, whose key starts with a byte outside ASCII and is not
    // looked up above.
    EXPECT_EQ(ini.current()->size(), 3u);
}

TEST(IniFile, SectionWithoutCloseEndsTheReading) {
    LogCapture log;
    IniFile ini;
    EXPECT_FALSE(ini.Open("a = 1\n[broken\nb = 2\n", "datas/gameconfig.ini"));
    EXPECT_EQ((int)ini["a"], 1);
    EXPECT_EQ((int)ini["b"], 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains("datas/gameconfig.ini")) << log.lines[0];
    EXPECT_TRUE(log.contains("line 2")) << log.lines[0];
}

TEST(IniFile, DuplicateSectionsLookupsReachTheSecond) {
    IniFile ini;
    EXPECT_TRUE(ini.Open("[s]\nx = 1\ny = 9\n[s] trailing text\nx = 2\n[t]\n"));
    // The two sections are not merged: y stands only in the first s, which a lookup by name does
    // not reach, so it reads as 0.
    EXPECT_EQ((int)ini["s"]["x"], 2);
    EXPECT_EQ((int)ini["s"]["y"], 0);
    EXPECT_EQ((int)ini["x"], 0);  // the current section is t
}

TEST(IniFile, NeverOpenedReadsEmpty) {
    IniFile ini;
    EXPECT_EQ((int)ini["anything"], 0);
    EXPECT_STREQ((const char*)ini["anything"], "");
    EXPECT_EQ((float)ini["x"]["y"], 0.0f);
}

TEST(IniFile, SectionNameKeepsInnerSpaces) {
    IniFile ini;
    ini.Open("[ my sec ]\nk = v\n");
    // The name is the text between the brackets as it stands; unlike a key, it is not trimmed.
    EXPECT_STREQ((const char*)ini[" my sec "]["k"], "v");
}
