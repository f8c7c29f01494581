#pragma once

#include <string>
#include <vector>

#include "layrun/nest/NestLayout.h"
#include "layrun/nest/NestProblem.h"

// An independent check of a layout, on polygon clipping alone: each placed
// outline is made afresh from the piece (mirrored, turned, moved to its
// corner), must lie inside the strip less its margins, and no two of them,
// each grown by the gap, may share any area.
class CLayoutCheck
{
public:
    // The placed outline of one instance.
    static std::vector<NESTPOINT> Placed(const CNestProblem& problem, const NESTPLACED& placed);
    // Empty when the layout is sound; else what is wrong with it. Areas of
    // overlap up to areaTolerance and overhangs up to lengthTolerance pass.
    static std::string Check(const CNestProblem& problem, const CNestLayout& layout, double areaTolerance,
                             double lengthTolerance);
};
