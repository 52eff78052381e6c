#pragma once

#include <functional>

#include "engine/ui/loading_bar.h"

namespace engine::ui {
class Text;
class TextBMFont;
class Widget;
}  // namespace engine::ui

// The game's progress bar: the engine bar with an "NN%" label, an optional
// description line, a head indicator (the node the screen stores as the bar's
// user data) riding on the edge of the fill, and an animated roll toward a
// target percentage that reports when it gets there. The label, the description
// and the indicator belong to the screen's layout; the bar does not retain them.
class RollingBar : public engine::ui::LoadingBar {
public:
    static RollingBar* create();
    // A bar with the picture, added to `frame` (at local z `z`) where the frame's "bar"
    // template stands; the template is hidden. Without a template the bar sits at the frame's
    // origin. Null when the bar cannot be made.
    static RollingBar* createInPlaceOf(engine::ui::Widget* frame, const char* picture, int z);
    ~RollingBar() override;

    void setPercentTxt(engine::ui::TextBMFont* label) { percentTxt = label; }
    void setDeltaPercent(int delta) { deltaPercent = delta; }
    // Seconds between two roll steps.
    void setTickTime(float seconds) { tickTime = seconds; }
    void setCallback(const std::function<void(int)>& fn) { callback = fn; }
    // Stores the widget and blanks it (" ").
    void setDescribe(engine::ui::Text* text);
    // Shows the text (a blank for null) when a description is set.
    void updateDescribe(const char* text);

    using engine::ui::LoadingBar::setPercent;
    // At once (animate false), or a roll toward `percent` of deltaPercent points
    // every tickTime seconds; at the target the callback hears 100. The callback may
    // replace or clear itself (and so whatever it captured) while it runs.
    void setPercent(int percent, bool animate);
    // Ends a running roll at once at its target.
    void stopRoll();
    // One roll step.
    void update(float dt) override;

    bool isRolling() const { return rolling; }
    int getTarget() const { return target; }
    float getTickTime() const { return tickTime; }

    // Public for createObject; use create().
    RollingBar() = default;

private:
    void placeIndicator(int percent);

    engine::ui::TextBMFont* percentTxt = nullptr;
    engine::ui::Text* describe = nullptr;
    int target = 0;
    int deltaPercent = 2;
    bool rolling = false;
    float tickTime = 0.01f;
    std::function<void(int)> callback;
};
