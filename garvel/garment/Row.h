#pragma once

#include <cstdint>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/garment/Variant.h"

class CGrid;
class CMemFile;
class wxFile;

// The cells of one row, by value, in column order.
typedef std::vector<CVariant> CVarArray;

// One named row of a table (in the size table: one measurement) with one cell
// per column of its table.
class GARVEL_API CRow
{
public:
    CRow() = default;
    virtual ~CRow() = default;

    const wxString& GetName() const { return m_name; }
    // Renames it; when another row of the table already has the new name,
    // the two swap names and both stay where they are.
    void SetName(const wxString& name);
    int GetHeight() const { return m_height; }
    void SetHeight(int height) { m_height = height; }
    CGrid* GetGridCtrl() const { return m_grid; }
    void SetGridCtrl(CGrid* grid) { m_grid = grid; }
    // Colour reference 0x00BBGGRR.
    uint32_t GetColor() const { return m_color & 0x00FFFFFF; }
    void SetColor(uint32_t color) { m_color = color & 0x00FFFFFF; }
    bool IsPrimary() const { return m_primary; }
    // True clears the flag of the table's first primary row first.
    void SetAsPrimary(bool primary);

    // Its position through the table's name map; -1 when it is in no table.
    int GetIndex() const;
    // Moves it before the row now at index; index = count moves it to the
    // end. False without a table or for an index outside 0..count.
    bool SetIndex(int index);

    // A new row with the same name, height, cells, primary flag, colour and
    // table; the caller links it.
    CRow* Clone() const;
    // Clears and removes every cell.
    void Free();

    // The record; every cell is read as text whatever was saved, and the
    // count of cells is taken as stored.
    bool Load(CMemFile* file);
    bool Load(wxFile* file);
    // Fails for a cell that cannot be turned into text.
    bool Save(CMemFile* file) const;
    bool Save(wxFile* file) const;

    // The cells of this row, by column index or column name. An unknown
    // column name gives the "missing" variant, empty text, 0, true or the
    // invalid date; a column index outside the row gives what the int32 0
    // converts to; a setter for either changes nothing.
    void SetAsVariant(int column, const CVariant& v);
    void SetAsVariant(const wxString& column, const CVariant& v);
    void SetAsString(int column, const wxString& v);
    void SetAsString(const wxString& column, const wxString& v);
    void SetAsInt(int column, int v);
    void SetAsInt(const wxString& column, int v);
    void SetAsFloat(int column, float v);
    void SetAsFloat(const wxString& column, float v);
    void SetAsDouble(int column, double v);
    void SetAsDouble(const wxString& column, double v);
    void SetAsBool(int column, bool v);
    void SetAsBool(const wxString& column, bool v);
    void SetAsByte(int column, unsigned char v);
    void SetAsByte(const wxString& column, unsigned char v);
    void SetAsDate(int column, const wxDateTime& v);
    void SetAsDate(const wxString& column, const wxDateTime& v);

    CVariant GetAsVariant(int column) const;
    CVariant GetAsVariant(const wxString& column) const;
    wxString GetAsString(int column) const;
    wxString GetAsString(const wxString& column) const;
    int GetAsInt(int column) const;
    int GetAsInt(const wxString& column) const;
    float GetAsFloat(int column) const;
    float GetAsFloat(const wxString& column) const;
    double GetAsDouble(int column) const;
    double GetAsDouble(const wxString& column) const;
    bool GetAsBool(int column) const;
    bool GetAsBool(const wxString& column) const;
    unsigned char GetAsByte(int column) const;
    unsigned char GetAsByte(const wxString& column) const;
    wxDateTime GetAsDate(int column) const;
    wxDateTime GetAsDate(const wxString& column) const;

private:
    // The table links and names its rows directly; columns reach their
    // cells in the rows.
    friend class CGrid;
    friend class CColumn;

    // The cell at the column index; null outside the row.
    CVariant* Cell(int column);
    // The cell of the named column; null when the table has no such column.
    CVariant* Cell(const wxString& column);
    // What the getters convert: the cell, or the answer for a cell outside
    // the row (by index) or an unknown name.
    const CVariant& At(int column) const;
    const CVariant& At(const wxString& column) const;

    wxString m_name;
    int m_height = 25;
    CGrid* m_grid = nullptr;
    CVarArray m_cells;
    uint32_t m_color = 0;
    bool m_primary = false;
};

typedef std::vector<CRow*> CRowArray;
