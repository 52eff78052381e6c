/*
 * Plain float value types for 2D layout: vectors, sizes, rectangles and affine transforms, with
 * angle helpers. Rect is built from a Vec2 and a Size, and AffineTransform maps points directly
 * and rectangles through their corners. Angles inside Vec2 are in radians, so degrees have to go
 * through degreesToRadians first. The == operators compare floats exactly, while fuzzyEquals and
 * equals allow a tolerance.
 */
#pragma once

#include <cmath>

namespace engine {

// Declared ahead so that Vec2 can offer a conversion from it; the body of that constructor has to
// wait until Size is complete.
struct Size;

// A 2D point or vector in floats.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}
    explicit Vec2(const Size& s);

    void set(float px, float py) {
        x = px;
        y = py;
    }
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor must not be zero; it is not checked here.
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // Saves the square root; compare the result with a squared radius, such as 25 for a distance
    // of 5.
    float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when the other vector lies counter-clockwise from this one: (1, 0) with (0, 1)
    // gives 1, and swapping them gives -1. Parallel vectors give 0.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // Angle of this vector from the x axis, in radians (-pi, pi].
    float getAngle() const { return std::atan2(y, x); }
    // Signed angle from this vector to the other one, in radians.
    float getAngle(const Vec2& o) const { return std::atan2(cross(o), dot(o)); }
    // A zero vector has no direction and comes back as zero, which avoids dividing by its length.
    Vec2 getNormalized() const {
        float l = length();
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
    void normalize() { *this = getNormalized(); }
    // This vector rotated by the angle (radians, counter-clockwise).
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const {
        // Rotates the offset from the pivot and then adds the pivot back. The point (2, 1) about
        // (1, 1) by a quarter turn has offset (1, 0), which becomes (0, 1), so the result is (1,
        // 2), up to rounding.
        Vec2 d = *this - pivot;
        float c = std::cos(angle), s = std::sin(angle);
        return pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
    }
    Vec2 getMidpoint(const Vec2& o) const { return {(x + o.x) * 0.5f, (y + o.y) * 0.5f}; }
    // t is not clamped: between 0 and 10, a t of 1.5 gives 15.
    Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
    // Compares the axes separately, so the tolerance is a square and not a circle: with variance
    // 1, an offset of (1, 1) passes although its length is about 1.41.
    bool fuzzyEquals(const Vec2& o, float variance) const {
        return std::fabs(x - o.x) <= variance && std::fabs(y - o.y) <= variance;
    }
    bool isZero() const { return x == 0 && y == 0; }

    static Vec2 forAngle(float radians) { return {std::cos(radians), std::sin(radians)}; }
    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

inline Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    explicit Size(const Vec2& v) : width(v.x), height(v.y) {}

    void setSize(float w, float h) {
        width = w;
        height = h;
    }
    Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    Size operator*(float s) const { return {width * s, height * s}; }
    Size operator/(float s) const { return {width / s, height / s}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    // The tolerance is absolute. From 128 upwards neighbouring floats lie further apart than 1e-5,
    // so there this amounts to exact equality.
    bool equals(const Size& o) const {
        return std::fabs(width - o.width) < 1e-5f && std::fabs(height - o.height) < 1e-5f;
    }

    static const Size ZERO;
};

inline Vec2::Vec2(const Size& s) : x(s.width), y(s.height) {}

// An axis-aligned rectangle: origin is the bottom-left corner.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    void setRect(float x, float y, float w, float h) {
        origin.set(x, y);
        size.setSize(w, h);
    }
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    // The edge is computed from origin and size, so sizes are expected to be non-negative. With a
    // negative width the maximum falls below the minimum and containsPoint rejects every point.
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
    bool equals(const Rect& o) const { return origin.fuzzyEquals(o.origin, 1e-5f) && size.equals(o.size); }
    // Edges count as inside.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles that only touch along an edge intersect.
    bool intersectsRect(const Rect& r) const {
        // Two rectangles are apart when a gap separates them on at least one axis; this tests for
        // the four possible gaps and negates the result.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& r) const;

    static const Rect ZERO;
};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity. (a, b) is where the unit x vector goes and (c, d) where the
    // unit y vector goes, before the translation.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Includes the translation, so it suits positions; a direction would be shifted by tx and ty
    // as well.
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The transform that applies `first` and then this one.
    AffineTransform concat(const AffineTransform& first) const;
    AffineTransform inverse() const;
    // The result is axis-aligned, so after a rotation it can be larger than the shape it encloses.
    Rect applyToRect(const Rect& r) const;

    static const AffineTransform IDENTITY;
};

constexpr float degreesToRadians(float deg) {
    return deg * 0.017453292519943295f;
}
constexpr float radiansToDegrees(float rad) {
    return rad * 57.29577951308232f;
}

}  // namespace engine
