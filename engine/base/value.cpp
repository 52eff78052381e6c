/*
 * Implements a variant whose type tag says which field holds the value. Scalars sit in the object
 * itself, while vectors and maps live on the heap and are copied in depth. The scalar conversions
 * switch on the tag and fall back to zero, false or empty text for kinds they cannot convert. The
 * container accessors differ by constness: reading leaves the value alone, while the mutable forms
 * may change its kind.
 */
#include "engine/base/value.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

const Value Value::Null;

Value::Value(ValueVector v) : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& o)
    : type_(o.type_), int_(o.int_), double_(o.double_), bool_(o.bool_), string_(o.string_) {
    // Copies the container and, through its elements, everything nested in it, so later changes to
    // one value do not show in the other.
    if (o.vector_) vector_ = std::make_unique<ValueVector>(*o.vector_);
    if (o.map_) map_ = std::make_unique<ValueMap>(*o.map_);
}

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // The full copy comes first because the source may be an element of this value's own
        // container, which the move then destroys. If copying throws, this value is still
        // unchanged.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}

Value::~Value() = default;

long long Value::asInt64() const {
    switch (type_) {
        case Type::INTEGER:
            return int_;
        case Type::DOUBLE:
            // Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
            return static_cast<long long>(double_);
        case Type::BOOLEAN:
            return bool_ ? 1 : 0;
        case Type::STRING:
            // Reads the leading number and ignores the rest: "12abc" gives 12, "abc" gives 0.
            return std::strtoll(string_.c_str(), nullptr, 10);
        default:
            return 0;
    }
}

int Value::asInt() const {
    return static_cast<int>(asInt64());
}

double Value::asDouble() const {
    switch (type_) {
        case Type::INTEGER:
            return static_cast<double>(int_);
        case Type::DOUBLE:
            return double_;
        case Type::BOOLEAN:
            return bool_ ? 1.0 : 0.0;
        case Type::STRING:
            return std::strtod(string_.c_str(), nullptr);
        default:
            return 0.0;
    }
}

bool Value::asBool() const {
    switch (type_) {
        case Type::INTEGER:
            return int_ != 0;
        case Type::DOUBLE:
            return double_ != 0.0;
        case Type::BOOLEAN:
            return bool_;
        case Type::STRING:
            // Just these three texts are false. "0.0" is true here, although asDouble reads it as
            // 0.
            return !(string_.empty() || string_ == "0" || string_ == "false");
        default:
            return false;
    }
}

std::string Value::asString() const {
    char buf[64];
    switch (type_) {
        case Type::INTEGER:
            std::snprintf(buf, sizeof buf, "%lld", int_);
            return buf;
        case Type::DOUBLE:
            // 17 significant digits are enough to read the same double back, and %g drops trailing
            // zeros, so 0.5 stays "0.5".
            std::snprintf(buf, sizeof buf, "%.17g", double_);
            return buf;
        case Type::BOOLEAN:
            return bool_ ? "true" : "false";
        case Type::STRING:
            return string_;
        default:
            return std::string();
    }
}

namespace {
// Allocated once and not destroyed, so references handed out stay valid even while static objects
// are torn down at exit.
const ValueVector& emptyVector() {
    static const ValueVector* v = new ValueVector();
    return *v;
}
const ValueMap& emptyMap() {
    static const ValueMap* m = new ValueMap();
    return *m;
}
}  // namespace

const ValueVector& Value::asValueVector() const {
    return vector_ ? *vector_ : emptyVector();
}
ValueVector& Value::asValueVector() {
    // Any other kind is replaced by an empty vector, which discards the old value; use the const
    // form just to look.
    if (type_ != Type::VECTOR) *this = Value(ValueVector{});
    return *vector_;
}
const ValueMap& Value::asValueMap() const {
    return map_ ? *map_ : emptyMap();
}
ValueMap& Value::asValueMap() {
    if (type_ != Type::MAP) *this = Value(ValueMap{});
    return *map_;
}

bool Value::operator==(const Value& o) const {
    // Kinds are not converted for comparison: integer 1 and double 1.0 are unequal.
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::NONE:
            return true;
        case Type::INTEGER:
            return int_ == o.int_;
        case Type::DOUBLE:
            return double_ == o.double_;
        case Type::BOOLEAN:
            return bool_ == o.bool_;
        case Type::STRING:
            return string_ == o.string_;
        case Type::VECTOR:
            // Compares the contents, not the pointers, and descends into nested containers.
            return *vector_ == *o.vector_;
        case Type::MAP:
            return *map_ == *o.map_;
    }
    return false;
}

}  // namespace engine
