/*
 * Holds the hatch patterns of one piece as owned pointers and passes each operation on to every
 * pattern in list order. Copies never share patterns: each pattern is cloned for the receiving
 * fill's piece. Loading reads the tag, an int32 count and that many patterns, and generates each
 * one's lines as it is read.
 */
#include "garvel/piece/PieceFill.h"

#include <cstdint>

#include "garvel/foundation/MemFile.h"
#include "garvel/piece/PieceFillGrid.h"
#include "output/PolylineFArray.h"

CPieceFill::CPieceFill(const CPieceFill& other) : m_piece(other.m_piece)
{
    *this = other;
}

CPieceFill::~CPieceFill()
{
    Destroy();
}

CPieceFill& CPieceFill::operator=(const CPieceFill& other)
{
    if (this == &other)
        return *this;
    // The self check comes first, because Destroy would otherwise empty the source before it is
    // cloned.
    Destroy();
    m_grids.reserve(other.m_grids.size());
    for (const CPieceFillGrid* grid : other.m_grids)
        m_grids.push_back(grid->Clone(m_piece));
    return *this;
}

void CPieceFill::Destroy()
{
    for (CPieceFillGrid* grid : m_grids)
        delete grid;
    m_grids.clear();
}

CPieceFillGrid* CPieceFill::GetGrid(int i) const
{
    return i >= 0 && i < GetCount() ? m_grids[size_t(i)] : nullptr;
}

CPieceFillGrid* CPieceFill::AddGrid(const CPieceFillGrid& grid)
{
    CPieceFillGrid* copy = grid.Clone(m_piece);
    // The clone goes at index 0 and gets its lines from this fill's piece.
    m_grids.insert(m_grids.begin(), copy);
    copy->GenData();
    return copy;
}

bool CPieceFill::DeleteGrid(int i)
{
    if (i < 0 || i >= GetCount())
        return false;
    // The pattern is freed before its slot is erased, since the list owns it.
    delete m_grids[size_t(i)];
    m_grids.erase(m_grids.begin() + i);
    return true;
}

void CPieceFill::BringGridToBack()
{
    if (m_grids.size() < 2)
        return;
    CPieceFillGrid* first = m_grids.front();
    m_grids.erase(m_grids.begin());
    m_grids.push_back(first);
}

void CPieceFill::SetPiece(CPiece* piece)
{
    m_piece = piece;
    for (CPieceFillGrid* grid : m_grids)
        grid->SetPiece(piece);
}

void CPieceFill::ChangeUnit(UNIT from, UNIT to)
{
    for (CPieceFillGrid* grid : m_grids)
        grid->ChangeUnit(from, to);
}

void CPieceFill::GenData()
{
    for (CPieceFillGrid* grid : m_grids)
        grid->GenData();
}

void CPieceFill::Offset(float dx, float dy)
{
    for (CPieceFillGrid* grid : m_grids)
        grid->Offset(dx, dy);
}

void CPieceFill::ReplacePt(int oldId, int newId)
{
    for (CPieceFillGrid* grid : m_grids)
        grid->ReplacePt(oldId, newId);
}

void CPieceFill::Draw() const
{
    for (const CPieceFillGrid* grid : m_grids)
        grid->Draw();
}

void CPieceFill::MakePolylines(CPolylineFArray* out) const
{
    if (!out)
        return;
    for (const CPieceFillGrid* grid : m_grids)
        for (unsigned i = 0; i < grid->m_lines.GetCount(); ++i)
            out->Add(grid->m_lines[i]);
}

bool CPieceFill::Save(CMemFile* file) const
{
    if (!file)
        return false;
    file->WriteTag(Tag);
    // The count is written as int32, which LoadBlock reads back before the patterns.
    file->Write(int32_t(m_grids.size()));
    for (const CPieceFillGrid* grid : m_grids)
        grid->Save(file);
    return true;
}

bool CPieceFill::Load(CMemFile* file)
{
    return LoadBlock(file, false);
}

bool CPieceFill::LoadCad1(CMemFile* file)
{
    return LoadBlock(file, true);
}

bool CPieceFill::LoadBlock(CMemFile* file, bool older)
{
    Destroy();
    // Cleared first, so a missing tag or a null stream leaves HadTag false.
    m_hadTag = false;
    if (!file || !file->ReadTag(Tag))
        return false;
    m_hadTag = true;
    int32_t count = 0;
    if (!file->Read(count))
        return false;
    const int64_t least = older ? MinOlderPatternBytes : MinPatternBytes;
    // Every pattern needs at least least bytes, so a count too large for what is left fails before
    // any pattern is made. The product is taken in 64 bits, so a count near 2^31 cannot overflow.
    if (count < 0 || int64_t(count) * least > int64_t(file->GetLength()) - file->GetPos())
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        // Each pattern is made for this fill's piece. One that fails to load is freed, and the
        // ones before it stay in the list.
        CPieceFillGrid* grid = new CPieceFillGrid(m_piece);
        if (!(older ? grid->LoadCad1(file) : grid->Load(file)))
        {
            delete grid;
            return false;
        }
        grid->GenData();
        m_grids.push_back(grid);
    }
    return true;
}
