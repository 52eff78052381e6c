#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/ui/image_view.h"

namespace engine::ui {

// A picture that takes touches (touch is on from creation), with optional
// pressed and disabled pictures and a title. Its normal picture is the
// ImageView's, so image-view code works on buttons too.
class Button : public ImageView {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;

    bool loadTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL) {
        return loadTexture(file, type);
    }
    bool loadTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    const std::string& getPressedTextureFile() const { return pressed_.name; }
    const std::string& getDisabledTextureFile() const { return disabled_.name; }

    void setTitleText(const std::string& text) { title_ = text; }
    const std::string& getTitleText() const { return title_; }
    void setTitleFontName(const std::string& font) { titleFont_ = font; }
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size) { titleFontSize_ = size; }
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleColor(const Color3B& color) { titleColor_ = color; }
    const Color3B& getTitleColor() const { return titleColor_; }

    // Which picture shows now: disabled, pressed (a touch is down on it) or normal.
    const std::string& getShownTextureFile() const;
    const TextureRef& shownTextureRef() const;

    // Public for createObject; use create().
    Button() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    TextureRef pressed_;
    TextureRef disabled_;
    std::string title_;
    std::string titleFont_;
    float titleFontSize_ = 20;
    Color3B titleColor_ = Color3B::WHITE;
};

}  // namespace engine::ui
