/*
 * Keeps a number or a short text as characters in a fixed buffer, together with its kind and
 * length. Number constructors format through a temporary va_, whose buffer lives until the
 * setNumber call has copied it; text constructors copy through setText. Delegating to the default
 * constructor first guarantees a zeroed buffer. For texts length_ includes the terminating zero,
 * for numbers it does not.
 */
#include "core/typeconv.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

va_::va_(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer_, sizeof(buffer_), format, args);
    va_end(args);
    // vsnprintf cuts and terminates a long result by itself; only a failed format needs the buffer
    // emptied by hand.
    if (n < 0) buffer_[0] = '\0';
}

CTypeConv::CTypeConv() : kind_(KindNil), length_(0) {
    std::memset(text_, 0, sizeof(text_));
}

CTypeConv::CTypeConv(int v) : CTypeConv() {
    setNumber(KindInt, va_("%d", v));
}
CTypeConv::CTypeConv(long v) : CTypeConv() {
    setNumber(KindInt, va_("%ld", v));
}
CTypeConv::CTypeConv(long long v) : CTypeConv() {
    setNumber(KindInt, va_("%lld", v));
}
CTypeConv::CTypeConv(unsigned int v) : CTypeConv() {
    setNumber(KindUnsigned, va_("%d", (int)v));
}
CTypeConv::CTypeConv(unsigned long v) : CTypeConv() {
    setNumber(KindUnsigned, va_("%ld", (long)v));
}
CTypeConv::CTypeConv(float v) : CTypeConv() {
    setNumber(KindReal, va_("%f", (double)v));
}
CTypeConv::CTypeConv(double v) : CTypeConv() {
    setNumber(KindReal, va_("%f", v));
}

CTypeConv::CTypeConv(const char* text) : CTypeConv() {
    kind_ = KindText;
    if (text == nullptr) {
        // Null is kept as an empty text: the zeroed buffer already holds it, and 1 counts its
        // terminator.
        length_ = 1;
        return;
    }
    setText(text, std::strlen(text));
}

CTypeConv::CTypeConv(const std::string& text) : CTypeConv() {
    kind_ = KindText;
    setText(text.c_str(), text.size());
}

CTypeConv::CTypeConv(const CTypeConv& other) : CTypeConv() {
    *this = other;
}

const CTypeConv& CTypeConv::GetNil() {
    // Created on first use and never deleted, so references to it outlive all static objects.
    static const CTypeConv* nil = new CTypeConv();
    return *nil;
}

CTypeConv& CTypeConv::operator=(const CTypeConv& other) {
    if (this != &other) {
        // Copies the whole buffer whatever the length, so the bytes behind the text match as well.
        std::memcpy(text_, other.text_, sizeof(text_));
        kind_ = other.kind_;
        length_ = other.length_;
    }
    return *this;
}

void CTypeConv::setNumber(Kind kind, const char* formatted) {
    kind_ = kind;
    size_t n = std::strlen(formatted);
    if (n >= sizeof(text_)) n = sizeof(text_) - 1;
    std::memcpy(text_, formatted, n);
    text_[n] = '\0';
    // The number 7 has length 1, the text "7" has length 2.
    length_ = (short)n;
}

void CTypeConv::setText(const char* text, size_t size) {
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
