#pragma once

#include <string>
#include <vector>

// Plain records of the nesting engine. Lengths are in the caller's unit
// (centimetres for markers); x runs along the cloth, y across it from 0 to
// the cloth width, angles are degrees counter-clockwise.

struct NESTPOINT
{
    double x = 0;
    double y = 0;
};

// One kind of piece: its outline as given (any orientation of the vertex
// list, the closing edge implied), how many instances are to be laid, and
// the turns it may take.
struct NESTPIECE
{
    std::vector<NESTPOINT> outline;
    int count = 0;
    std::vector<double> angles{0.0};
    std::string name;
};

// One laid instance. The outline is mirrored across the x axis first when
// flip is set, then turned by angle; (x, y) is where the smallest x and the
// smallest y of the turned outline lie.
struct NESTPLACED
{
    int piece = -1;
    double angle = 0;
    bool flip = false;
    double x = 0;
    double y = 0;
};
