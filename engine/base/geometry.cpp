/*
 * Defines the shared geometry constants and the longer rectangle and transform operations. Both
 * applyToRect and unionWithRect build their result from the smallest and largest edges.
 */
#include "engine/base/geometry.h"

#include <algorithm>

namespace engine {

const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ONE{1, 1};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
const Vec2 Vec2::ANCHOR_TOP_LEFT{0, 1};
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1, 0};
const Vec2 Vec2::ANCHOR_TOP_RIGHT{1, 1};
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1};
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};
const AffineTransform AffineTransform::IDENTITY{};

// An empty rectangle still counts as a point: (0, 0, 0, 0) joined with (10, 10, 5, 5) gives (0, 0,
// 15, 15).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    // result(p) = this(t(p))
    AffineTransform r;
    r.a = a * t.a + c * t.b;
    r.b = b * t.a + d * t.b;
    r.c = a * t.c + c * t.d;
    r.d = b * t.c + d * t.d;
    r.tx = a * t.tx + c * t.ty + tx;
    r.ty = b * t.tx + d * t.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; callers get the identity, with no sign
    // of failure.
    if (det == 0) return IDENTITY;
    float inv = 1.0f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the translation in the inverted axes. With scale 2 and tx 10, det is 4 and tx becomes
    // -5, so 30 maps back to 30 * 0.5 - 5 = 10.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

// Bounding box of the four moved corners. A quarter turn takes (0, 0, 4, 2) to (-2, 0, 2, 4).
Rect AffineTransform::applyToRect(const Rect& rect) const {
    Vec2 p[4] = {apply({rect.getMinX(), rect.getMinY()}), apply({rect.getMaxX(), rect.getMinY()}),
                 apply({rect.getMinX(), rect.getMaxY()}), apply({rect.getMaxX(), rect.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
