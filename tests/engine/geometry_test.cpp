/*
 * Checks vector arithmetic, angles and rectangle edges with values small enough to work out by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/geometry.h"

using engine::Rect;
using engine::Vec2;

TEST(Geometry, Vec2ArithmeticDistanceAndAngle) {
    Vec2 a(3, 4), b(1, 1);
    EXPECT_EQ(a + b, Vec2(4, 5));
    EXPECT_EQ(a - b, Vec2(2, 3));
    EXPECT_EQ(a * 2, Vec2(6, 8));
    EXPECT_FLOAT_EQ(a.length(), 5);
    EXPECT_FLOAT_EQ(a.distance(Vec2::ZERO), 5);
    EXPECT_FLOAT_EQ(Vec2(0, 1).getAngle(), static_cast<float>(M_PI / 2));
    // Angles are signed and run counter-clockwise from the receiver to the argument: from +x to +y
    // is +90 degrees, from +x to -y is -90.
    EXPECT_FLOAT_EQ(Vec2(1, 0).getAngle(Vec2(0, 1)), static_cast<float>(M_PI / 2));
    EXPECT_FLOAT_EQ(Vec2(1, 0).getAngle(Vec2(0, -1)), static_cast<float>(-M_PI / 2));
    EXPECT_TRUE(a.getNormalized().fuzzyEquals(Vec2(0.6f, 0.8f), 1e-6f));
    EXPECT_EQ(Vec2::ZERO.getNormalized(), Vec2::ZERO);  // no division by zero
    EXPECT_EQ(a.getMidpoint(b), Vec2(2, 2.5f));
}

TEST(Geometry, RectContainsIntersectsAndEdges) {
    Rect r(10, 20, 100, 50);
    EXPECT_FLOAT_EQ(r.getMinX(), 10);
    EXPECT_FLOAT_EQ(r.getMidX(), 60);
    EXPECT_FLOAT_EQ(r.getMaxX(), 110);
    EXPECT_FLOAT_EQ(r.getMidY(), 45);
    EXPECT_FLOAT_EQ(r.getMaxY(), 70);
    struct Case {
        Vec2 p;
        bool inside;
    };
    // Points on the edges count as inside, at the far corner as well: x = 10 + 100 = 110 and y =
    // 20 + 50 = 70 are still in, 70.1 is out.
    for (const Case& c : {Case{{10, 20}, true}, Case{{110, 70}, true}, Case{{60, 45}, true},
                          Case{{9.9f, 45}, false}, Case{{60, 70.1f}, false}})
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_TRUE(r.intersectsRect(Rect(110, 70, 5, 5)));  // touching corners
    EXPECT_FALSE(r.intersectsRect(Rect(111, 20, 5, 5)));
    EXPECT_TRUE(r.intersectsRect(Rect(0, 0, 500, 500)));  // containing
    // The union spans the outermost edges, from 0 to 110 and from 0 to 70.
    EXPECT_EQ(r.unionWithRect(Rect(0, 0, 1, 1)), Rect(0, 0, 110, 70));
}
