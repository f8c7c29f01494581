/*
 * A table of named rows and columns whose cells are CVariant values, one per column in each row.
 * The table owns its rows and columns through two pointer lists, and each item points back to the
 * table. Two name-to-position maps mirror the lists; every insert, remove, move and rename
 * rewrites the affected entries through Renumber or Rename so that a lookup by name finds the
 * right position. Cells are reached by position or by name through At and Cell, which turn any
 * position outside the table into CVariant::Zero or nullptr. Loading reads into a separate table
 * and takes over its contents only when the whole record was read.
 */
#include "garvel/garment/Grid.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include <wx/file.h>
#include <wx/log.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/RecordFile.h"
#include "platform/SafeFile.h"

namespace
{
// Every saved table starts with this tag. Read compares it together with its closing zero.
const char GridTag[] = "SizeGridData";

// The fewest bytes a column or row record can take: what a count read from a
// stream is checked against before anything is allocated for it.
constexpr int64_t ColumnBytes = 4 + 4 + 4 + 1;  // name length, width, colour, flag
// The older layout adds a 2-byte data type to each column's minimum.
constexpr int64_t ColumnTypeBytes = 2;           // data type of the older layout
// A row takes at least 4 + 4 + 4 + 1 + 4 = 17 bytes, so a count of 1000 rows needs 17000 bytes
// left.
constexpr int64_t RowBytes = 4 + 4 + 4 + 1 + 4; // name length, height, cell count, flag, colour

int64_t BytesLeft(const CMemFile* file)
{
    // The bytes from the read position to the end: the bound every count read from the stream is
    // checked against.
    return int64_t(file->GetLength()) - file->GetPos();
}

// The name of a row or column; empty for none.
template <class Item> wxString NameOf(const Item* item)
{
    return item ? item->GetName() : wxString();
}
} // namespace

// Copying goes through operator=, which clones every row and column.
CGrid::CGrid(const CGrid& other)
{
    *this = other;
}

CGrid::~CGrid()
{
    // Not the virtual Free: a derived table is already gone.
    CGrid::Free();
}

CGrid& CGrid::operator=(const CGrid& other)
{
    // Self-assignment returns at once; otherwise Free would delete the rows about to be copied.
    if (this == &other)
        return *this;
    Free();
    for (const CRow* row : other.m_rows)
    {
        // Each clone belongs to this table and points back to it. Its map entry is its new
        // position.
        CRow* copy = row->Clone();
        copy->m_grid = this;
        m_rows.push_back(copy);
        m_rowMap[copy->m_name] = int(m_rows.size()) - 1;
    }
    for (const CColumn* column : other.m_columns)
    {
        CColumn* copy = column->Clone();
        copy->m_grid = this;
        m_columns.push_back(copy);
        m_columnMap[copy->m_name] = int(m_columns.size()) - 1;
    }
    m_unit = other.m_unit;
    return *this;
}

// Every cell's value is emptied, while the rows, columns and names stay.
void CGrid::CleanData()
{
    for (CRow* row : m_rows)
    {
        for (CVariant& cell : row->m_cells)
            cell.SetEmpty();
    }
}

// Rows and columns are deleted here. Both lists and both maps are then cleared together, so that
// no map entry points past a list.
void CGrid::Free()
{
    for (CRow* row : m_rows)
        delete row;
    for (CColumn* column : m_columns)
        delete column;
    m_rows.clear();
    m_columns.clear();
    m_rowMap.clear();
    m_columnMap.clear();
}

CColumn* CGrid::AddColumn(const wxString& name, int width)
{
    return NewColumn(ColumnCount(), name, width);
}

CColumn* CGrid::InsertColumn(int index, const wxString& name, int width)
{
    return NewColumn(index, name, width);
}

// Shared by AddColumn and InsertColumn; an index equal to ColumnCount appends. A name already
// present is not added again: that column only takes the new width and stays where it is.
CColumn* CGrid::NewColumn(int index, const wxString& name, int width)
{
    if (index < 0 || index > ColumnCount())
        return nullptr;
    if (CColumn* existing = GetColumn(name))
    {
        existing->m_width = width;
        return existing;
    }
    CColumn* column = new CColumn;
    column->m_name = name;
    column->m_width = width;
    column->m_grid = this;
    m_columns.insert(m_columns.begin() + index, column);
    for (CRow* row : m_rows)
    {
        CVarArray& cells = row->m_cells;
        // Each row gets an empty cell at the same place. The place is clamped to the row's length
        // for a row shorter than the column list.
        cells.insert(cells.begin() + std::min<size_t>(size_t(index), cells.size()), CVariant());
    }
    // Columns from index onward have shifted by one. With three columns and an insert at 1,
    // entries 1 through 3 are rewritten.
    RenumberColumns(index, ColumnCount() - 1);
    return column;
}

bool CGrid::RemoveColumn(const wxString& name)
{
    // The map gives the position. The entry is erased first, so the removed name is not left
    // behind.
    const CSIMap::iterator entry = m_columnMap.find(name);
    if (entry == m_columnMap.end())
        return false;
    const int index = entry->second;
    m_columnMap.erase(entry);
    delete m_columns[size_t(index)];
    m_columns.erase(m_columns.begin() + index);
    for (CRow* row : m_rows)
    {
        CVarArray& cells = row->m_cells;
        // A row too short to hold that cell is left as it is.
        if (index < int(cells.size()))
            cells.erase(cells.begin() + index);
    }
    RenumberColumns(index, ColumnCount() - 1);
    return true;
}

CRow* CGrid::AddRow(const wxString& name, int height)
{
    return NewRow(RowCount(), name, height);
}

CRow* CGrid::InsertRow(int index, const wxString& name, int height)
{
    return NewRow(index, name, height);
}

CRow* CGrid::NewRow(int index, const wxString& name, int height)
{
    if (index < 0 || index > RowCount())
        return nullptr;
    if (CRow* existing = GetRow(name))
    {
        existing->m_height = height;
        return existing;
    }
    CRow* row = new CRow;
    row->m_name = name;
    row->m_height = height;
    row->m_grid = this;
    // A new row gets one empty cell per existing column.
    row->m_cells.resize(m_columns.size());
    m_rows.insert(m_rows.begin() + index, row);
    RenumberRows(index, RowCount() - 1);
    return row;
}

bool CGrid::RemoveRow(const wxString& name)
{
    const CSIMap::iterator entry = m_rowMap.find(name);
    if (entry == m_rowMap.end())
        return false;
    // As with columns, the later rows shift down one place and are renumbered from index to the
    // end.
    const int index = entry->second;
    m_rowMap.erase(entry);
    delete m_rows[size_t(index)];
    m_rows.erase(m_rows.begin() + index);
    RenumberRows(index, RowCount() - 1);
    return true;
}

int CGrid::GetRowCount() const
{
    return RowCount();
}

int CGrid::GetColumnCount() const
{
    return ColumnCount();
}

// A position outside the list gives nullptr. GetRow(name) relies on this, since an unknown name
// has index -1.
CRow* CGrid::GetRow(int index) const
{
    return index >= 0 && index < int(m_rows.size()) ? m_rows[size_t(index)] : nullptr;
}

CRow* CGrid::GetRow(const wxString& name) const
{
    return GetRow(GetRowIndex(name));
}

CColumn* CGrid::GetColumn(int index) const
{
    return index >= 0 && index < int(m_columns.size()) ? m_columns[size_t(index)] : nullptr;
}

CColumn* CGrid::GetColumn(const wxString& name) const
{
    return GetColumn(GetColumnIndex(name));
}

int CGrid::GetRowIndex(const wxString& name) const
{
    const CSIMap::const_iterator entry = m_rowMap.find(name);
    return entry == m_rowMap.end() ? -1 : entry->second;
}

int CGrid::GetColumnIndex(const wxString& name) const
{
    const CSIMap::const_iterator entry = m_columnMap.find(name);
    return entry == m_columnMap.end() ? -1 : entry->second;
}

// The first row or column marked primary, in list order; empty when none is marked.
wxString CGrid::GetPrimary(bool rows) const
{
    return rows ? NameOf(FirstPrimary(m_rows)) : NameOf(FirstPrimary(m_columns));
}

bool CGrid::SetPrimary(bool rows, const wxString& name)
{
    if (rows)
    {
        CRow* row = GetRow(name);
        if (!row)
            return false;
        row->SetAsPrimary(true);
        return true;
    }
    CColumn* column = GetColumn(name);
    if (!column)
        return false;
    column->SetAsPrimary(true);
    return true;
}

// The primary line's values are copied into the empty cells of every other line. With rows true
// and row 0 holding 10 in column 2, each row whose column 2 is empty gets 10. The result tells
// whether any cell changed; empty cells of the primary line copy nothing.
bool CGrid::FillEmptyByBase(bool rows)
{
    const wxString base = GetPrimary(rows);
    if (base.empty())
        return false;
    const int b = rows ? GetRowIndex(base) : GetColumnIndex(base);
    if (b < 0)
        return false;
    // Lines are rows when the primary row is copied, columns otherwise; a
    // cell is found by its line and its place along the line.
    const int lines = rows ? RowCount() : ColumnCount();
    const int along = rows ? ColumnCount() : RowCount();
    // These map (line, k) to (row, column): unchanged when rows is true, swapped otherwise.
    auto row = [rows](int line, int k) { return rows ? line : k; };
    auto column = [rows](int line, int k) { return rows ? k : line; };
    bool filled = false;
    for (int line = 0; line < lines; ++line)
    {
        if (line == b)
            continue;
        for (int k = 0; k < along; ++k)
        {
            const wxString text = GetAsString(row(b, k), column(b, k));
            if (GetAsString(row(line, k), column(line, k)).empty() && !text.empty())
            {
                SetAsString(row(line, k), column(line, k), text);
                filled = true;
            }
        }
    }
    return filled;
}

void CGrid::SetUnit(UNIT unit)
{
    // Asking for the current unit changes nothing; otherwise every filled cell is converted before
    // the new unit is recorded.
    if (unit == m_unit)
        return;
    const int rowCount = RowCount();
    const int columnCount = ColumnCount();
    for (int c = 0; c < columnCount; ++c)
    {
        for (int r = 0; r < rowCount; ++r)
        {
            // Empty cells stay empty instead of becoming a converted zero.
            if (GetAsString(r, c).empty())
                continue;
            SetAsFloat(r, c, CUnit::FromTo(m_unit, unit, GetAsFloat(r, c)));
        }
    }
    m_unit = unit;
}

CGrid* CGrid::Clone() const
{
    // The new table is allocated with new and handed to the caller.
    CGrid* grid = new CGrid;
    *grid = *this;
    return grid;
}

bool CGrid::Save(CMemFile* file) const
{
    // The layout is the tag, then the version, the unit and the column count as int32, each
    // column, the row count, and each row. The first failed write stops the save.
    if (!file || !file->WriteTag(GridTag) || !file->Write(int32_t(Version)) || !file->Write(int32_t(m_unit)) ||
        !file->Write(int32_t(m_columns.size())))
        return false;
    for (const CColumn* column : m_columns)
    {
        if (!column->Save(file))
            return false;
    }
    if (!file->Write(int32_t(m_rows.size())))
        return false;
    for (const CRow* row : m_rows)
    {
        if (!row->Save(file))
            return false;
    }
    return true;
}

bool CGrid::Read(CMemFile* file)
{
    char tag[sizeof GridTag];
    int n = int(sizeof tag);
    // n is in-out: it asks for the tag's size and returns how many bytes came. A short read or a
    // different tag refuses the stream.
    if (!file->Read(tag, n) || n != int(sizeof tag) || std::memcmp(tag, GridTag, sizeof tag) != 0)
        return false;
    int32_t version = 0;
    if (!file->Read(version))
        return false;
    // Versions before VersionWithUnit store no unit and are read as centimetres.
    int32_t unit = UNIT_CM;
    if (version >= VersionWithUnit && !file->Read(unit))
        return false;
    m_unit = UNIT(unit);

    // Columns written before VersionWithoutColumnType carry a data type and are read by Load;
    // later ones are read by Load2.
    const bool typed = version < VersionWithoutColumnType;
    int32_t columnCount = 0;
    // The count is checked against the bytes left, at ColumnBytes each (plus 2 when typed). A
    // count of one million with 50 bytes left is refused before reserve allocates.
    if (!file->Read(columnCount) || columnCount < 0 ||
        int64_t(columnCount) * (ColumnBytes + (typed ? ColumnTypeBytes : 0)) > BytesLeft(file))
        return false;
    m_columns.reserve(size_t(columnCount));
    for (int32_t i = 0; i < columnCount; ++i)
    {
        CColumn* column = new CColumn;
        column->m_grid = this;
        // The column is added before it loads, so that a half-read column is still owned and is
        // deleted with this table if reading fails.
        m_columns.push_back(column);
        if (!(typed ? column->Load(file) : column->Load2(file)))
            return false;
        // A later column of the same name takes the entry.
        m_columnMap[column->m_name] = int(i);
    }

    int32_t rowCount = 0;
    // The same bound applies to rows, at 17 bytes each.
    if (!file->Read(rowCount) || rowCount < 0 || int64_t(rowCount) * RowBytes > BytesLeft(file))
        return false;
    m_rows.reserve(size_t(rowCount));
    for (int32_t i = 0; i < rowCount; ++i)
    {
        CRow* row = new CRow;
        row->m_grid = this;
        m_rows.push_back(row);
        if (!row->Load(file))
            return false;
        // Every row must have one cell per column: missing cells are empty,
        // surplus ones are dropped.
        row->m_cells.resize(size_t(columnCount));
        m_rowMap[row->m_name] = int(i);
    }
    return true;
}

void CGrid::TakeOver(CGrid& other)
{
    // This is called right after Free, so the swap leaves other with empty lists and maps, and its
    // destructor deletes nothing taken here.
    m_rows.swap(other.m_rows);
    m_columns.swap(other.m_columns);
    m_rowMap.swap(other.m_rowMap);
    m_columnMap.swap(other.m_columnMap);
    // The back pointers still name the temporary table and are pointed at this one.
    for (CRow* row : m_rows)
        row->m_grid = this;
    for (CColumn* column : m_columns)
        column->m_grid = this;
    m_unit = other.m_unit;
}

bool CGrid::Load(CMemFile* file)
{
    if (!file)
        return false;
    // Read into a table of its own, so that a damaged record leaves this
    // table whole: callers rely on what it held, the size table's "..."
    // column above all.
    // The stream is left where reading stopped, as every reader of the model
    // does, so that the fields after a cut-off record read as zeros.
    CGrid loaded;
    if (!loaded.Read(file))
        return false;
    // The old contents are freed and replaced only after a complete read.
    Free();
    TakeOver(loaded);
    return true;
}

bool CGrid::Save(wxFile* file) const
{
    // The record is built by the stream Save and handed to WriteRecordToFile.
    return WriteRecordToFile(file, [this](CMemFile& stream) { return Save(&stream); });
}

bool CGrid::Load(wxFile* file)
{
    return ReadRecordFromFile(file, [this](CMemFile& stream) { return Load(&stream); });
}

bool CGrid::Save(const wxString& path) const
{
    // The bytes are made first and replace the file whole: a table that
    // cannot be saved, or a disk that fills up, does not cost the old file.
    CMemFile stream;
    // A failed stream also refuses the save, before the file is touched.
    if (!Save(&stream) || stream.Failed())
        return false;
    return CSafeFile::Replace(path, stream.GetData(), size_t(stream.GetLength()));
}

bool CGrid::Load(const wxString& path)
{
    wxLogNull quiet;
    if (!wxFile::Exists(path))
        return false;
    wxFile file;
    if (!file.Open(path, wxFile::read))
        return false;
    return Load(&file);
}

void CGrid::RenumberRows(int first, int last)
{
    Renumber(m_rows, m_rowMap, first, last);
}

void CGrid::RenumberColumns(int first, int last)
{
    Renumber(m_columns, m_columnMap, first, last);
}

// ---------------------------------------------------------------- rows and columns alike

template <class Item> std::vector<Item*>& CGrid::ListOf(CGrid& grid)
{
    // The row or column list is picked at compile time, so each template below serves both kinds.
    if constexpr (std::is_same_v<Item, CRow>)
        return grid.m_rows;
    else
        return grid.m_columns;
}

template <class Item> CSIMap& CGrid::MapOf(CGrid& grid)
{
    if constexpr (std::is_same_v<Item, CRow>)
        return grid.m_rowMap;
    else
        return grid.m_columnMap;
}

template <class Item> Item* CGrid::ItemAt(const std::vector<Item*>& items, int index)
{
    // A position outside the list gives nullptr.
    return index >= 0 && index < int(items.size()) ? items[size_t(index)] : nullptr;
}

template <class Item> Item* CGrid::FirstPrimary(const std::vector<Item*>& items)
{
    for (Item* item : items)
    {
        if (item->m_primary)
            return item;
    }
    return nullptr;
}

// An item with no table, or one missing from its table's list, has position -1. The position is
// found by a linear search.
template <class Item> int CGrid::PositionOf(const Item& item)
{
    if (!item.m_grid)
        return -1;
    const std::vector<Item*>& items = ListOf<Item>(*item.m_grid);
    const auto it = std::find(items.begin(), items.end(), &item);
    return it == items.end() ? -1 : int(it - items.begin());
}

template <class Item> void CGrid::Renumber(const std::vector<Item*>& items, CSIMap& map, int first, int last)
{
    // Entries from first through last are rewritten, stopping at the end of the list.
    for (int i = first; i <= last && i < int(items.size()); ++i)
        map[items[size_t(i)]->m_name] = i;
}

template <class Item> void CGrid::Rename(Item& item, const wxString& name)
{
    const int pos = PositionOf(item);
    // An item outside any table simply takes the name.
    if (pos < 0)
    {
        item.m_name = name;
        return;
    }
    CSIMap& map = MapOf<Item>(*item.m_grid);
    // A duplicate name read from a file may map to another item of the
    // kind; that entry is left to it.
    const CSIMap::iterator mine = map.find(item.m_name);
    // Our own entry is erased only when it really maps to our position.
    if (mine != map.end() && mine->second == pos)
        map.erase(mine);
    const wxString old = item.m_name;
    const CSIMap::iterator taken = map.find(name);
    if (taken != map.end())
    {
        // The holder of the new name takes ours, so that names stay unique.
        Item* other = ItemAt(ListOf<Item>(*item.m_grid), taken->second);
        if (other && other != &item)
            other->SetName(old);
    }
    item.m_name = name;
    // Our entry is written last, so the new name maps to this item whatever happened above.
    map[name] = pos;
}

template <class Item> void CGrid::MarkPrimary(Item& item, bool primary)
{
    // Only the first marked item is cleared, which keeps a single primary when there was at most
    // one before.
    if (primary && item.m_grid)
    {
        if (Item* first = FirstPrimary(ListOf<Item>(*item.m_grid)))
            first->m_primary = false;
    }
    item.m_primary = primary;
}

// index is a slot counted before removal. Moving the item at 1 to index 4 in [a, b, c, d, e] gives
// to = 3 and [a, c, d, b, e]. from and to report the old and new positions; index == from returns
// true with both equal.
template <class Item> bool CGrid::MoveItem(Item& item, int index, int& from, int& to)
{
    if (!item.m_grid)
        return false;
    std::vector<Item*>& items = ListOf<Item>(*item.m_grid);
    if (index < 0 || index > int(items.size()))
        return false;
    from = PositionOf(item);
    if (from < 0)
        return false;
    to = from;
    if (index == from)
        return true;
    to = index > from ? index - 1 : index;
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, &item);
    // Only the positions between the two ends changed, so only those entries are rewritten.
    Renumber(items, MapOf<Item>(*item.m_grid), std::min(from, to), std::max(from, to));
    return true;
}

// The template bodies are defined only here, so both kinds are instantiated explicitly.
template int CGrid::PositionOf(const CRow&);
template int CGrid::PositionOf(const CColumn&);
template void CGrid::Rename(CRow&, const wxString&);
template void CGrid::Rename(CColumn&, const wxString&);
template void CGrid::MarkPrimary(CRow&, bool);
template void CGrid::MarkPrimary(CColumn&, bool);
template bool CGrid::MoveItem(CRow&, int, int&, int&);
template bool CGrid::MoveItem(CColumn&, int, int&, int&);

const CVariant& CGrid::At(int row, int column) const
{
    const CRow* line = GetRow(row);
    // An unknown row or column yields the shared CVariant::Zero, so every getter reads its value
    // instead of failing.
    if (!line || column < 0 || column >= ColumnCount())
        return CVariant::Zero();
    return line->At(column);
}

const CVariant& CGrid::At(const wxString& row, const wxString& column) const
{
    return At(GetRowIndex(row), GetColumnIndex(column));
}

CVariant* CGrid::Cell(int row, int column)
{
    CRow* line = GetRow(row);
    // Writable access gives nullptr for any position outside the table, so every SetAs call there
    // does nothing.
    if (!line || column < 0 || column >= ColumnCount())
        return nullptr;
    return line->Cell(column);
}

CVariant* CGrid::Cell(const wxString& row, const wxString& column)
{
    // An unknown name becomes index -1, which Cell turns into nullptr.
    return Cell(GetRowIndex(row), GetColumnIndex(column));
}

void CGrid::SetAsVariant(int row, int column, const CVariant& v)
{
    if (CVariant* cell = Cell(row, column))
        *cell = v;
}

void CGrid::SetAsVariant(const wxString& row, const wxString& column, const CVariant& v)
{
    if (CVariant* cell = Cell(row, column))
        *cell = v;
}

void CGrid::SetAsString(int row, int column, const wxString& v)
{
    if (CVariant* cell = Cell(row, column))
        cell->SetText(v);
}

void CGrid::SetAsString(const wxString& row, const wxString& column, const wxString& v)
{
    if (CVariant* cell = Cell(row, column))
        cell->SetText(v);
}

void CGrid::SetAsInt(int row, int column, int v)
{
    if (CVariant* cell = Cell(row, column))
        cell->SetInt(v);
}

void CGrid::SetAsInt(const wxString& row, const wxString& column, int v)
{
    if (CVariant* cell = Cell(row, column))
        cell->SetInt(v);
}

void CGrid::SetAsFloat(int row, int column, float v)
{
    if (CVariant* cell = Cell(row, column))
        cell->SetFloat(v);
}

void CGrid::SetAsFloat(const wxString& row, const wxString& column, float v)
{
    if (CVariant* cell = Cell(row, column))
        cell->SetFloat(v);
}

void CGrid::SetAsDouble(int row, int column, double v)
{
    if (CVariant* cell = Cell(row, column))
        cell->SetDouble(v);
}

void CGrid::SetAsDouble(const wxString& row, const wxString& column, double v)
{
    if (CVariant* cell = Cell(row, column))
        cell->SetDouble(v);
}

void CGrid::SetAsBool(int row, int column, bool v)
{
    if (CVariant* cell = Cell(row, column))
        cell->SetBool(v);
}

void CGrid::SetAsBool(const wxString& row, const wxString& column, bool v)
{
    if (CVariant* cell = Cell(row, column))
        cell->SetBool(v);
}

void CGrid::SetAsByte(int row, int column, unsigned char v)
{
    if (CVariant* cell = Cell(row, column))
        cell->SetByte(v);
}

void CGrid::SetAsByte(const wxString& row, const wxString& column, unsigned char v)
{
    if (CVariant* cell = Cell(row, column))
        cell->SetByte(v);
}

void CGrid::SetAsDate(int row, int column, const wxDateTime& v)
{
    if (CVariant* cell = Cell(row, column))
        cell->SetDate(v);
}

void CGrid::SetAsDate(const wxString& row, const wxString& column, const wxDateTime& v)
{
    if (CVariant* cell = Cell(row, column))
        cell->SetDate(v);
}

CVariant CGrid::GetAsVariant(int row, int column) const
{
    // A copy is returned, so the caller cannot change the table through it.
    return At(row, column);
}

CVariant CGrid::GetAsVariant(const wxString& row, const wxString& column) const
{
    return At(row, column);
}

wxString CGrid::GetAsString(int row, int column) const
{
    // Each typed getter, by position or by name, reads through At and converts that cell's value.
    return At(row, column).GetString();
}

wxString CGrid::GetAsString(const wxString& row, const wxString& column) const
{
    return At(row, column).GetString();
}

int CGrid::GetAsInt(int row, int column) const
{
    return At(row, column).GetInt();
}

int CGrid::GetAsInt(const wxString& row, const wxString& column) const
{
    return At(row, column).GetInt();
}

float CGrid::GetAsFloat(int row, int column) const
{
    return At(row, column).GetFloat();
}

float CGrid::GetAsFloat(const wxString& row, const wxString& column) const
{
    return At(row, column).GetFloat();
}

double CGrid::GetAsDouble(int row, int column) const
{
    return At(row, column).GetDouble();
}

double CGrid::GetAsDouble(const wxString& row, const wxString& column) const
{
    return At(row, column).GetDouble();
}

bool CGrid::GetAsBool(int row, int column) const
{
    return At(row, column).GetBool();
}

bool CGrid::GetAsBool(const wxString& row, const wxString& column) const
{
    return At(row, column).GetBool();
}

unsigned char CGrid::GetAsByte(int row, int column) const
{
    return At(row, column).GetByte();
}

unsigned char CGrid::GetAsByte(const wxString& row, const wxString& column) const
{
    return At(row, column).GetByte();
}

wxDateTime CGrid::GetAsDate(int row, int column) const
{
    return At(row, column).GetDate();
}

// By name, an unknown row or column reads as CVariant::Zero converted to a date.
wxDateTime CGrid::GetAsDate(const wxString& row, const wxString& column) const
{
    return At(row, column).GetDate();
}
