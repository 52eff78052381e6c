/*
 * Small helpers for random numbers, text, line reading and times that keep no state of their own.
 * Random advances GameRandom, and the day check depends on the local time zone. Failures come back
 * as a result value such as false or -2.
 */
#include "core/base_function.h"

#include <ctime>

#include "core/game_random.h"

int BaseFunction::Random(int a, int b) {
    // Equal bounds return without a draw, so the random sequence does not move.
    if (a == b) return b;
    if (b < a) {
        int t = a;
        a = b;
        b = t;
    }
    // Counted in 64 bits because the span of the full int range does not fit an int; bounds 3 and
    // 5 give 3.
    long long span = (long long)b - (long long)a + 1;
    long long r = GameRandom::next();
    return (int)((long long)a + r % span);
}

void BaseFunction::SplitString(const std::string& text, const std::string& separator,
                               std::vector<std::string>& out) {
    out.clear();
    if (separator.empty()) {
        out.push_back(text);
        return;
    }
    size_t pos = text.find(separator, 0);
    if (pos == std::string::npos) {
        // An empty text also ends here as one empty piece, so out is never left empty.
        out.push_back(text);
        return;
    }
    size_t start = 0;
    while (pos != std::string::npos) {
        out.push_back(text.substr(start, pos - start));
        start = pos + separator.size();
        pos = text.find(separator, start);
    }
    out.push_back(text.substr(start));
}

std::string& BaseFunction::StringReplace(std::string& text, const std::string& find,
                                         const std::string& replacement) {
    if (find.empty()) return text;
    size_t pos = text.find(find, 0);
    while (pos != std::string::npos) {
        text.replace(pos, find.size(), replacement);
        // The search resumes behind the inserted text, so replacing "a" by "aa" cannot loop
        // forever.
        pos = text.find(find, pos + replacement.size());
    }
    return text;
}

std::string BaseFunction::MakeStringClean(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (unsigned char)text[begin] <= 32) ++begin;
    while (end > begin && (unsigned char)text[end - 1] <= 32) --end;
    return text.substr(begin, end - begin);
}

bool BaseFunction::isFileExist(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

int BaseFunction::ReadLine(FILE* file, char* buffer, int max) {
    if (file == nullptr || buffer == nullptr || max < 0) return -2;
    int stored = 0;
    bool consumed = false;
    // A newline or zero byte ends the line unstored, and an empty line returns 0, not -1. When max
    // is reached first, the rest of the line stays in the file for the next call.
    while (stored < max) {
        int c = std::fgetc(file);
        if (c == EOF) {
            if (std::ferror(file)) return -2;
            if (!consumed) return -1;
            break;
        }
        consumed = true;
        if (c == 10 || c == 0) break;
        if (c == 12 || c == 26) {
            buffer[stored++] = (char)c;
            break;
        }
        if (c == 13) continue;
        buffer[stored++] = (char)c;
    }
    buffer[stored] = '\0';
    return stored;
}

int BaseFunction::checkTimePassDay(int a, int b) {
    time_t ta = (time_t)a;
    time_t tb = (time_t)b;
    struct tm la {};
    struct tm lb {};
    localtime_r(&ta, &la);
    localtime_r(&tb, &lb);
    if (la.tm_year == lb.tm_year && la.tm_mon == lb.tm_mon && la.tm_mday == lb.tm_mday) return 0;
    // From 23:00 to 01:00 the next day is 7200 seconds, so 0 full days plus 1 gives 1.
    return (int)(((long long)b - (long long)a) / 86400 + 1);
}

int BaseFunction::GetTimeDiff(int a, int b) {
    long long d = (long long)b - (long long)a;
    return d < 0 ? 0 : (int)d;
}
