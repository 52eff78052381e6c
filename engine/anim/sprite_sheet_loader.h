#pragma once

// Reads our sprite-sheet files into the sprite-frame cache.

#include <string>

namespace engine {
class SpriteFrameCache;
}

namespace engine::anim {

// Reads `sheetFile` through the search paths and adds its frames to `cache`.
// `textureOverride`, when not empty, replaces the sheet's own texture. A missing
// or broken sheet returns false and is logged once per file. The frames of a
// texture that is missing still come with their declared sizes.
bool loadSheetFile(const std::string& sheetFile, SpriteFrameCache& cache,
                   const std::string& textureOverride = "");

// The same on the shared cache, marking the sheet loaded on success.
bool loadSheet(const std::string& sheetFile, const std::string& textureOverride = "");
bool isSheetLoaded(const std::string& sheetFile);

// Makes loadSheetFile the shared cache's sheet loader (idempotent).
void installSheetLoader();

}  // namespace engine::anim
