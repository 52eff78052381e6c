#include "engine/ui/texture_source.h"

#include "engine/base/log.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture.h"
#include "engine/ui/art_catalog.h"
#include "engine/ui/asset_files.h"

namespace engine::ui {

TextureRef::TextureRef(const TextureRef& other)
    : name(other.name), type(other.type), size(other.size), placeholder(other.placeholder) {
    set(other.texture_, other.frame_);
}

TextureRef& TextureRef::operator=(const TextureRef& other) {
    if (this == &other) return *this;
    name = other.name;
    type = other.type;
    size = other.size;
    placeholder = other.placeholder;
    set(other.texture_, other.frame_);
    return *this;
}

TextureRef::~TextureRef() {
    set(nullptr, nullptr);
}

void TextureRef::set(Texture2D* texture, SpriteFrame* frame) {
    assignRetained(texture_, texture);
    assignRetained(frame_, frame);
}

namespace {

// Whether the manifest has been read (resetTextureStore forgets it).
bool manifestLoaded = false;

// The manifest is read the first time a picture is sized once the search paths hold it.
void ensureManifest() {
    bool& loaded = manifestLoaded;
    if (loaded || !assetExists("art_manifest.json")) return;
    loaded = true;
    ArtCatalog::instance().loadManifest("art_manifest.json");
    ArtCatalog& art = ArtCatalog::instance();
    TextureCache::getInstance()->setDefaultSize(Size(art.defaultWidth(), art.defaultHeight()));
}

// Installed when the program starts, so every texture (sprites too) is sized
// the same way from the first one on.
const bool kInstalledAtStart = (installTextureStore(), true);

}  // namespace

void resetTextureStore() {
    manifestLoaded = false;
    ArtCatalog& art = ArtCatalog::instance();
    art.clear();
    TextureCache* cache = TextureCache::getInstance();
    cache->removeAllTextures();
    cache->setDefaultSize(Size(art.defaultWidth(), art.defaultHeight()));
}

void installTextureStore() {
    TextureCache* cache = TextureCache::getInstance();
    cache->setSizeProvider([](const std::string& path, Size* size) {
        ensureManifest();
        ArtCatalog& art = ArtCatalog::instance();
        // A refused name is logged here; a strict catalogue answers only for real
        // files. The missing-art handler then refuses both.
        ArtInfo info;
        if (!art.describe(path, &info)) return false;
        if (info.source == ArtInfo::Source::Default) return false;
        *size = Size(info.width, info.height);
        return true;
    });
    cache->setMissingArtHandler([](const std::string& path) {
        return isSafeAssetName(path) && !ArtCatalog::instance().missingArtIsError();
    });
    cache->setDefaultSize(
        Size(ArtCatalog::instance().defaultWidth(), ArtCatalog::instance().defaultHeight()));
}

bool resolveTexture(const std::string& name, TextureResType type, TextureRef* out) {
    (void)kInstalledAtStart;
    ArtCatalog& art = ArtCatalog::instance();
    TextureRef ref;
    ref.name = name;
    ref.type = type;
    if (type == TextureResType::PLIST) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            ref.set(frame->getTexture(), frame);
            ref.size = frame->getOriginalSize();
            if (ref.size.width <= 0 || ref.size.height <= 0) ref.size = frame->getRect().size;
            ref.placeholder = frame->getTexture() && frame->getTexture()->isPlaceholder();
        } else if (art.missingArtIsError()) {
            logf(LogLevel::Error, "sprite frame %s: missing", name.c_str());
            return false;
        } else {
            ref.size = Size(art.defaultWidth(), art.defaultHeight());
            ref.placeholder = true;
        }
    } else {
        TextureCache* cache = TextureCache::getInstance();
        cache->setDefaultSize(Size(art.defaultWidth(), art.defaultHeight()));
        Texture2D* texture = cache->addImage(name);
        // The catalogue has logged why (a refused name, or missing art as an error).
        if (!texture) return false;
        ref.set(texture, nullptr);
        ref.size = texture->getContentSize();
        ref.placeholder = texture->isPlaceholder() || !assetExists(name);
    }
    if (out) *out = ref;
    return true;
}

}  // namespace engine::ui
