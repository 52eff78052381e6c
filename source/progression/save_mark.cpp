/*
 * Hashes a store's values into one 64-bit number and compares it with the number of the last save
 * handed over; when they match, the autosave is skipped as long as saveFileCurrent still vouches
 * for the path.
 */
#include "save_mark.h"

#include <cstring>

#include "save_file.h"

void SaveMark::Print::mixBytes(const void* bytes, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
}

void SaveMark::Print::mixInt(std::int64_t v) {
    mixBytes(&v, sizeof v);
}

void SaveMark::Print::mixDouble(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    mixBytes(&bits, sizeof bits);
}

void SaveMark::Print::mixText(std::string_view text) {
    // The length first, so "ab"+"c" and "a"+"bc" differ.
    mixInt(static_cast<std::int64_t>(text.size()));
    mixBytes(text.data(), text.size());
}

void SaveMark::saved(const Print& print, const std::string& path) {
    marked = true;
    lastPrint = print.value();
    lastFollowedClock = print.hasClockStamp();
    lastClockStamp = print.latestClockStamp();
    if (lastPath != path) lastPath = path;
}

bool SaveMark::unchanged(const Print& print) const {
    if (!marked || print.value() != lastPrint) return false;
    // Both prints must have left a clock stamp out for the two to be compared. Saved at 1000, a
    // print at 1599 still passes, while one at 1600 is 600 ahead and forces a save.
    if (print.hasClockStamp() && lastFollowedClock &&
        print.latestClockStamp() - lastClockStamp >= kClockStampRefresh)
        return false;
    return saveFileCurrent(lastPath);
}
