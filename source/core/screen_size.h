#pragma once

#include "core/singleton.h"
#include "engine/base/geometry.h"

// The game size every screen places things by: the design width of 1280 and the height
// adapted to the screen's shape, with the height scale (that height / 720) used to place
// things vertically. The game manager adapts it once at launch; the battle and the windows
// read it here.
class ScreenSize : public Singleton<ScreenSize> {
public:
    // The design size the layouts are made for.
    static constexpr float kDesignWidth = 1280.0f;
    static constexpr float kDesignHeight = 720.0f;

    // Adapts the design size to the frame: the width stays, the height follows the frame's
    // aspect ratio (an empty frame keeps the design's). designSize is overwritten with the
    // result.
    void adapt(engine::Size& designSize, engine::Size frame);

    const engine::Size& getGameSize() const { return gameSize; }
    const engine::Size& getFrameSize() const { return frameSize; }
    float getGameHeightScale() const { return heightScale; }

private:
    engine::Size gameSize{kDesignWidth, kDesignHeight};
    engine::Size frameSize{kDesignWidth, kDesignHeight};
    float heightScale = 1.0f;
};
