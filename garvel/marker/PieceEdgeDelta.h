#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/marker/ObjectArray.h"

class CMemFile;

// Extra clearance in cm on one edge of a piece (every size of it) in one
// marker.
struct GARVEL_API PIECEEDGEDELTA
{
    static constexpr int MinRecordSize = 16;

    wxString file;
    wxString name;
    int32_t edge = 0;
    float delta = 0;

    // File, name, edge, delta. False without a stream or when it fails.
    bool Save(CMemFile* f) const;
    bool Load(CMemFile* f);
    // Both strings cleared, edge -1, delta 0.
    void Destroy();
};

class CPieceEdgeDeltaArray : public CObjectArray<PIECEEDGEDELTA>
{
};
