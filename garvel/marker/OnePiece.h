#pragma once

#include <wx/string.h>

#include "garvel/GarvelExport.h"

class CPieceData;

// The identity of a marker piece: the garment document it comes from, its
// size and name, and whether it is the mirrored twin. The piece pointer is
// the marker-side piece of that identity; it is neither owned nor compared.
struct GARVEL_API ONEPIECE
{
    wxString file;
    wxString size;
    wxString name;
    bool mirrored = false;
    CPieceData* piece = nullptr;

    // File, size and name exactly (case counts) and the mirrored flag.
    bool operator==(const ONEPIECE& other) const;
    bool operator!=(const ONEPIECE& other) const { return !(*this == other); }
};
