#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/platform/charset.h"

namespace charset = engine::charset;

namespace {
class Charset : public ::testing::Test {
protected:
    void TearDown() override { charset::closeAll(); }
};
}  // namespace

TEST_F(Charset, Gb2312FixtureConvertsToUtf8) {
    int h = charset::openConverter("GB2312", "UTF-8");
    ASSERT_GE(h, 0);
    struct Case {
        std::string gb;
        std::string utf8;
    } cases[] = {
        {"\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},              // zhong wen
        {"\xC4\xE3\xBA\xC3, ok|2", "\xE4\xBD\xA0\xE5\xA5\xBD, ok|2"},  // ni hao, mixed with ASCII
        {"plain ascii", "plain ascii"},
        {"", ""},
    };
    for (const auto& c : cases) {
        char out[64];
        std::memset(out, 'x', sizeof out);
        std::size_t written = 99;
        ASSERT_TRUE(charset::convert(h, c.gb, out, sizeof out, &written)) << c.utf8;
        EXPECT_EQ(std::string(out), c.utf8);
        EXPECT_EQ(written, c.utf8.size());
    }
    std::string s;
    EXPECT_TRUE(charset::gb2312ToUtf8("\xD6\xD0", &s));
    EXPECT_EQ(s, "\xE4\xB8\xAD");
}

TEST_F(Charset, InvalidCutOffOrTooLongFails) {
    int h = charset::openConverter("GB2312", "UTF-8");
    ASSERT_GE(h, 0);
    char out[64];
    const std::string bad[] = {"ok\xFF\xFF", "\xD6\xD0\xCE", "\x80"};
    for (const auto& text : bad) {
        std::strcpy(out, "previous");
        EXPECT_FALSE(charset::convert(h, text, out, sizeof out));
        EXPECT_STREQ(out, "");
    }
    // The handle still works after a failure.
    ASSERT_TRUE(charset::convert(h, "\xD6\xD0", out, sizeof out));
    EXPECT_STREQ(out, "\xE4\xB8\xAD");

    // Room counts the terminating zero: 3 bytes of text need 4.
    char small[4];
    EXPECT_TRUE(charset::convert(h, "\xD6\xD0", small, sizeof small));
    EXPECT_STREQ(small, "\xE4\xB8\xAD");
    EXPECT_FALSE(charset::convert(h, "\xD6\xD0", small, 3));
    EXPECT_FALSE(charset::convert(h, "abcd", small, sizeof small));
    EXPECT_FALSE(charset::convert(h, "a", small, 0));
    EXPECT_FALSE(charset::convert(h, "a", nullptr, 8));
    EXPECT_FALSE(charset::convert(-1, "a", out, sizeof out));
    EXPECT_FALSE(charset::convert(h + 100, "a", out, sizeof out));
}

TEST_F(Charset, HandlesAreCachedPerPairAndClosedTogether) {
    int a = charset::openConverter("GB2312", "UTF-8");
    ASSERT_GE(a, 0);
    EXPECT_EQ(charset::openConverter("GB2312", "UTF-8"), a);  // reused
    EXPECT_EQ(charset::openCount(), 1u);
    int b = charset::openConverter("UTF-8", "GB2312");
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(charset::openCount(), 2u);

    // A pair that cannot be opened is not cached and is tried again.
    EXPECT_EQ(charset::openConverter("NO-SUCH-CHARSET", "UTF-8"), -1);
    EXPECT_EQ(charset::openConverter("NO-SUCH-CHARSET", "UTF-8"), -1);
    EXPECT_EQ(charset::openCount(), 2u);
    EXPECT_EQ(charset::openConverter(nullptr, "UTF-8"), -1);
    EXPECT_EQ(charset::openConverter("GB2312", nullptr), -1);
    EXPECT_EQ(charset::openCount(), 2u);

    EXPECT_EQ(charset::openConverter(nullptr, nullptr), -1);  // closes all
    EXPECT_EQ(charset::openCount(), 0u);
    char out[8];
    EXPECT_FALSE(charset::convert(a, "a", out, sizeof out));
    EXPECT_GE(charset::openConverter("GB2312", "UTF-8"), 0);
}

// Bad UTF-8 becomes U+FFFD, one for each maximal piece that cannot start a character;
// valid text (up to four-byte characters) passes unchanged.
TEST_F(Charset, InvalidUtf8IsReplacedPieceByPiece) {
    const std::string r = "\xef\xbf\xbd";
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain ascii", "plain ascii"},
        {"\xe4\xb8\xad \xf0\x9f\x98\x80 \xc3\xa9", "\xe4\xb8\xad \xf0\x9f\x98\x80 \xc3\xa9"},
        {"a\xff"
         "b",
         "a" + r + "b"},                      // a byte that never starts anything
        {"\xc3", r},                          // cut short at the end
        {"\xe4\xb8", r},                      // two of three: one piece
        {"\xe4\xb8x", r + "x"},               // cut short before a letter
        {"\xc0\xaf", r + r},                  // an overlong slash
        {"\xed\xa0\x80", r + r + r},          // a surrogate
        {"\xf4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
        {"\x80\x80", r + r},                  // lone continuation bytes
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(charset::validUtf8(c.in), c.out);
    }
}
