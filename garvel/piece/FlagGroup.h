#pragma once

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"

class CDataManage;
class CMemFile;

// The flags of one size (notches, labels, direction and cutter marks).
// Only the empty group exists so far: its record is a count of 0, and a
// group with flags cannot be read yet.
class GARVEL_API CFlagGroup
{
public:
    CFlagGroup() = default;
    virtual ~CFlagGroup() = default;

    void Destroy() {}
    int GetCount() const { return 0; }
    void DeleteVector(CDataManage*, int) {}
    void DeletePiece(CDataManage*, const wxString&) {}
    void RenamePiece(CDataManage*, const wxString&, const wxString&) {}
    void DeletePt(int) {}
    void ChangeUnit(UNIT, UNIT) {}
    void Draw(bool, CDataManage*, bool) {}

    bool Save(CMemFile* file) const;
    bool Load(CDataManage* store, CMemFile* file);
    bool LoadCad1(CDataManage* store, CMemFile* file);
};
