/*
 * Parses JSON text into jsoncpp values, reads them without throwing on a wrong type, and writes
 * them back as one line. The get functions chain member, which yields a shared null value when the
 * key is absent, with a to function, which turns null or an unsuitable type into zero, false or
 * "". Callers can therefore read optional fields without checks, but cannot tell an absent field
 * from one holding the default. Exceptions from jsoncpp's reader and writer are caught here.
 */
#include "engine/platform/json.h"

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/base/log.h"

namespace engine::json {

namespace {

// A static, so the references handed out by member and element stay valid after the call.
const Json::Value& nullValue() {
    static const Json::Value kNull;
    return kNull;
}

}  // namespace

bool parse(std::string_view text, Json::Value* out) {
    *out = Json::Value();
    try {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        // Text after the first value, as in "{} x", makes the parse fail.
        builder["failIfExtra"] = true;
        // Nesting deeper than this makes jsoncpp throw rather than exhaust the stack; the catch
        // below turns that into false.
        builder["stackLimit"] = 200;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        // Parsed into a local, so a failure cannot leave a half-built value in out.
        Json::Value value;
        if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) return false;
        *out = std::move(value);
        return true;
    } catch (...) {
        *out = Json::Value();
        return false;
    }
}

bool parse(std::string_view text, Json::Value* out, const char* what) {
    if (parse(text, out)) return true;
    logf(LogLevel::Warning, "json: %s does not parse", what ? what : "a text");
    return false;
}

const Json::Value& member(const Json::Value& v, const char* key) {
    // The type check comes first because jsoncpp's find raises an error on a value such as a
    // number or an array.
    if (key == nullptr || !v.isObject()) return nullValue();
    const Json::Value* found = v.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : nullValue();
}

const Json::Value& element(const Json::Value& v, Json::ArrayIndex i) {
    if (!v.isArray() || i >= v.size()) return nullValue();
    return v[i];
}

Json::ArrayIndex size(const Json::Value& v) {
    // jsoncpp also counts an object's members; here an object gives 0, in line with element, which
    // indexes arrays only.
    return v.isArray() ? v.size() : 0;
}

std::int64_t toInt64(const Json::Value& v) {
    switch (v.type()) {
        case Json::intValue:
            return v.asInt64();
        case Json::uintValue:
            // 9223372036854775807 converts; one more would not fit and gives 0 instead of wrapping
            // to a negative number.
            return v.asLargestUInt() <=
                           static_cast<Json::LargestUInt>(std::numeric_limits<std::int64_t>::max())
                       ? static_cast<std::int64_t>(v.asLargestUInt())
                       : 0;
        case Json::realValue: {
            double d = v.asDouble();
            // The range check keeps the cast defined; NaN fails both comparisons.
            if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0)) return 0;
            // The cast cuts toward zero: -2.9 becomes -2.
            return static_cast<std::int64_t>(d);
        }
        case Json::booleanValue:
            return v.asBool() ? 1 : 0;
        default:
            return 0;
    }
}

int toInt(const Json::Value& v) {
    switch (v.type()) {
        case Json::intValue:
        case Json::uintValue:
            // Asks isInt first, since asInt throws when the number is out of range: 3000000000
            // gives 0.
            return v.isInt() ? v.asInt() : 0;
        case Json::realValue: {
            double d = v.asDouble();
            // The limits lie one beyond the int range because the fraction is cut off afterwards:
            // 2147483647.9 still gives 2147483647, while 2147483648.0 gives 0. NaN fails the test
            // too.
            if (!(d > -2147483649.0 && d < 2147483648.0)) return 0;
            return static_cast<int>(d);
        }
        case Json::booleanValue:
            return v.asBool() ? 1 : 0;
        default:
            return 0;
    }
}

double toDouble(const Json::Value& v) {
    switch (v.type()) {
        case Json::intValue:
            return static_cast<double>(v.asInt64());
        case Json::uintValue:
            return static_cast<double>(v.asUInt64());
        case Json::realValue:
            return v.asDouble();
        case Json::booleanValue:
            return v.asBool() ? 1.0 : 0.0;
        default:
            return 0.0;
    }
}

bool toBool(const Json::Value& v) {
    switch (v.type()) {
        case Json::intValue:
            return v.asInt64() != 0;
        case Json::uintValue:
            return v.asUInt64() != 0;
        // Tests the unrounded number, so 0.5 is true here although toInt gives 0 for it.
        case Json::realValue:
            return v.asDouble() != 0.0;
        case Json::booleanValue:
            return v.asBool();
        default:
            return false;
    }
}

std::string toString(const Json::Value& v) {
    // Numbers and booleans are not turned into text; they give "".
    if (!v.isString()) return "";
    const char* begin = nullptr;
    const char* end = nullptr;
    if (!v.getString(&begin, &end) || begin == nullptr) return "";
    // Built from both ends rather than up to a terminator, so a NUL inside the string is kept.
    return std::string(begin, end);
}

int getInt(const Json::Value& v, const char* key) {
    return toInt(member(v, key));
}
std::int64_t getInt64(const Json::Value& v, const char* key) {
    return toInt64(member(v, key));
}
double getDouble(const Json::Value& v, const char* key) {
    return toDouble(member(v, key));
}
bool getBool(const Json::Value& v, const char* key) {
    return toBool(member(v, key));
}
std::string getString(const Json::Value& v, const char* key) {
    return toString(member(v, key));
}

std::string writeCompact(const Json::Value& v) {
    // Made once per thread: building the writer costs more than writing a save's section,
    // and the saves run on nearly every change, inside frames.
    thread_local std::unique_ptr<Json::StreamWriter> writer;
    try {
        if (!writer) {
            Json::StreamWriterBuilder builder;
            // An empty indentation makes jsoncpp leave out line breaks, so the result is a single
            // line.
            builder["indentation"] = "";
            builder["commentStyle"] = "None";
            // 17 significant digits are enough for a double to read back as exactly the same
            // value.
            builder["precision"] = 17;
            builder["emitUTF8"] = true;
            writer.reset(builder.newStreamWriter());
        }
        std::ostringstream out;
        writer->write(v, &out);
        std::string text = std::move(out).str();
        text.push_back('\n');
        return text;
    } catch (...) {
        writer.reset();  // a write cut short may leave state behind in it
        // Still valid JSON with the usual line end, so the caller gets parseable text even after a
        // failure.
        return "null\n";
    }
}

}  // namespace engine::json
