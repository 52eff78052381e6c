#pragma once

#include <string>

#include "engine/ui/texture_source.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A progress bar: a picture shown from one side up to a percentage.
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT = 0, RIGHT = 1 };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& file, float percent = 0,
                              TextureResType type = TextureResType::LOCAL);
    bool init() override;

    bool loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return texture_.name; }
    bool isPlaceholderTexture() const { return texture_.placeholder; }
    const TextureRef& textureRef() const { return texture_; }

    // Kept between 0 and 100 (a value that is not a number reads as 0); reads back as set.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    // LEFT fills from the left edge, RIGHT from the right edge.
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // The filled part in the bar's own space.
    Rect getFillRect() const;

    Size getVirtualRendererSize() const override { return texture_.size; }

    // Public for createObject; use create().
    LoadingBar() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    TextureRef texture_;
    float percent_ = 100;
    Direction direction_ = Direction::LEFT;
};

}  // namespace engine::ui
