#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/ui/widget.h"

namespace engine::ui {
class ImageView;
class Layout;
}  // namespace engine::ui

// A vertical list of its own: a small pool of copies of one item widget inside a clipping
// panel, dragged under the finger, coasting on with a decaying speed after release, bouncing
// back when the first or last entry passes the panel's edge, and recycling items that leave one
// edge to show the next entry at the other. Entry 0 is at the top. Each item's tag is the index
// of the entry it shows; the owner's refill member fills an item for its (new) entry.
//
// Panel coordinates: y grows upwards, the panel's top edge is its height; an item's position is
// its centre (the template is anchored in the middle).
class ScrollPanel : public engine::Ref {
public:
    using ImageView = engine::ui::ImageView;
    using RefillCallback = void (engine::Ref::*)(ImageView* item);
    using TouchEventType = engine::ui::Widget::TouchEventType;

    // Points per second lost every second while coasting, and the drag start threshold.
    static constexpr double kDeceleration = 1500.0;
    static constexpr float kDragThreshold = 10.0f;
    static constexpr float kMaxDragStep = 100.0f;
    static constexpr float kTickSeconds = 0.01f;

    // Clones the template (panel height / item height + 2) times into the panel (idle, hidden,
    // untouchable). The panel and the template are held until the list goes.
    ScrollPanel(engine::Ref* owner, engine::ui::Layout* panel, ImageView* itemTemplate, int gap);
    static ScrollPanel* create(engine::Ref* owner, engine::ui::Layout* panel, ImageView* itemTemplate, int gap);
    ~ScrollPanel() override;

    // Starts the list: its tick every 0.01 s and the panel's touches.
    void visit();
    // Stops the tick.
    void leave();
    // Recomputes the limits for the number of entries (a list shorter than the panel rests
    // against its top).
    void updateListView();
    void clearUp() {}

    // The entries and who fills items: set them, then reload().
    void setItemCount(int count) { itemCount = count < 0 ? 0 : count; }
    int getItemCount() const { return itemCount; }
    template <class T>
    void setRefillCallback(void (T::*callback)(ImageView*)) {
        refillCallback = static_cast<RefillCallback>(callback);
    }
    // Shows the entries from the top again: the first items filled for entries 0, 1, ... as far
    // as the panel reaches, the rest idle; the limits follow the entry count.
    void reload();

    // The touch handler of the panel (engine phases).
    void onTouch(engine::Ref* sender, TouchEventType type);
    void Tick(float dt);
    // Moves the list by d points (positive: up) within the limits, recycling items at the
    // edges; the distance allowed, truncated to whole points.
    int moveList(double d);

    // The shown item highest up, the lowest one, and an item free for a new entry (idle, or
    // fully outside the panel once the list has moved by `d`, on the side the list moves away
    // from). Null when there is none.
    ImageView* topItem() const;
    ImageView* bottomItem() const;
    ImageView* freeItem(double d, const ImageView* except) const;

    // What the list is doing, for its tests.
    bool isDragging() const { return dragging; }
    bool isInertia() const { return inertia; }
    bool isBouncing() const { return bouncing; }
    double getSpeed() const { return speed; }
    int getTopLimit() const { return topLimit; }
    int getBottomLimit() const { return bottomLimit; }
    int getBottomLimitY() const { return bottomLimitY; }
    float getItemHeight() const { return itemHeight; }
    int getPoolSize() const { return static_cast<int>(pool.size()); }
    ImageView* getPoolItem(int i) const { return pool.at(static_cast<std::size_t>(i)); }

private:
    float panelHeight() const;
    float topOf(const ImageView* item) const;
    float bottomOf(const ImageView* item) const;
    // One coasting step of dt seconds; the distance it moved.
    int coast(double dt);
    // An end of the list past its edge starts the bounce back; true when it did.
    bool checkEnds();
    // Fills the gap that moving by d opens beyond `edge` with new entries.
    void refillEdge(ImageView* edge, double d);
    void fill(ImageView* item, int index, float x, float y);

    int itemCount = 0;
    int bottomLimitY = 0;
    engine::Ref* owner = nullptr;
    RefillCallback refillCallback = nullptr;
    engine::ui::Layout* panel = nullptr;
    ImageView* itemTemplate = nullptr;
    bool dragging = false;
    engine::Vec2 lastTouch;
    double speed = 0;
    bool inertia = false;
    bool bouncing = false;
    int topLimit = 0;
    int bottomLimit = 0;
    int gap = 0;
    float itemHeight = 0;
    std::vector<ImageView*> pool;
};
