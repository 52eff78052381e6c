/*
 * Recomputes the shared game size from the frame's aspect ratio.
 */
#include "core/screen_size.h"

void ScreenSize::adapt(engine::Size& designSize, engine::Size frame) {
    if (frame.width <= 0 || frame.height <= 0) frame = designSize;
    frameSize = frame;
    float width = designSize.width;
    // A 2400 by 1080 frame with width 1280 gives 1280 / 2.222 = 576, scale 0.8.
    float height = width / (frame.width / frame.height);
    gameSize = engine::Size(width, height);
    heightScale = height / kDesignHeight;
    designSize = gameSize;
}
