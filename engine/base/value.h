#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
// Ordered by key, so iteration is the same on every run.
using ValueMap = std::map<std::string, Value>;
using ValueMapIntKey = std::map<int, Value>;

// A small variant: nothing, int, double, bool, text, vector or map. Conversions
// between the scalar kinds never fail: text that is not a number reads as 0.
class Value {
public:
    enum class Type { NONE, INTEGER, DOUBLE, BOOLEAN, STRING, VECTOR, MAP };

    Value() = default;
    Value(int v) : type_(Type::INTEGER), int_(v) {}
    Value(unsigned v) : type_(Type::INTEGER), int_(static_cast<long long>(v)) {}
    Value(long long v) : type_(Type::INTEGER), int_(v) {}
    Value(float v) : type_(Type::DOUBLE), double_(v) {}
    Value(double v) : type_(Type::DOUBLE), double_(v) {}
    Value(bool v) : type_(Type::BOOLEAN), bool_(v) {}
    Value(const char* v) : type_(Type::STRING), string_(v ? v : "") {}
    Value(std::string v) : type_(Type::STRING), string_(std::move(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);
    Value(const Value& other);
    Value(Value&& other) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept = default;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }

    int asInt() const;
    long long asInt64() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    double asDouble() const;
    bool asBool() const;
    // Numbers in their shortest decimal text, bools as "true"/"false".
    std::string asString() const;
    // An empty container when the value holds another kind.
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    static const Value Null;

private:
    Type type_ = Type::NONE;
    long long int_ = 0;
    double double_ = 0;
    bool bool_ = false;
    std::string string_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace engine
