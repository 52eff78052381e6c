#pragma once

// A sprite sheet: a property list of our own schema naming a texture and the
// frames cut from it. The format is documented in docs/animation-format.md.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::anim {

inline constexpr int kMaxSheetFrames = 10000;

struct SheetFrame {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0;  // rectangle in texture pixels, origin top left
};

struct SheetData {
    std::string texture;  // search-path name of the image; may be empty (frames without art)
    float textureWidth = 0, textureHeight = 0;
    std::vector<SheetFrame> frames;  // explicit frames first, then each sequence in order
};

// The name a generated sequence gives frame `number`: prefix + number padded
// with zeros to `digits` (0: plain decimal) + suffix. "boom", 7, 4, ".png" -> "boom0007.png".
std::string sequenceFrameName(std::string_view prefix, int number, int digits, std::string_view suffix);

// Reads a sheet from the bytes of its property-list file (XML form). `source`
// names the file in messages. On failure returns nothing and, when `error` is
// given, a message naming the file and the place.
std::optional<SheetData> parseSheet(std::string_view bytes, const std::string& source,
                                    std::string* error = nullptr);

}  // namespace engine::anim
