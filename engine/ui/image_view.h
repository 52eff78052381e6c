#pragma once

#include <string>

#include "engine/ui/texture_source.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A picture from an art file or a sprite frame. Its size follows the picture
// unless content adaptation is switched off (ignoreContentAdaptWithSize(false)).
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // False (the old picture kept) for an empty name, a refused name, or missing
    // art while missing art is an error.
    virtual bool loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return texture_.name; }
    TextureResType getTextureResType() const { return texture_.type; }
    bool hasTexture() const { return !texture_.name.empty(); }
    // The picture has no art behind it (it has its listed or default size).
    bool isPlaceholderTexture() const { return texture_.placeholder; }
    const Size& getTextureSize() const { return texture_.size; }
    const TextureRef& textureRef() const { return texture_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    Size getVirtualRendererSize() const override { return texture_.size; }

    // Public for createObject; use create().
    ImageView() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void setTextureRef(const TextureRef& ref);

private:
    TextureRef texture_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine::ui
