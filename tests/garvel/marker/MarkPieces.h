#pragma once

#include "garvel/marker/PieceData.h"
#include "tests/support/PolylineHelpers.h"

// Marker-side pieces for the marker's tests and benchmarks: a w x h
// rectangle from the origin as four two-point edges, counter-clockwise, the
// grain line along x through its middle.
namespace MarkPieces
{
inline void Rectangle(CPieceData& d, const char* file, const char* size, const char* name, float w, float h)
{
    using PolylineHelpers::Poly;
    d.SetFile(wxString::FromUTF8(file));
    d.SetSize(wxString::FromUTF8(size));
    d.SetName(wxString::FromUTF8(name));
    const PolylineHelpers::Points c = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (size_t k = 0; k < 4; ++k)
        d.GetFrame()->Add(Poly<float>({c[k], c[(k + 1) % 4]}));
    *d.GetDir() = Poly<float>({{w * 0.2f, h / 2}, {w * 0.8f, h / 2}});
}
} // namespace MarkPieces
