#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"

class CMemFile;

// How a cut slot lies on its centre line: its width, where its sides run,
// how far it runs past the line's ends, and whether the ends are round.
struct GARVEL_API CUTSLOT
{
    static constexpr int RecordSize = 25;

    int32_t kind = 0;      // 0 centred; 1, 2 off-centre to one side or the other
    float width = 0;       // in model units
    float sideDist = 0;    // kinds 1, 2: one side's distance from the centre line; kind 0: half the width
    float startExt = 0;    // added before the first point
    float endExt = 0;      // added after the last point
    bool roundEnds = false;

    void Init(int kind, float width, float sideDist, float startExt, float endExt, bool roundEnds);
    void Zero() { *this = CUTSLOT(); }
    bool Save(CMemFile* file) const;
    // The round-ends byte came later, behind the optional-field marker.
    // False when a length is not a model coordinate (CMathOp::IsCoordinate).
    bool Load(CMemFile* file);
};
