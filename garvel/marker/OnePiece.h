#pragma once

#include <wx/string.h>

#include "garvel/GarvelExport.h"

class CMemFile;
class CPieceData;

// The identity of a marker piece: the garment document it comes from, its
// size and name, and whether it is the mirrored twin. The piece pointer is
// the marker-side piece of that identity; it is neither owned nor compared.
struct GARVEL_API ONEPIECE
{
    // What the record takes at least: three empty strings and a byte.
    static constexpr int MinRecordSize = 13;

    wxString file;
    wxString size;
    wxString name;
    bool mirrored = false;
    CPieceData* piece = nullptr;

    // File, size and name exactly (case counts) and the mirrored flag.
    bool operator==(const ONEPIECE& other) const;
    bool operator!=(const ONEPIECE& other) const { return !(*this == other); }

    // File, size, name, mirrored. Load clears the piece first; both are
    // false without a stream or when it fails (a record cut short).
    bool Save(CMemFile* f) const;
    bool Load(CMemFile* f);
    // The identity alone, without the piece pointer.
    ONEPIECE Identity() const;
};
