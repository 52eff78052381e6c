// Point-and-line geometry of the battle.
#include "battle/battle_func.h"

#include <algorithm>
#include <cmath>

namespace {

// Pure functions on points, with no state kept between calls. The line functions divide by the
// difference in x, so each first asks sameColumn and takes a separate path for vertical lines.
// When the whole parts differ, the difference cannot be zero, which is what makes the later
// division valid.
constexpr double kPi = 3.14159265358979323846;

// Two x values that truncate to the same integer count as one vertical line.
bool sameColumn(const engine::Vec2& a, const engine::Vec2& b) {
    return static_cast<int>(a.x) == static_cast<int>(b.x);
}

}  // namespace

float BattleFunc::getPointDis(const engine::Vec2& a, const engine::Vec2& b) {
    double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
    double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
    float sum = static_cast<float>(dx * dx + dy * dy);
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

// The angle only splits the step into two lengths; the comparisons below choose the direction.
// From (0, 0) to (30, 40) with step 10 the split is 6 and 8, giving (6, 8). With step 100 both
// axes are clamped, giving (30, 40).
engine::Vec2 BattleFunc::getLinePos(const engine::Vec2& from, const engine::Vec2& to, float step) {
    double dx = 0.0;
    double dy = step;
    if (!sameColumn(from, to)) {
        double theta = std::atan((static_cast<double>(from.y) - to.y) / (static_cast<double>(from.x) - to.x));
        dx = std::fabs(step * std::cos(theta));
        dy = std::fabs(step * std::sin(theta));
    }
    engine::Vec2 p;
    if (from.x > to.x) {
        p.x = static_cast<float>(std::max(static_cast<double>(from.x) - dx, static_cast<double>(to.x)));
    } else {
        p.x = static_cast<float>(std::min(static_cast<double>(from.x) + dx, static_cast<double>(to.x)));
    }
    if (from.y > to.y) {
        p.y = static_cast<float>(std::max(static_cast<double>(from.y) - dy, static_cast<double>(to.y)));
    } else {
        p.y = static_cast<float>(std::min(static_cast<double>(from.y) + dy, static_cast<double>(to.y)));
    }
    return p;
}

// The line is not cut at a or b: for (0, 0) and (10, 20), x = 5 gives y = 10 and x = 20 gives y =
// 40.
engine::Vec2 BattleFunc::getLinePosEnd(const engine::Vec2& a, const engine::Vec2& b, float x) {
    if (sameColumn(a, b)) return engine::Vec2(x, b.y);
    float y = a.y - (a.x - x) * (a.y - b.y) / (a.x - b.x);
    return engine::Vec2(x, y);
}

engine::Vec2 BattleFunc::getLinePosEndY(const engine::Vec2& a, const engine::Vec2& b, float y) {
    if (sameColumn(a, b)) return engine::Vec2(b.x, y);
    float slope = (a.y - b.y) / (a.x - b.x);
    // A level line never reaches another height: the point stays where the line was aimed.
    if (slope == 0.0f) return b;
    float x = a.x - (a.y - y) / slope;
    return engine::Vec2(x, y);
}

// The three weights add up to 1. At t = 0.5 they are 0.25, 0.5 and 0.25; t = 0 gives start and t =
// 1 gives end.
engine::Vec2 BattleFunc::bezierCurve(const engine::Vec2& start, const engine::Vec2& end,
                                     const engine::Vec2& control, float t) {
    float u = 1.0f - t;
    float a = u * u;
    float b = 2.0f * t * u;
    float c = t * t;
    return engine::Vec2(a * start.x + b * control.x + c * end.x, a * start.y + b * control.y + c * end.y);
}

float BattleFunc::bezierAngle(const engine::Vec2& from, const engine::Vec2& to) {
    double dx = static_cast<double>(from.x) - to.x;
    double dy = static_cast<double>(from.y) - to.y;
    // Answered before the division below, so dy / dx never meets a zero dx.
    if (dx >= -0.01 && dx <= 0.01) return dy > 0 ? 0.0f : 180.0f;
    if (dy == 0.0) return 90.0f;
    double d = std::atan(std::fabs(dy / dx)) * 180.0 / kPi;
    double angle = 0.0;
    if (dy > 0) {
        angle = dx < 0 ? d : 180.0 - d;
    } else {
        angle = dx < 0 ? -d : 180.0 + d;
    }
    return static_cast<float>(angle);
}
