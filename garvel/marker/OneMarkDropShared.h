#pragma once

// What the sources of the drop share: the box of a group of pieces, the
// count of collision tests, and what a search run by the automatic drop
// reads from its thread (its probe, its trace, and whether it is called
// off). Internal to the library.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "garvel/marker/Collision.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataArray.h"

namespace OneMarkDropShared
{
inline std::atomic<long long> dropCollides{0};

// A group whose left edge lies this far beyond the marker's end is parked.
inline constexpr float ParkBeyond = 10;

struct Box
{
    float minx = 0, miny = 0, maxx = 0, maxy = 0;
};

inline Box GroupBox(CPieceDataArray& pieces)
{
    Box b;
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        float x0, y0, x1, y1;
        pieces[k].GetBoundBox2(x0, y0, x1, y1);
        if (k == 0)
            b = {x0, y0, x1, y1};
        else
            b = {std::min(b.minx, x0), std::min(b.miny, y0), std::max(b.maxx, x1), std::max(b.maxy, y1)};
    }
    return b;
}

inline void OffsetAll(CPieceDataArray& pieces, float dx, float dy)
{
    for (size_t k = 0; k < pieces.GetCount(); ++k)
        pieces[k].Offset(dx, dy);
}

// What a search met on its way: the box of every try (around the group's
// contours and boxes) and around them all, and whether a try ran past the
// right end of the stretch. Filled by FindFirstPos while one is given; the
// pieces of a search that fails are then left unmoved, for the automatic
// drop throws them away.
struct SearchTrace
{
    std::vector<Box> tries;
    Box reach;
    bool finite = true;
    bool pastRight = false;

    void Clear()
    {
        tries.clear();
        reach = Box();
        finite = true;
        pastRight = false;
    }

    void Add(const Box& piece, const Box& contours)
    {
        const Box b{std::min(piece.minx, contours.minx), std::min(piece.miny, contours.miny),
                    std::max(piece.maxx, contours.maxx), std::max(piece.maxy, contours.maxy)};
        if (!std::isfinite(b.minx) || !std::isfinite(b.miny) || !std::isfinite(b.maxx) || !std::isfinite(b.maxy))
            finite = false;
        if (tries.empty())
            reach = b;
        else
            reach = {std::min(reach.minx, b.minx), std::min(reach.miny, b.miny), std::max(reach.maxx, b.maxx),
                     std::max(reach.maxy, b.maxy)};
        tries.push_back(b);
    }
};
inline thread_local SearchTrace* tracing = nullptr;

// A search run on a thread of its own tests against the marker's engine
// through a probe, which keeps its records; the marker's engine is only
// read meanwhile. Its collision tests are counted here and added to the
// marker's count when the scan takes its result.
struct Prober
{
    CCollision::CProbe probe;
    long long collides = 0;
};
inline thread_local Prober* probing = nullptr;
// Set while the searches of a scan may be called off: a search stops at its
// next try once it is.
inline thread_local const std::atomic<bool>* calledOff = nullptr;
} // namespace OneMarkDropShared
