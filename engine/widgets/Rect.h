#pragma once
// An axis-aligned rectangle in interface pixels: (x, y) is the bottom-left corner, y up.
#include "engine/Math.h"

#include <algorithm>

namespace engine {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Edges included, so that a touch on the border of two neighbours goes to the one on top.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    // The point at normalized coordinates (0,0 bottom-left, 1,1 top-right).
    Vec2 PointAt(Vec2 normalized) const { return min() + normalized * size(); }
    bool operator==(const Rect&) const = default;
};

} // namespace engine
