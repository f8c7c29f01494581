/*
 * Implements one row of a table: its cells are a vector of variants indexed by column position,
 * while renaming, primary marking and moving go through CGrid's shared templates so that the
 * table's name maps stay in step. A lookup by column name goes through the row's table, so a row
 * with no table treats every column name as unknown. The record is the name, height, cell count,
 * each cell as text, the primary flag and the colour; the wxFile overloads wrap that stream record
 * through the record file helpers.
 */
#include "garvel/garment/Row.h"

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/RecordFile.h"

void CRow::SetName(const wxString& name)
{
    CGrid::Rename(*this, name);
}

void CRow::SetAsPrimary(bool primary)
{
    CGrid::MarkPrimary(*this, primary);
}

int CRow::GetIndex() const
{
    // Looks up its own name instead of scanning the list, so the answer is whatever position the
    // table's name map holds for that name.
    return m_grid ? m_grid->GetRowIndex(m_name) : -1;
}

bool CRow::SetIndex(int index)
{
    // MoveItem also reports the old and new positions; the row needs only the success flag.
    int from = 0;
    int to = 0;
    return CGrid::MoveItem(*this, index, from, to);
}

CRow* CRow::Clone() const
{
    // The copy shares the table pointer but is in neither its list nor its map, so until it is
    // linked its GetIndex answers the position of the row with the same name.
    CRow* row = new CRow;
    row->m_name = m_name;
    row->m_height = m_height;
    row->m_grid = m_grid;
    row->m_cells = m_cells;
    row->m_color = m_color;
    row->m_primary = m_primary;
    return row;
}

void CRow::Free()
{
    // Afterwards every column index is outside the row: getters answer the int32 0 and setters
    // change nothing until cells exist again.
    m_cells.clear();
}

bool CRow::Load(CMemFile* file)
{
    if (!file)
        return false;
    wxString name;
    int32_t height = 0;
    int32_t count = 0;
    if (!file->Read(name) || !file->Read(height) || !file->Read(count))
        return false;
    // Each cell takes at least its length, and the flag and colour follow:
    // a count beyond that is damage, not a reason to allocate.
    const int64_t left = int64_t(file->GetLength()) - file->GetPos();
    // The product is taken in 64 bits so no count can overflow it. Example: with 30 bytes left, a
    // count of 7 needs 7*4+5 = 33 and is refused; 6 needs 29 and is read.
    if (count < 0 || int64_t(count) * 4 + 5 > left)
        return false;
    // Cells go into a local vector so that a read failing part way through leaves the row's own
    // cells untouched.
    CVarArray cells(static_cast<size_t>(count));
    for (CVariant& cell : cells)
    {
        wxString text;
        if (!file->Read(text))
            return false;
        cell.SetText(text);
    }
    bool primary = false;
    uint32_t color = 0;
    if (!file->Read(primary) || !file->Read(color))
        return false;
    // Fields change only after every read succeeded; a failure above leaves the row as it was,
    // though the stream has advanced.
    m_name = name;
    m_height = height;
    m_cells.swap(cells);
    m_primary = primary;
    m_color = color;
    return true;
}

bool CRow::Load(wxFile* file)
{
    return ReadRecordFromFile(file, [this](CMemFile& stream) { return Load(&stream); });
}

bool CRow::Save(CMemFile* file) const
{
    // The count written is the row's own number of cells, not the table's column count.
    if (!file || !file->Write(m_name) || !file->Write(int32_t(m_height)) || !file->Write(int32_t(m_cells.size())))
        return false;
    for (const CVariant& cell : m_cells)
    {
        wxString text;
        // A cell that ToText refuses, such as a missing variant, fails the save with the earlier
        // fields already in the stream.
        if (!cell.ToText(text) || !file->Write(text))
            return false;
    }
    return file->Write(m_primary) && file->Write(uint32_t(m_color));
}

bool CRow::Save(wxFile* file) const
{
    return WriteRecordToFile(file, [this](CMemFile& stream) { return Save(&stream); });
}

CVariant* CRow::Cell(int column)
{
    if (column < 0 || column >= int(m_cells.size()))
        return nullptr;
    return &m_cells[size_t(column)];
}

CVariant* CRow::Cell(const wxString& column)
{
    // An unknown name gives -1, which the index overload turns into null.
    return m_grid ? Cell(m_grid->GetColumnIndex(column)) : nullptr;
}

const CVariant& CRow::At(int column) const
{
    // Both fallback answers are static variants, so the returned reference stays valid after the
    // call.
    if (column < 0 || column >= int(m_cells.size()))
        return CVariant::Zero();
    return m_cells[size_t(column)];
}

const CVariant& CRow::At(const wxString& column) const
{
    const int index = m_grid ? m_grid->GetColumnIndex(column) : -1;
    if (index < 0)
        return CVariant::Missing();
    return At(index);
}

void CRow::SetAsVariant(int column, const CVariant& v)
{
    SetCell(Cell(column), v);
}

void CRow::SetAsVariant(const wxString& column, const CVariant& v)
{
    SetCell(Cell(column), v);
}

void CRow::SetAsString(int column, const wxString& v)
{
    // The setter travels as a member pointer, so one helper applies every typed write to the cell
    // that was found.
    SetCell(Cell(column), &CVariant::SetText, v);
}

void CRow::SetAsString(const wxString& column, const wxString& v)
{
    SetCell(Cell(column), &CVariant::SetText, v);
}

void CRow::SetAsInt(int column, int v)
{
    SetCell(Cell(column), &CVariant::SetInt, v);
}

void CRow::SetAsInt(const wxString& column, int v)
{
    SetCell(Cell(column), &CVariant::SetInt, v);
}

void CRow::SetAsFloat(int column, float v)
{
    SetCell(Cell(column), &CVariant::SetFloat, v);
}

void CRow::SetAsFloat(const wxString& column, float v)
{
    SetCell(Cell(column), &CVariant::SetFloat, v);
}

void CRow::SetAsDouble(int column, double v)
{
    SetCell(Cell(column), &CVariant::SetDouble, v);
}

void CRow::SetAsDouble(const wxString& column, double v)
{
    SetCell(Cell(column), &CVariant::SetDouble, v);
}

void CRow::SetAsBool(int column, bool v)
{
    SetCell(Cell(column), &CVariant::SetBool, v);
}

void CRow::SetAsBool(const wxString& column, bool v)
{
    SetCell(Cell(column), &CVariant::SetBool, v);
}

void CRow::SetAsByte(int column, unsigned char v)
{
    SetCell(Cell(column), &CVariant::SetByte, v);
}

void CRow::SetAsByte(const wxString& column, unsigned char v)
{
    SetCell(Cell(column), &CVariant::SetByte, v);
}

void CRow::SetAsDate(int column, const wxDateTime& v)
{
    // The template argument is spelt out because SetDate is overloaded for a day count and for a
    // wxDateTime, and the member pointer alone cannot pick one.
    SetCell<const wxDateTime&>(Cell(column), &CVariant::SetDate, v);
}

void CRow::SetAsDate(const wxString& column, const wxDateTime& v)
{
    SetCell<const wxDateTime&>(Cell(column), &CVariant::SetDate, v);
}

CVariant CRow::GetAsVariant(int column) const
{
    return At(column);
}

CVariant CRow::GetAsVariant(const wxString& column) const
{
    return At(column);
}

wxString CRow::GetAsString(int column) const
{
    // A cell that ToText refuses answers empty text.
    return At(column).GetString();
}

wxString CRow::GetAsString(const wxString& column) const
{
    return At(column).GetString();
}

int CRow::GetAsInt(int column) const
{
    return At(column).GetInt();
}

int CRow::GetAsInt(const wxString& column) const
{
    return At(column).GetInt();
}

float CRow::GetAsFloat(int column) const
{
    return At(column).GetFloat();
}

float CRow::GetAsFloat(const wxString& column) const
{
    return At(column).GetFloat();
}

double CRow::GetAsDouble(int column) const
{
    return At(column).GetDouble();
}

double CRow::GetAsDouble(const wxString& column) const
{
    return At(column).GetDouble();
}

bool CRow::GetAsBool(int column) const
{
    return At(column).GetBool();
}

bool CRow::GetAsBool(const wxString& column) const
{
    return At(column).GetBool();
}

unsigned char CRow::GetAsByte(int column) const
{
    return At(column).GetByte();
}

unsigned char CRow::GetAsByte(const wxString& column) const
{
    return At(column).GetByte();
}

wxDateTime CRow::GetAsDate(int column) const
{
    return At(column).GetDate();
}

wxDateTime CRow::GetAsDate(const wxString& column) const
{
    return At(column).GetDate();
}
