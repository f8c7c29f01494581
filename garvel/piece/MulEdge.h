#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"

class CMemFile;

// One section of an edge's seam allowance with a width of its own: where it
// starts, how long it runs and how it steps from the edge's width to its own
// and back.
struct GARVEL_API MULEDGE
{
    // Shapes of the two steps at the section's ends.
    enum : int32_t
    {
        BEVEL = 0,  // one straight segment over the corner distance
        APEAK = 1,  // a square step; no corner distance
        FILLET = 2, // a curve over the corner distance
    };

    int32_t edgeId = -1;      // the frame edge; the owning datum sets it when read out
    bool fromStart = true;    // startPos counts from the edge's first point (else its last)
    float startPos = 0;       // from that end to where the section begins, its step included
    int32_t cornerType = APEAK;
    float cornerDist = 0;     // length of each step along the edge; unused for APEAK
    float edgeWidth = 2.0f;   // seam width inside the section
    bool scale = true;        // edgeLength is a fraction of the edge's length (else a length)
    float edgeLength = 0;     // the section's length, steps included
    int32_t stepIndex = -1;   // the history step that set the section

    void Init() { *this = MULEDGE(); }
    // Lengths in the unit to; a proportional edge length stays as it is.
    void ChangeUnit(UNIT from, UNIT to);

    // The corner distance is stored only for the shapes that use it, so the
    // record is 26 bytes for a square step and 30 bytes otherwise.
    bool Save(CMemFile* file) const;
    // False for a null stream, a record cut short or a length that is not
    // model geometry (CMathOp::IsCoordinate).
    bool Load(CMemFile* file);
    // The older record: no step index; a per-size table of section lengths
    // follows a section given as a length, and is dropped.
    bool LoadCad1(CMemFile* file);

private:
    bool LoadFields(CMemFile* file);
};
