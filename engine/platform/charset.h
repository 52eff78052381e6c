#pragma once

// Character-set conversion over glibc iconv (the tables' GB2312 texts to UTF-8).
// Converters are opened by the pair of charset names and kept for the run.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::charset {

// The converter from one charset to another: the same handle for the same pair
// (cached under from + "_" + to), or -1 when the pair cannot be opened (not
// cached, so it is tried again next time). Both names null closes every cached
// converter and returns -1; one of them null returns -1.
int openConverter(const char* from, const char* to);

// Converts all of input with the converter into out, which holds outSize bytes:
// the result and its terminating zero (so at most outSize - 1 bytes of text).
// False, with out holding "", on a bad handle, a sequence that is not valid in the
// source charset, a sequence cut off at the end, or a result that does not fit.
// *written (optional) gets the length of the result.
bool convert(int handle, std::string_view input, char* out, std::size_t outSize,
             std::size_t* written = nullptr);

// Closes every cached converter (what openConverter(nullptr, nullptr) does).
void closeAll();

// How many converters are open (for tests).
std::size_t openCount();

// Convenience: GB2312 to UTF-8 into a string; false on failure.
bool gb2312ToUtf8(std::string_view input, std::string* out);

// The text with every byte sequence that is not valid UTF-8 (a stray byte, a sequence cut
// short, an overlong form, a surrogate, a code point above U+10FFFF) replaced by U+FFFD, one
// for each maximal invalid piece. Valid text comes back unchanged.
std::string validUtf8(std::string_view text);

}  // namespace engine::charset
