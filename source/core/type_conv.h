#pragma once

#include <string>

// One printf-style text of at most 511 characters (longer results are cut).
class va_ {
public:
    va_(const char* format, ...) __attribute__((format(printf, 2, 3)));
    operator char const*() const { return buffer_; }
    const char* c_str() const { return buffer_; }

private:
    char buffer_[512];
};

// A number or a text held as a text of at most 1023 characters; toString gives a
// number's decimal text, the usual way to build ids and keys.
class TypeConv {
public:
    enum Kind : unsigned char { KindNil = 0, KindText = 1, KindInt = 2, KindUnsigned = 3, KindReal = 4 };

    TypeConv();
    TypeConv(int v);
    TypeConv(long v);
    TypeConv(long long v);
    TypeConv(unsigned int v);
    TypeConv(unsigned long v);
    TypeConv(float v);
    TypeConv(double v);
    // A text of 1024 characters or more yields the empty text.
    TypeConv(const char* text);
    TypeConv(const std::string& text);

    static const TypeConv& GetNil();

    TypeConv& operator=(const TypeConv& other);
    TypeConv(const TypeConv& other);

    std::string toString() const { return std::string(text_); }
    const char* c_str() const { return text_; }
    unsigned char kind() const { return kind_; }
    short length() const { return length_; }

private:
    void setNumber(Kind kind, const char* formatted);
    void setText(const char* text, size_t size);

    char text_[1024];
    unsigned char kind_;
    short length_;
};
