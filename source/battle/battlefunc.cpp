// Point-and-line geometry of the battle.
#include "battle/battlefunc.h"

#include <cmath>

float BattleFunc::getPointDis(const engine::Vec2& a, const engine::Vec2& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// Moves from one point toward the other by the size of step, its sign ignored, and never past the
// target. From (0, 0) to (30, 40) a step of 10 gives (6, 8), and a step of 60 stops at (30, 40).
engine::Vec2 BattleFunc::getLinePos(const engine::Vec2& from, const engine::Vec2& to, float step) {
    float s = std::fabs(step);
    engine::Vec2 p = from;
    // The x values are compared as whole numbers, so 10.2 and 10.9 count as one column and x jumps
    // to the target's.
    if (static_cast<int>(from.x) == static_cast<int>(to.x)) {
        // Straight up or down: the whole step goes into y.
        p.x = to.x;
        p.y = from.y < to.y ? std::fmin(from.y + s, to.y) : std::fmax(from.y - s, to.y);
        return p;
    }
    float angle = std::atan2(to.y - from.y, to.x - from.x);
    float dx = s * std::cos(angle);
    float dy = s * std::sin(angle);
    p.x = dx >= 0 ? std::fmin(from.x + dx, to.x) : std::fmax(from.x + dx, to.x);
    p.y = dy >= 0 ? std::fmin(from.y + dy, to.y) : std::fmax(from.y + dy, to.y);
    return p;
}

engine::Vec2 BattleFunc::getLinePosEnd(const engine::Vec2& a, const engine::Vec2& b, float x) {
    (void)b, (void)x;
    return a;
}

engine::Vec2 BattleFunc::getLinePosEndY(const engine::Vec2& a, const engine::Vec2& b, float y) {
    (void)b, (void)y;
    return a;
}

// A quadratic curve: t of 0 gives start and 1 gives end, and t is not clamped. At 0.5 the weights
// are 0.25, 0.5 and 0.25, so x values of 0, 80 (control) and 100 give 65.
engine::Vec2 BattleFunc::bezierCurve(const engine::Vec2& start, const engine::Vec2& end,
                                     const engine::Vec2& control, float t) {
    float u = 1.0f - t;
    return engine::Vec2(u * u * start.x + 2.0f * u * t * control.x + t * t * end.x,
                        u * u * start.y + 2.0f * u * t * control.y + t * t * end.y);
}

float BattleFunc::bezierAngle(const engine::Vec2& from, const engine::Vec2& to) {
    (void)from, (void)to;
    return 0.0f;
}
