#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The game's free-standing helpers.
class BaseFunction {
public:
    // A random int in [a, b], both ends included; bounds given the wrong way round
    // are swapped. Draws from the game's one random source.
    static int Random(int a, int b);

    // Splits text at every separator; every piece counts, empty ones included, and
    // a text without the separator is one piece. out is cleared first.
    static void SplitString(const std::string& text, const std::string& separator,
                            std::vector<std::string>& out);
    // Replaces every occurrence of find (not empty) in text; the replacements are
    // not searched again. Returns text.
    static std::string& StringReplace(std::string& text, const std::string& find,
                                      const std::string& replacement);
    // A copy without the bytes 0 to 32 at both ends.
    static std::string MakeStringClean(const std::string& text);
    // True when the file can be opened for reading.
    static bool isFileExist(const char* path);
    static bool isFileExist(const std::string& path) { return isFileExist(path.c_str()); }
    // Reads one line of at most max characters into buffer (which holds max + 1):
    // the number stored, -1 at the end of the file, -2 on a read error.
    static int ReadLine(FILE* file, char* buffer, int max);
    // 0 when both times fall on the same local date, else (b - a) / 86400 + 1.
    static int checkTimePassDay(int a, int b);
    // b - a, or 0 when that is negative.
    static int GetTimeDiff(int a, int b);
};
