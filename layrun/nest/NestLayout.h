#pragma once

#include <vector>

#include "layrun/nest/NestTypes.h"

// A finished layout: the kept instances first, in the problem's order, then
// every instance laid, with the used length (the largest x reached, from 0)
// and the area of all the pieces in it.
class CNestLayout
{
public:
    std::vector<NESTPLACED> placed;
    double length = 0;
    double area = 0;

    // The share of the strip up to the used length that the pieces cover.
    double Efficiency(double width) const
    {
        return width > 0 && length > 0 ? area / (width * length) : 0;
    }
};
