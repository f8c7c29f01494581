#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/marker/ObjectArray.h"

class CMemFile;

// One row of a marking task's table: how many garment sets of a size of a
// garment document to mark.
struct GARVEL_API MARKTABLE
{
    static constexpr int MinRecordSize = 12;

    wxString file;
    wxString size;
    int32_t sets = 0;

    // File, size, sets. False without a stream or when it fails.
    bool Save(CMemFile* f) const;
    bool Load(CMemFile* f);
};

class CMarkTableArray : public CObjectArray<MARKTABLE>
{
};
