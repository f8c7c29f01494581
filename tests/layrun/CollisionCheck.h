#pragma once

#include <string>

#include "layrun/nest/NestLayout.h"
#include "layrun/nest/NestProblem.h"

// A layout as the marker's own collision engine sees it: each placed piece
// grown by the whole space between pieces (twice the gap) is tested against
// every other piece as it is, the way a piece dropped by hand is. Touching
// counts as a collision there, so the pieces must stay strictly apart. A
// piece whose grown outline has a hole is only tested as it is, against the
// others grown.
class CCollisionCheck
{
public:
    // Empty when no pair collides; else the first pair that does.
    static std::string Check(const CNestProblem& problem, const CNestLayout& layout);
};
