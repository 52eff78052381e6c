/*
 * Turns a sheet on disk into sprite frames: the bytes are read and parsed, a texture is found or
 * made, and the parsed rectangles go into the cache under their own names. loadSheet wraps
 * loadSheetFile with the shared cache's loaded mark, which loadSheetFile itself neither checks nor
 * sets. A failed read or parse returns before the cache is touched.
 */
#include "engine/anim/sprite_sheet_loader.h"

#include <set>

#include "engine/anim/anim_platform.h"
#include "engine/anim/sheet_data.h"
#include "engine/base/log.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture.h"

namespace engine::anim {

namespace {
// Keyed by file, not by message: a sheet first reported missing and later found broken logs just
// the first problem.
void logOnce(const std::string& sheetFile, const std::string& message) {
    static std::set<std::string> logged;
    if (logged.insert(sheetFile).second) logf(LogLevel::Error, "sprite sheet: %s", message.c_str());
}
}  // namespace

bool loadSheetFile(const std::string& sheetFile, SpriteFrameCache& cache,
                   const std::string& textureOverride) {
    std::optional<std::string> bytes = readAnimAsset(sheetFile);
    if (!bytes) {
        logOnce(sheetFile, "\"" + sheetFile + "\" is missing or unreadable");
        return false;
    }
    std::string error;
    std::optional<SheetData> sheet = parseSheet(*bytes, sheetFile, &error);
    if (!sheet) {
        logOnce(sheetFile, error);
        return false;
    }
    const std::string& textureName = textureOverride.empty() ? sheet->texture : textureOverride;
    Texture2D* texture = nullptr;
    if (!textureName.empty()) {
        texture = TextureCache::getInstance()->addImage(textureName);
    }
    if (!texture) {
        // No art named (or refused): the frames keep their sizes on a blank texture.
        texture = Texture2D::create(textureName.empty() ? sheetFile : textureName,
                                    Size(sheet->textureWidth, sheet->textureHeight), true);
    }
    for (const SheetFrame& f : sheet->frames) {
        Rect rect(f.x, f.y, f.width, f.height);
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, rect, false, Vec2(0, 0), Size(f.width, f.height));
        // A frame that could not be made is skipped, and the load still counts as a success.
        if (frame) cache.addSpriteFrame(frame, f.name);
    }
    return true;
}

bool loadSheet(const std::string& sheetFile, const std::string& textureOverride) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // A sheet already marked returns here, so a textureOverride given then has no effect.
    if (cache->isSpriteFramesWithFileLoaded(sheetFile)) return true;
    if (!loadSheetFile(sheetFile, *cache, textureOverride)) return false;
    // Marked after success alone, so a failed sheet is read again on the next call.
    cache->markSheetLoaded(sheetFile);
    return true;
}

bool isSheetLoaded(const std::string& sheetFile) {
    return SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheetFile);
}

void installSheetLoader() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The callback passes no override, so sheets loaded through it use the texture they name.
    SpriteFrameCache::getInstance()->setSheetLoader(
        [](const std::string& sheetFile, SpriteFrameCache& cache) {
            return loadSheetFile(sheetFile, cache);
        });
}

}  // namespace engine::anim
