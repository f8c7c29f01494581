#pragma once

#include <cstdint>
#include <memory>

#include <wx/string.h>

#include "garvel/GarvelExport.h"

class CGarment;
class CGrid;
class CYardManage;

// One recorded construction step: its type, and the parameter bytes written
// through a CMemFile (owned by whoever built the record).
struct GARVEL_API RECORD
{
    int32_t type = 0;
    int32_t size = 0;
    char* data = nullptr;
};

// The parametric design history of a garment. So far what the geometry of
// a size needs of it: the base size, the step being executed and the
// grading rules.
class GARVEL_API CActionList
{
public:
    explicit CActionList(CGarment* owner);
    virtual ~CActionList();
    CActionList(const CActionList&) = delete;
    CActionList& operator=(const CActionList&) = delete;

    CGarment* GetGarment() const { return m_owner; }
    // The size in which steps are recorded and grading rules are kept.
    wxString GetBaseSize() const { return m_baseSize; }
    void SetBaseSize(const wxString& size) { m_baseSize = size; }
    // The record being executed, or the last one executed; -1 for none.
    int GetCurIndex() const { return m_curIndex; }
    void SetCurIndex(int index) { m_curIndex = index; }
    CYardManage* GetYM() const { return m_yards.get(); }

    // Makes a per-size table follow the garment's size table: the sizes (its
    // columns but the last, the placeholder) become the table's columns in
    // order. Values are matched to sizes by position: existing columns take
    // the sizes' names, surplus ones at the end go, a new size gets the size
    // column's width and type and, in every row, the value of the column
    // before it (0 for the first); every column takes its size's primary
    // flag. Nothing happens for a null table, or when both are one table.
    static void RepairYard(CGrid* sizeTable, CGrid* table);

private:
    CGarment* m_owner;
    wxString m_baseSize;
    int m_curIndex = -1;
    std::unique_ptr<CYardManage> m_yards;
};
