/*
 * Pins down the exact results of the random, string, file, time and number-text helpers, edge
 * cases included. The random tests declare a ScriptedDraws before calling Random, so the expected
 * values follow from known draws, and its used counter shows whether a draw was taken at all. The
 * string and time tests loop over tables of cases, and the text or label streamed into a check
 * tells which row failed. Two small helpers feed those tables: one splits into a vector that
 * already holds something, the other builds times and switches the process to UTC.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/base_function.h"
#include "core/game_random.h"
#include "core/type_conv.h"
#include "support/scripted_draws.h"

namespace {

// The vector starts with a leftover entry, so a SplitString that appended instead of replacing the
// contents would fail every case in the table.
std::vector<std::string> split(const std::string& text, const std::string& sep) {
    std::vector<std::string> out{"stale"};
    BaseFunction::SplitString(text, sep, out);
    return out;
}

// Local time in UTC for the day tests.
time_t utc(int y, int mo, int d, int h, int mi) {
    // The time zone belongs to the whole process and stays UTC after the call. tzset makes the C
    // library take up the new value, so local dates and the dates given here agree on any machine.
    setenv("TZ", "UTC", 1);
    tzset();
    struct tm t {};
    // struct tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
    // Seconds stay 0 from the empty initializer.
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    return timegm(&t);
}

}  // namespace

TEST(Random, InclusiveBoundsFromScriptedDraws) {
    {
        ScriptedDraws draws{5};
        EXPECT_EQ(BaseFunction::Random(3, 3), 3);
        EXPECT_EQ(draws.used, 0);  // equal bounds: no draw
    }
    {
        ScriptedDraws draws{0, 1, 2, 3};
        EXPECT_EQ(BaseFunction::Random(0, 1), 0);
        EXPECT_EQ(BaseFunction::Random(0, 1), 1);
        EXPECT_EQ(BaseFunction::Random(0, 1), 0);
        EXPECT_EQ(BaseFunction::Random(0, 1), 1);
    }
    {
        // Five values lie between -2 and 2, so a draw is taken modulo 5 and added to the lower
        // bound: 4 gives 2, 5 wraps round to -2.
        ScriptedDraws draws{0, 4, 5, 2147483646};
        EXPECT_EQ(BaseFunction::Random(-2, 2), -2);
        EXPECT_EQ(BaseFunction::Random(-2, 2), 2);
        EXPECT_EQ(BaseFunction::Random(-2, 2), -2);
        EXPECT_EQ(BaseFunction::Random(-2, 2), 2147483646 % 5 - 2);
    }
    {
        // Bounds the wrong way round are swapped instead of dividing by zero or a
        // negative count.
        ScriptedDraws draws{0, 1, 2, 6};
        EXPECT_EQ(BaseFunction::Random(5, 3), 3);
        EXPECT_EQ(BaseFunction::Random(5, 3), 4);
        EXPECT_EQ(BaseFunction::Random(5, 3), 5);
        // Swapped, the bounds are -1 and 0, two values; the draw 6 modulo 2 is 0, which gives the
        // lower one.
        EXPECT_EQ(BaseFunction::Random(0, -1), -1);
    }
}

TEST(Random, FullIntRangeDoesNotOverflow) {
    ScriptedDraws draws{2147483647};
    // The range holds 2^32 values, one more than 32 bits can count, so the width has to be worked
    // out in a wider type. The draw 2147483647 added to the lowest int gives -1.
    int v = BaseFunction::Random(-2147483647 - 1, 2147483647);
    EXPECT_EQ(v, -1);
}

TEST(Random, DefaultSourceStaysInRange) {
    // No draws are scripted here, so only the range can be checked, not the values. Five possible
    // results over 200 rounds make it likely that both ends are met.
    GameRandom::seed(42);
    for (int i = 0; i < 200; ++i) {
        int v = BaseFunction::Random(-2, 2);
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 2);
    }
}

TEST(StringHelpers, Split) {
    struct Case {
        const char* text;
        const char* sep;
        std::vector<std::string> want;
    };
    // Neighbouring separators and one at the end give empty pieces, and an empty text gives one
    // empty piece, not none. A separator of several characters must match whole: a lone newline
    // does not split on "\r\n".
    const Case cases[] = {
        {"", "_", {""}},
        {"1__2", "_", {"1", "", "2"}},
        {"a|b|", "|", {"a", "b", ""}},
        {"|", "|", {"", ""}},
        {"abc", "|", {"abc"}},
        {"a\r\nb\r\n", "\r\n", {"a", "b", ""}},
        {"a\nb\r\nc", "\r\n", {"a\nb", "c"}},
        {"x\t\ty", "\t", {"x", "", "y"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split(c.text, c.sep), c.want) << c.text;
}

TEST(StringHelpers, Replace) {
    struct Case {
        std::string text, find, rep, want;
    };
    // Inserted text is not searched again, or "a" to "aa" would never finish. An empty search text
    // leaves the input as it is.
    const Case cases[] = {
        {"a|b|c", "|", "\n", "a\nb\nc"},
        {"aa", "a", "aa", "aaaa"},
        {"", "x", "y", ""},
        {"xyz", "q", "r", "xyz"},
        {"abab", "ab", "", ""},
        {"hit _ for _", "_", "12", "hit 12 for 12"},
        {"keep", "", "x", "keep"},
    };
    for (const Case& c : cases) {
        // StringReplace changes its argument and returns the result as well, so both are compared;
        // the copy keeps the table untouched.
        std::string t = c.text;
        EXPECT_EQ(BaseFunction::StringReplace(t, c.find, c.rep), c.want);
        EXPECT_EQ(t, c.want);
    }
}

TEST(StringHelpers, Clean) {
    struct Case {
        std::string text, want;
    };
    // Only the ends are trimmed, of blanks and control bytes. Bytes from 0x80 up must stay, since
    // they belong to multi-byte characters; with a signed char they are negative and would pass a
    // plain "not above blank" test. 0x7f stays too.
    const Case cases[] = {{" \t \r\n", ""},   {"  a b  ", "a b"},        {"", ""},
                          {"\x01x\x1f", "x"}, {"\xb0\xa1 ", "\xb0\xa1"}, {"\x7f", "\x7f"}};
    for (const Case& c : cases) EXPECT_EQ(BaseFunction::MakeStringClean(c.text), c.want);
}

TEST(FileHelpers, ReadLine) {
    // The process id keeps test processes that run at the same time from writing each other's
    // file.
    std::string path = std::string(ZAVEL_BINARY_DIR) + "/readline_" + std::to_string(::getpid()) + ".txt";
    FILE* w = std::fopen(path.c_str(), "wb");
    ASSERT_NE(w, nullptr);
    const char bytes[] =
        "a\r\n\nlong line\fnext\x1a"
        "z\0after\nlast";
    // The size is that of the array less its closing zero. strlen would stop at the zero byte in
    // the middle, and the lines after it would never be written.
    std::fwrite(bytes, 1, sizeof(bytes) - 1, w);
    std::fclose(w);
    EXPECT_TRUE(BaseFunction::isFileExist(path));
    EXPECT_FALSE(BaseFunction::isFileExist(path + ".missing"));
    EXPECT_FALSE(BaseFunction::isFileExist(""));

    FILE* f = std::fopen(path.c_str(), "rb");
    // Four characters and the closing zero, matching the limit of 4 passed to ReadLine.
    char buf[5];
    struct Want {
        int n;
        const char* text;
    };
    // A line longer than the limit comes in pieces: "long line" gives "long", " lin" and then "e".
    // Line breaks and the zero byte end a line and are dropped, while the form feed and 0x1a end
    // it and are kept. A blank line returns 0, which differs from -1 at the end of the file.
    const Want wants[] = {{1, "a"},    {0, ""},  {4, "long"}, {4, " lin"}, {2, "e\f"},  {4, "next"},
                          {1, "\x1a"}, {1, "z"}, {4, "afte"}, {1, "r"},    {4, "last"}, {-1, ""}};
    for (const Want& want : wants) {
        int n = BaseFunction::ReadLine(f, buf, 4);
        ASSERT_EQ(n, want.n) << want.text;
        if (n >= 0) {
            EXPECT_STREQ(buf, want.text);
        }
    }
    EXPECT_EQ(BaseFunction::ReadLine(f, buf, 4), -1);
    std::fclose(f);
    std::remove(path.c_str());
}

TEST(TimeHelpers, DaysAndDifferences) {
    struct Case {
        const char* what;
        time_t a, b;
        int want;
    };
    // Calendar dates count, not elapsed hours: two hours over midnight make 1, and 47 hours from
    // 10:00 to 09:00 two days later make 2.
    const Case cases[] = {
        {"same date, 23 hours apart", utc(2026, 3, 1, 0, 30), utc(2026, 3, 1, 23, 30), 0},
        {"23:00 and 01:00 the next day", utc(2026, 3, 1, 23, 0), utc(2026, 3, 2, 1, 0), 1},
        {"10:00 and 09:00 two days later", utc(2026, 3, 1, 10, 0), utc(2026, 3, 3, 9, 0), 2},
        {"b one whole day before a", utc(2026, 3, 2, 10, 0), utc(2026, 3, 1, 10, 0), 0},
        {"00:30 and 23:30 the day before", utc(2026, 3, 2, 0, 30), utc(2026, 3, 1, 23, 30), 1},
        {"over a year end", utc(2026, 12, 31, 12, 0), utc(2027, 1, 1, 12, 0), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BaseFunction::checkTimePassDay((int)c.a, (int)c.b), c.want) << c.what;
    // The result is the second time less the first, and 0 when that would be negative.
    EXPECT_EQ(BaseFunction::GetTimeDiff(100, 40), 0);
    EXPECT_EQ(BaseFunction::GetTimeDiff(40, 100), 60);
    EXPECT_EQ(BaseFunction::GetTimeDiff(5, 5), 0);
}

TEST(NumberTexts, TypeConv) {
    EXPECT_EQ(TypeConv(7).toString(), "7");
    EXPECT_EQ(TypeConv(-12).toString(), "-12");
    EXPECT_EQ(TypeConv(0.25f).toString(), "0.250000");
    EXPECT_EQ(TypeConv(1.5).toString(), "1.500000");
    EXPECT_EQ(TypeConv(123456789L).toString(), "123456789");
    EXPECT_EQ(TypeConv(7).kind(), TypeConv::KindInt);
    EXPECT_EQ(TypeConv(7).length(), 1);
    EXPECT_EQ(TypeConv(0.25f).kind(), TypeConv::KindReal);
    EXPECT_EQ(TypeConv(3u).kind(), TypeConv::KindUnsigned);

    TypeConv text("abc");
    EXPECT_EQ(text.kind(), TypeConv::KindText);
    EXPECT_EQ(text.length(), 4);  // the zero counts
    EXPECT_EQ(TypeConv(std::string("hello")).length(), 6);
    // The longest text kept is 1023 characters. One more and the text is empty, not cut, which
    // differs from the formatter va_.
    EXPECT_EQ(TypeConv(std::string(1023, 'x')).toString().size(), 1023u);
    EXPECT_EQ(TypeConv(std::string(1024, 'x')).toString(), "");
    EXPECT_EQ(TypeConv(std::string(5000, 'y').c_str()).toString(), "");

    const TypeConv& nil = TypeConv::GetNil();
    // The addresses are compared because GetNil hands out one shared object, not a new one per
    // call.
    EXPECT_EQ(&nil, &TypeConv::GetNil());
    EXPECT_EQ(nil.kind(), TypeConv::KindNil);
    EXPECT_EQ(nil.length(), 0);
    EXPECT_EQ(nil.toString(), "");

    TypeConv copy;
    copy = TypeConv(99);
    EXPECT_EQ(copy.toString(), "99");
    EXPECT_EQ(copy.kind(), TypeConv::KindInt);
}

TEST(NumberTexts, FormatterCutsAt511) {
    std::string long_(600, 'z');
    // The full text would be 601 characters; the cut takes the tail, so the exclamation mark is
    // lost.
    va_ v("%s!", long_.c_str());
    EXPECT_EQ(std::string(v).size(), 511u);
    EXPECT_STREQ(va_("%d_%s", 4, "x"), "4_x");
}
