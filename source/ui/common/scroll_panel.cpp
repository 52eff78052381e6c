/*
 * Scrolls a long list with a few recycled widgets. reload() places the first entries and sets the
 * limits; after visit(), touches reach onTouch, which drags the list and records a speed, and a
 * release after a drag hands over to Tick. Tick lets the list coast until the speed is spent or
 * checkEnds finds an end past its edge, then bounces it back. Every phase moves the items through
 * moveList, which clamps the step and has refillEdge place new entries before the shift.
 */
#include "ui/common/scroll_panel.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/director/director.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"

namespace {

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

// The owner is stored without a retain, unlike the panel and the template, so it must stay alive
// as long as items can be refilled.
ScrollPanel::ScrollPanel(engine::Ref* owner_, engine::ui::Layout* panel_, ImageView* template_, int gap_)
    : owner(owner_), panel(panel_), itemTemplate(template_), gap(gap_) {
    if (panel) panel->retain();
    if (itemTemplate) itemTemplate->retain();
    // The gap counts as part of the item, half above and half below, so topOf and bottomOf include
    // it.
    itemHeight = (itemTemplate ? itemTemplate->getContentSize().height : 0.0f) + static_cast<float>(gap);
    const float h = panelHeight();
    topLimit = static_cast<int>(2 * h / 3);
    bottomLimit = static_cast<int>(h / 3);
    if (!panel || !itemTemplate || itemHeight <= 0) return;
    // A panel of 300 and items of 100 give 300 / 100 + 2 = 5 copies: three fill the panel, two are
    // spare for entries coming in at an edge.
    const int copies = static_cast<int>(h / itemHeight + 2);
    for (int i = 0; i < copies; ++i) {
        auto* item = dynamic_cast<ImageView*>(itemTemplate->clone());
        if (!item) continue;
        item->setTouchEnabled(false);
        // Idle until an entry needs it.
        item->setVisible(false);
        panel->addChild(item);
        pool.push_back(item);
    }
}

ScrollPanel* ScrollPanel::create(engine::Ref* owner, engine::ui::Layout* panel, ImageView* itemTemplate, int gap) {
    auto* made = new (std::nothrow) ScrollPanel(owner, panel, itemTemplate, gap);
    if (made) made->autorelease();
    return made;
}

ScrollPanel::~ScrollPanel() {
    leave();
    clearUp();
    // The listener set in visit() captures this object and the panel may outlive the list, so it
    // is cleared before the panel is released.
    if (panel) panel->addTouchEventListener(nullptr);
    engine::safeRelease(itemTemplate);
    engine::safeRelease(panel);
}

float ScrollPanel::panelHeight() const {
    return panel ? panel->getContentSize().height : 0.0f;
}

float ScrollPanel::topOf(const ImageView* item) const {
    return item->getPositionY() + itemHeight / 2;
}

float ScrollPanel::bottomOf(const ImageView* item) const {
    return item->getPositionY() - itemHeight / 2;
}

void ScrollPanel::visit() {
    inertia = false;
    bouncing = false;
    scheduler()->schedule(&ScrollPanel::Tick, this, kTickSeconds);
    if (!panel) return;
    panel->setTouchEnabled(true);
    panel->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouch(sender, type); });
}

void ScrollPanel::leave() {
    scheduler()->unschedule(&ScrollPanel::Tick, this);
}

void ScrollPanel::updateListView() {
    dragging = false;
    const float ph = panelHeight();
    const int h = static_cast<int>(static_cast<float>(itemCount) * itemHeight);
    // With a panel of 300 and two entries of 100, h is 200 and everything shifts up by 100:
    // topLimit is 133 + 100 = 233, bottomLimit 66 + 100 = 166, bottomLimitY 100. A list that fills
    // the panel gets 200, 100 and 0.
    if (static_cast<float>(h) < ph) {
        topLimit = static_cast<int>(static_cast<float>(2 * h / 3) + ph - static_cast<float>(h));
        bottomLimit = static_cast<int>(static_cast<float>(h / 3) + ph - static_cast<float>(h));
        bottomLimitY = static_cast<int>(ph - static_cast<float>(h));
    } else {
        topLimit = static_cast<int>(2 * ph / 3);
        bottomLimit = static_cast<int>(ph / 3);
        bottomLimitY = 0;
    }
}

void ScrollPanel::fill(ImageView* item, int index, float x, float y) {
    item->setPosition(engine::Vec2(x, y));
    item->setVisible(true);
    // The tag must be set before the callback, which gets the item alone and can read its entry
    // from there.
    item->setTag(index);
    if (owner && refillCallback) (owner->*refillCallback)(item);
}

void ScrollPanel::reload() {
    inertia = false;
    bouncing = false;
    speed = 0;
    for (ImageView* item : pool) item->setVisible(false);
    const float h = panelHeight();
    const float x = panel ? panel->getContentSize().width / 2 : 0.0f;
    for (int i = 0; i < itemCount && i < static_cast<int>(pool.size()); ++i) {
        const float y = h - itemHeight / 2 - static_cast<float>(i) * itemHeight;
        // Only as far down as the panel reaches; the rest come as the list moves.
        if (y + itemHeight / 2 <= 0) break;
        fill(pool[static_cast<std::size_t>(i)], i, x, y);
    }
    updateListView();
}

ScrollPanel::ImageView* ScrollPanel::topItem() const {
    ImageView* best = nullptr;
    for (ImageView* item : pool) {
        if (item->isVisible() && (!best || item->getPositionY() > best->getPositionY())) best = item;
    }
    return best;
}

ScrollPanel::ImageView* ScrollPanel::bottomItem() const {
    ImageView* best = nullptr;
    for (ImageView* item : pool) {
        if (item->isVisible() && (!best || item->getPositionY() < best->getPositionY())) best = item;
    }
    return best;
}

ScrollPanel::ImageView* ScrollPanel::freeItem(double d, const ImageView* except) const {
    for (ImageView* item : pool) {
        if (!item->isVisible()) return item;
    }
    const double h = panelHeight();
    for (ImageView* item : pool) {
        // The new entry is placed next to this item, so it must not be recycled itself.
        if (item == except) continue;
        // Moving up frees what has left over the top; moving down what has left below.
        if (d > 0 && bottomOf(item) + d >= h) return item;
        if (d < 0 && topOf(item) + d <= 0) return item;
    }
    return nullptr;
}

// Works on positions before the move, since moveList shifts old and new items together afterwards.
// With items of 100, the lowest bottom at 0 and d = 30, a gap opens and the next entry is centred
// at -50; its bottom ends at -100 + 30, below the edge, so the loop stops.
void ScrollPanel::refillEdge(ImageView* edge, double d) {
    const double h = panelHeight();
    ImageView* from = edge;
    // A long step may open more than one item's worth of gap.
    for (std::size_t guard = 0; from && guard < pool.size(); ++guard) {
        const bool gapBelow = d > 0 && bottomOf(from) + d > bottomLimitY;
        const bool gapAbove = d < 0 && topOf(from) + d < h;
        if (!gapBelow && !gapAbove) return;
        const int direction = d > 0 ? 1 : -1;
        const int index = from->getTag() + direction;
        if (index < 0 || index > itemCount - 1) return;
        ImageView* item = freeItem(d, from);
        if (!item) return;
        fill(item, index, std::trunc(from->getPositionX()),
             std::trunc(from->getPositionY() - static_cast<float>(direction) * itemHeight));
        from = item;
    }
}

// The clamps can shrink d to 0 but not reverse it. While bouncing, an end entry stops at its
// resting edge: with a panel of 300, the first entry's top at 260 and d = 55, the list moves 40.
// Otherwise it may pass that edge, up to topLimit or bottomLimit.
int ScrollPanel::moveList(double d) {
    ImageView* top = topItem();
    ImageView* bottom = bottomItem();
    if (!top || !bottom) return 0;
    const double h = panelHeight();
    if (d > 0) {
        if (bouncing) {
            if (top->getTag() <= 0) d = std::max(0.0, std::min(d, h - topOf(top)));
            refillEdge(bottom, d);
        } else if (bottom->getTag() >= itemCount - 1) {
            // The last entry rises at most to a third of the panel.
            d = std::max(0.0, std::min(d, bottomLimit - static_cast<double>(bottomOf(bottom))));
        } else {
            refillEdge(bottom, d);
        }
    } else if (d < 0) {
        if (bouncing) {
            if (bottom->getTag() >= itemCount - 1)
                d = std::min(0.0, std::max(d, bottomLimitY - static_cast<double>(bottomOf(bottom))));
            refillEdge(top, d);
        } else if (top->getTag() <= 0) {
            // The first entry falls at most to two thirds of the panel.
            d = std::min(0.0, std::max(d, topLimit - static_cast<double>(topOf(top))));
        } else {
            refillEdge(top, d);
        }
    }
    if (d == 0) return 0;
    for (ImageView* item : pool) {
        if (item->isVisible()) item->setPositionY(static_cast<float>(item->getPositionY() + d));
    }
    return static_cast<int>(d);
}

int ScrollPanel::coast(double dt) {
    const double direction = speed > 0 ? 1.0 : -1.0;
    const double newSpeed = std::max(0.0, std::fabs(speed) - kDeceleration * dt);
    // Distance under constant braking: speed 600 and dt 0.01 give 6 - 0.075, truncated to 5, and
    // the speed falls to 585. At that dt, speeds below 107.5 yield no whole point and the motion
    // ends.
    const int distance = std::max(0, static_cast<int>(std::fabs(speed) * dt - kDeceleration / 2 * dt * dt));
    if (distance <= 0) return 0;
    speed = newSpeed * direction;
    return moveList(distance * direction);
}

bool ScrollPanel::checkEnds() {
    ImageView* top = topItem();
    ImageView* bottom = bottomItem();
    if (!top || !bottom) return false;
    const double h = panelHeight();
    double overshoot = 0;
    double direction = 0;
    if (top->getTag() <= 0 && topOf(top) < h) {
        overshoot = h - topOf(top);
        direction = 1;
    } else if (bottom->getTag() >= itemCount - 1 && bottomOf(bottom) > bottomLimitY) {
        overshoot = bottomOf(bottom) - bottomLimitY;
        direction = -1;
    }
    if (direction == 0) return false;
    bouncing = true;
    inertia = false;
    // The 7.5 is kDeceleration / 2 * 0.1 * 0.1, so this speed covers the overshoot in 0.1 s before
    // truncation: 40 points give 475. It has to change along with kDeceleration.
    speed = (overshoot + 7.5) / 0.1 * direction;
    return true;
}

void ScrollPanel::Tick(float dt) {
    if (inertia) {
        // Checked before coasting, so a list released beyond its edge turns back whatever its
        // speed; the bounce starts moving on the next tick.
        if (checkEnds()) return;
        if (coast(dt) == 0) {
            speed = 0;
            inertia = false;
        }
    } else if (bouncing) {
        if (coast(dt) == 0) {
            speed = 0;
            bouncing = false;
        }
    }
}

void ScrollPanel::onTouch(engine::Ref* sender, TouchEventType type) {
    (void)sender;
    if (!panel) return;
    switch (type) {
        case TouchEventType::BEGAN:
            inertia = false;
            bouncing = false;
            lastTouch = panel->getTouchBeganPosition();
            break;
        case TouchEventType::MOVED: {
            const engine::Vec2 at = panel->getTouchMovePosition();
            if (!dragging && std::fabs(at.y - panel->getTouchBeganPosition().y) > kDragThreshold) dragging = true;
            // lastTouch stays at the start until the threshold is passed, so the first step
            // includes the distance held back, up to kMaxDragStep.
            if (!dragging) break;
            const float dy = std::clamp(at.y - lastTouch.y, -kMaxDragStep, kMaxDragStep);
            moveList(dy);
            // Treats each move as lasting 0.016 s, so 8 points give 500 points per second. A move
            // without vertical change keeps the previous speed for the release.
            if (dy != 0) speed = dy / 0.016;
            lastTouch = at;
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            if (dragging) {
                inertia = true;
                dragging = false;
            }
            break;
    }
}
