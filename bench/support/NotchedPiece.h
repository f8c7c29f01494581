#pragma once

#include "garvel/marker/PieceData.h"

// A piece k of size M for the marker benchmarks: a notched w x h outline
// from the origin, its grain line along x.
inline void NotchedPiece(CPieceData& d, int k, float w, float h)
{
    d.SetFile(wxS("bench.dgn"));
    d.SetSize(wxS("M"));
    d.SetName(wxString::Format(wxS("P%d"), k));
    const float c[6][2] = {{0, 0}, {w, 0}, {w, h}, {w / 2, h}, {w / 2, h * 0.6f}, {0, h * 0.6f}};
    for (int i = 0; i < 6; ++i)
    {
        CPolylineFBase edge;
        edge.AddPoint(c[i][0], c[i][1]);
        edge.AddPoint(c[(i + 1) % 6][0], c[(i + 1) % 6][1]);
        d.GetFrame()->Add(edge);
    }
    d.GetDir()->AddPoint(w * 0.2f, h / 2);
    d.GetDir()->AddPoint(w * 0.8f, h / 2);
}
