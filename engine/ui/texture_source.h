#pragma once

// Where widgets get their pictures: an art file through the engine's texture
// cache, or a sprite frame by name from the frame cache. A picture whose file is
// missing still has a size (see ArtCatalog), unless missing art is an error.

#include <string>

#include "engine/base/geometry.h"

namespace engine {
class Texture2D;
class SpriteFrame;
}  // namespace engine

namespace engine::ui {

enum class TextureResType { LOCAL = 0, PLIST = 1 };

// A picture a widget shows. Holds a reference to its texture and frame.
class TextureRef {
public:
    TextureRef() = default;
    TextureRef(const TextureRef& other);
    TextureRef& operator=(const TextureRef& other);
    ~TextureRef();

    std::string name;  // as asked for
    TextureResType type = TextureResType::LOCAL;
    Size size;
    bool placeholder = false;  // no art file (or no frame) behind it

    Texture2D* texture() const { return texture_; }
    SpriteFrame* frame() const { return frame_; }
    void set(Texture2D* texture, SpriteFrame* frame);

private:
    Texture2D* texture_ = nullptr;
    SpriteFrame* frame_ = nullptr;
};

// Resolves a picture; false (with one log line) when the name is refused or,
// with missing art as an error, when the art is missing.
bool resolveTexture(const std::string& name, TextureResType type, TextureRef* out);

// Makes the engine's texture cache size art through the art catalogue: a PNG
// file found through the search paths gives its own size, a missing one the
// size the art manifest lists (or its default), and with missing art as an
// error a missing file is refused. "art_manifest.json" is read through the
// search paths the first time a picture is sized once they hold it. Installed
// when the program starts (whenever the UI layer is linked in); call it again
// after replacing the cache's hooks.
void installTextureStore();
// Forgets the manifest that was read, the catalogue's entries and every cached texture, so
// the next picture sized reads the manifest of the search paths again (tests that change
// the search paths between cases in one process).
void resetTextureStore();

}  // namespace engine::ui
