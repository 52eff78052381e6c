/*
 * Formats numbers and short texts into fixed buffers held inside the object. The number
 * constructors print through a temporary va_ and pass the result to setNumber, the text ones go
 * through setText, and all of them first delegate to the default constructor, so the buffer starts
 * zeroed. length_ counts the terminating zero for texts but not for numbers.
 */
#include "core/type_conv.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

va_::va_(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer_, sizeof(buffer_), format, args);
    va_end(args);
    // After a failed format the buffer cannot be relied on, so it is emptied; a result that is too
    // long was already cut and terminated by vsnprintf.
    if (n < 0) buffer_[0] = '\0';
}

TypeConv::TypeConv() : kind_(KindNil), length_(0) {
    std::memset(text_, 0, sizeof(text_));
}

TypeConv::TypeConv(int v) : TypeConv() {
    setNumber(KindInt, va_("%d", v));
}
TypeConv::TypeConv(long v) : TypeConv() {
    setNumber(KindInt, va_("%ld", v));
}
TypeConv::TypeConv(long long v) : TypeConv() {
    setNumber(KindInt, va_("%lld", v));
}
TypeConv::TypeConv(unsigned int v) : TypeConv() {
    setNumber(KindUnsigned, va_("%d", (int)v));
}
TypeConv::TypeConv(unsigned long v) : TypeConv() {
    setNumber(KindUnsigned, va_("%ld", (long)v));
}
TypeConv::TypeConv(float v) : TypeConv() {
    setNumber(KindReal, va_("%f", (double)v));
}
TypeConv::TypeConv(double v) : TypeConv() {
    setNumber(KindReal, va_("%f", v));
}

TypeConv::TypeConv(const char* text) : TypeConv() {
    kind_ = KindText;
    if (text == nullptr) {
        // The buffer is already zeroed, so null becomes the empty text with length 1.
        length_ = 1;
        return;
    }
    setText(text, std::strlen(text));
}

TypeConv::TypeConv(const std::string& text) : TypeConv() {
    kind_ = KindText;
    setText(text.c_str(), text.size());
}

TypeConv::TypeConv(const TypeConv& other) : TypeConv() {
    *this = other;
}

const TypeConv& TypeConv::GetNil() {
    // Allocated once and never deleted, so the reference stays valid even while other statics are
    // destroyed.
    static const TypeConv* nil = new TypeConv();
    return *nil;
}

TypeConv& TypeConv::operator=(const TypeConv& other) {
    if (this != &other) {
        std::memcpy(text_, other.text_, sizeof(text_));
        kind_ = other.kind_;
        length_ = other.length_;
    }
    return *this;
}

void TypeConv::setNumber(Kind kind, const char* formatted) {
    kind_ = kind;
    size_t n = std::strlen(formatted);
    if (n >= sizeof(text_)) n = sizeof(text_) - 1;
    std::memcpy(text_, formatted, n);
    text_[n] = '\0';
    // The number 42 gets length 2 here, while the text "42" gets 3 in setText.
    length_ = (short)n;
}

void TypeConv::setText(const char* text, size_t size) {
    if (size >= sizeof(text_)) {
        // Too long for the value: the empty text.
        text_[0] = '\0';
        length_ = 1;
        return;
    }
    std::memcpy(text_, text, size);
    text_[size] = '\0';
    length_ = (short)(size + 1);
}
