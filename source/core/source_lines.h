#pragma once

#include <string>
#include <vector>

// The lines of a table or INI source, shared by both readers: the lines of the
// file the source names when it can be opened, else the source text itself split
// at its line breaks ("\r\n" when it holds one anywhere, else "\n").
struct SourceLine {
    std::string text;
    int number = 0;  // 1-based line number in the source, for messages
};

struct SourceLines {
    std::vector<SourceLine> lines;
    bool fromFile = false;
    // The source text ended with a line break, so its last line is the empty piece
    // behind it (that one ends a table without being worth a message).
    bool trailingEmpty = false;
    // The file could not be read to its end (a read error).
    bool readError = false;

    static SourceLines Get(const char* source);
    // The bytes Get would read: the size of the file the source names, else the text's.
    static long long Size(const char* source);
    // The source names an existing file (it holds no line break); false for null.
    static bool NamesFile(const char* source);
};
