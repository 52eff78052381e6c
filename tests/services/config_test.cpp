/*
 * Checks how the game's text and data tables are loaded, looked up and converted to UTF-8. The
 * message tests fill the shared CommonConfig from a small table built in memory, then read it by
 * key and by id, which treat text that is already UTF-8 differently. The StrConv tests go below
 * that, to the UTF-8 check and the cache of converter handles. The LoadConfig tests run the whole
 * load over search paths, putting a temporary folder ahead of the shipped data to replace, empty
 * or oversize single files, and compare the log and the per-file reports.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/common_config.h"
#include "engine/platform/charset.h"
#include "engine/platform/files.h"
#include "support/log_capture.h"

namespace {

// "ni hao" in GB2312 and the same two characters in UTF-8.
const char kNiHaoGb[] = "\xc4\xe3\xba\xc3";
// Each character takes two bytes in GB2312 and three in UTF-8, so converted text grows by half.
// The size checks below rest on this.
const char kNiUtf8[] = "\xe4\xbd\xa0";
const char kHaoUtf8[] = "\xe5\xa5\xbd";
// Bytes that read as UTF-8 ("e acute" twice) and also as two GB2312 characters.
const char kBoth[] = "\xc3\xa9\xc3\xa9";
// What kBoth turns into when it is taken for GB2312: each pair c3 a9 becomes the three bytes e8 8c
// 85.
const char kBothFromGb[] = "\xe8\x8c\x85\xe8\x8c\x85";

// A message table in the file layout: a title line, the header, then rows.
void loadMessages(CommonConfig* cfg) {
    std::string t = "messages\nid\tname\tdes\n";
    t += "1\tgreet\t" + std::string(kNiHaoGb) + "\n";
    t += "2\tthree\tone|two|three\n";
    t += "3\tboth\t" + std::string(kBoth) + "\n";
    t += "4\tplain\tPlain English text.\n";
    // The bytes ff and fe are valid in neither encoding, so this row can only fail to convert.
    t += "5\tbroken\tok \xff\xfe bytes\n";
    t += "6\tgbwrap\t" + std::string(kNiHaoGb) + "|" + kNiHaoGb + "\n";
    std::string big;
    // The + 2 moves the pointer past the first character, so each round appends only the second
    // one, two bytes long.
    for (int i = 0; i < 2000; ++i) big += kNiHaoGb + 2;  // 4000 bytes of GB2312, 6000 in UTF-8
    t += "7\tbig\t" + big + "\n";
    cfg->msgTable.Open(t, true, "datas/msg.txt");
}

}  // namespace

TEST(Messages, ByKeyAndById) {
    CommonConfig* cfg = CommonConfig::GetSingleton();
    loadMessages(cfg);
    std::string nihao = std::string(kNiUtf8) + kHaoUtf8;
    EXPECT_EQ(cfg->getMsgString("greet"), nihao);
    EXPECT_EQ(cfg->getMsgString(1), nihao);
    EXPECT_EQ(cfg->getMsgString("three"), "one\ntwo\nthree");  // two '|' give three lines
    EXPECT_EQ(cfg->getMsgString(2), "one\ntwo\nthree");
    EXPECT_EQ(cfg->getMsgString("plain"), "Plain English text.");  // ASCII reads the same either way
    EXPECT_EQ(cfg->getMsgString(4), "Plain English text.");
    // Already UTF-8: unchanged by key, converted again by id.
    EXPECT_EQ(cfg->getMsgString("both"), kBoth);
    // Lookup by id converts without first asking whether the text is UTF-8 already; lookup by key
    // asks.
    EXPECT_EQ(cfg->getMsgString(3), kBothFromGb);
    EXPECT_EQ(cfg->getMsgString("gbwrap"), std::string(kNiUtf8) + kHaoUtf8 + "\n" + kNiUtf8 + kHaoUtf8);
    // An unknown key, an unknown id and a null key all give an empty string.
    EXPECT_EQ(cfg->getMsgString("nope"), "");
    EXPECT_EQ(cfg->getMsgString(99), "");
    EXPECT_EQ(cfg->getMsgString(nullptr), "");
}

TEST(Messages, FailedConversionGivesTheRawText) {
    CommonConfig* cfg = CommonConfig::GetSingleton();
    loadMessages(cfg);
    EXPECT_EQ(cfg->getMsgString("broken"), "ok \xff\xfe bytes");
    EXPECT_EQ(cfg->getMsgString(5), "ok \xff\xfe bytes");
    std::string big = cfg->getMsgString("big");
    // Conversion is all or nothing: text that does not fit comes back whole in its old encoding,
    // not cut at the limit.
    EXPECT_EQ(big.size(), 4000u);  // 6000 bytes converted would not fit 4096: raw
    StringConv conv("\xff", StringConvGb2312ToUtf8);
    // A failed conversion gives back the original text rather than null, unlike ConvStr, which
    // returns null.
    ASSERT_NE(conv.ToUtf8(), nullptr);
    EXPECT_STREQ(conv.ToUtf8(), "\xff");
}

TEST(Messages, WrapString) {
    CommonConfig* cfg = CommonConfig::GetSingleton();
    EXPECT_EQ(cfg->getWrapString("a|b"), "a\nb");
    // A '|' at the very end becomes a line break too; it is not trimmed.
    EXPECT_EQ(cfg->getWrapString(std::string(kNiHaoGb) + "|"), std::string(kNiUtf8) + kHaoUtf8 + "\n");
    EXPECT_EQ(cfg->getWrapString(kBoth), kBoth);
    EXPECT_EQ(cfg->getWrapString(""), "");
}

TEST(StrConv, Utf8Rule) {
    struct Case {
        const char* text;
        bool utf8;
    };
    // The rule looks only at lead bytes and the number of bytes that follow, for sequences of up
    // to four bytes. A stray following byte, a five-byte lead or a sequence cut short fails; empty
    // text passes.
    const Case cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\xe4\xbd\xa0\xe5\xa5\xbd", true},
        {"\xf0\x9f\x98\x80", true},
        {"\xc0\x80", true},      // overlong forms are not rejected
        {"\xed\xa0\x80", true},  // nor surrogates
        {"\xc4\xe3\xba\xc3", false},
        {"\xe4\xbd", false},  // cut off by the end
        {"\x80", false},
        {"\xf8\x88\x80\x80\x80", false},
        {"a\xc3", false},
    };
    for (const Case& c : cases) EXPECT_EQ(StringConv::IsUtf8(c.text), c.utf8) << c.text;
}

TEST(StrConv, ConverterHandlesAreCachedAndFailuresTriedAgain) {
    int a = StringConv::GetConvTable("GB2312", "UTF-8");
    ASSERT_NE(a, -1);
    // Taken after the first open, so the checks below show that a repeated request opens nothing
    // and a failed one leaves nothing open.
    size_t open = engine::charset::openCount();
    EXPECT_EQ(StringConv::GetConvTable("GB2312", "UTF-8"), a);
    EXPECT_EQ(engine::charset::openCount(), open);
    EXPECT_EQ(StringConv::GetConvTable("NO-SUCH-CHARSET", "UTF-8"), -1);
    EXPECT_EQ(StringConv::GetConvTable("NO-SUCH-CHARSET", "UTF-8"), -1);
    EXPECT_EQ(engine::charset::openCount(), open);
    EXPECT_EQ(StringConv::GetConvTable(nullptr, "UTF-8"), -1);
    char buf[16];
    EXPECT_EQ(StringConv::ConvStr("NO-SUCH-CHARSET", "UTF-8", "x", buf, 8), nullptr);
    // The converted text must fit the room given: 6 bytes do not fit 5.
    EXPECT_EQ(StringConv::ConvStr("GB2312", "UTF-8", kNiHaoGb, buf, 5), nullptr);
    // The 6 counts the text alone. The terminator that the comparison relies on sits in a seventh
    // byte.
    EXPECT_STREQ(StringConv::ConvStr("GB2312", "UTF-8", kNiHaoGb, buf, 6),
                 (std::string(kNiUtf8) + kHaoUtf8).c_str());
    // Two null names are a command, not a lookup: every cached converter is closed, so handle a is
    // no longer valid after this. One null name is merely a failed lookup.
    EXPECT_EQ(StringConv::GetConvTable(nullptr, nullptr), -1);
    EXPECT_EQ(engine::charset::openCount(), 0u);
}

TEST(LoadConfig, ReadsTheShippedDataWithoutEarlyStops) {
    engine::files::resetForTests();
    engine::files::setSearchPaths({std::string(ZAVEL_SOURCE_DIR) + "/assert"});
    LogCapture log;
    CommonConfig* cfg = CommonConfig::GetSingleton();
    EXPECT_TRUE(cfg->LoadConfig());
    // Any line logged while loading the shipped data is a failure, printed in full.
    for (const std::string& line : log.lines) ADD_FAILURE() << line;
    // One report for each data file, so this number has to change when a file is added to or
    // dropped from the load.
    ASSERT_EQ(cfg->loadReports().size(), 23u);
    for (const CommonConfig::FileReport& r : cfg->loadReports()) {
        EXPECT_TRUE(r.found) << r.name;
        EXPECT_TRUE(r.complete) << r.name;
    }
    // Row 0 is the header and is counted, so more than 1 means at least one row of data.
    EXPECT_GT(cfg->msgTable.GetRowCount(), 1);
    EXPECT_GT(cfg->monsterTable.GetRowCount(), 1);
    EXPECT_GT((int)cfg->ini["anger_max"], 0);
    EXPECT_NE(cfg->getMsgString("ui_notice"), "");
    EXPECT_NE(cfg->getMsgString("ui_quit_sure"), "");
}

// A replacement that holds nothing (emptied, or cut inside its first lines) is named
// in a warning with the place it was read from, instead of every value reading as 0.
TEST(LoadConfig, AnEmptyReplacementIsReportedWithItsPlace) {
    // The process id keeps test runs that share a build folder out of each other's files.
    std::string dir = std::string(ZAVEL_BINARY_DIR) + "/loadconfig_empty_" + std::to_string(::getpid());
    ASSERT_TRUE(engine::files::makeDirs(dir + "/datas"));
    auto write = [&](const char* name, const char* text) {
        FILE* f = std::fopen((dir + "/datas/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    };
    write("gameconfig.ini", "; only a comment\n");
    write("msg.txt", "msg table: every te");      // cut inside its title line
    write("monster.txt", "enemies\nid\tname\n");  // a header and no rows
    engine::files::resetForTests();
    // The first folder that holds a file wins. The three files above come from dir and the rest
    // from the shipped data.
    engine::files::setSearchPaths({dir, std::string(ZAVEL_SOURCE_DIR) + "/assert"});
    LogCapture log;
    // A config of its own, so the broken tables do not end up in the shared singleton.
    CommonConfig cfg;
    EXPECT_FALSE(cfg.LoadConfig());
    EXPECT_EQ(log.count("datas/gameconfig.ini (" + dir + "/datas/gameconfig.ini) holds no settings"), 1);
    EXPECT_EQ(log.count("datas/msg.txt (" + dir + "/datas/msg.txt) has no rows"), 1);
    EXPECT_EQ(log.count("datas/monster.txt (" + dir + "/datas/monster.txt) has no rows"), 1);
    // Only msg.txt and monster.txt count here, as the ini file is reported in other words. Being
    // cut inside the title and having a header alone are treated the same.
    EXPECT_EQ(log.count("has no rows"), 2) << "the shipped tables all have rows";
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(LoadConfig, WritableFolderReplacesAShippedFileAndMissingFilesAreReported) {
    std::string dir = std::string(ZAVEL_BINARY_DIR) + "/loadconfig_" + std::to_string(::getpid());
    ASSERT_TRUE(engine::files::makeDirs(dir + "/datas"));
    FILE* f = std::fopen((dir + "/datas/msg.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("replaced\nid\tname\tdes\n1\tui_notice\tFrom the writable folder\n", f);
    std::fclose(f);
    engine::files::resetForTests();
    engine::files::setSearchPaths({dir, std::string(ZAVEL_SOURCE_DIR) + "/assert"});
    CommonConfig* cfg = CommonConfig::GetSingleton();
    cfg->LoadConfig();
    EXPECT_EQ(cfg->getMsgString("ui_notice"), "From the writable folder");
    // The header and the one row written above: a replacement takes the place of the whole shipped
    // table, and the two are not merged.
    EXPECT_EQ(cfg->msgTable.GetRowCount(), 2);

    // With the shipped folder gone from the paths, everything but msg.txt is missing, so that one
    // name must not turn up in the log.
    engine::files::setSearchPaths({dir});
    LogCapture log;
    CommonConfig fresh;
    EXPECT_FALSE(fresh.LoadConfig());
    EXPECT_TRUE(log.contains("datas/gameconfig.ini is missing"));
    EXPECT_TRUE(log.contains("datas/monster.txt is missing"));
    EXPECT_FALSE(log.contains("datas/msg.txt"));
    // A missing table has no rows at all, not even a header, and a missing setting reads as 0.
    EXPECT_EQ(fresh.monsterTable.GetRowCount(), 0);
    EXPECT_EQ((int)fresh.ini["anger_max"], 0);
    std::system(("rm -rf '" + dir + "'").c_str());
}

// A table file above the size limit is refused before it is read, with one line naming it;
// the other files load as they are.
TEST(LoadConfig, ATableAboveTheSizeLimitIsRefusedWithOneLine) {
    std::string dir = std::string(ZAVEL_BINARY_DIR) + "/loadconfig_big_" + std::to_string(::getpid());
    ASSERT_TRUE(engine::files::makeDirs(dir + "/datas"));
    FILE* f = std::fopen((dir + "/datas/guide.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Twelve fields for the twelve columns of the header, so the file is well formed and its size
    // is the only ground for refusing it.
    std::string row = "1\t4\t0\t12\t0\t0\t0\t1\t0\t0_0\t3\tStep\n";
    std::fputs(
        "guide\nid\ttype\tnext\tbindwin\tbindbtn\tvalue\tcond\tstartid\taddid\tgirlpos\tgirldir\ttxt\n", f);
    // Counts the rows alone and stops once they pass the limit, so the file is over it even
    // without its title and header.
    for (long long written = 0; written <= DataTable::kMaxBytes; written += (long long)row.size())
        std::fputs(row.c_str(), f);
    std::fclose(f);
    engine::files::resetForTests();
    engine::files::setSearchPaths({dir, std::string(ZAVEL_SOURCE_DIR) + "/assert"});
    LogCapture log;
    CommonConfig cfg;
    EXPECT_FALSE(cfg.LoadConfig());
    // ASSERT, because the messages below read lines[0].
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains("table datas/guide.txt:")) << log.lines[0];
    EXPECT_TRUE(log.contains("it is not read")) << log.lines[0];
    EXPECT_EQ(cfg.guideTable.GetRowCount(), 0);
    EXPECT_GT(cfg.monsterTable.GetRowCount(), 1);
    for (const CommonConfig::FileReport& r : cfg.loadReports()) {
        EXPECT_TRUE(r.found) << r.name;
        // The refused table is found but not complete, and every other file must be both.
        EXPECT_EQ(r.complete, r.name != "datas/guide.txt") << r.name;
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}
