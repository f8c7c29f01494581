#pragma once

#include <map>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/HashMaps.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Row.h"
#include "garvel/garment/Variant.h"

class CMemFile;
class wxFile;


// A small table of typed cells with named rows and columns, a primary row, a
// primary column and the unit of its numbers. It is the size table of a
// garment (one column per size, then the "..." column; one row per
// measurement) and the per-size table of many records. It persists as the
// "SizeGridData" record, which is also the whole of a ".sgd" file.
//
// Names are compared exactly. A table owns its rows and columns; every row
// holds one cell per column, in column order.
class GARVEL_API CGrid
{
public:
    static constexpr int32_t Version = 0x00010001;
    // From this version on the record carries the unit.
    static constexpr int32_t VersionWithUnit = 0x00010001;
    // From this version on column records carry no data type.
    static constexpr int32_t VersionWithoutColumnType = 0x00010002;

    CGrid() = default;
    CGrid(const CGrid& other);
    virtual ~CGrid();
    // Copies rows, columns, cells, names, primary flags, colours and unit.
    CGrid& operator=(const CGrid& other);

    // Every cell becomes empty; rows, columns, names and unit stay.
    virtual void CleanData();
    // Deletes every row and column; the unit stays.
    virtual void Free();
    // The column of that name with its width set, appended when there is none.
    virtual CColumn* AddColumn(const wxString& name, int width);
    // As AddColumn, but a new column goes before the one at index (count
    // appends); null for an index outside 0..count. An existing column of
    // that name is not moved.
    virtual CColumn* InsertColumn(int index, const wxString& name, int width);
    virtual bool RemoveColumn(const wxString& name);
    virtual CRow* AddRow(const wxString& name, int height);
    virtual CRow* InsertRow(int index, const wxString& name, int height);
    virtual bool RemoveRow(const wxString& name);
    virtual int GetRowCount() const;
    virtual int GetColumnCount() const;

    // Null outside the table or for an unknown name.
    CRow* GetRow(int index) const;
    CRow* GetRow(const wxString& name) const;
    CColumn* GetColumn(int index) const;
    CColumn* GetColumn(const wxString& name) const;
    // -1 for an unknown name.
    int GetRowIndex(const wxString& name) const;
    int GetColumnIndex(const wxString& name) const;

    // The name of the first primary row (rows true) or column; empty when
    // none is primary.
    wxString GetPrimary(bool rows) const;
    // False for an unknown name.
    bool SetPrimary(bool rows, const wxString& name);
    // Copies the primary row's (column's) non-empty texts into the empty
    // cells of every other row (column) as text; false without a primary one
    // or when nothing was filled.
    bool FillEmptyByBase(bool rows);

    UNIT GetUnit() const { return m_unit; }
    // Converts every cell with text into the unit as a float cell (a text
    // that is no number becomes 0); empty cells stay empty.
    void SetUnit(UNIT unit);

    // A copy that the caller owns.
    CGrid* Clone() const;

    // The "SizeGridData" record at the stream's position. Save fails (with
    // what it wrote left in the stream) for a cell that cannot be turned into
    // text. Load reads every cell as text; it refuses a wrong tag, a record
    // that ends early or counts that the bytes left cannot hold, and then
    // leaves the table as it was (the stream stays where reading stopped).
    bool Save(CMemFile* file) const;
    bool Load(CMemFile* file);
    // The same bytes at the file's position.
    bool Save(wxFile* file) const;
    bool Load(wxFile* file);
    // The ".sgd" file. A failed load leaves the table as it was; a save that
    // fails before writing leaves an existing file as it was.
    bool Save(const wxString& path) const;
    bool Load(const wxString& path);

    // Typed cells by (row, column), as indexes or names. A cell outside the
    // table or an unknown name answers what the int32 0 converts to ("0", 0,
    // false, 1899-12-30), and a setter for it changes nothing.
    void SetAsVariant(int row, int column, const CVariant& v);
    void SetAsVariant(const wxString& row, const wxString& column, const CVariant& v);
    void SetAsString(int row, int column, const wxString& v);
    void SetAsString(const wxString& row, const wxString& column, const wxString& v);
    void SetAsInt(int row, int column, int v);
    void SetAsInt(const wxString& row, const wxString& column, int v);
    void SetAsFloat(int row, int column, float v);
    void SetAsFloat(const wxString& row, const wxString& column, float v);
    void SetAsDouble(int row, int column, double v);
    void SetAsDouble(const wxString& row, const wxString& column, double v);
    void SetAsBool(int row, int column, bool v);
    void SetAsBool(const wxString& row, const wxString& column, bool v);
    void SetAsByte(int row, int column, unsigned char v);
    void SetAsByte(const wxString& row, const wxString& column, unsigned char v);
    void SetAsDate(int row, int column, const wxDateTime& v);
    void SetAsDate(const wxString& row, const wxString& column, const wxDateTime& v);

    CVariant GetAsVariant(int row, int column) const;
    CVariant GetAsVariant(const wxString& row, const wxString& column) const;
    wxString GetAsString(int row, int column) const;
    wxString GetAsString(const wxString& row, const wxString& column) const;
    int GetAsInt(int row, int column) const;
    int GetAsInt(const wxString& row, const wxString& column) const;
    float GetAsFloat(int row, int column) const;
    float GetAsFloat(const wxString& row, const wxString& column) const;
    double GetAsDouble(int row, int column) const;
    double GetAsDouble(const wxString& row, const wxString& column) const;
    bool GetAsBool(int row, int column) const;
    bool GetAsBool(const wxString& row, const wxString& column) const;
    unsigned char GetAsByte(int row, int column) const;
    unsigned char GetAsByte(const wxString& row, const wxString& column) const;
    wxDateTime GetAsDate(int row, int column) const;
    wxDateTime GetAsDate(const wxString& row, const wxString& column) const;

private:
    // Rows and columns keep the maps in step when they are renamed or moved.
    friend class CRow;
    friend class CColumn;

    // The counts as this class keeps them, whatever a derived table answers.
    int RowCount() const { return int(m_rows.size()); }
    int ColumnCount() const { return int(m_columns.size()); }
    // What adding and inserting share, so that a table derived from this one
    // can change either without changing the other.
    CColumn* NewColumn(int index, const wxString& name, int width);
    CRow* NewRow(int index, const wxString& name, int height);
    // Reads a record into this empty table; false on any fault.
    bool Read(CMemFile* file);
    // Takes over the rows, columns and unit of the other table, which is
    // left empty.
    void TakeOver(CGrid& other);
    // Makes the row (column) map entries of positions first..last name those
    // positions again.
    void RenumberRows(int first, int last);
    void RenumberColumns(int first, int last);

    // What rows and columns do alike, written once for Item = CRow or
    // CColumn: the list and the name map of that kind of the item's table.
    template <class Item> static std::vector<Item*>& ListOf(CGrid& grid);
    template <class Item> static CSIMap& MapOf(CGrid& grid);
    // The item at the index of the list; null outside it.
    template <class Item> static Item* ItemAt(const std::vector<Item*>& items, int index);
    // The first item whose primary flag is set; null when none is.
    template <class Item> static Item* FirstPrimary(const std::vector<Item*>& items);
    // Where the item's table holds this very item; -1 when it is in none.
    template <class Item> static int PositionOf(const Item& item);
    // Makes the map entries of positions first..last name those positions
    // again.
    template <class Item> static void Renumber(const std::vector<Item*>& items, CSIMap& map, int first, int last);
    // The bodies of SetName and SetAsPrimary.
    template <class Item> static void Rename(Item& item, const wxString& name);
    template <class Item> static void MarkPrimary(Item& item, bool primary);
    // What SetIndex does to the list and the map: moves the item from its
    // position (from) to where it then stands before the item now at index
    // (to). False without a table or for an index outside 0..count.
    template <class Item> static bool MoveItem(Item& item, int index, int& from, int& to);
    // What the getters convert: the cell, or the int32 0 outside the table.
    const CVariant& At(int row, int column) const;
    const CVariant& At(const wxString& row, const wxString& column) const;
    // The cell the setters replace; null outside the table.
    CVariant* Cell(int row, int column);
    CVariant* Cell(const wxString& row, const wxString& column);

    CSIMap m_rowMap;
    CRowArray m_rows;
    CSIMap m_columnMap;
    CColumnArray m_columns;
    UNIT m_unit = UNIT_CM;
};
