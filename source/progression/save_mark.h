#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// What a store's last save was, so the ten-second autosave can pass over a store with nothing
// new without writing anything: building the JSON and the property list of an unchanged file
// only to find its bytes equal to the file's is what made a battle frame allocate.
//
// A store reads its saved values into a Print through the same field list its save writes
// (so the two cannot drift apart), and marks each save it hands over (SaveMark::saved). Its
// autosave saves only when the print differs from the last one saved or the file no longer
// holds that save (saveFileCurrent: a failed write, a file moved aside or deleted). Every
// other save of a store still writes at once, whatever the print.
class SaveMark {
public:
    // FNV-1a over the values, in order; the keys are the writer's and are left out.
    class Print {
    public:
        template <class T>
        void operator()(const char* /*key*/, const T& value) {
            add(value);
        }
        // A time stamp that, while followsClock, is only set to the clock every tick (the
        // energy's while it is full, the slot plays' while they are full): no news then, so it
        // is left out; the file still gets its value whenever anything else is saved, and at
        // the latest once the clock has moved kClockStampRefresh on from the saved value.
        template <class T>
        void stamp(const char* /*key*/, const T& value, bool followsClock) {
            if (!followsClock) {
                add(value);
                return;
            }
            double at = static_cast<double>(value);
            if (!followsClockStamp || at > clockStamp) clockStamp = at;
            followsClockStamp = true;
        }
        template <class T>
        void add(const T& value) {
            if constexpr (std::is_same_v<T, bool>) {
                mixInt(value ? 1 : 0);
            } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
                mixInt(static_cast<std::int64_t>(value));
            } else if constexpr (std::is_floating_point_v<T>) {
                mixDouble(static_cast<double>(value));
            } else {
                mixText(std::string_view(value));
            }
        }
        // A list: its length, each entry's fields(print, entry), the number of kept entries.
        template <class List, class Fields>
        void list(const List& items, std::size_t kept, Fields fields) {
            add(items.size());
            for (const auto& item : items) fields(*this, *item);
            add(kept);
        }
        std::uint64_t value() const { return hash; }
        // The latest stamp left out for following the clock, if any was.
        bool hasClockStamp() const { return followsClockStamp; }
        double latestClockStamp() const { return clockStamp; }

    private:
        void mixInt(std::int64_t v);
        void mixDouble(double v);
        void mixText(std::string_view text);
        void mixBytes(const void* bytes, std::size_t n);
        std::uint64_t hash = 14695981039346656037ull;
        bool followsClockStamp = false;
        double clockStamp = 0.0;
    };

    // How far (in seconds) a stamp that follows the clock may run ahead of the file's before an
    // autosave writes it anyway. The file's stamp is how long the player has been waiting when
    // the game comes back after a kill: it must not fall far behind, yet refreshing it every
    // ten seconds would rebuild the file in a battle frame every ten seconds.
    static constexpr double kClockStampRefresh = 600.0;

    // The save of path with this print was handed over (writeSaveFile took it).
    void saved(const Print& print, const std::string& path);
    // Whether an autosave of a store whose print is now this one has nothing to write.
    bool unchanged(const Print& print) const;

private:
    bool marked = false;
    std::uint64_t lastPrint = 0;
    bool lastFollowedClock = false;
    double lastClockStamp = 0.0;
    std::string lastPath;
};
