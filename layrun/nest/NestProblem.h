#pragma once

#include <vector>

#include "layrun/nest/NestTypes.h"

// What is to be nested: a strip of fixed width whose used length is to be
// as short as possible, the margins kept free along its edges, the gap kept
// between pieces, the pieces with their instance counts, the instances that
// must stay where they are and, for the instances to be laid, where they lie
// to begin with.
//
// Every piece must lie inside the strip less its margins: x from
// marginLeft on, y from marginBottom to width - marginTop. Two pieces keep
// at least twice the gap apart (each piece carries half of the space the
// marker keeps between pieces).
class CNestProblem
{
public:
    double width = 0;
    double marginBottom = 0;
    double marginTop = 0;
    double marginLeft = 0;
    double gap = 0;
    std::vector<NESTPIECE> pieces;
    // Instances that stay as they are; they are not counted in the pieces'
    // counts.
    std::vector<NESTPLACED> kept;
    // Where some of the instances to be laid start; each entry takes one
    // instance of its piece. Turns outside the piece's angles are kept as a
    // choice of that instance.
    std::vector<NESTPLACED> start;
};
