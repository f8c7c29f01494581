#pragma once

#include "garvel/marker/CurMarkPiece.h"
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

// The piece in hand at (x, y), parked (waiting) or not.
inline CURMARKPIECE Hand(CPieceData& piece, float x, float y, bool waiting = false)
{
    CURMARKPIECE p;
    p.file = piece.GetFile();
    p.size = piece.GetSize();
    p.name = piece.GetName();
    p.piece = &piece;
    p.method.x = x;
    p.method.y = y;
    p.method.waiting = waiting;
    return p;
}
} // namespace MarkPieces
