#pragma once

#include "engine/base/geometry.h"

// Point-and-line geometry shared by bullets, units and tools.
class BattleFunc {
public:
    // The straight distance between two points.
    static float getPointDis(const engine::Vec2& a, const engine::Vec2& b);
    // The point one step from `from` toward `to`, each axis clamped so as not to pass `to`;
    // when the integer x values are equal the whole step goes into y.
    static engine::Vec2 getLinePos(const engine::Vec2& from, const engine::Vec2& to, float step);
    // The point of the line a-b at that x (at that y).
    static engine::Vec2 getLinePosEnd(const engine::Vec2& a, const engine::Vec2& b, float x);
    static engine::Vec2 getLinePosEndY(const engine::Vec2& a, const engine::Vec2& b, float y);
    // The point at t of the quadratic Bezier curve from start through control to end.
    static engine::Vec2 bezierCurve(const engine::Vec2& start, const engine::Vec2& end,
                                    const engine::Vec2& control, float t);
    // The heading in degrees of a sprite moving from `from` to `to`.
    static float bezierAngle(const engine::Vec2& from, const engine::Vec2& to);
};
