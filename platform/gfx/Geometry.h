#pragma once
// Pixel geometry and colours shared by every layer of the platform.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(Point, Point) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(Size, Size) = default;
};

// Edges and extents held to the int range: a rectangle at the far edge of
// the coordinates ends at the last one instead of overflowing.
constexpr int ClampedInt(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
constexpr int EdgeOf(int start, int extent) { return ClampedInt(std::int64_t(start) + extent); }
constexpr int ExtentOf(int start, int edge) { return ClampedInt(std::int64_t(edge) - start); }

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return EdgeOf(left, width); }   // one past the last column
    int Bottom() const { return EdgeOf(top, height); }  // one past the last row
    bool Contains(Point p) const { return p.x >= left && p.x < Right() && p.y >= top && p.y < Bottom(); }
    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(Rect, Rect) = default;
};

// The part two rectangles share; an empty rectangle when they do not meet.
inline Rect Intersect(Rect a, Rect b) {
    const int left = std::max(a.left, b.left);
    const int top = std::max(a.top, b.top);
    const int right = std::min(a.Right(), b.Right());
    const int bottom = std::min(a.Bottom(), b.Bottom());
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

// The smallest rectangle holding both; an empty one adds nothing.
inline Rect Union(Rect a, Rect b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    return {left, top, ExtentOf(left, std::max(a.Right(), b.Right())), ExtentOf(top, std::max(a.Bottom(), b.Bottom()))};
}

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    constexpr std::uint32_t Xrgb() const { return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b; }
    friend bool operator==(Color, Color) = default;
};

}  // namespace platform
