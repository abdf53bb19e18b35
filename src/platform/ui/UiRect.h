#pragma once

#include <algorithm>

#include "platform/math/Vec2.h"

namespace kestrova {

// An axis-aligned rectangle: `x`, `y` is the bottom-left corner (y up).
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open on the top and right edges, so that two touching rects never both contain a point.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    UiRect Intersect(const UiRect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    UiRect Scaled(float s) const { return {x * s, y * s, width * s, height * s}; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace kestrova
