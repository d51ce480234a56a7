#include "platform/gfx/Scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {
namespace {

constexpr int kFailure = -1;

// |num| / |den| rounded to nearest with halves away from zero, sign applied
// afterwards so that negative operands round symmetrically: -2.5 -> -3.
// Both magnitudes fit in 127 bits, so adding half the divisor cannot wrap.
__int128 RoundedQuotient(__int128 num, __int128 den) {
    const bool negative = (num < 0) != (den < 0);
    const unsigned __int128 n = num < 0 ? -static_cast<unsigned __int128>(num) : num;
    const unsigned __int128 d = den < 0 ? -static_cast<unsigned __int128>(den) : den;
    const unsigned __int128 q = (n + d / 2) / d;
    return negative ? -static_cast<__int128>(q) : static_cast<__int128>(q);
}

bool FitsInt(__int128 v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); }

int ClampToInt(__int128 v) {
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// An edge scaled as a point; the edge itself may lie just outside int range
// (left + width), which is why it arrives widened.
__int128 ScaleEdge(std::int64_t edge, int m, int d) {
    if (d == 0) return kFailure;
    return RoundedQuotient(static_cast<__int128>(edge) * m, d);
}

}  // namespace

// A quotient that does not fit in 32 bits is reported as -1, the same value
// as a zero divisor: the result is meaningless either way, and -1 is what
// callers written against the classic function already expect.
int MulDiv(int x, int y, int z) {
    if (z == 0) return kFailure;
    const __int128 q = RoundedQuotient(static_cast<std::int64_t>(x) * y, z);
    return FitsInt(q) ? static_cast<int>(q) : kFailure;
}

int PointsToPixels(int points, int pixelsPerInch) { return MulDiv(points, pixelsPerInch, 72); }

int PixelsToPoints(int pixels, int pixelsPerInch) { return MulDiv(pixels, 72, pixelsPerInch); }

Rect ScaleRect(Rect r, int m, int d) {
    const __int128 left = ScaleEdge(r.left, m, d);
    const __int128 top = ScaleEdge(r.top, m, d);
    const __int128 right = ScaleEdge(static_cast<std::int64_t>(r.left) + r.width, m, d);
    const __int128 bottom = ScaleEdge(static_cast<std::int64_t>(r.top) + r.height, m, d);
    return Rect{ClampToInt(left), ClampToInt(top), ClampToInt(right - left), ClampToInt(bottom - top)};
}

namespace {

// a/b < c/d, the denominators positive.
bool Less(Ratio a, Ratio b) { return std::int64_t(a.m) * b.d < std::int64_t(b.m) * a.d; }

}  // namespace

Ratio FitRatio(Ratio wanted, Size client, Size frame, Size room) {
    Ratio r = wanted;
    // In 64 bits: a frame may be anything a window manager announced.
    const auto limit = [&r](std::int64_t roomForClient, int clientSide) {
        if (clientSide <= 0) return;
        const Ratio most{int(std::clamp<std::int64_t>(roomForClient, 1, std::numeric_limits<int>::max())), clientSide};
        if (Less(most, r)) r = most;
    };
    limit(std::int64_t(room.width) - frame.width, client.width);
    limit(std::int64_t(room.height) - frame.height, client.height);
    return r;
}

Ratio FitRatioInUnits(Ratio wanted, Size client, Size frame, Size room, double pixelsPerUnit) {
    if (!(pixelsPerUnit > 0)) pixelsPerUnit = 1;
    // Scales such as 1.2 are not exact in binary: a quotient a hair off a
    // whole number is that number.
    constexpr double kSlack = 1e-9;
    // A client of c pixels takes ceil(c / s) units, which fit in n whole
    // units exactly when c <= n * s: the room left in units, back in pixels.
    const auto roomForClient = [pixelsPerUnit](int roomPixels, int framePixels) {
        const double units =
            std::floor(roomPixels / pixelsPerUnit + kSlack) - std::ceil(framePixels / pixelsPerUnit - kSlack);
        return int(std::floor(units * pixelsPerUnit + kSlack));
    };
    return FitRatio(wanted, client, Size{0, 0},
                    Size{roomForClient(room.width, frame.width), roomForClient(room.height, frame.height)});
}

Size RoomFrom(Point at, Rect area) {
    const auto room = [](int start, int areaStart, int areaEnd) {
        return start >= areaStart && start < areaEnd ? areaEnd - start : areaEnd - areaStart;
    };
    return {room(at.x, area.left, area.Right()), room(at.y, area.top, area.Bottom())};
}

}  // namespace platform
