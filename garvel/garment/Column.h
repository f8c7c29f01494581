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

// One named column of a table (in the size table: one size). The column
// holds no cells: its cells are the cells at its position in every row.
class GARVEL_API CColumn
{
public:
    CColumn() = default;
    virtual ~CColumn() = default;

    const wxString& GetName() const { return m_name; }
    // Renames it; when another column of the table already has the new name,
    // the two swap names and both stay where they are.
    void SetName(const wxString& name);
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    // Kept and saved with the column; nothing acts on it.
    unsigned short GetDataType() const { return m_dataType; }
    void SetDataType(unsigned short type) { m_dataType = type; }
    CGrid* GetGridCtrl() const { return m_grid; }
    void SetGridCtrl(CGrid* grid) { m_grid = grid; }
    // Colour reference 0x00BBGGRR.
    uint32_t GetColor() const { return m_color & 0x00FFFFFF; }
    void SetColor(uint32_t color) { m_color = color & 0x00FFFFFF; }
    bool IsPrimary() const { return m_primary; }
    // True clears the flag of the table's first primary column first.
    void SetAsPrimary(bool primary);

    // Its position through the table's name map; -1 when it is in no table.
    int GetIndex() const;
    // Moves it (and its cell in every row) before the column now at index;
    // index = count moves it to the end. False without a table or for an
    // index outside 0..count.
    bool SetIndex(int index);

    // A new column with the same data type, name, width, colour, primary flag
    // and table; the caller links it.
    CColumn* Clone() const;

    // The record with its data type in front.
    bool Load(CMemFile* file);
    bool Load(wxFile* file);
    // The record of the later layout, which has no data type: the column
    // becomes a text column.
    bool Load2(CMemFile* file);
    bool Save(CMemFile* file) const;
    bool Save(wxFile* file) const;

    // The cells of this column, by row index or row name. An unknown row name
    // gives the "missing" variant, empty text, 0, true or the invalid date; a
    // row index outside the table gives what the int32 0 converts to; a
    // setter for either changes nothing.
    void SetAsVariant(int row, const CVariant& v);
    void SetAsVariant(const wxString& row, const CVariant& v);
    void SetAsString(int row, const wxString& v);
    void SetAsString(const wxString& row, const wxString& v);
    void SetAsInt(int row, int v);
    void SetAsInt(const wxString& row, int v);
    void SetAsFloat(int row, float v);
    void SetAsFloat(const wxString& row, float v);
    void SetAsDouble(int row, double v);
    void SetAsDouble(const wxString& row, double v);
    void SetAsBool(int row, bool v);
    void SetAsBool(const wxString& row, bool v);
    void SetAsByte(int row, unsigned char v);
    void SetAsByte(const wxString& row, unsigned char v);
    void SetAsDate(int row, const wxDateTime& v);
    void SetAsDate(const wxString& row, const wxDateTime& v);

    CVariant GetAsVariant(int row) const;
    CVariant GetAsVariant(const wxString& row) const;
    wxString GetAsString(int row) const;
    wxString GetAsString(const wxString& row) const;
    int GetAsInt(int row) const;
    int GetAsInt(const wxString& row) const;
    float GetAsFloat(int row) const;
    float GetAsFloat(const wxString& row) const;
    double GetAsDouble(int row) const;
    double GetAsDouble(const wxString& row) const;
    bool GetAsBool(int row) const;
    bool GetAsBool(const wxString& row) const;
    unsigned char GetAsByte(int row) const;
    unsigned char GetAsByte(const wxString& row) const;
    wxDateTime GetAsDate(int row) const;
    wxDateTime GetAsDate(const wxString& row) const;

private:
    // The table links and names its rows and columns directly.
    friend class CGrid;

    bool LoadFields(CMemFile* file, bool withType);
    // The cell at the row index in this column; null outside the table.
    CVariant* Cell(int row) const;
    // The cell of the named row; null when the name or the column is unknown.
    CVariant* Cell(const wxString& row) const;
    // What the getters convert: the cell, or the answer for a cell outside
    // the table (by index) or an unknown name.
    const CVariant& At(int row) const;
    const CVariant& At(const wxString& row) const;

    VARTYPE m_dataType = VAR_TEXT;
    wxString m_name;
    int m_width = 100;
    CGrid* m_grid = nullptr;
    uint32_t m_color = 0;
    bool m_primary = false;
};

typedef std::vector<CColumn*> CColumnArray;
