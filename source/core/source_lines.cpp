/*
 * Turns one source string into numbered lines, taking it either as the name of a file or as the
 * text itself. NamesFile makes that choice for both Size and Get, so the two agree on how a source
 * is read. Get falls back to splitting the string when the named file cannot be opened.
 */
#include "core/source_lines.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/base_function.h"

bool SourceLines::NamesFile(const char* source) {
    if (source == nullptr) return false;
    // Only a source without line breaks can name a file.
    bool mayBePath = source[0] != '\0' && std::strpbrk(source, "\r\n") == nullptr;
    return mayBePath && BaseFunction::isFileExist(source);
}

long long SourceLines::Size(const char* source) {
    if (source == nullptr) return 0;
    if (NamesFile(source)) {
        // The error_code overload reports a failed query instead of throwing, and the size is then
        // 0.
        std::error_code error;
        std::uintmax_t bytes = std::filesystem::file_size(source, error);
        return error ? 0 : static_cast<long long>(bytes);
    }
    return static_cast<long long>(std::strlen(source));
}

SourceLines SourceLines::Get(const char* source) {
    SourceLines out;
    if (source == nullptr) source = "";
    if (NamesFile(source)) {
        FILE* f = std::fopen(source, "rb");
        if (f != nullptr) {
            out.fromFile = true;
            std::vector<char> buffer(4096 + 1);
            int number = 0;
            for (;;) {
                int n = BaseFunction::ReadLine(f, buffer.data(), 4096);
                if (n == -2) {
                    out.readError = true;
                    break;
                }
                if (n == -1) break;
                // Counted before the skip below, so a dropped empty or over-long line still uses
                // up its number.
                ++number;
                if (n == 0 || n >= 4096) continue;
                out.lines.push_back(SourceLine{std::string(buffer.data(), (size_t)n), number});
            }
            std::fclose(f);
            return out;
        }
    }
    std::string text(source);
    std::vector<std::string> pieces;
    BaseFunction::SplitString(text, text.find("\r\n") != std::string::npos ? "\r\n" : "\n", pieces);
    out.lines.reserve(pieces.size());
    int number = 0;
    for (std::string& piece : pieces) out.lines.push_back(SourceLine{std::move(piece), ++number});
    // The size test keeps a lone empty piece from counting as a source that ended with a line
    // break.
    out.trailingEmpty = pieces.size() > 1 && out.lines.back().text.empty();
    return out;
}
