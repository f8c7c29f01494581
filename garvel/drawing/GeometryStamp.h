#pragma once

#include <atomic>
#include <cstdint>

#include "garvel/GarvelExport.h"

// A count of the changes to drawing geometry in the whole process: a point
// placed, moved or dropped, an object entered in or removed from its store,
// a change of the points an object runs through, of a circle's radius or of
// a spline's form. Whatever is worked out from the geometry (the stores'
// search grids) stays good for as long as the count stays the same.
class GARVEL_API CGeometryStamp
{
public:
    static uint64_t Current() { return s_count.load(std::memory_order_relaxed); }
    static void Touch() { s_count.fetch_add(1, std::memory_order_relaxed); }

private:
    static std::atomic<uint64_t> s_count;
};
