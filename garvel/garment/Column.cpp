/*
 * Gives a column access to its cells, which live in the rows of the owning CGrid at the column's
 * position, and reads and writes the column's own record. Renaming, the primary flag and moves go
 * through CGrid statics; SetIndex then shifts each row's cell itself. Every cell accessor resolves
 * to Cell, which yields null for a missing table, row or short row. Setters then change nothing,
 * and getters convert the fallback variant from At instead. Save writes the fields in Load's
 * order, data type first; Load2 reads the same fields without it.
 */
#include "garvel/garment/Column.h"

#include <algorithm>

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/RecordFile.h"
#include "garvel/garment/Row.h"

void CColumn::SetName(const wxString& name)
{
    CGrid::Rename(*this, name);
}

void CColumn::SetAsPrimary(bool primary)
{
    CGrid::MarkPrimary(*this, primary);
}

int CColumn::GetIndex() const
{
    return m_grid ? m_grid->GetColumnIndex(m_name) : -1;
}

bool CColumn::SetIndex(int index)
{
    int from = 0;
    int to = 0;
    // MoveItem reports the old and new positions; the cells are moved only when it succeeds, so a
    // failed move leaves every row untouched.
    if (!CGrid::MoveItem(*this, index, from, to))
        return false;
    // The cells move with the column.
    for (CRow* row : m_grid->m_rows)
    {
        CVarArray& cells = row->m_cells;
        // A row with too few cells to reach both positions is skipped rather than grown, and its
        // cells stay where they were.
        if (int(cells.size()) <= std::max(from, to))
            continue;
        // The cell is copied rather than referenced, because erase shifts the vector and a
        // reference would then point at the following cell.
        const CVariant cell = cells[size_t(from)];
        cells.erase(cells.begin() + from);
        cells.insert(cells.begin() + to, cell);
    }
    return true;
}

CColumn* CColumn::Clone() const
{
    CColumn* column = new CColumn;
    column->m_dataType = m_dataType;
    column->m_name = m_name;
    column->m_width = m_width;
    // The copy keeps the table pointer but is not linked into the table; until the caller links
    // it, GetIndex on it finds the original by name.
    column->m_grid = m_grid;
    column->m_color = m_color;
    column->m_primary = m_primary;
    return column;
}

bool CColumn::LoadFields(CMemFile* file, bool withType)
{
    if (!file)
        return false;
    uint16_t type = VAR_TEXT;
    wxString name;
    int32_t width = 0;
    uint32_t color = 0;
    bool primary = false;
    // The fields are read into locals so that a short or failed record leaves every member as it
    // was; when withType is false, the type stays VAR_TEXT.
    if ((withType && !file->Read(type)) || !file->Read(name) || !file->Read(width) || !file->Read(color) ||
        !file->Read(primary))
        return false;
    m_dataType = type;
    m_name = name;
    m_width = width;
    m_color = color;
    m_primary = primary;
    return true;
}

bool CColumn::Load(CMemFile* file)
{
    return LoadFields(file, true);
}

bool CColumn::Load(wxFile* file)
{
    return ReadRecordFromFile(file, [this](CMemFile& stream) { return Load(&stream); });
}

bool CColumn::Load2(CMemFile* file)
{
    return LoadFields(file, false);
}

bool CColumn::Save(CMemFile* file) const
{
    // The data type is always written first, so a saved record is read back by Load, not Load2.
    return file && file->Write(uint16_t(m_dataType)) && file->Write(m_name) && file->Write(int32_t(m_width)) &&
           file->Write(uint32_t(m_color)) && file->Write(m_primary);
}

bool CColumn::Save(wxFile* file) const
{
    return WriteRecordToFile(file, [this](CMemFile& stream) { return Save(&stream); });
}

CVariant* CColumn::Cell(int row) const
{
    // The position comes from CGrid::PositionOf, not the name map GetIndex uses. A negative
    // position, no row, or a row with pos or fewer cells gives null.
    const int pos = CGrid::PositionOf(*this);
    CRow* line = m_grid ? m_grid->GetRow(row) : nullptr;
    if (pos < 0 || !line || pos >= int(line->m_cells.size()))
        return nullptr;
    return &line->m_cells[size_t(pos)];
}

CVariant* CColumn::Cell(const wxString& row) const
{
    return m_grid ? Cell(m_grid->GetRowIndex(row)) : nullptr;
}

const CVariant& CColumn::At(int row) const
{
    const CVariant* cell = Cell(row);
    // An index outside the table converts the shared zero variant, so GetAsInt gives 0 and
    // GetAsBool gives what the int32 0 converts to.
    return cell ? *cell : CVariant::Zero();
}

const CVariant& CColumn::At(const wxString& row) const
{
    const CVariant* cell = Cell(row);
    // An unknown name converts the missing variant instead, so the same getter can answer
    // differently by name than by index; GetAsBool, for one, gives true here.
    return cell ? *cell : CVariant::Missing();
}

void CColumn::SetAsVariant(int row, const CVariant& v)
{
    SetCell(Cell(row), v);
}

void CColumn::SetAsVariant(const wxString& row, const CVariant& v)
{
    SetCell(Cell(row), v);
}

void CColumn::SetAsString(int row, const wxString& v)
{
    SetCell(Cell(row), &CVariant::SetText, v);
}

void CColumn::SetAsString(const wxString& row, const wxString& v)
{
    SetCell(Cell(row), &CVariant::SetText, v);
}

void CColumn::SetAsInt(int row, int v)
{
    SetCell(Cell(row), &CVariant::SetInt, v);
}

void CColumn::SetAsInt(const wxString& row, int v)
{
    SetCell(Cell(row), &CVariant::SetInt, v);
}

void CColumn::SetAsFloat(int row, float v)
{
    SetCell(Cell(row), &CVariant::SetFloat, v);
}

void CColumn::SetAsFloat(const wxString& row, float v)
{
    SetCell(Cell(row), &CVariant::SetFloat, v);
}

void CColumn::SetAsDouble(int row, double v)
{
    SetCell(Cell(row), &CVariant::SetDouble, v);
}

void CColumn::SetAsDouble(const wxString& row, double v)
{
    SetCell(Cell(row), &CVariant::SetDouble, v);
}

void CColumn::SetAsBool(int row, bool v)
{
    SetCell(Cell(row), &CVariant::SetBool, v);
}

void CColumn::SetAsBool(const wxString& row, bool v)
{
    SetCell(Cell(row), &CVariant::SetBool, v);
}

void CColumn::SetAsByte(int row, unsigned char v)
{
    SetCell(Cell(row), &CVariant::SetByte, v);
}

void CColumn::SetAsByte(const wxString& row, unsigned char v)
{
    SetCell(Cell(row), &CVariant::SetByte, v);
}

void CColumn::SetAsDate(int row, const wxDateTime& v)
{
    SetCell<const wxDateTime&>(Cell(row), &CVariant::SetDate, v);
}

void CColumn::SetAsDate(const wxString& row, const wxDateTime& v)
{
    SetCell<const wxDateTime&>(Cell(row), &CVariant::SetDate, v);
}

CVariant CColumn::GetAsVariant(int row) const
{
    // The variant is returned by value, so later writes to the cell do not change what the caller
    // holds.
    return At(row);
}

CVariant CColumn::GetAsVariant(const wxString& row) const
{
    return At(row);
}

wxString CColumn::GetAsString(int row) const
{
    return At(row).GetString();
}

wxString CColumn::GetAsString(const wxString& row) const
{
    return At(row).GetString();
}

int CColumn::GetAsInt(int row) const
{
    return At(row).GetInt();
}

int CColumn::GetAsInt(const wxString& row) const
{
    return At(row).GetInt();
}

float CColumn::GetAsFloat(int row) const
{
    return At(row).GetFloat();
}

float CColumn::GetAsFloat(const wxString& row) const
{
    return At(row).GetFloat();
}

double CColumn::GetAsDouble(int row) const
{
    return At(row).GetDouble();
}

double CColumn::GetAsDouble(const wxString& row) const
{
    return At(row).GetDouble();
}

bool CColumn::GetAsBool(int row) const
{
    return At(row).GetBool();
}

bool CColumn::GetAsBool(const wxString& row) const
{
    return At(row).GetBool();
}

unsigned char CColumn::GetAsByte(int row) const
{
    return At(row).GetByte();
}

unsigned char CColumn::GetAsByte(const wxString& row) const
{
    return At(row).GetByte();
}

wxDateTime CColumn::GetAsDate(int row) const
{
    return At(row).GetDate();
}

wxDateTime CColumn::GetAsDate(const wxString& row) const
{
    return At(row).GetDate();
}
