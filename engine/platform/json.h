#pragma once

// JSON helpers over jsoncpp that never throw. jsoncpp's own accessors (asInt,
// operator[] on a value of the wrong kind) throw or assert; the game reads save
// texts and layout files only through these.

#include <json/json.h>
#include <string>
#include <string_view>

namespace engine::json {

// Parses text into out. False (and out null) when it does not parse, including
// trailing garbage after the value. Never throws.
bool parse(std::string_view text, Json::Value* out);
// As parse, and logs one line naming what was read (e.g. a file) when it fails.
bool parse(std::string_view text, Json::Value* out, const char* what);

// The member key of an object; a null value when v is not an object or has no
// such member.
const Json::Value& member(const Json::Value& v, const char* key);
// Element i of an array; a null value when v is not an array or i is out of range.
const Json::Value& element(const Json::Value& v, Json::ArrayIndex i);
// Number of elements of an array; 0 for anything else (null included).
Json::ArrayIndex size(const Json::Value& v);

// A value read as a type. Numbers convert between integer and real (a real is
// truncated toward zero; one outside the int range reads as 0), true and false
// read as 1 and 0; anything else (text, null, array, object) reads as 0, 0.0 or "".
int toInt(const Json::Value& v);
std::int64_t toInt64(const Json::Value& v);
double toDouble(const Json::Value& v);
bool toBool(const Json::Value& v);           // a number other than 0, or true
std::string toString(const Json::Value& v);  // only text reads as text

// Member getters: the typed conversion of member(v, key).
int getInt(const Json::Value& v, const char* key);
std::int64_t getInt64(const Json::Value& v, const char* key);
double getDouble(const Json::Value& v, const char* key);
bool getBool(const Json::Value& v, const char* key);
std::string getString(const Json::Value& v, const char* key);

// The compact form the save files use: no spaces, no line breaks inside, one
// newline at the end. Members of an object come in key order. A null value (an
// empty list in the saves) is written as "null\n". Reals keep 17 significant
// digits, so they read back unchanged.
std::string writeCompact(const Json::Value& v);

}  // namespace engine::json
