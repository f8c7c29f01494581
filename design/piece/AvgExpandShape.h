#pragma once

#include <vector>

#include "output/PolylineFBase.h"

// What an average expand (slash and spread with equal cuts) makes of two
// opposite sides, in model coordinates, for the dialog to draw: the cut
// sides, each cut's ends before and after it opens with its fold points,
// and the points the smoothed sides run through.
struct AvgExpandInput
{
    int cutCount = 1;
    // The opening of each cut on side A and on side B (already graded).
    float amountA = 0;
    float amountB = 0;
    // The lines' starts stay put; otherwise both lines are taken reversed.
    bool startFixed = true;
    bool counterClockwise = false;
    bool smooth = false;
};

struct AvgExpandShape
{
    struct Point
    {
        float x = 0;
        float y = 0;
    };
    struct Cut
    {
        // The cut's ends on side A and side B, and where they went.
        Point pa, pb, qa, qb;
        // Where the fold of each side's opening lies (without smoothing).
        Point fa, fb;
        // False for a cut whose opening is undefined (a cut line of no
        // length, or amounts too wide for the cut): it does not open.
        bool opened = false;
    };

    // Without smoothing, the pieces of both sides in drawing order: A1 and
    // B1 of every cut, then the last cut's A2 and B2.
    std::vector<CPolylineFBase> sides;
    std::vector<Cut> cuts;
    // With smoothing, the points each side's curve runs through.
    std::vector<Point> curveA;
    std::vector<Point> curveB;
};

// Spreads the two lines (their starts facing each other) as the step does:
// the cuts split both lines into cutCount + 1 parts of equal length, each
// made on what the previous cut left; every cut opens by a parallel gap
// (equal amounts) or a wedge about a pivot on the cut line, and the parts
// beyond it move on. No vertex is ever NaN.
AvgExpandShape BuildAvgExpandShape(const CPolylineFBase& lineA, const CPolylineFBase& lineB,
                                   const AvgExpandInput& input);
