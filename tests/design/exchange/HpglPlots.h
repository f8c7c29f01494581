#pragma once

#include <string>
#include <vector>

#include "output/PolylineIArray.h"
#include "tests/support/PolylineHelpers.h"

// Plots for the plot import's tests: in memory as integer polylines, or as
// the HPGL text a plot file holds.
namespace HpglPlots
{
using PolylineHelpers::IntPoints;

inline CPolylineI Line(const IntPoints& points)
{
    CPolylineI p;
    for (const auto& q : points)
        p.AddPoint(q.first, q.second);
    return p;
}

inline CPolylineIArray Plot(const std::vector<IntPoints>& lines)
{
    CPolylineIArray plot;
    for (const IntPoints& l : lines)
        plot.AddPolyline(Line(l));
    return plot;
}

// The closed square with its lower left corner at (x, y), counter-clockwise.
inline IntPoints Square(int x, int y, int size)
{
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
}

// Each line drawn with the pen down from its first point.
inline std::string Hpgl(const std::vector<IntPoints>& lines)
{
    std::string out = "IN;SP1;";
    for (const IntPoints& l : lines)
    {
        if (l.empty())
            continue;
        out += "PU" + std::to_string(l[0].first) + "," + std::to_string(l[0].second) + ";PD";
        for (size_t i = 1; i < l.size(); ++i)
            out += (i > 1 ? "," : "") + std::to_string(l[i].first) + "," + std::to_string(l[i].second);
        out += ";";
    }
    return out + "PU;";
}
} // namespace HpglPlots
