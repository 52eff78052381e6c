/*
 * Checks the JSON helpers that wrap the JsonCpp value type: parsing, forgiving getters and the
 * compact writer. Failure is reported by a false result or a zero value, not by an exception, so
 * callers can chain member() and element() without checking each step. The last two tests pin the
 * written form and feed it back through parse().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/platform/json.h"

namespace json = engine::json;

TEST(Json, ParseFailsWithoutThrowing) {
    // Holds a number at first, so the isNull() check after the first bad text shows that a failed
    // parse clears the output.
    Json::Value v(5);
    const char* bad[] = {
        "",
        "{",
        "[1,2",
        "{\"a\":}",
        "nul",
        "[1] trailing",
        "{\"a\":1}}",
        "\"\\u12\"",
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["};
    for (const char* text : bad) {
        EXPECT_FALSE(json::parse(text, &v)) << text;
        EXPECT_TRUE(v.isNull());
    }
    // The text null parses well and leaves the same value as a failure, so only the return value
    // tells them apart.
    EXPECT_TRUE(json::parse("null\n", &v));
    EXPECT_TRUE(v.isNull());
    EXPECT_TRUE(json::parse(" {\"a\":[1,2]}\n", &v));
    EXPECT_EQ(json::size(json::member(v, "a")), 2u);
}

// Getters convert only between numbers and booleans. Reals are cut toward zero, so 2.75 gives 2
// and -2.75 gives -2. A number outside the range of int gives 0 instead of being clamped:
// 4294967295 is above 2147483647. The string "12" is not parsed as a number, and getString() does
// not turn numbers into text.
TEST(Json, TypedGettersReadMissingAndWrongTypesAsZero) {
    Json::Value v;
    ASSERT_TRUE(json::parse(R"({"i":7,"neg":-3,"r":2.75,"nr":-2.75,"big":1e300,"u":4294967295,
        "t":true,"f":false,"s":"12","n":null,"a":[1],"o":{"x":1},"negzero":-0.0})",
                            &v));
    struct Case {
        const char* key;
        int i;
        double d;
        bool b;
    } cases[] = {
        {"i", 7, 7.0, true},        {"neg", -3, -3.0, true},    {"r", 2, 2.75, true},
        {"nr", -2, -2.75, true},    {"big", 0, 1e300, true},    {"u", 0, 4294967295.0, true},
        {"t", 1, 1.0, true},        {"f", 0, 0.0, false},       {"s", 0, 0.0, false},
        {"n", 0, 0.0, false},       {"a", 0, 0.0, false},       {"o", 0, 0.0, false},
        {"missing", 0, 0.0, false}, {"negzero", 0, 0.0, false},
    };
    // getBool() does not go through getInt(): 1e300 reads as 0 there but is still true.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(json::getInt(v, c.key), c.i);
        EXPECT_DOUBLE_EQ(json::getDouble(v, c.key), c.d);
        EXPECT_EQ(json::getBool(v, c.key), c.b);
        EXPECT_EQ(json::getString(v, c.key), std::string(c.key) == "s" ? "12" : "");
    }
    // The value that was too large for int fits in 64 bits and comes back whole.
    EXPECT_EQ(json::getInt64(v, "u"), 4294967295LL);

    // Not an object: every member reads as missing, nothing asserts or throws.
    Json::Value arr;
    ASSERT_TRUE(json::parse("[1,\"x\",{\"id\":3}]", &arr));
    EXPECT_EQ(json::getInt(arr, "id"), 0);
    EXPECT_EQ(json::getInt(json::element(arr, 2), "id"), 3);
    EXPECT_TRUE(json::element(arr, 3).isNull());
    // member() on an array gives null, and element() on that null gives null again, so a chain may
    // break at any link.
    EXPECT_TRUE(json::element(json::member(arr, "x"), 0).isNull());
    // Only containers have a size here; a string does not report its length.
    EXPECT_EQ(json::size(Json::Value("text")), 0u);
    EXPECT_EQ(json::getString(Json::Value(5), "s"), "");
    EXPECT_EQ(json::getInt(v, nullptr), 0);
}

TEST(Json, CompactWriterMatchesTheSaveFormat) {
    EXPECT_EQ(json::writeCompact(Json::Value()), "null\n");  // an empty list
    Json::Value list(Json::arrayValue);
    EXPECT_EQ(json::writeCompact(list), "[]\n");

    // The keys are set in a different order from the one expected below: the output is sorted by
    // key, which makes equal data give equal text.
    Json::Value gun;
    gun["level"] = 3;
    gun["id"] = 1;
    gun["amm"] = 45;
    gun["isuse"] = 1;
    list.append(gun);
    list.append(gun);
    EXPECT_EQ(
        json::writeCompact(list),
        "[{\"amm\":45,\"id\":1,\"isuse\":1,\"level\":3},{\"amm\":45,\"id\":1,\"isuse\":1,\"level\":3}]\n");

    Json::Value role;
    // Whole-number reals keep their ".0", so they remain distinct from integers in the file.
    role["id"] = 1.0;
    role["hp_max"] = 0.0;
    EXPECT_EQ(json::writeCompact(role), "{\"hp_max\":0.0,\"id\":1.0}\n");

    Json::Value text;
    text["nickname"] = "a \"quoted\"\n\xe4\xb8\xad";
    std::string written = json::writeCompact(text);
    // rfind with position 0 is a prefix test. It leaves open how the non-ASCII characters are
    // written; reading the text back checks those.
    EXPECT_EQ(written.rfind("{\"nickname\":\"a \\\"quoted\\\"\\n", 0), 0u) << written;
    EXPECT_EQ(written.find('\n'), written.size() - 1);  // the only line break is the last byte
    Json::Value back;
    ASSERT_TRUE(json::parse(written, &back));
    EXPECT_EQ(json::getString(back, "nickname"), "a \"quoted\"\n\xe4\xb8\xad");
}

TEST(Json, RealsSurviveAWriteAndARead) {
    // 1.0 / 3.0 can need 17 significant digits to come back as the same double, so a shorter form
    // would fail the exact comparison below.
    const double values[] = {1766738400.25, 1766738400.123456, 0.1, -1e-300, 1.0 / 3.0};
    for (double d : values) {
        Json::Value v;
        v["t"] = d;
        Json::Value back;
        ASSERT_TRUE(json::parse(json::writeCompact(v), &back));
        EXPECT_EQ(json::getDouble(back, "t"), d);
    }
}
